// qbdatabuild: makes a Velda data file from text tables.
//
//   qbdatabuild DICTIONARY.ddq OUTPUT TABLE.txt [TABLE.txt ...]
//
// The tables are read in order (their form is described in
// databuild_table.h) and checked against the dictionary before anything is
// written. Exits 0 when the file was written; otherwise prints
// "TABLE:LINE: reason", leaves no output file and exits 1.
#include <stdio.h>

#include <string>
#include <vector>

#include "databuild.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: qbdatabuild DICTIONARY.ddq OUTPUT TABLE.txt [TABLE.txt ...]\n");
        return 2;
    }
    std::vector<std::wstring> tables(argv + 3, argv + argc);
    std::string message;
    if (!qb_build_datafile(argv[1], tables, argv[2], message)) {
        fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
