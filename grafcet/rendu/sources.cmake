# How the elements draw, and the recording and SVG drawing surfaces.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Style.h
  ${CMAKE_CURRENT_LIST_DIR}/DessinEtapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DessinTextes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DessinBarres.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceEnregistree.h
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceEnregistree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceSvg.h
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceSvg.cpp
)
