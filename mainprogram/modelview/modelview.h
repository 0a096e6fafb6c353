// The 3-D model view of a product's model tab: a drawing-control child
// window of the main window showing the product's model rendered with
// OpenGL, configured with the product's current parameter values and lit by
// the model's own lamps.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "model/engine/qm_api.h"

struct qd_handle_type;
struct qpcexetype;

enum {
    MODELVIEW_ID = 398,
    // Commands of the view's popup.
    MODELVIEW_CMD_MOVE = 801,
    MODELVIEW_CMD_ROTATE = 802,
    MODELVIEW_CMD_TOP = 803,
    MODELVIEW_CMD_LEFT = 804,
    MODELVIEW_CMD_RIGHT = 805,
    MODELVIEW_CMD_FRONT = 806,
    MODELVIEW_CMD_BACK = 807,
    MODELVIEW_CMD_ZOOM_ALL = 808,
    MODELVIEW_CMD_ZOOM_WINDOW = 809,
};

// Creates the view window in the parent's view area, or, when it exists,
// deletes its drawing objects and moves it there. The window; null when the
// drawing control cannot be made.
HWND modelview_create(HWND parent, int x, int y, int width, int height);
// Shows the model with the configuration and its sub-product's (may be
// null); reset puts the limits and the model's default view point back.
// 0; -1 without model, configuration or view, or when the model's picture
// fails (the lamps are set all the same).
int modelview_show(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int reset);
// Destroys the view window: the result of the destruction, 0 without one.
int modelview_close();
// Moves and sizes the window, keeping its z-order.
void modelview_setpos(int x, int y, int width, int height);
// The sunken frame around the view area while the window exists.
void modelview_paint_frame(HDC dc);
bool modelview_exists();
// The view window and its drawing control (null: none).
HWND modelview_window();
qd_handle_type* modelview_handle();
// Forgets the window and the control without destroying them (the control
// reports that its window ends).
void modelview_forget();

// The model's lamps into the control: slots 1 to 8 off, then lamp i in
// slot i + 1; the control's default lighting for a model without lamps.
void modelview_set_lamps(qd_handle_type* h, qm_handle model);

// The host callback of the view (codes of the drawing control): 1 when it
// handled the code, 0 to leave it to the control.
extern "C" int32_t WINAPI qmd_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);

// Shows the view's popup at the screen point with the owner; a test puts
// its own in place of TrackPopupMenu's wait.
typedef void (*modelview_trackfn)(HMENU menu, POINT at, HWND owner);
extern modelview_trackfn modelview_track_popup;
void modelview_track_default(HMENU menu, POINT at, HWND owner);
