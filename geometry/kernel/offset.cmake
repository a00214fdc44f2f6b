# Offsets of curves, contours and regions.
target_sources(velkor_geometry_kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_contour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_convexity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_curve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_pieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_polyline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_raw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_spline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geo_offset_split.cpp
)
