# The diagram elements.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SGrafcet.h
  ${CMAKE_CURRENT_LIST_DIR}/SGrafcet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Etape.h
  ${CMAKE_CURRENT_LIST_DIR}/Etape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MacroEtapes.h
  ${CMAKE_CURRENT_LIST_DIR}/MacroEtapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transition.h
  ${CMAKE_CURRENT_LIST_DIR}/Transition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Barres.h
  ${CMAKE_CURRENT_LIST_DIR}/Barres.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Retour.h
  ${CMAKE_CURRENT_LIST_DIR}/Retour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Textes.h
  ${CMAKE_CURRENT_LIST_DIR}/Textes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Elements.h
)
