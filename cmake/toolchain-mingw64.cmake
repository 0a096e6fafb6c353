# Cross-compiles the same sources for 64-bit Windows. Used only to run the
# tests on machines whose kernel cannot execute 32-bit x86 code (see
# docs/running.md).
set(TAV_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
