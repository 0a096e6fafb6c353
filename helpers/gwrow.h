// Breaking a text into display rows of a fixed width, one text at a time per
// module.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Starts splitting the text (at most limit bytes of it are read) into rows
// of width characters and returns the first row. The row buffer holds
// width+1 characters; the text must stay valid until splitting ends.
char* gwmemorow_first(const char* text, int32_t limit, char* row, int32_t width);
// Next row written into the buffer, or null when no row is left (also for a
// width of 0). Each empty line gives an empty row; a full row gives its last
// word to the next row unless it is a single word.
char* gwmemorow_next(char* row);

#ifdef __cplusplus
}
#endif
