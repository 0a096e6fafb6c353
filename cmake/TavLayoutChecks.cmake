# Layout checks: sources made only of static_asserts on the sizes and offsets
# of records that cross a module border or lie in a file, where the headers
# themselves do not assert them. They are compiled in every tree, also in the
# shipped 32-bit tree, which builds no tests, and are never linked or run.
add_library(tav_layout_checks OBJECT)

# tav_layout_check(SOURCES file... LIBS target...): compiles the files with the
# include folders and definitions of the targets whose records they check.
function(tav_layout_check)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  target_sources(tav_layout_checks PRIVATE ${ARG_SOURCES})
  if(ARG_LIBS)
    target_link_libraries(tav_layout_checks PRIVATE ${ARG_LIBS})
  endif()
endfunction()
