// Sales organisations (record class "S", keyed by the organisation code; a
// "*" in a key stands for any character).
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "gwdate.h"
#include "tavduv_api.h"

enum { DUV_SALES_ORG_KEY_SIZE = 5, DUV_SALES_ORG_TEXT_SIZE = 81 };

// One sales organisation; the values are passed to the host as read.
typedef struct duv_salesorgtype {
    char key[DUV_SALES_ORG_KEY_SIZE];
    char att1591[DUV_SALES_ORG_TEXT_SIZE];   // plant-and-basket items
    char att1506[DUV_SALES_ORG_TEXT_SIZE];
    float att1301;
    int16_t att1115;
    int16_t att1116;
    gwdate att1250;
} duv_salesorgtype;
TAVDUV_LAYOUT(duv_salesorgtype, 180);

// Makes an empty gwarray of duv_salesorgtype.
TAVDUV_CAPI void duv_sales_org_init(gwarray* list);
// Empties the list and appends every sales organisation in key order. 0;
// -1 when the list is not one of sales organisations, no read can begin or
// the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_sales_org_read(gwarray* list);
// The index of the first organisation whose key is as long as the code and
// equals it character by character, a "*" of the key matching any
// character; copied into out (when given). -1 when there is none.
TAVDUV_CAPI int duv_sales_org_find(const gwarray* list, const char* code, duv_salesorgtype* out);
