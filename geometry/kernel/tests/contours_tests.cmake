# Tests of contours and regions.
target_sources(velkor_geometry_kernel_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/region_boolean_test.cpp
)
target_sources(velkor_geometry_kernel_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/region_property_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contour_chain_test.cpp
)
# GEOS is the independent reference for the region booleans.
find_path(VELKOR_GEOS_INCLUDE_DIR geos_c.h REQUIRED)
find_library(VELKOR_GEOS_C_LIBRARY geos_c REQUIRED)
target_include_directories(velkor_geometry_kernel_tests PRIVATE ${VELKOR_GEOS_INCLUDE_DIR})
target_link_libraries(velkor_geometry_kernel_tests PRIVATE ${VELKOR_GEOS_C_LIBRARY})
