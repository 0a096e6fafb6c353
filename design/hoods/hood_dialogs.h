// The hood group dialogs: group properties (400), modules (401) and collar
// distance (402).
#pragma once

#include <windows.h>

#include <stdint.h>

#include "hoods/hood_types.h"

struct qpcptype;

// Group properties on a copy of the group and the family data: 0 OK with
// the group updated, -1 cancel.
int hood_props_dialog(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group);
// The modules of a divided group on a copy: 0 OK with the group updated, -1
// cancel.
int hood_modules_dialog(HWND parent, const qpcptype* product, const hood_familytype* family, hood_grouptype* group);
// One collar distance between the limits: 0 OK with value updated, -1 cancel.
int hood_collar_distance_dialog(HWND parent, int16_t lower, int16_t upper, int16_t* value);
