// The status bar "QSTSBAR" along the bottom of the main window: text parts
// placed from the left or from the right edge, and the online check box with
// its text beside it.
#pragma once

#include <windows.h>

enum {
    SBAR_ONLINE_CHECK_ID = 521,
    SBAR_ONLINE_TEXT_ID = 522,
    SBAR_TEXT_SIZE = 101, // a part's text: at most 100 characters
};

// Creates the bar as a child of parent with that height; null on failure.
HWND sbar_create(HWND parent, int height);
// Adds a part: a negative left places it |left| pixels from the right edge
// (and keeps it there on resize). 0; -1 no bar; -2 out of memory.
int sbar_add_part(HWND bar, int key, int left, int width);
// The online check box and its text, children of the bar's parent. 0 or -1.
int sbar_create_online_check(HWND bar, int width);
// Follows the parent's client size. 0 or -1.
int sbar_resize(HWND bar);
// Sets the text of the part with that key. 0, or -1 (no bar, no part).
int sbar_set_part_text(HWND bar, int key, const wchar_t* text);
// The part's text (empty when there is none); for tests and painting.
const wchar_t* sbar_part_text(HWND bar, int key);
// Sets the online text from a language text with its default. 0 or -1.
int sbar_set_online_text(HWND bar, int text, const char* defaultText);
// The bar's height, or -1.
int sbar_height(HWND bar);
// The online text's window, or null.
HWND sbar_online_static(HWND bar);

// The main window's bar: made at window creation, its part 3 shows the
// position or delivery group, its check box the online mode.
void app_create_statusbar(HWND owner);
HWND app_statusbar();
void app_update_statusbar(HWND owner);
// A message about the open quotation in the bar's message part, left of the
// position; it goes when another quotation is opened or made.
void app_statusbar_message(const wchar_t* text);
// The message about the quotation taken away, as another one is opened or
// made (also when both have the same identity, or none).
void app_statusbar_message_clear();
