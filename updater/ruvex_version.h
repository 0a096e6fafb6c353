// The installed version of an application ("version.dat" in its Path0
// folder) and version numbers.
#pragma once

#include <cstdint>

#include "ruvex_appsection.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { RUVEX_DATE_SIZE = 20 };

// Reads [VERSION] currentVersion (RUVEX_NAME_SIZE) and updateDate
// (RUVEX_DATE_SIZE) of the application's version.dat; a missing key gives an
// empty text. When the file cannot be opened for reading: "0000.00.00",
// "00.00.0000" and -1 (not installed); else 0.
int ruvex_read_version(const ruvex_appsection* app, char* version, char* date);
// Writes the record's server version and today's date (dd.mm.yyyy); -1 when
// a key cannot be written.
int ruvex_write_version(const ruvex_appsection* app);
// The digits of the text after removing blanks, commas and dots, read as an
// unsigned decimal number ("2017.11.03" is 20171103); 0 when it does not
// begin with a digit then; the largest value when too large.
uint32_t ruvex_version_number(const char* text);

#ifdef __cplusplus
}
#endif
