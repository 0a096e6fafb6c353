// The main window "TAVDESIGN": its window procedure, the layout of its
// views, the tab bar and the dispatch of menu and internal commands.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "app_layout.h"

// Menu and internal command numbers the shell itself posts.
enum {
    APP_CMD_UPDATE = 151,
    APP_CMD_REMINDER = 154,
    APP_CMD_SEARCH = 600,
    APP_CMD_OPEN_ARGUMENT = 601,
    APP_CMD_CLIPBOARD_SEARCH = 31001,
    APP_CMD_METHOD_PAGE = 31002,
};

// The main window once WM_CREATE ran (null before).
HWND& app_mainwnd();
LRESULT CALLBACK app_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// The private message that carries start-up commands (151, 600, 601) in
// its wParam; its name is made anew in each process, so no other process
// can send it.
UINT app_startup_message();
void app_post_startup_command(HWND wnd, int command);
// Runs a command as the window does for WM_COMMAND (internal: from the
// start-up message, the only way 600 and 601 are acted on).
void app_dispatch_command(HWND wnd, int command, int notify, bool internal);

// Raises the read nesting of the language and code-page databases by one;
// only shut-down drops it. The nesting raised so far.
void app_textdb_begin();
int app_textdb_depth();
void app_textdb_reset();
// Lowers the recorded nesting by one (the databases' own brackets are
// closed by the caller).
void app_textdb_drop_level();

// Dialog base units of the system.
void app_base_units(int16_t* baseX, int16_t* baseY);
// Tab bar metrics from the base units and the status bar.
void app_init_tab_metrics();
void app_layout(HWND wnd);
int16_t app_min_width();
void app_fit_width(int width, int height);
RECT app_tab_rect(int side, int16_t index, int inset);
void app_invalidate_tab(int side, int16_t index);
void app_invalidate_product_tabs();
int app_tab_click(int x, int y);
int app_tab_hover(int x, int y);
// The two-line split measured in Arial at the pixel font height.
void app_split_two_lines(const wchar_t* text, int width, wchar_t* first, wchar_t* second, int size);

// Marks the document modified and refreshes the menus.
void ord_set_modified();

// The tab bar and frames.
void app_paint(HWND wnd);
void app_gdiplus_start();
void app_gdiplus_stop();
