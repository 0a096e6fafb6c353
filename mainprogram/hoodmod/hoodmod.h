// Hood modulation: the total length of a kitchen hood group divided into
// modules of the hood family, shown as a plan drawing in dialog 510 and
// added to the quotation as a new position with one row per module.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "product/qpcp_record.h"

struct qd_handle_type;
struct ombr_methoddatatype;
struct ord_documenttype;

enum {
    HOODMOD_METHOD = 200,
    HOODMOD_DIALOG = 510,
    HOODMOD_DRAWING = 201,
    HOODMOD_MAX_MODULES = 5,  // module records of a side
    HOODMOD_VALUE_SIZE = 8,   // model and end types: at most 7 characters
    HOODMOD_CODE_SIZE = 31,   // module code and code texts: at most 30 characters
    HOODMOD_LONGEST = 3000,   // the longest module
    HOODMOD_SHORTEST = 1000,  // the shortest module until the length list gives it
    HOODMOD_CMD_MOVE = 801,
    HOODMOD_CMD_ZOOM_ALL = 802,
    HOODMOD_CMD_ZOOM_WINDOW = 803,
    // Combos of dialog 510.
    HOODMOD_INSTALLATION = 100,
    HOODMOD_LENGTH = 101,
    HOODMOD_WIDTH = 102,
    HOODMOD_HEIGHT = 103,
    HOODMOD_LEFT_END = 104,
    HOODMOD_RIGHT_END = 105,
    HOODMOD_MODEL = 106,
};

// One module of a side.
struct hoodmod_moduletype {
    char code[HOODMOD_CODE_SIZE];
    char texts[3][HOODMOD_CODE_SIZE];  // the two extension code texts and the accessory code text
    int16_t length, width, height;
};

// The state of one modulation, for the dialog's lifetime.
struct hoodmod_statetype {
    char productid[QPC_PRODUCTID_SIZE];
    qpcptype product;
    int16_t installation;  // 0 wall, 1 island
    int16_t sides;         // 1 or 2
    char model[HOODMOD_VALUE_SIZE];
    char leftend[HOODMOD_VALUE_SIZE];
    char rightend[HOODMOD_VALUE_SIZE];
    int16_t length, width, height;
    int16_t shortest, longest;
    int16_t count;  // modules of each side
    hoodmod_moduletype modules[2][HOODMOD_MAX_MODULES];
    qd_handle_type* drawing;
    int busy;  // a command or the set-up is being handled
};

// Method 200: reads the product record of the block's product, runs dialog
// 510 and, on OK, adds the modules as a new position. 0; -1 when cancelled
// or without the product.
int mlib_hood_modulation(ombr_methoddatatype* block);
// The program's own method entry, which the method host finds under
// "_ombr_entry@4" in the program's module as it finds a library's: method
// 200 runs mlib_hood_modulation; any other number gives -1.
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block);
INT_PTR CALLBACK hoodmod_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Fills the combo with the values of the product's parameter whose
// condition holds for the current model: a number parameter's RANGE from
// start × min to stop × max in steps of step × step, another list's items;
// other kinds their descriptions, else texts, else codes.
void hoodmod_fill_combo(HWND dlg, const qpcptype* product, const char* model, const char* name, int id, int start,
                        int stop, int step);
// The code of the symbol value behind the combo's selection (at most
// size - 1 characters); 0, or -1 for a number parameter or no selection.
int hoodmod_selected_value(HWND dlg, const qpcptype* product, const char* model, const char* name, int id,
                           char* out, size_t size);

// Splits the total length into modules on every side (cleared first):
// 0, or -1 (no modules) when the length is not above 0 or needs more than
// HOODMOD_MAX_MODULES modules.
int hoodmod_split(hoodmod_statetype* s);
// The module codes and the code texts of their configurations read from
// the catalogue, with the end types set.
void hoodmod_module_codes(hoodmod_statetype* s);
// Sets the end types in the code texts of the modules: on the front the
// first module's "E1=" takes the left end type, the last module's "E2="
// the right one; on the back (turned half a turn) the first module's "E2="
// takes the left end type, the last module's "E1=" the right one; every
// other end gets "C".
void hoodmod_set_end_types(hoodmod_statetype* s);
// Deletes the drawing's objects, splits, builds the codes and draws.
void hoodmod_redraw(HWND dlg, hoodmod_statetype* s);
// The plan drawing of the modules into the control; nothing without the
// model file "Arvela_hood_marine_top.qmd".
void hoodmod_draw(qd_handle_type* qd, const hoodmod_statetype* s);
// Adds a position with a row per module of every side and selects it: its
// index, or -1 when there are no modules.
int32_t hoodmod_add_rows(ord_documenttype* doc, const hoodmod_statetype* s);

// The drawing's host callback: a popup with pan and zoom; 1 when it handled
// the code, 0 to leave it to the control.
extern "C" int32_t WINAPI mhd_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
// Shows the drawing's popup at the screen point with the owner; a test puts
// its own in place of TrackPopupMenu's wait.
typedef void (*hoodmod_trackfn)(HMENU menu, POINT at, HWND owner);
extern hoodmod_trackfn hoodmod_track_popup;
void hoodmod_track_default(HMENU menu, POINT at, HWND owner);
