// Product baskets (record class "J"): the numbered delivery classes 1 to 8.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

enum { DUV_BASKET_KEY_SIZE = 11 };

// One product basket; the numbers are passed to the host as read.
typedef struct duv_productbaskettype {
    char key[DUV_BASKET_KEY_SIZE];
    int16_t basket;    // the key's second character as a number
    int16_t att1101;
    int16_t att1104;
    int16_t att1103;
    int16_t att1106;
    int16_t att1107;
} duv_productbaskettype;
TAVDUV_LAYOUT(duv_productbaskettype, 24);

// Makes an empty gwarray of duv_productbaskettype.
TAVDUV_CAPI void duv_product_baskets_init(gwarray* list);
// Empties the list and appends every basket in key order. A key whose
// second character is no digit 1 to 8 draws "Warning: Erroneous product
// basket information" and is taken all the same (another digit as its
// number, anything else as 0). 0; -1 when no read can begin or the file is
// damaged; -2 out of memory.
TAVDUV_CAPI int duv_product_baskets_read(gwarray* list);
// Copies the first basket of that number into out. 0; -1 with out zeroed
// when there is none.
TAVDUV_CAPI int duv_product_baskets_find_info(const gwarray* list, int basket, duv_productbaskettype* out);
