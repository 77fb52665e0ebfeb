# The recovery copies of the diagrams being edited, and their offer at start.
target_sources(veldra_noyau PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DepotCopies.h
  ${CMAKE_CURRENT_LIST_DIR}/DepotCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogueRecuperation.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogueRecuperation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioEssai.h
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioEssai.cpp
)
