// The six CADS family files: for terminal devices, fire dampers and control
// dampers a family file (one row per family) and a member file (one row per
// size), tab-separated, with Finnish headers in Windows-1252.
#pragma once

#include <string>
#include <vector>

enum {
    CADS_TERMINAL_FAMILIES,   // "Paatelaite1.txt"
    CADS_TERMINAL_SIZES,      // "Paatelaite2.txt"
    CADS_FIRE_FAMILIES,       // "Palopelti1.txt"
    CADS_FIRE_SIZES,          // "Palopelti2.txt"
    CADS_CONTROL_FAMILIES,    // "Saatolaite1.txt"
    CADS_CONTROL_SIZES,       // "Saatolaite2.txt"
    CADS_FILE_COUNT
};

// Creates the six files in the folder ("%s\\%s", text mode) and writes their
// headers; when one cannot be created, all are closed and nothing is
// written: -1. 0.
int cads_files_open(const char* folder);
void cads_files_close(void);
// Writes a data row: every field followed by a tab, then a new line; a
// control character inside a field becomes a blank. Nothing while the files
// are closed.
void cads_files_row(int file, const std::vector<std::string>& fields);
