# Cross-compiles the same sources for 64-bit Windows. Used only to run the
# tests on machines whose kernel cannot execute 32-bit x86 code (see README).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TAV_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TAV_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAV_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TAV_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TAV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
