# Test support shared by every test executable.
add_library(tav_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/tav_test_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/modal_ui_harness.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/http_standin.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/window_image.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/layout_check.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/test_counts.cpp)
target_link_libraries(tav_test_support PUBLIC user32 gdi32 gdiplus ws2_32)
target_include_directories(tav_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
# The layout check reads the list-box header's record as the helpers lay it out.
target_include_directories(tav_test_support PRIVATE ${CMAKE_SOURCE_DIR}/helpers)

# tav_add_test_executable(name LIBS ... [PARTS part suites ...]): one
# GoogleTest executable per library or deliverable. The modules add their test
# sources with target_sources(name PRIVATE ...).
#
# Each ctest entry runs through scripts/test-exec.sh, on a display, a Wine
# prefix and a wineserver of its own, so the entries run side by side (ctest
# -j). No entry holds a lock: the tests share nothing that one of them
# changes, apart from files of their own in the tree's bin/ folder.
#
# A long executable whose suites fall into unrelated groups runs as several
# entries, each a group of suites: PARTS names each part and the beginnings of
# its suites' names, e.g. PARTS coil "Coil Air" jets "Jet" (a parameterised
# suite, Prefix/Suite, counts by its own name). A part runs the tests of its
# suites that no earlier part took; the entry named after the executable runs
# all the rest. So every test runs exactly once, whatever suites come later.
function(tav_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "LIBS;PARTS" ${ARGN})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tav_test_support GTest::gmock GTest::gtest_main)
  set(entries)
  set(taken "")
  while(ARG_PARTS)
    list(POP_FRONT ARG_PARTS part suites)
    string(REGEX REPLACE " +" ";" suites "${suites}")
    set(filter "")
    foreach(suite ${suites})
      string(APPEND filter ":${suite}*:*/${suite}*")
    endforeach()
    string(SUBSTRING "${filter}" 1 -1 filter)
    if(taken)
      _tav_add_test_entry(${name}.${part} ${name} "--gtest_filter=${filter}-${taken}")
      string(APPEND taken ":${filter}")
    else()
      _tav_add_test_entry(${name}.${part} ${name} "--gtest_filter=${filter}")
      set(taken "${filter}")
    endif()
    list(APPEND entries ${name}.${part})
  endwhile()
  if(taken)
    _tav_add_test_entry(${name} ${name} "--gtest_filter=-${taken}")
  else()
    _tav_add_test_entry(${name} ${name} "")
  endif()
  list(APPEND entries ${name})
  set_target_properties(${name} PROPERTIES TAV_TEST_ENTRIES "${entries}")
endfunction()

# tav_test_costs(entry seconds [entry seconds ...]): how long an entry ran in
# a full run on 8 cores. ctest starts the costliest entries first; a fresh
# clone has no record of its own, and an entry that ends last sets the stage's
# wall time. Entries of the directory that made them (a CMake rule).
function(tav_test_costs)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs entry seconds)
    set_tests_properties(${entry} PROPERTIES COST ${seconds})
  endwhile()
endfunction()

function(_tav_add_test_entry entry target filter)
  add_test(NAME ${entry} COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-exec.sh ${TAV_WINEPREFIX} ${TAV_WINEARCH}
    ${entry} $<TARGET_FILE:${target}> --gtest_color=no ${filter})
  set_tests_properties(${entry} PROPERTIES
    ENVIRONMENT "TAV_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAV_BIN_DIR=${TAV_BIN_DIR}"
    # A program that crashes under Wine prints a backtrace and may still end
    # with exit code 0, so the verdict comes from GoogleTest's own summary.
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|Unhandled (page fault|exception|illegal)|starting debugger")
endfunction()

# tav_test_fixtures(name [SETUP fixture...] [REQUIRED fixture...]): the ctest
# fixtures of every entry of a test executable (all its parts): the files its
# tests write for the host's checks, the files they need made first.
function(tav_test_fixtures name)
  cmake_parse_arguments(ARG "" "" "SETUP;REQUIRED" ${ARGN})
  get_target_property(entries ${name} TAV_TEST_ENTRIES)
  if(ARG_SETUP)
    set_property(TEST ${entries} APPEND PROPERTY FIXTURES_SETUP ${ARG_SETUP})
  endif()
  if(ARG_REQUIRED)
    set_property(TEST ${entries} APPEND PROPERTY FIXTURES_REQUIRED ${ARG_REQUIRED})
  endif()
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
