// Reading the group tree of the catalogue: the groups of the main range
// (classes "B" and "C") and of the second range (classes "O" and "G").
#pragma once

#include "database/velda_access.h"
#include "groups/qpcg_group.h"
#include "tavduv_api.h"

// Releases the groups of the list, then appends every group of the main
// range in key order (keys that are no number from 1 to 99,999 are left
// out; a parent outside that range makes a top-level group), with the names
// in the language. With products, each product of class "C" that the
// application letter (0: any) and the user group (null or empty: any) let
// through is placed in every existing group its list 1504 names, and the
// groups left without products and sub-groups are removed until none is.
// 0; -1 when the list is not a group list, no read can begin or the file is
// damaged (the groups read stay); -2 out of memory.
TAVDUV_CAPI int qpcga_read(gwarray* list, short language, int withproducts, const char* usergroup, int letter);
// The same over the second range, without user group and application letter.
TAVDUV_CAPI int qpcga_tolvix_read(gwarray* list, short language, int withproducts);
// 1 when the product record may be shown to the user group: the record has
// no user groups (1505), or no user group is given, or one of the first 20
// names of its list (joined by ",") equals the user group with case; else 0.
TAVDUV_CAPI int qpcga_product_has_user_grp(qb_file_handle db, const qb_record* product, const char* usergroup);
