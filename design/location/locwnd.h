// The room location window QLOCWND: the preview pane of the design dialogs.
// It keeps only the address of the dialogs' shared state and paints from it
// by the state's view mode: the error text, the product diagram through the
// diagram plug-in, a product picture, or the room plan.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "location/locplan.h"
#include "ombr_methoddata.h"

struct dsgdlg_statetype;

enum {
    LOCWND_PICTURE_NAME_SIZE = 262, // wide characters
    LOCWND_PICTURE_FILE_SIZE = 260, // wide characters
};

// One picture of the product for the location window's tabs.
typedef struct locwnd_picturetype {
    int32_t text_number;            // the number after the entry's colon; 0 none
    wchar_t name[LOCWND_PICTURE_NAME_SIZE];
    wchar_t file[LOCWND_PICTURE_FILE_SIZE];
} locwnd_picturetype;
static_assert(sizeof(locwnd_picturetype) == 1048, "picture list item");

// What the window calls after the user moved a device row: the open
// dialog's preview and results update, with the dialog window.
typedef void (*locwnd_rowmove_handler)(HWND dialog);

// Refills the list (initialised with the item size of locwnd_picturetype)
// with the product pictures named in attribute 1520 of the design record's
// technical records: 0, or -1 when the records could not be read (the list
// is then empty).
int locwnd_picture_list(gwarray* list);
// Finds a file by name: 1 with the full name in out (300 characters), else 0.
typedef int (*locwnd_findfile)(wchar_t* out, const wchar_t* name);
// Refills the list from ";"-separated entries "name[:number]": an entry is
// cut to 400 characters, its name to 261 and its number to 20; entries
// whose file is not found are passed over. Their number, or -1 for a list
// of another item size or out of memory.
int locwnd_picture_entries(const wchar_t* text, gwarray* list, locwnd_findfile find);
// Stores the state as the window's data and repaints it with erasing. The
// window borrows the state until it is destroyed or given another one.
void locwnd_set_data(HWND window, dsgdlg_statetype* state);
// The state the window was last given, or null.
dsgdlg_statetype* locwnd_get_data(HWND window);
// Sets the module-wide row-move handler (null: none); the open dialog sets
// it and clears it when it ends.
void locwnd_set_rowmove_handler(locwnd_rowmove_handler handler);
// What a row move in the window does: calls the handler with the window's
// parent dialog. 1 when a handler was called, 0 without one.
int locwnd_row_moved(HWND window);

// The height (30 down to 10) at which the error text fits the width.
int16_t locwnd_error_height(const wchar_t* text, int width);
// Paints the state into the device context and client rectangle by its
// view mode, as the window does; the diagram modes need the window as the
// plug-in's parent.
void locwnd_paint_state(HWND window, HDC dc, const RECT* client, const dsgdlg_statetype* state);

// Paints the product diagram of a diagram mode through the plug-in: a
// message at each paint when it cannot be bound, and nothing drawn.
void locwnd_paint_diagram(HWND window, HDC dc, const RECT* client, const dsgdlg_statetype* state);
// Paints the product picture number view mode - 8 of the state's list.
void locwnd_paint_picture(HDC dc, const RECT* client, const dsgdlg_statetype* state);

enum {
    LOCWND_MENU_SUPPLY = 601, // panel with supply air (kind 0)
    LOCWND_MENU_EXHAUST = 602, // panel with exhaust air (kind 1)
    LOCWND_MENU_PLAIN = 603,  // panel only (kind 2)
    LOCWND_MENU_SWAP = 604,
};

// Sets a panel's kind and, unless the grouping is fixed, brings the groups
// of plain panels and the grouping code up to date: 1 when the kind
// changed, 0 for the same kind or a panel outside 0 to 49.
int locwnd_panel_set_kind(dsgdlg_statetype* state, int16_t panel, int16_t kind);
// A panel menu command on the selected panel: 1 when the layout changed
// (the window is then repainted), else 0.
int locwnd_panel_command(HWND window, dsgdlg_statetype* state, int command);
// Opens the panel menu for the panel at the cursor and stores it as the
// selected panel.
void locwnd_panel_menu(HWND window, dsgdlg_statetype* state, int16_t panel);

// A row or column picked for moving.
typedef struct locwnd_movetype {
    int16_t rows;       // 1 a row, 0 a column
    int16_t index;      // from 0
    int16_t forward;    // 1 downwards or rightwards
    int16_t count;      // rows or columns of the layout
    float distance;     // m free on the moved side
    float following;    // m free on the other side
} locwnd_movetype;

// The row or column under a click in the plan of the client rectangle: the
// cell by the column and row bounds, the device of the cell, and the edge
// of the cell whose triangle (cell edge to device point) holds the click.
// 0, or -1 outside the room or every triangle.
int locwnd_move_target(const dsgdlg_statetype* state, const RECT* client, POINT pixel, locwnd_movetype* move);
// A click in view mode 0: when the picked row (column) is movable, the
// Move Rows dialog changes its offset, and after OK the window repaints and
// the open dialog's update runs. 1 when moved, else 0.
int locwnd_move_rows(HWND window, dsgdlg_statetype* state, POINT pixel);

// The design state's product facts the plan symbols need.
void locwnd_plan_product(locplan_producttype* product);
// The design's air chambers besides the first: a series beam's boost
// chamber, or a two-chamber beam's second chamber in use.
int16_t locwnd_chamber_count(const dsgdlg_statetype* state);
// Builds the state's placements as the plan shows them (moved by the
// layout's offsets, panels with their kinds and group labels); the symbol
// kind they are drawn with: 5, the beam with its end pieces, when the
// design has a chamber count; else the first placement's (0 for an empty
// list).
int16_t locwnd_plan_places(const dsgdlg_statetype* state, gwarray* places);
// The placement under the pixel of the plan in the client rectangle, or -1.
int locwnd_plan_pick(const dsgdlg_statetype* state, const RECT* client, POINT pixel);
// Paints the room plan (mode 3 with walls) of the state: the room, the
// person mark where the person stands among the placements, the devices,
// and the supply devices' points of a product with accessories.
void locwnd_paint_plan(HDC dc, const RECT* client, const dsgdlg_statetype* state);

// Fills the zeroed call block the diagram plug-in gets for a view mode of 1,
// 4, 5 or 6: 0; -1 for any other mode.
int locwnd_diagram_block(const dsgdlg_statetype* state, int16_t view_mode, HWND parent, HDC dc,
                         ombr_methoddatatype* block);
// Binds the diagram plug-in "TAVDGR.DLL" from the folder (null: the
// program's own folder) on the next diagram paint, forgetting an earlier
// binding. The plug-in is never looked for anywhere else.
void locwnd_diagram_folder(const wchar_t* folder);
// Draws the picture file into the client rectangle: scaled down keeping its
// aspect when larger, else centred at its own size. 0, or -1 when the file
// cannot be drawn.
int locwnd_draw_picture(HDC dc, const RECT* client, const wchar_t* file);
// The rectangle a picture of the size takes in the client rectangle.
RECT locwnd_picture_place(const RECT* client, int width, int height);
