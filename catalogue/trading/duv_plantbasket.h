// Plant-and-basket items: a plant code followed by "B" and one basket
// digit (1110B3 is plant 1110, basket 3), the plant tables that begin each
// entry with such an item, and the pairs of numbers the records carrying
// them hold.
#pragma once

#include <stdint.h>

#include "tavduv_api.h"

enum {
    DUV_PLANT_SIZE = 9,                 // plant code, at most 8 characters
    DUV_PLANT_TABLE_ENTRY_SIZE = 90,    // bytes of one plant table entry
    DUV_MAX_PLANT_TABLE = 40,           // entries of a plant table
    DUV_MAX_PLANT_ITEMS = 40,           // items of a plant-and-basket list
};

// One pair of numbers: attributes 1108 and 1123, 1109 and 1124, or 1110
// and 1125. Passed to the host as read.
typedef struct duv_pairtype {
    int16_t a;
    int16_t b;
} duv_pairtype;
TAVDUV_LAYOUT(duv_pairtype, 4);

// Writes the plant of a plant-and-basket item into plant (DUV_PLANT_SIZE
// bytes, cut to 8 characters): the text without its last two characters
// when the second-to-last is "B" or "b", else the whole text. Returns the
// basket: the last character read as a number; 0 when there is no basket
// or it is not above 0.
TAVDUV_CAPI int duv_get_plant_and_basket(const char* text, char* plant);
