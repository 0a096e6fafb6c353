// Positions of resizable dialogs: the last place and size kept for the run,
// size limits relative to the first size, and controls that move or grow
// with the dialog's right and bottom edges.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

enum { GW_DLGPOS_MAX_CONTROLS = 20 };

// How a registered control follows the dialog (flags combine).
enum {
    GW_DLGPOS_MOVE_X = 1, // keeps its distance to the right edge
    GW_DLGPOS_MOVE_Y = 2, // keeps its distance to the bottom edge
    GW_DLGPOS_GROW_X = 4, // grows with the width
    GW_DLGPOS_GROW_Y = 8, // grows with the height
};

// One registered control and its rectangle in client coordinates at the
// dialog's first showing.
typedef struct gwdlgposctl {
    int16_t id;
    uint16_t flags; // GW_DLGPOS_...
    int32_t x, y, width, height;
} gwdlgposctl;

// Position record of one resizable dialog, kept for the whole run.
typedef struct gwdlgpos {
    int32_t x, y, width, height;     // last window rectangle (screen); width 0: never shown
    int32_t mintrackwidth, mintrackheight, maxtrackwidth, maxtrackheight;
    int32_t firstclientwidth, firstclientheight;
    int32_t ncontrols;               // at most GW_DLGPOS_MAX_CONTROLS
    int16_t minwidthpct, maxwidthpct, minheightpct, maxheightpct; // of the first window size
    gwdlgposctl controls[GW_DLGPOS_MAX_CONTROLS];
} gwdlgpos;

// Clears the record and stores the size limits in percent of the first
// window size. Called once, before the dialog is first shown.
void gwdlgpos_init(gwdlgpos* pos, int16_t minwidthpct, int16_t maxwidthpct, int16_t minheightpct,
                   int16_t maxheightpct);
// Registers a control to follow the dialog (GW_DLGPOS_ flags); 0, or -99
// (reported through gwerror) when 20 controls are registered already, -1 for
// a null record.
int gwdlgpos_init_ctl(gwdlgpos* pos, int id, unsigned flags);
// At the dialog's WM_INITDIALOG: restores the last rectangle, or at the
// first showing measures the dialog, its limits and its registered controls.
void gwdlgpos_initdialog(gwdlgpos* pos, HWND dlg);
// For every message of the dialog: WM_MOVE stores the rectangle, WM_SIZE
// moves the controls, WM_GETMINMAXINFO (lparam) gets the size limits. Other
// messages, and any message before the first measuring, are ignored.
void gwdlgpos_msg(gwdlgpos* pos, HWND dlg, UINT msg, LPARAM lparam);
// Stores the window's screen rectangle.
void gwdlgpos_save(gwdlgpos* pos, HWND wnd);
// Moves and sizes the registered controls by the dialog's client size gain
// since its first showing.
void gwdlgpos_resize(gwdlgpos* pos, HWND dlg);

#ifdef __cplusplus
}
#endif
