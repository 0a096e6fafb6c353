// Virtual products (record class "W"): a key standing for a product code
// written as one comma-joined text.
#pragma once

#include "gwarray.h"
#include "product/qpcb_code.h"
#include "tavduv_api.h"

enum { DUV_VIRTUAL_KEY_SIZE = 21 };

// One virtual product: its code in the four code texts.
typedef struct duv_virtualproducttype {
    char key[DUV_VIRTUAL_KEY_SIZE];
    char basecode[QPC_CODE_SIZE];
    char ext1[QPC_CODE_SIZE];
    char ext2[QPC_CODE_SIZE];
    char accessory[QPC_CODE_SIZE];
} duv_virtualproducttype;
TAVDUV_LAYOUT(duv_virtualproducttype, 145);

// Makes an empty gwarray of duv_virtualproducttype.
TAVDUV_CAPI void duv_virtual_products_init(gwarray* list);
// Empties the list and appends, in key order, every record of class "W"
// that has a code (attribute 1597, at most 299 characters), split with
// qpcp_parse_1to4 (a code that does not split leaves the four texts empty).
// 0; -1 when the list is not one of virtual products, no read can begin or
// the file is damaged; -2 out of memory.
TAVDUV_CAPI int duv_virtual_products_read(gwarray* list);
// The index of the virtual product whose key equals the key without case,
// copied into out (when given); -1 when there is none.
TAVDUV_CAPI int duv_virtual_product_find(const gwarray* list, const char* key, duv_virtualproducttype* out);
