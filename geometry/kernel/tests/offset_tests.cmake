# Tests of curve and contour offsetting.
target_sources(velkor_geometry_kernel_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/offset_curve_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offset_contour_test.cpp
)
