# Contours and regions of the curve kernel.
target_sources(velkor_geometry_kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/geo_chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour_curve_measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour_join.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour_measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour_query.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_contour_repair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_region_boolean.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_region_boolean_prepare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_region_crossing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_region_nest.cpp
)
