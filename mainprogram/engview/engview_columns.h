// The engineer view's column sets: for beams and for VAV dampers, the group
// headers and columns of the left and the right list with their texts,
// widths, edit keys and unit properties.
#pragma once

#include <stdint.h>

enum {
    ENGVIEW_BEAMS = 0,
    ENGVIEW_DAMPERS = 1,
    ENGVIEW_MAX_GROUPS = 10,
    ENGVIEW_MAX_COLUMNS = 50,
    ENGVIEW_SHORT_SIZE = 41,
    ENGVIEW_LONG_SIZE = 201,
    ENGVIEW_KEY_SIZE = 8,
};

// A group header (group -1) or a column (group: 1-based within its list).
struct engview_columntype {
    int16_t width;
    int16_t group;
    wchar_t shorttext[ENGVIEW_SHORT_SIZE];
    wchar_t longtext[ENGVIEW_LONG_SIZE];
    // Edit keys of main rows and of sub rows of kind 1 and 2; empty: not
    // editable in such rows.
    char key[3][ENGVIEW_KEY_SIZE];
    int16_t unit;  // unit property of the values; 0 none
};

// The set: the left list shows the groups and columns up to its counters,
// the right list the rest.
struct engview_columnsettype {
    int16_t leftgroups;
    int16_t leftcolumns;
    int16_t groups;
    int16_t columns;
    engview_columntype group[ENGVIEW_MAX_GROUPS];
    engview_columntype column[ENGVIEW_MAX_COLUMNS];
};

// Fills the set of a view kind, texts in the current language (English
// defaults). 0; -1 for an unknown kind (the set is left empty).
int engview_build_columns(engview_columnsettype* set, int kind);
// The column of a list (right: the right list) by its index there; null
// past the list's columns.
const engview_columntype* engview_list_column(const engview_columnsettype* set, int right, int index);
// The number of columns of a list.
int engview_list_columns(const engview_columnsettype* set, int right);
// The edit key of a column for a row's sub-row kind (0 main, 1, 2): empty
// when the column is not editable in such rows.
const char* engview_column_key(const engview_columntype* column, int subkind);
