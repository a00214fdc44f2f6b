# Tests of contours and regions.
target_sources(velkor_geometry_kernel_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/region_boolean_test.cpp
)
