// The order list window's creation and removal as the view switch needs
// them, until the order list window itself is built: each records the call
// and makes no window.
#pragma once

#include <windows.h>

HWND ordlist_create(int width, int height);
void ordlist_destroy();
