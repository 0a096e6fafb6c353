// Classification of the value text of a number parameter: none, a single
// value or formula, a list, or a range.
#pragma once

#include "tavduv_api.h"

// Characters of each output of duv_numvaluelist_type (299 and the zero).
enum { DUV_RANGE_FIELD_SIZE = 300 };

enum {
    DUV_VALUES_MALFORMED = -1,
    DUV_VALUES_NONE = 0,    // empty or "_"
    DUV_VALUES_SINGLE = 1,  // one value, or a formula over the parameter set
    DUV_VALUES_LIST = 2,    // numbers or "_" separated by ","
    DUV_VALUES_RANGE = 3,   // RANGE(start,end,step[,display step])
};

// Classifies the text (upper-cased and trimmed first). For a range the four
// outputs (DUV_RANGE_FIELD_SIZE characters each, or null) receive its
// formula texts start, end, step and display step (may be empty); they are
// empty otherwise. A range without ")" or without start, end or step, a
// field longer than 299 characters, or a list item that is neither "_" nor
// a number gives -1.
TAVDUV_CAPI int duv_numvaluelist_type(const char* text, char* start, char* end, char* step, char* display);
