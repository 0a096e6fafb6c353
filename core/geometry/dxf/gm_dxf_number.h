// Texts of the DXF writer's numbers: the bytes printf gives for "%ld", "%lx" and "%.Nlf" in the "C"
// locale, made by hand because printf's cost per number was most of the time of writing a drawing,
// and because DXF wants its decimal point whatever locale the program runs in.
#pragma once

#include <cstddef>

namespace gm_dxf_num {

// Room for the longest text of any of them, "%lf" of -1.8e308 (317 bytes), with its terminator.
constexpr size_t kRoom = 320;

// Each writes the text of the value at out (which has kRoom bytes), terminates it and returns its length.
size_t decimal(long value, char* out);
size_t hex(unsigned long value, char* out);
// 1 to 6 decimals (others count as 6), rounded as printf rounds: to the nearest, exact halves to the
// even last digit.
size_t fixed(double value, int decimals, char* out);

} // namespace gm_dxf_num
