// The update manager's status window "Ruvex": three text lines, the
// progress bar and the Cancel button.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Where a child goes in a client area of width by height, for the unit a
// (the width of a vertical scroll bar).
typedef struct ruvex_child {
    int id;
    int x, y, width, height;
} ruvex_child;

enum { RUVEX_CHILDREN = 5 };

// The children's places in creation order: Cancel, lines 100 to 102, the
// progress bar.
void ruvex_layout(int a, int width, int height, ruvex_child out[RUVEX_CHILDREN]);
// Registers the class "Ruvex" for the gw library's instance: 0 registered
// now or before, -1 not.
int ruvex_register_class(void);
// Creates the main window, 25 by 15 units, centred on the screen, and its
// children; records it and its progress bar in the program state. Null when
// it cannot be created.
HWND ruvex_create_mainwindow(void);
// Sets a child's text and repaints it at once.
void ruvex_set_item_text(HWND wnd, int id, const char* text);
// Repaints the whole window at once.
void ruvex_redraw(HWND wnd);
// The progress bar's value in per mille, painted at once.
void ruvex_set_progress(HWND wnd, int value);

#ifdef __cplusplus
}
#endif
