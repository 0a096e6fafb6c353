# Read by wxWidgets' own configure (CMAKE_PROJECT_INCLUDE, see scripts/wx.sh):
# wx compiles in unity units, a few dozen sources each, which cut its first
# build to a fraction. The sources below cannot share a unit with others
# (they undefine or redefine names the others use, or define the COM GUIDs of
# every header after theirs through initguid.h) and compile alone, and so
# does the small html library, whose tag modules all define the same names.
set(_tav_wx_alone
  base src/common/strconv.cpp
  base src/common/datetimefmt.cpp
  base src/msw/stdpaths.cpp
  core src/msw/dirdlg.cpp
  core src/msw/taskbarbutton.cpp
  core src/msw/textctrl.cpp
  core src/msw/textentry.cpp
)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tav_wx_mark_alone)
function(_tav_wx_mark_alone)
  set_target_properties(wxhtml PROPERTIES UNITY_BUILD OFF)
  set(list ${_tav_wx_alone})
  while(list)
    list(POP_FRONT list lib file)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file}
      DIRECTORY ${CMAKE_SOURCE_DIR}/build/cmake/lib/${lib}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endwhile()
endfunction()
