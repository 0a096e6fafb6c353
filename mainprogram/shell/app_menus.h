// The menu bar in the user's language, which items are enabled, the window
// title and the refresh of title, menus and status bar.
#pragma once

#include <windows.h>

// Tab metrics, tab table, menu texts and status captions.
void app_set_menu_texts(HWND owner);
// Replace an item's (a sub-menu's) text when the language text exists.
void app_menu_text(HMENU menu, UINT command, int text);
void app_menu_popup_text(HMENU menu, int position, int text);
void app_menu_subpopup_text(HMENU menu, int top, int position, int text);
// Enables, greys and checks the items; checks the online check box.
void app_update_menus(HWND owner);
// The title from the program title, the version name and the document.
void app_set_title(HWND owner);
void app_refresh(HWND owner);
// The version name of a test installation (tavtest.dat), or empty.
void app_read_version_name();
const wchar_t* app_version_name();
