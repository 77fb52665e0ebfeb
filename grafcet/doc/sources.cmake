# The diagram document, and the one reader of diagram files that it shares
# with the command line.
target_sources(grafcet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TGrafDoc.h
  ${CMAKE_CURRENT_LIST_DIR}/TGrafDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LectureDiagramme.h
  ${CMAKE_CURRENT_LIST_DIR}/LectureDiagramme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LiaisonsBarres.h
  ${CMAKE_CURRENT_LIST_DIR}/LiaisonsBarres.cpp
)
