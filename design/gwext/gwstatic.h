// The framed static control "GWSTATIC": a sunken one-pixel frame round a
// wide text of at most 199 characters in a settable colour. The design
// dialogs use it for their warning and status lines.
#pragma once

#include <windows.h>

enum { GWSTATIC_TEXT_SIZE = 200 };

// The control's record, made when the window is created.
typedef struct gwstatictype {
    HFONT font;                         // null: the default GUI font
    COLORREF color;                     // text colour, 0x00BBGGRR
    HBRUSH brush;                       // null: no fill
    wchar_t text[GWSTATIC_TEXT_SIZE];
} gwstatictype;

// Registers the class for the gw library's module instance; 0, or -1.
int gwstatic_registerclass(void);
// The record of a GWSTATIC window, else null.
gwstatictype* gwstatic_get(HWND wnd);
// The record of a dialog item, null when there is none or it is no GWSTATIC.
gwstatictype* gwstatic_get_item(HWND dialog, int id);
// Sets the text colour of the item; the record, or null (nothing changed).
gwstatictype* gwstatic_set_color(HWND dialog, int id, COLORREF color);
// Sets the item's text (cut to 199 characters) and repaints it; 1, or 0
// when the item or its record is missing.
int gwstatic_set_textw(HWND dialog, int id, const wchar_t* text);
