// Plants (record class "T", keyed by the plant code) and lists of plants
// named in a text.
#pragma once

#include "gwarray.h"
#include "tavduv_api.h"
#include "trading/duv_plantbasket.h"

enum { DUV_PLANT_NAME_SIZE = 41 };

// One plant.
typedef struct duv_planttype {
    char code[DUV_PLANT_SIZE];        // the key
    char name[DUV_PLANT_NAME_SIZE];   // 1501
} duv_planttype;
TAVDUV_LAYOUT(duv_planttype, 50);

// Makes an empty gwarray of duv_planttype.
TAVDUV_CAPI void duv_plants_init(gwarray* list);
// Empties the list and appends every plant in key order. 0; -1 when the
// list is not one of plants, no read can begin or the file is damaged; -2
// out of memory.
TAVDUV_CAPI int duv_plants_read(gwarray* list);
// Empties out (a list of plants) and appends a copy of each plant of the
// list whose code (without case) is a field of the text: fields separated
// by "," (at most 1,000, of at most 79 characters), cut of blanks at both
// ends, up to the first empty field. 0; -1 when either list is not one of
// plants; -2 out of memory.
TAVDUV_CAPI int duv_build_plantlist(const gwarray* plants, gwarray* out, const char* text);
