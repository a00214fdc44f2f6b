# Shared helpers for the subsystem folders.

set(VELKOR_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")

# Build time: each target's sources compile in batches (one compiler run
# parses the shared headers once for several files) and the headers nearly
# every file includes are precompiled once per target. A source that cannot
# share a batch is marked SKIP_UNITY_BUILD_INCLUSION in its folder, with why.
option(VELKOR_UNITY "Compile each target's sources in batches" ON)
set(VELKOR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a batch holds")
option(VELKOR_PCH "Precompile the standard, Qt and test headers" ON)
if(VELKOR_PCH)
  # A precompiled header the compiler cannot use says so instead of silently costing its time.
  add_compile_options(-Winvalid-pch)
endif()
if(VELKOR_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VELKOR_UNITY_BATCH_SIZE})
endif()
# Test executables this build folder leaves out because another one builds
# and runs them (the test script runs the model tests only in its sanitizer
# build, so that they are not compiled twice).
set(VELKOR_TESTS_ELSEWHERE "" CACHE STRING "Test executables built and run in another build folder")

# The test code itself needs no heavy optimisation (it compiles two to three
# times faster); the libraries under test keep the build's own flags.
function(_velkor_test_code_options target)
  if(VELKOR_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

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
  set_property(GLOBAL APPEND PROPERTY VELKOR_TEST_TARGETS ${target})
  if(ARG_QT OR ARG_XVFB)
    set(test_main velkor_qt_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} velkor_test_support GTest::gmock GTest::gtest ${test_main})
  if(ARG_QT OR ARG_XVFB)
    # Widget tests may show their windows in a shipped language.
    add_dependencies(${target} velkor_catalogues)
  endif()
  _velkor_test_code_options(${target})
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
  if(ARG_QT OR ARG_XVFB)
    # The layout checks once more in French, whose texts run long too.
    add_test(NAME ${target}.LayoutInFrench COMMAND ${target} --gtest_filter=*German*
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${target}.LayoutInFrench PROPERTIES
      ENVIRONMENT "${env};VELKOR_LAYOUT_LANGUAGE=fr" TIMEOUT 600 LABELS "${labels};layout")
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

# Whether a target sees the Qt GUI headers through what it links.
function(_velkor_links_qt target out)
  get_property(known GLOBAL PROPERTY VELKOR_QT_${target} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY VELKOR_QT_${target})
    set(${out} ${answer} PARENT_SCOPE)
    return()
  endif()
  set(answer OFF)
  # Static libraries may link each other in a cycle: mark before descending.
  set_property(GLOBAL PROPERTY VELKOR_QT_${target} OFF)
  get_target_property(type ${target} TYPE)
  set(libs "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND libs ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND libs ${iface})
  endif()
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^Qt6::(Widgets|Gui)$")
      set(answer ON)
      break()
    endif()
    if(lib MATCHES "^velkor_" AND TARGET ${lib})
      _velkor_links_qt(${lib} sub)
      if(sub)
        set(answer ON)
        break()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VELKOR_QT_${target} ${answer})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# velkor_finish_targets(<folder> ...): called once every folder is added;
# each library and executable gets the precompiled headers of its kind, and
# the sources listed in cmake/unity_excluded.cmake leave the batches.
function(velkor_finish_targets)
  include("${CMAKE_SOURCE_DIR}/cmake/unity_excluded.cmake")
  set(excluded "")
  foreach(rel IN LISTS VELKOR_UNITY_EXCLUDED)
    list(APPEND excluded "${CMAKE_SOURCE_DIR}/${rel}")
  endforeach()
  get_property(tests GLOBAL PROPERTY VELKOR_TEST_TARGETS)
  foreach(folder IN LISTS ARGN)
    _velkor_folder_targets("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(has_cxx OFF)
      foreach(src IN LISTS sources)
        if(src MATCHES "\\.cpp$")
          set(has_cxx ON)
          cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE abs)
          if(abs IN_LIST excluded)
            set_source_files_properties("${abs}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
          endif()
        endif()
      endforeach()
      if(NOT has_cxx OR NOT VELKOR_PCH)
        continue()
      endif()
      _velkor_links_qt(${target} qt)
      set(test OFF)
      if(target IN_LIST tests)
        set(test ON)
      endif()
      set(executable OFF)
      if(type STREQUAL "EXECUTABLE")
        set(executable ON)
      endif()
      _velkor_pch_provider(${executable} ${test} ${qt} provider)
      target_precompile_headers(${target} REUSE_FROM ${provider})
    endforeach()
  endforeach()
endfunction()

# The precompiled header of one kind of target, made once by a small target
# of its own and reused by every target of that kind. A header serves only
# compiles with its optimisation and position-independence (executables and
# libraries differ), so each such pair has a provider.
function(_velkor_pch_provider executable test qt out)
  if(test)
    set(header test.h)
    if(qt)
      set(header qt_test.h)
    endif()
  elseif(qt)
    set(header qt.h)
  else()
    set(header std.h)
  endif()
  string(REPLACE ".h" "" kind "${header}")
  if(executable)
    string(APPEND kind "_exe")
  endif()
  set(name velkor_pch_${kind})
  if(NOT TARGET ${name})
    set(src "${CMAKE_BINARY_DIR}/velkor_pch/${kind}.cpp")
    if(NOT EXISTS "${src}")
      file(WRITE "${src}" "int main() { return 0; }\n")
    endif()
    if(executable)
      add_executable(${name} EXCLUDE_FROM_ALL "${src}")
    else()
      add_library(${name} STATIC EXCLUDE_FROM_ALL "${src}")
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/${header}>")
    if(qt)
      target_link_libraries(${name} PRIVATE Qt6::Widgets)
    endif()
    if(test)
      target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest)
      _velkor_test_code_options(${name})
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(_velkor_folder_targets dir out)
  get_property(here DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _velkor_folder_targets("${sub}" more)
    list(APPEND here ${more})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()
