# The operative-part file, read block by block, and the card list.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.h
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListeCartes.h
  ${CMAKE_CURRENT_LIST_DIR}/ListeCartes.cpp
)
