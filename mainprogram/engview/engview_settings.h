// The engineer view's settings dialog (550): the number of visible right
// columns.
#pragma once

#include <windows.h>

// Shows the dialog with the current count; OK takes a whole number from 2
// to the right list's columns (outside it the dialog says so and stays
// open) and stores it in the view, the registry of the view kind and on the
// right list, the lists' columns made again and the status bar
// refreshed: 0. -1 when cancelled.
int engview_settings_dialog(HWND owner);
