// Product groups: a numbered group with its parent, its names and the IDs
// of its products, and the flat list of groups that makes the group tree.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavduv_api.h"

enum {
    QPCG_MIN_NUMBER = 1,
    QPCG_MAX_NUMBER = 99999,
    QPCG_NAME_SIZE = 61,
};

// One product group. Made by qpcg_init, freed by qpcg_release; a group
// copied by value shares its product list.
typedef struct qpcgtype {
    int32_t number;                     // 1 to 99,999, the record key
    int32_t parent;                     // 1 to 99,999; 0 for a top-level group
    wchar_t name[QPCG_NAME_SIZE];       // 1512
    wchar_t name_lng[QPCG_NAME_SIZE];   // the language attribute
    gwszarray products;                 // product IDs, in the order of the product records
} qpcgtype;
TAVDUV_LAYOUT(qpcgtype, 264);

// Zeroes the group and makes its empty product list.
TAVDUV_CAPI void qpcg_init(qpcgtype* g);
// Frees the product list and zeroes the group.
TAVDUV_CAPI void qpcg_release(qpcgtype* g);
// Empties the product list and clears number, parent and both names.
TAVDUV_CAPI void qpcg_reset(qpcgtype* g);

// A group list is a flat gwarray of qpcgtype in key order of the group
// records; a group's sub-groups are the groups that name it as parent.

// Makes an empty group list.
TAVDUV_CAPI void qpcga_init(gwarray* list);
// Releases every group and empties the list.
TAVDUV_CAPI void qpcga_reset(gwarray* list);
// qpcga_reset, then frees the list.
TAVDUV_CAPI void qpcga_release(gwarray* list);
// The index of the first group of that number; out (made with qpcg_init,
// or zeroed) is reset and, when found, becomes a copy of it with its own
// product list, which the caller releases. -1 when there is none.
TAVDUV_CAPI int qpcga_find(const gwarray* list, int32_t number, qpcgtype* out);
// The index of the first group (in list order) whose products hold the
// product ID (without case), with the product's position in its list; out
// as for qpcga_find. -1 and position -1 when no group holds it.
TAVDUV_CAPI int qpcga_find_product(const gwarray* list, const char* productid, qpcgtype* out, int* position);
// 1 when another group names the number as its parent, else 0.
TAVDUV_CAPI int qpcga_has_subgroups(const gwarray* list, int32_t number);
