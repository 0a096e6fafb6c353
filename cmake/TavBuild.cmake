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
# GoogleTest for the test executables), compiled once per tree for the
# modules and once for the tests, by two small targets of their own that every
# other target reuses (a header per target cost some 4 s of compiling each).
# Reuse needs the same compiler options, which the modules share and the tests
# share; per-target definitions do not touch these headers.
option(TAV_PCH "Precompile the standard library and GoogleTest headers" ON)

# Sets up every compiling target below the source folder: its precompiled
# headers, and for each of its sources the unity group (its folder and chunk).
# Called once, after every module has added its targets and sources, so a new
# library or test executable needs nothing of its own here.
function(tav_finish_targets)
  _tav_collect_targets(targets ${CMAKE_SOURCE_DIR})
  if(TAV_PCH)
    set(owner_source ${CMAKE_SOURCE_DIR}/cmake/pch/tav_pch_owner.cpp)
    add_library(tav_pch_lib_owner OBJECT ${owner_source})
    target_precompile_headers(tav_pch_lib_owner PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/tav_pch_lib.h>")
    if(TARGET GTest::gtest_main)
      add_library(tav_pch_test_owner OBJECT ${owner_source})
      target_link_libraries(tav_pch_test_owner PRIVATE GTest::gmock GTest::gtest)
      _tav_test_options(tav_pch_test_owner)
      target_precompile_headers(tav_pch_test_owner PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/tav_pch_test.h>")
    endif()
  endif()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("GTest::gtest_main" IN_LIST links)
      set(is_test ON)
      set(owner tav_pch_test_owner)
    else()
      set(is_test OFF)
      set(owner tav_pch_lib_owner)
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(TAV_PCH AND "-municode" IN_LIST options)
      # Wide-entry tools: the option is part of a precompiled header's
      # settings, so they make their own.
      get_target_property(pch ${owner} PRECOMPILE_HEADERS)
      target_precompile_headers(${target} PRIVATE ${pch})
    elseif(TAV_PCH)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
    if(is_test)
      _tav_test_options(${target})
      _tav_module_sources_checked(${target})
      if(TAV_UNITY)
        _tav_test_units(${target})
      endif()
    elseif(TAV_UNITY)
      _tav_unity_groups(${target})
    endif()
  endforeach()
endfunction()

# Test files compile without optimisation: the expanded assertions of a test
# body took the optimiser two thirds of all the build's time, while what the
# tests run is mostly the modules' optimised code. Nor are they instrumented
# for undefined behaviour: the traps are there for the modules, and in test
# bodies they cost a quarter of the compile time.
function(_tav_test_options target)
  target_compile_options(${target} PRIVATE -O0)
  if(TAV_TRAP_UB)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# A module source that a test executable builds in (to reach what the module
# keeps internal) keeps the traps of the module it belongs to; it then cannot
# read the tests' precompiled header, made without them.
function(_tav_module_sources_checked target)
  if(NOT TAV_TRAP_UB)
    return()
  endif()
  _tav_cpp_files(files ${target})
  foreach(f ${files})
    if(NOT f MATCHES "/tests?(_[a-z]+)?/")
      set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS "-fsanitize=undefined;-fsanitize-undefined-trap-on-error"
        SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The target's C++ sources as full paths, sorted.
function(_tav_cpp_files out target)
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
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The unity group of each of the sorted files (a list of the same length):
# their folder and the chunk of TAV_UNITY_CHUNK files they fall in.
function(_tav_folder_chunks out files)
  set(groups)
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
    list(APPEND groups ${group})
  endforeach()
  set(${out} ${groups} PARENT_SCOPE)
endfunction()

function(_tav_unity_groups target)
  _tav_cpp_files(files ${target})
  _tav_folder_chunks(groups "${files}")
  foreach(f group IN ZIP_LISTS files groups)
    set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Test files share many helper names (kText, bytesOf, reports...) that a test
# reads best without a prefix, so they cannot simply be compiled together.
# Instead the files of a test executable that hold tests are joined, up to
# TAV_TEST_UNIT_CHUNK at a time across its folders, in a generated unit that
# reads all their headers first and then each file inside a namespace of its
# own: a file's helpers stay its own, while the unit reads the headers, the
# precompiled header and GoogleTest's templates once. Every translation unit
# of a test executable pays some seconds for GoogleTest alone (the templates
# its inline functions use are instantiated again in each), so the units are
# large. Support files (no TEST in them) define what other files call: they
# are joined the same way but without the namespaces, so they must not
# define file-local names that clash with each other. The units are written
# at configure time from the files' #include lines, so editing a test file
# re-runs the configuration.
set(TAV_TEST_UNIT_CHUNK 16 CACHE STRING "Test files of one test executable in one translation unit")

function(_tav_test_units target)
  _tav_cpp_files(files ${target})
  set(testfiles)
  set(supportfiles)
  foreach(f ${files})
    file(STRINGS ${f} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(" LIMIT_COUNT 1)
    if(tests)
      list(APPEND testfiles ${f})
    elseif(f MATCHES "/tests?(_[a-z]+)?/")
      # Module sources a test executable builds in keep options of their own.
      list(APPEND supportfiles ${f})
    endif()
  endforeach()
  _tav_join_test_files(${target} tests "${testfiles}" ON)
  _tav_join_test_files(${target} support "${supportfiles}" OFF)
endfunction()

# Joins the files in units of at most TAV_TEST_UNIT_CHUNK, of even sizes and
# in the order of their names, so a folder's files stay together.
function(_tav_join_test_files target kind files wrap)
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  math(EXPR units "(${count} + ${TAV_TEST_UNIT_CHUNK} - 1) / ${TAV_TEST_UNIT_CHUNK}")
  set(k 0)
  foreach(f ${files})
    math(EXPR chunk "${k} * ${units} / ${count}")
    math(EXPR k "${k} + 1")
    list(APPEND members_${chunk} ${f})
  endforeach()
  math(EXPR last "${units} - 1")
  set(first 1)
  foreach(chunk RANGE ${last})
    set(unit ${CMAKE_BINARY_DIR}/tav_test_units/${target}/${kind}_${chunk}.cpp)
    _tav_write_test_unit(${unit} "${members_${chunk}}" ${wrap} ${first})
    list(LENGTH members_${chunk} n)
    math(EXPR first "${first} + ${n}")
    target_sources(${target} PRIVATE ${unit})
    # A fixture in a file's anonymous namespace is the base of its tests,
    # which GCC flags once the file is read as an include.
    set_source_files_properties(${unit} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    set_source_files_properties(${members_${chunk}} TARGET_DIRECTORY ${target}
      PROPERTIES HEADER_FILE_ONLY ON)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${members_${chunk}})
  endforeach()
endfunction()

# Writes one test unit (only when its text changed, so an unchanged unit is
# not compiled again). A quoted header found beside its file is read by its
# full path, since the unit lives in the build tree; included tables (.inc)
# stay where their file reads them.
# The compiler gives a narrow literal and a wide one of the same bytes ("\0"
# and L"") one address, at the narrow one's alignment; a wide empty text on an
# odd address then stops the checked tree's alignment traps. Test files write
# a lone zero byte as std::string(1, '\0').
function(_tav_write_test_unit unit members wrap first)
  set(includes)
  foreach(f ${members})
    cmake_path(GET f PARENT_PATH dir)
    file(STRINGS ${f} lines REGEX "^#include")
    foreach(line ${lines})
      if(line MATCHES "^#include \"([^\"]+)\"")
        set(name ${CMAKE_MATCH_1})
        if(name MATCHES "\\.inc$")
          continue()
        endif()
        if(EXISTS ${dir}/${name} AND NOT IS_DIRECTORY ${dir}/${name})
          cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE header)
          set(line "#include \"${header}\"")
        endif()
        list(APPEND includes "${line}")
      elseif(line MATCHES "^#include <")
        list(APPEND includes "${line}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES includes)
  if(wrap)
    set(text "// Generated by the build: test files compiled together, each in a namespace of its own.\n")
  else()
    set(text "// Generated by the build: test support files compiled together.\n")
  endif()
  # <windows.h>, read for one file, defines near and far as nothing, which
  # breaks another file's (or header's) points of those names.
  foreach(line ${includes})
    string(APPEND text "${line}\n#undef near\n#undef far\n")
  endforeach()
  # Each member's namespace is numbered within the executable, so that names
  # outside an anonymous namespace never meet another unit's of the same name.
  math(EXPR i "${first} - 1")
  foreach(f ${members})
    math(EXPR i "${i} + 1")
    if(wrap)
      string(APPEND text "namespace tav_unit_member_${i} {\n#include \"${f}\"\n}\n")
    else()
      string(APPEND text "#include \"${f}\"\n")
    endif()
  endforeach()
  set(old "")
  if(EXISTS ${unit})
    file(READ ${unit} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${unit} "${text}")
  endif()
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

