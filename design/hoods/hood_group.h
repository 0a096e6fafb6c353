// Kitchen hood groups: the exported end tests and calculations, and the
// operations the group tools and the design core's drawing use inside the
// module.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "hoods/hood_types.h"

struct qpcptype;
struct qd_handle_type;

// Exports (stdcall, under their decorated names).
extern "C" {
int WINAPI hood_group_edit(HWND parent, const char* code, const qpcptype* product, hood_grouptype* group);
int16_t WINAPI hood_group_calc_nfilter(const hood_grouptype* group, const qpcptype* product, int16_t filterlength,
                                       int32_t unused, int16_t* partial);
int WINAPI hood_group_check_data(hood_grouptype* group, const qpcptype* product);
int16_t WINAPI hood_group_get_height(const char* code);
float WINAPI hood_group_weight(const hood_grouptype* group, const qpcptype* product);
int WINAPI hoodgrp_ends_reversed(const char* family);
int WINAPI hoodgrp_has_left_end(int ends, int reversed);
int WINAPI hoodgrp_has_right_end(int ends, int reversed);
// The right-button popup with pan and zoom of every group tool's preview.
int32_t WINAPI hood_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
}

// The family text of a product code: 0, or -1 for an unknown hood type
// (family then empty).
int hood_family_code(const char* code, char* family);
// The family data of a family text and its catalogue product.
void hood_family_build(const char* family, const qpcptype* product, hood_familytype* data);
// Sides of a group: 2 for an island group, else 1.
int16_t hood_group_sides(const hood_grouptype* group);
// The group length without the end allowances of its closed ends.
int16_t hood_group_effective_length(const hood_grouptype* group, const hood_familytype* family);
// The module length without the end panels it carries as module j of n.
int16_t hood_module_effective_length(const hood_grouptype* group, const hood_familytype* family,
                                     const hood_moduletype* module, int j, int n);
// The modules of a side (0 front, 1 back).
hood_moduletype* hood_group_side(hood_grouptype* group, int side);
const hood_moduletype* hood_group_side(const hood_grouptype* group, int side);

// Division of the group into modules with their lengths, airflows, collars,
// CJ units, product codes, blind filters and canopy drains.
void hood_group_divide(const qpcptype* product, const hood_familytype* family, hood_grouptype* group);
// The EC and SC ranges of module j of a side of that length under its
// formula parameters (empty ranges when the product has no values).
void hood_module_collar_ranges(const qpcptype* product, const hood_familytype* family, const hood_grouptype* group,
                               int j, int side, int16_t length, calc_rangetype* ec, calc_rangetype* sc);
// The parts of the division, for one module j of n on a side.
void hood_module_collar_counts(const qpcptype* product, const hood_familytype* family, const hood_grouptype* group,
                               int j, int side, hood_moduletype* module);
void hood_module_exhaust_positions(const hood_familytype* family, const hood_grouptype* group, int j,
                                   hood_moduletype* module);
void hood_module_supply_positions(const hood_familytype* family, const hood_grouptype* group, int j, int side,
                                  hood_moduletype* module);
