# Generation: the equation and action compilers and the assembly of the
# program text.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Hexa.h
  ${CMAKE_CURRENT_LIST_DIR}/Hexa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LectureEquation.h
  ${CMAKE_CURRENT_LIST_DIR}/LectureEquation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompilEquation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompilAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Generation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenereProgramme.h
  ${CMAKE_CURRENT_LIST_DIR}/GenereProgramme.cpp
)
