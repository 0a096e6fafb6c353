// The link to a running AutoCAD (or its LT edition): its main window is found by its title and an
// insert command for a DXF file is typed into it through WM_COPYDATA.
#pragma once

#include <windows.h>

// The top-level visible window taken for AutoCAD: the first whose lower-cased title holds
// "autocad", "cad-duct", ".dwg", ".dxf", ".dwt", ".dwf" or ".dws", passing over any "Text Window";
// null when there is none.
HWND acad_find_window();

// Sends ESC, ESC and "_-insert \"<file>\"\r\n_scale 1\r\n" to the AutoCAD window, each as UTF-16
// with its terminator. 0 when the last command was accepted (the window answered 1), else -1;
// without an AutoCAD window "AutoCAD or LT must be running" is shown and -1 returned.
int acad_insert_dxf(HWND window, const char* fileName);
