# The diagram view and its printed page.
target_sources(veldra_noyau PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/veldraWindowView.h
  ${CMAKE_CURRENT_LIST_DIR}/veldraWindowView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImprimableVue.h
  ${CMAKE_CURRENT_LIST_DIR}/ImprimableVue.cpp
)
