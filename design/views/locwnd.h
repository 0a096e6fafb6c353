// The room location window QLOCWND, interim version: it keeps the design
// dialogs' shared state it was given, shows the state's preview error text
// or an empty plan, and passes a row move on to the open dialog's handler.
// The product's picture list is read by locwnd_picture_list.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"

struct dsgdlg_statetype;

enum {
    LOCWND_PICTURE_NAME_SIZE = 262, // wide characters
    LOCWND_PICTURE_FILE_SIZE = 260, // wide characters
};

// One picture of the product for the location window's tabs.
typedef struct locwnd_picturetype {
    int32_t text_number;            // language text of the tab; 0: the name is shown
    wchar_t name[LOCWND_PICTURE_NAME_SIZE];
    wchar_t file[LOCWND_PICTURE_FILE_SIZE];
} locwnd_picturetype;
static_assert(sizeof(locwnd_picturetype) == 1048, "picture list item");

// What the window calls after the user moved a device row: the open
// dialog's preview and results update, with the dialog window.
typedef void (*locwnd_rowmove_handler)(HWND dialog);

// Reads the design state's product pictures into the list (initialised with
// the item size of locwnd_picturetype); their number. The interim window
// has no pictures: the list stays empty and 0 is returned.
int locwnd_picture_list(gwarray* list);
// Stores the state as the window's data and repaints it. The window borrows
// the state until it is destroyed or given another one.
void locwnd_set_data(HWND window, dsgdlg_statetype* state);
// The state the window was last given, or null.
dsgdlg_statetype* locwnd_get_data(HWND window);
// Sets the module-wide row-move handler (null: none); the open dialog sets
// it and clears it when it ends.
void locwnd_set_rowmove_handler(locwnd_rowmove_handler handler);
// What a row move in the window does: calls the handler with the window's
// parent dialog. 1 when a handler was called, 0 without one.
int locwnd_row_moved(HWND window);
