# wxWidgets for Zorbrowser: its base, core and html libraries, static, built
# once per compiler and build options by scripts/wx.sh into a cache folder
# outside the build trees ($TAV_WX_CACHE, default ~/.cache/tav/wx). The key
# holds the wx version, the target, the compiler version and a hash of the
# script and its unity list (which hold the options), so a change of any of them builds anew.
# The first configure of a tree for a new key builds wx (see
# docs/browser-control.md for the cost); the release and checked trees of one
# architecture share the build.
set(TAV_WX_VERSION 3.2.2)
if(DEFINED ENV{TAV_WX_CACHE})
  set(_wx_cache $ENV{TAV_WX_CACHE})
else()
  set(_wx_cache $ENV{HOME}/.cache/tav/wx)
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpfullversion OUTPUT_VARIABLE _wx_gcc OUTPUT_STRIP_TRAILING_WHITESPACE)
file(SHA256 ${CMAKE_SOURCE_DIR}/scripts/wx.sh _wx_script_hash)
file(SHA256 ${CMAKE_SOURCE_DIR}/cmake/wx_unity.cmake _wx_unity_hash)
string(SHA256 _wx_script_hash "${_wx_script_hash}${_wx_unity_hash}")
string(SUBSTRING ${_wx_script_hash} 0 12 _wx_script_hash)
set(TAV_WX_PREFIX ${_wx_cache}/${TAV_WX_VERSION}-${TAV_TRIPLE}-gcc${_wx_gcc}-${_wx_script_hash})

if(NOT EXISTS ${TAV_WX_PREFIX}/built)
  message(STATUS "Building wxWidgets ${TAV_WX_VERSION} into ${TAV_WX_PREFIX} (once for this compiler)")
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wx.sh build ${CMAKE_TOOLCHAIN_FILE} ${TAV_WX_PREFIX}
    RESULT_VARIABLE _wx_result)
  if(NOT _wx_result EQUAL 0 OR NOT EXISTS ${TAV_WX_PREFIX}/built)
    message(FATAL_ERROR "wxWidgets could not be built (scripts/wx.sh build ${CMAKE_TOOLCHAIN_FILE} ${TAV_WX_PREFIX})")
  endif()
endif()

add_library(tav_wx INTERFACE)
target_include_directories(tav_wx SYSTEM INTERFACE ${TAV_WX_PREFIX}/lib/mswu ${TAV_WX_PREFIX}/include)
target_compile_definitions(tav_wx INTERFACE __WXMSW__ wxDEBUG_LEVEL=0)
target_link_libraries(tav_wx INTERFACE
  ${TAV_WX_PREFIX}/lib/libwxmsw32u_html.a ${TAV_WX_PREFIX}/lib/libwxmsw32u_core.a
  ${TAV_WX_PREFIX}/lib/libwxbase32u.a
  comctl32 comdlg32 winspool shell32 shlwapi ole32 oleaut32 uuid rpcrt4 advapi32 version uxtheme
  oleacc winmm gdiplus msimg32 user32 gdi32)
