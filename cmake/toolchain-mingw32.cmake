# Cross-compiles for 32-bit Windows, the platform the suite ships for.
set(TAV_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
# Floating point in SSE2 registers, as in the 64-bit build: the x87 unit's
# wider intermediates round some results differently (a product just above a
# whole number stays above it where a double would round to it). The stack is
# realigned where SSE needs it, since Windows calls back with 4-byte alignment.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
