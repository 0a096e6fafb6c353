// Colours of the catalogue (record class "X", keyed by the colour's name).
#pragma once

#include "gwarray.h"
#include "tavduv_api.h"

enum { DUV_COLOR_KEY_SIZE = 21, DUV_COLOR_NAME_SIZE = 61, DUV_COLOR_PLANTS_SIZE = 41 };

// One colour.
typedef struct duv_colortype {
    char key[DUV_COLOR_KEY_SIZE];
    wchar_t name[DUV_COLOR_NAME_SIZE];      // 1512
    wchar_t name_lng[DUV_COLOR_NAME_SIZE];  // the language attribute
    char att2536[DUV_COLOR_PLANTS_SIZE];    // plant-and-basket items
} duv_colortype;
TAVDUV_LAYOUT(duv_colortype, 308);

// Makes an empty gwarray of duv_colortype.
TAVDUV_CAPI void duv_colors_init(gwarray* list);
// Empties the list and appends every colour in key order, with its name in
// the language. 0; -1 when the list is not one of colours, no read can
// begin or the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_colors_read(gwarray* list, short language);
// The index of the colour whose key equals the name without case, copied
// into out (when given); -1 when there is none.
TAVDUV_CAPI int duv_color_find(const gwarray* list, const char* name, duv_colortype* out);
