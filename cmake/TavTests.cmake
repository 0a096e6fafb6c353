# Test support shared by every test executable.
add_library(tav_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/tav_test_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/modal_ui_harness.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/http_standin.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/window_image.cpp)
target_link_libraries(tav_test_support PUBLIC user32 gdi32 gdiplus ws2_32)
target_include_directories(tav_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)

# tav_add_test_executable(name LIBS ...): one GoogleTest executable per library
# or deliverable, registered as a single ctest test so Wine starts once for it.
# The modules add their test sources with target_sources(name PRIVATE ...).
# They share one Xvfb display; tests that check focus and the foreground window
# need it to themselves, so test executables take turns on it.
function(tav_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tav_test_support GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TAV_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAV_BIN_DIR=${TAV_BIN_DIR}"
    RESOURCE_LOCK tav_display
    # A program that crashes under Wine prints a backtrace and may still end
    # with exit code 0, so the verdict comes from GoogleTest's own summary.
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|Unhandled (page fault|exception|illegal)|starting debugger")
endfunction()

# tav_test_uses_sample_data(name): the tests read the sample data of bin/data,
# so they are built after it in a tree that makes it (data/ decides that after
# the modules are configured, hence the deferred call).
function(tav_test_uses_sample_data name)
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _tav_sample_data_dependency [[${name}]])")
endfunction()
function(_tav_sample_data_dependency name)
  if(TARGET sample_data)
    add_dependencies(${name} sample_data)
  endif()
endfunction()
