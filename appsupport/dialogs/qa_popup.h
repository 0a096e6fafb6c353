// Popup menus built item by item from language texts, with an English
// default given at the call, and the ready-made copy-and-print menu.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QA_POPUP_COPY = 888,  // command of "Copy clipboard"
    QA_POPUP_PRINT = 889, // command of "Print"
};

// Appends a text item: the language text (at most 199 characters) when the
// number is not 0 and the text is found, else the default (null counts as
// empty). enabled 0 appends it greyed and disabled. The platform's result.
TAVAPI_CAPI BOOL qa_popup_add(HMENU menu, int32_t number, UINT item, int enabled, const char* defaultText);
// The same with a submenu under the text.
TAVAPI_CAPI BOOL qa_popup_add_submenu(HMENU menu, int32_t number, HMENU submenu, int enabled,
                                      const char* defaultText);
// As qa_popup_add, with a found text appended as wide text; the default
// stays ANSI.
TAVAPI_CAPI BOOL qa_popup_add_wsz(HMENU menu, int32_t number, UINT item, int enabled, const char* defaultText);
TAVAPI_CAPI BOOL qa_popup_add_submenu_wsz(HMENU menu, int32_t number, HMENU submenu, int enabled,
                                          const char* defaultText);
// Shows "Copy clipboard", a separator and "Print" (language texts 1070 and
// 1071) at the mouse; the chosen command goes to the owner as a menu
// command.
TAVAPI_CAPI void qa_popup_pc(HWND owner);
