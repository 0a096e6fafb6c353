// Language texts on dialog items, window titles and message boxes.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QLG_ITEM_TEXT_SIZE = 200,  // text of a dialog item
    QLG_TITLE_SIZE = 200,      // a composed window title
    QLG_MESSAGE_SIZE = 400,    // text of qlg_okmsg and qlg_okcancelmsg
};

// Sets the item to the text when one is found and not empty; otherwise the
// item keeps its text.
TAVAPI_CAPI void qlg_setdlgitemname(HWND dialog, int item, int32_t number);
TAVAPI_CAPI void qlg_setdlgitemname_wsz(HWND dialog, int item, int32_t number);
// Sets the item to the text or the default.
TAVAPI_CAPI void qlg_setdlgitemname_def(HWND dialog, int item, int32_t number, const char* defaultText);
TAVAPI_CAPI void qlg_setdlgitemname_wsz_def(HWND dialog, int item, int32_t number, const char* defaultText);
// count pairs (item id, text number), each as qlg_setdlgitemname.
TAVAPI_CAPI void qlg_set_dlgitem_txts(HWND dialog, const int32_t* pairs, int count);
TAVAPI_CAPI void qlg_set_dlgitem_wtxts(HWND dialog, const int32_t* pairs, int count);
// Window title: the application title, then " - " and the text when one is
// found and not empty (cut to 199 characters).
TAVAPI_CAPI void qlg_setdlgname(HWND window, int32_t number);
// The same in wide text, with extra appended directly when not empty.
TAVAPI_CAPI void qlg_setdlgname_extra_wsz(HWND window, int32_t number, const wchar_t* extra);
TAVAPI_CAPI void qlg_setdlgname_wsz(HWND window, int32_t number);
// Information box (OK) or OK/Cancel question with the text or default and the
// application title as caption; task-modal without owner; the focus goes back
// where it was. The button pressed (IDOK, IDCANCEL).
TAVAPI_CAPI int qlg_okmsg(HWND owner, int32_t number, const char* defaultText);
TAVAPI_CAPI int qlg_okcancelmsg(HWND owner, int32_t number, const char* defaultText);
