// The DXF export settings and their dialogs: 320 for the product export, 322 for the row export.
// The settings live while the program runs (zero at start); a dialog works on a copy that is stored
// back only when it ends with OK.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kDxfexpProductDialog = 320;
constexpr int kDxfexpRowDialog = 322;

struct dxfexp_settings {
    int16_t dialog;
    int16_t view;       // 0 the 3-D model, 1 top, 2 left, 3 right, 4 front, 5 back
    int16_t simplified; // "Simplified presentation for efficient cad use"
    int16_t target;     // 0 write a DXF file, 1 export to AutoCAD and start the insertion
    int16_t scope;      // 0 the selected row, 1 the entire position
};

// The settings kept for the run.
dxfexp_settings& dxfexp_current_settings();

// Shows dialog 320 or 322 over owner: IDOK (the settings stored) or IDCANCEL (kept as they were).
INT_PTR dxfexp_settings_dialog(HWND owner, int dialog);

// Shared by both dialogs; its parameter at WM_INITDIALOG is the working copy.
INT_PTR CALLBACK dxfexp_dialog_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
