// The design module's glue in the main program: the own-silencer list and
// the user silencers read at start-up.
#pragma once

#include <windows.h>

// The user silencers read when "TAVQTD.DDQ" is found among the data folders.
void app_read_silencers();
// Command 128: the design module's own-silencer list; its result, -2 when
// the module lacks the list, -1 when it cannot be loaded.
int dsg_custom_silencers(HWND owner);
void app_own_silencers(HWND owner);

#include <stddef.h>
#include <stdint.h>

#include "ombr_methoddata.h"
#include "ord_types.h"

// Members of a beam group.
enum { GRP_NOT_MEMBER = 0, GRP_COUPLING = 1, GRP_BEAM = 2 };

// The row's beam number ("BNB") when above 0, else 0; kind gets
// GRP_COUPLING for a "WIZ" product, GRP_BEAM for another product with a
// beam number, GRP_NOT_MEMBER otherwise.
int16_t grp_row_beam_number(const ord_rowtype* row, int* kind);
// 0 with the row's panel group identifier ("PNB", not empty) copied out;
// else 1.
int grp_row_group_id(const ord_rowtype* row, char* id, size_t size);
// Deletes every row whose "PNB" equals the identifier (without case): the
// index of the last position that held one, or -1.
int32_t grp_find_group_position(ord_documenttype* doc, const char* id);
// The beam group of the position around the row into the block, one module
// per beam number 1 to 7: 0; -1 for a missing position or row, a block that
// cannot be filled, or an incomplete group (message 4074). Modules whose
// product data changed after modulation are reported (message 4075).
int grp_beam_group_to_block(ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex);
// A module record's colour, parameters and accessories from its row's
// product: 0, -1 when the product cannot be read.
int mlib_beam_module_product(dsg_devicetype* module, const ord_rowtype* row);
