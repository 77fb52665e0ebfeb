# The small platform layer: points, rectangles, the drawing surface, the codec
# of the texts, the settings and the document base.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TPoint.h
  ${CMAKE_CURRENT_LIST_DIR}/TGdi.h
  ${CMAKE_CURRENT_LIST_DIR}/TDC.h
  ${CMAKE_CURRENT_LIST_DIR}/TDC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cp1252.h
  ${CMAKE_CURRENT_LIST_DIR}/Cp1252.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Reglages.h
  ${CMAKE_CURRENT_LIST_DIR}/Reglages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TDocument.h
  ${CMAKE_CURRENT_LIST_DIR}/TDocument.cpp
)
