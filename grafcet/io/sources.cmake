# Files written so that they are never lost, and the one reader of diagram
# files.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EcritureSure.h
  ${CMAKE_CURRENT_LIST_DIR}/EcritureSure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LectureDiagramme.h
  ${CMAKE_CURRENT_LIST_DIR}/LectureDiagramme.cpp
)
