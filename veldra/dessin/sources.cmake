# The editor's drawing: the QPainter surface, the trackers (rubber bands) and the selection frame.
target_sources(veldra_noyau PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceQt.h
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceQt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Select.h
  ${CMAKE_CURRENT_LIST_DIR}/Select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CadreSelection.h
  ${CMAKE_CURRENT_LIST_DIR}/CadreSelection.cpp
)
