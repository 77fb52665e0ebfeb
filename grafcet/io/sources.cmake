# Files written so that they are never lost.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EcritureSure.h
  ${CMAKE_CURRENT_LIST_DIR}/EcritureSure.cpp
)
