// The order list: the rows of the current position in a list window with
// the buttons beside it, its callback, pop-up menus and commands.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ord_types.h"

// Command codes of the list's menus (they come back through the callback).
enum {
    ORDLIST_CMD_INSERT = 502,
    ORDLIST_CMD_DELETE = 503,
    ORDLIST_CMD_EDIT = 504,
    ORDLIST_CMD_SHOW = 505,
    ORDLIST_CMD_MOVEUP = 506,
    ORDLIST_CMD_MOVEDOWN = 507,
    ORDLIST_CMD_COPY = 508,
    ORDLIST_CMD_PASTE = 509,
    ORDLIST_CMD_PASTEMULTI = 510,
    ORDLIST_CMD_MOVEPOS = 511,
    ORDLIST_CMD_UNDO = 517,
    ORDLIST_CMD_PREVPOS = 518,
    ORDLIST_CMD_NEXTPOS = 519,
    ORDLIST_CMD_POSMANAGER = 520,
    ORDLIST_CMD_BEAMGROUP = 528,
    ORDLIST_CMD_EXPORT = 603,
    ORDLIST_CMD_PANELCOOL = 605,
    ORDLIST_CMD_PANELHEAT = 607,
    ORDLIST_CMD_ROWDXF = 608,     // the row's layout drawing as a DXF file
    ORDLIST_CMD_DRAWCONFIG = 609, // the product drawing configuration
};

// Start-up: zeroes the state, empties the copy buffer and the undo list,
// loads the texts and fixes the sizes. Shut-down: frees the copy buffer.
void ordlist_init();
void ordlist_release();
// The column, button and confirmation texts in the current language.
void ordlist_load_texts();
// Creates the list and its buttons in the main window (only lays them out
// again when they exist); the list window.
HWND ordlist_create(HWND parent, int width, int height);
void ordlist_destroy();
HWND ordlist_window();
// The view area's origin, given by the main window.
void ordlist_set_origin(int left, int top);
void ordlist_layout(int width, int height);
// Moves the list and the buttons to the layout of that size.
void ordlist_resize(int width, int height);
// The y below the last button.
int ordlist_buttons_height();
// The sunken two-pixel frame around the list (nothing without the list).
void ordlist_paint_frame(HDC dc);
// Gives the list the focus unless it has it.
void ordlist_focus();
void ordlist_regen();
int32_t ordlist_selected_row();
int32_t ordlist_pos_list_cb(HWND list, int32_t code, int32_t record, int32_t column, void* buffer);

// The row pop-up menu for the list's selection (null when the list does not
// exist); the caller destroys it.
HMENU ordlist_row_menu();
// The button menus of commands 402 to 404 (null for other commands).
HMENU ordlist_button_menu(int command);
// The button commands 401 to 405.
void ordlist_button(HWND owner, int command);
// What the status bar shows of the order list: delivery groups (with or
// without a current one and its number), else the current position (-1
// none) of how many.
struct ordlist_statustype {
    int16_t showsgroups;
    int16_t hasgroup;
    int32_t groupnumber;
    int32_t position;
    int32_t positions;
};
// The list's status: the position fields follow the open document at every
// call; the list shows no delivery groups unless told to.
ordlist_statustype& ordlist_status();

// Opens the product of row d of the current position in the product view
// with the row's configuration: 0, or -1 when it cannot be found or read.
int ordlist_show_product(HWND owner, ord_documenttype* doc, int32_t d);
// Inserts a product the user picks (dialog 210 with the filter flags) and
// edits at row place of the document's current position: 0 inserted (the document
// marked modified), -1 after "New rows won't fit here" or when cancelled.
int ordlist_insert_product(HWND owner, ord_documenttype* doc, int32_t place, int filter);
// The selected rows' clipboard export: 0 written, -1 nothing selected or the
// clipboard refused.
int ordlist_export_rows(HWND owner);
