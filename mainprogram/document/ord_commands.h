// The file commands of the quotation document (New, Open, Merge, Save, Save
// as) and the question about unsaved changes that guards them and the exit.
#pragma once

#include <windows.h>

// 1 when the caller may go on, 0 when it must stop. With exiting set a
// shared document that is still locked is asked about first.
int ord_ask_save_changes(HWND owner, int exiting);
// A new empty document (after the question when ask is set): 0 made, -1 not.
int ord_cmd_new(HWND owner, int ask);
// Opens the file at path, or the one chosen in the open dialog when path is
// null or empty. What reading returned: 0 opened; -1 stopped, cancelled or
// not readable, and then the open document stays as it was.
int ord_cmd_open(HWND owner, const char* path);
// The open dialog over the quotation folder; path holds size bytes. 0 or -1.
int ord_select_file_dlg(HWND owner, char* path, int size);
// Saves the document, asking the name when newName is set or the document
// has no file (any more). 0 saved, -1 cancelled or failed.
int ord_cmd_save(HWND owner, int newName);
// Appends the positions of a chosen file to the document: 0, or -1 when
// cancelled or the file cannot be read (the document is then unchanged).
int ord_merge_file(HWND owner);
