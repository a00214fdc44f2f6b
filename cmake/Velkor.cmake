# Shared helpers for the subsystem folders.

set(VELKOR_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
# Test executables this build folder leaves out because another one builds
# and runs them (the test script runs the model tests only in its sanitizer
# build, so that they are not compiled twice).
set(VELKOR_TESTS_ELSEWHERE "" CACHE STRING "Test executables built and run in another build folder")

# velkor_add_tests(<target> SOURCES ... LIBS ... [LABELS ...] [QT] [XVFB])
# QT: the tests need a QApplication (offscreen); XVFB: they draw with OpenGL.
# One test executable per folder. Tests run with a private HOME so they never
# touch the user's real profile or folders, and with Qt's offscreen platform.
function(velkor_add_tests target)
  if(NOT VELKOR_BUILD_TESTS OR target IN_LIST VELKOR_TESTS_ELSEWHERE)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;XVFB" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_QT OR ARG_XVFB)
    set(test_main velkor_qt_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} velkor_test_support GTest::gmock GTest::gtest ${test_main})
  # The test code itself needs no heavy optimisation (it compiles two to three
  # times faster); the libraries under test keep the build's own flags.
  if(VELKOR_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
  target_compile_definitions(${target} PRIVATE
    VELKOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VELKOR_PROJECT_TESTDATA_DIR="${VELKOR_PROJECT_TESTDATA_DIR}"
    VELKOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  file(MAKE_DIRECTORY "${VELKOR_TEST_HOME}")
  set(env "QT_QPA_PLATFORM=offscreen"
          "HOME=${VELKOR_TEST_HOME}"
          "XDG_CONFIG_HOME=${VELKOR_TEST_HOME}/.config"
          "XDG_DATA_HOME=${VELKOR_TEST_HOME}/.local/share"
          "XDG_DOCUMENTS_DIR=${VELKOR_TEST_HOME}/Documents")
  # The target name as a label lets a run pick whole test executables (ctest -L).
  set(labels ${ARG_LABELS} ${target})
  if(ARG_XVFB)
    list(APPEND labels opengl)
    # In place: the discovered tests take only the first item of the list.
    list(TRANSFORM env REPLACE "^QT_QPA_PLATFORM=offscreen$" "QT_QPA_PLATFORM=xcb")
  endif()
  if(VELKOR_SANITIZE)
    # One process per executable: a sanitized process is slow to start, and
    # starting one per test case cost more than the tests themselves.
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 1800 LABELS "${labels}")
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES TIMEOUT 300)
  # The discovery keeps only the first item of a list property, so the
  # environment and labels are set by a script of our own that runs after it
  # on the test names it found.
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${props_file}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==] LABELS [==[${labels}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()

# velkor_add_benchmark(<target> SOURCES ... LIBS ...): built, never run by CI.
function(velkor_add_benchmark target)
  if(NOT VELKOR_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${target} PRIVATE
    VELKOR_PROJECT_TESTDATA_DIR="${VELKOR_PROJECT_TESTDATA_DIR}")
endfunction()
