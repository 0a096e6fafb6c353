// What the hood group dialogs share: the caption after the application
// title, and a dialog procedure body that ignores commands while a handler
// of the same dialog runs.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <initializer_list>

void hood_dialog_caption(HWND dlg, int32_t number, const char* deftext);
// WM_INITDIALOG runs init, WM_COMMAND runs command (id, notification), each
// with busy set; commands that arrive while busy are ignored.
INT_PTR hood_dialog_dispatch(HWND dlg, UINT message, WPARAM wparam, bool* busy, void (*init)(HWND),
                             void (*command)(HWND, int, int));
// Moves the dialog items up by dy pixels.
void hood_dialog_move_up(HWND dlg, std::initializer_list<int> ids, int dy);
