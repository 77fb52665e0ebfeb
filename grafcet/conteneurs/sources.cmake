# The containers of variables: the variables a diagram uses, and the operative
# part with the name resolution over its components.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ListV.h
  ${CMAKE_CURRENT_LIST_DIR}/ListV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POpera.h
  ${CMAKE_CURRENT_LIST_DIR}/POpera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Resolution.cpp
)
