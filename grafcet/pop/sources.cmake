# The operative-part file, read block by block.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.h
  ${CMAKE_CURRENT_LIST_DIR}/FichierPop.cpp
)
