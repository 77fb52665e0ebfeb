# The undo history of the diagram documents.
target_sources(veldra_noyau PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Historique.h
  ${CMAKE_CURRENT_LIST_DIR}/Historique.cpp
)
