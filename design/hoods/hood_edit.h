// The two flows of hood_group_edit and the dialogs they open, reached
// through a table a test can replace.
#pragma once

#include <windows.h>

#include "hoods/hood_types.h"

struct qpcptype;

typedef struct hood_dialogcalls {
    // Group properties: 0 with the group filled in, -1 cancelled.
    int (*group)(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group);
    // Modules of a divided group: 0 with the group changed, -1 cancelled.
    int (*modules)(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group);
} hood_dialogcalls;

extern hood_dialogcalls hood_dialog_calls;
const hood_dialogcalls& hood_dialog_defaults();

// A new group of the product code: 0 done, -1 cancelled or unknown hood type.
int hood_group_new(HWND parent, const char* code, const qpcptype* product, hood_grouptype* group);
// An existing group: 0 changed, -1 cancelled (the group unchanged).
int hood_group_modify(HWND parent, const qpcptype* product, hood_grouptype* group);
