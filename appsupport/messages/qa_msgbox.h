// Message boxes by kind, with TavApi's caption "Tav".
#pragma once

#include <windows.h>

#include "tavapi_api.h"

// Box kinds of qa_msgbox; any other kind shows an information box.
enum { QA_MSGBOX_INFO = 0, QA_MSGBOX_OKCANCEL = 2, QA_MSGBOX_YESNOCANCEL = 3, QA_MSGBOX_YESNO = 4 };

// Shows a box of the kind (null text counts as empty) and returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO; 1 for an information box). The focus
// goes back to the window that had it, or to the owner when none had it.
TAVAPI_CAPI int qa_msgbox(HWND owner, int kind, const char* text);
