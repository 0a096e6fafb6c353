// The search for a file of the application in its program, data and offline
// folders, in that order.
#pragma once

#include <stdint.h>

enum { DSG_FILENAME_SIZE = 300 };

// The full name of the first folder's file into out (DSG_FILENAME_SIZE
// bytes): 1 found, 0 not found. With the message flag 1 a file not found is
// reported as "Cannot find <name>!" under the application title. Names that
// would leave the folders (a ".." part, a drive or a leading separator) are
// not found.
int16_t dsg_findfile(char* out, const char* name, int16_t message);
