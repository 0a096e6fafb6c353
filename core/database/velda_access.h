// Public flat interface of Velda database access: opening, quick mode,
// finding, walking, saving and deleting records, attributes by key, the
// information functions, filters and the index check.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"

// Checks the record index of a data file: keys ascending, every index key
// the largest of its subtree, page use within bounds, the record count.
// 0 sound, -20 damaged (message, when given, says what), or the opening's code.
KESTRUM_CAPI short qbcheckindex(qb_file_handle file, char* message, int messageSize);
