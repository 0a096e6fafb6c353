# How the trees compile cheaply: unity builds by folder, precompiled headers
# and unoptimised test files. Included by the top-level CMakeLists.txt before
# any module.
#
# Unity builds. Every module target compiles the .cpp files of one source
# folder together, a few at a time (TAV_UNITY_CHUNK files a translation unit,
# chunked in the order of their names), so the headers they share are read
# once per chunk.
# Grouping by folder keeps a file's companions stable: adding a file moves
# the chunks of its own folder only. Files of one folder must therefore not
# define file-local names (static or anonymous-namespace functions, variables,
# types, constants) that clash with each other, and must #undef the macros
# they define. A configuration with -DTAV_UNITY_CHUNK=1000 puts each whole
# folder into one unit, which shows every clash a folder could ever meet.
option(TAV_UNITY "Compile each source folder of a target in a few translation units" ON)
set(TAV_UNITY_CHUNK 8 CACHE STRING "Source files of one folder in one unity translation unit")

# Precompiled headers: the standard headers nearly every source reads (and
# GoogleTest for the test executables), compiled once per target.
option(TAV_PCH "Precompile the standard library and GoogleTest headers" ON)

# Sets up every compiling target below the source folder: its precompiled
# headers, and for each of its sources the unity group (its folder and chunk).
# Called once, after every module has added its targets and sources, so a new
# library or test executable needs nothing of its own here.
function(tav_finish_targets)
  _tav_collect_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("GTest::gtest_main" IN_LIST links)
      set(is_test ON)
      set(pch ${CMAKE_SOURCE_DIR}/cmake/pch/tav_pch_test.h)
    else()
      set(is_test OFF)
      set(pch ${CMAKE_SOURCE_DIR}/cmake/pch/tav_pch_lib.h)
    endif()
    if(TAV_PCH)
      target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${pch}>")
    endif()
    # Test files each compile on their own: they share many helper names
    # (kText, bytesOf, reports...) that a test reads best without a prefix.
    # They compile without optimisation: the expanded assertions of a test
    # body, instrumented in checked trees, took the optimiser two thirds of
    # all the build's time, while what the tests run is mostly the modules'
    # optimised code.
    if(is_test)
      target_compile_options(${target} PRIVATE -O0)
    elseif(TAV_UNITY)
      _tav_unity_groups(${target})
    endif()
  endforeach()
endfunction()

function(_tav_unity_groups target)
  get_target_property(tdir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(s ${sources})
    if(s MATCHES "\\$<" OR NOT s MATCHES "\\.(cpp|cc)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${tdir} NORMALIZE OUTPUT_VARIABLE abs)
    list(APPEND files ${abs})
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(last_dir "")
  set(n 0)
  foreach(f ${files})
    cmake_path(GET f PARENT_PATH dir)
    if(NOT dir STREQUAL last_dir)
      set(last_dir ${dir})
      set(n 0)
    endif()
    math(EXPR chunk "${n} / ${TAV_UNITY_CHUNK}")
    math(EXPR n "${n} + 1")
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}_${chunk}" group)
    set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

function(_tav_collect_targets out dir)
  get_property(mine DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    # Only the project's own folders: GoogleTest is built as it comes.
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${sub} NORMALIZE inside)
    if(inside)
      _tav_collect_targets(found ${sub})
      list(APPEND mine ${found})
    endif()
  endforeach()
  set(${out} ${mine} PARENT_SCOPE)
endfunction()

