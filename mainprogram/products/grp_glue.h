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
#include "mlib_methods.h"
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
// index of the last position that held one, or -1. place (may be null) gets
// the index the group's first row had in that position, -1 with none.
int32_t grp_find_group_position(ord_documenttype* doc, const char* id, int32_t* place);
// The beam group of the position around the row into the block, one module
// per beam number 1 to 7: 0; -1 for a missing position or row, a block that
// cannot be filled, or an incomplete group (message 4074). Modules whose
// product data changed after modulation are reported (message 4075).
int grp_beam_group_to_block(ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex);
// A module record's colour, parameters and accessories from its row's
// product: 0, -1 when the product cannot be read.
int mlib_beam_module_product(dsg_devicetype* module, const ord_rowtype* row);
// A row's codes for a module: the product read, each pair whose name is
// one of its parameters applied, the accessories named in the text chosen,
// evaluated; its four code parts and the colour into the row. 0; -1 when
// the product cannot be read.
int grp_module_row_codes(const char* productcode, const qa_propar* pairs, int npairs, const char* accessories,
                         const char* colour, ord_rowtype* row);
// The block's design data written into the row as those of module i with
// that product: 0, -1 when they do not fit (the row keeps its text).
int grp_module_design_data(ombr_methoddatatype* block, int i, const char* product, ord_rowtype* row);
// The panel group of the row (its "PNB") into the block: the row's product,
// and the first row of the position with that group as the panel module;
// group kind 2. 0; -1 for a missing position or row, a row of no panel
// group, or a block that cannot be filled.
int grp_panel_group_to_block(ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex);
// A panel module record's colour, parameters and accessories from its row's
// product: 0, -1 when the product cannot be read.
int grp_panel_module_product(dsg_panelrowtype* module, const ord_rowtype* row);
// The row of panel module i for adding: prices cleared, the quantity from
// the installation's device counts, the module's codes and the block's
// design data as module i's. 0; -1 when the product cannot be read.
int grp_module_to_row(ombr_methoddatatype* block, ord_documenttype* doc, ord_rowtype* row, int i);
// The product's design-module methods: the list of its method tabs, with
// the index of the last numbered 101 to 199 and of the last numbered 201 to
// 299 (-1 when none). The index of the methods tab read last, -1 when none.
int grp_find_panel_methods(const char* productcode, mlib_methodlisttype* list, int* first, int* second);
// Commands 605 and 607: the panel group's supply product opened in the
// product view on its design method for cooling (second 0) or heating.
// 0; -1 with nothing opened.
int grp_panel_flow_pattern(HWND owner, ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex, int second);

// The block's beam modules as rows of a position: with a valid position
// index they replace that position's beam group rows at the place of its
// first member (its other rows stay); with -1 they form a new position,
// which becomes current. The position's index, -1 when no row could be made.
int32_t grp_block_to_position(HWND owner, ombr_methoddatatype* block, int32_t posIndex);
// The order list's group command on row rowIndex of the current position:
// the group to the block, the design module's editor, the edited block
// back into the position. The editor's result; -1 when the group is
// incomplete.
int grp_beam_group_edit(HWND owner, int32_t rowIndex);
