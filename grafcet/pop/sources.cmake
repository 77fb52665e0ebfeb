# The operative-part file, read block by block, the card list, and the check
# of a card and part chosen for generation.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.h
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListeCartes.h
  ${CMAKE_CURRENT_LIST_DIR}/ListeCartes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cible.h
  ${CMAKE_CURRENT_LIST_DIR}/Cible.cpp
)
