// Path parts and the reading of commented text files line by line.
#pragma once

#include <cstdint>
#include <cstdio>

#ifdef __cplusplus
extern "C" {
#endif

// Characters of a path that the path helpers look at.
enum { GW_PATH_CHARS = 398 };

// Directory part of the path (its first GW_PATH_CHARS characters) without
// the last backslash; empty when no backslash follows the first character.
// out holds GW_PATH_CHARS+1 characters.
void gwpath_dir(char* out, const char* path);
// File name without directory (after the last backslash or colon) and
// without extension (cut at its first dot). out holds GW_PATH_CHARS+1
// characters.
void gwpath_name(char* out, const char* path);
// Copies the name into buf (size bytes) with everything after its last dot
// replaced by the extension (given without dot). 0; -1 when the name is
// empty or has no dot (buf holds the name, cut to fit); -2 when the result
// does not fit (buf holds the name, cut to fit).
int gwpath_set_ext(char* buf, int32_t size, const char* name, const char* ext);

// Reads the next meaningful line of a text file opened in text mode into buf
// (size bytes): the line ending and leading characters below '!' are
// removed; empty lines and lines beginning with ";", "//" or "/*" are
// skipped. Adds 1 to *counter (when given) for every line read. Returns the
// length of the line, 0 at the end of the file.
int gwfile_read_line(FILE* file, char* buf, int32_t size, int32_t* counter);

#ifdef __cplusplus
}
#endif
