# The diagram document.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TGrafDoc.h
  ${CMAKE_CURRENT_LIST_DIR}/TGrafDoc.cpp
)
