// The text editing dialog 193 (resizable; its place and size are kept for
// the run) and its use for the project information.
#pragma once

#include <windows.h>

#include "ord_types.h"

// Edits a wide text of at most size - 1 characters; the caption's language
// text is title, followed by extra when given. 0 with the edited text
// (trailing blanks and control characters cut), -1 when cancelled.
int ord_text_dlg(HWND owner, int title, const wchar_t* extra, wchar_t* text, int size);
// Dialog 193 on the document's project information: 0 when confirmed (the
// document is then marked modified), -1 when cancelled.
int ord_project_info_dlg(HWND owner, ord_documenttype* doc);
