// The hint window QTBHINT: a small non-activating popup with a rounded,
// shaded frame that shows a text of up to ten rows, optionally headed by the
// pen picture that marks editable values.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// Text prefix that puts the pen picture in front of a hint instead of these
// five characters.
constexpr wchar_t kQaHintPenPrefix[] = L"[PEN]";

// Registers the class QTBHINT for the module; returns 0.
TAVAPI_CAPI int tooltip_registerclass(HINSTANCE instance);
// Rows (at most 10 of at most 50 characters) and pixel width the hint of the
// text needs.
TAVAPI_CAPI void qa_hint_measure(const wchar_t* text, int32_t* rows, int32_t* width);
// Shows a hint window for the text near the mouse cursor, inside the virtual
// screen, owned by the parent; the caller destroys it. Null for an empty text
// or when the window cannot be made.
TAVAPI_CAPI HWND qa_hint_show(HWND parent, const wchar_t* text);
