// The platform's tooltip control for explanatory texts on dialog controls.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// A tooltip control (always shown, no prefix processing, tips up to 800
// pixels wide) of the library's module; null when it cannot be made.
TAVAPI_CAPI HWND qa_create_control_tooltip_window(void);
// Registers the dialog's control with the tooltip: identified by its window,
// its mouse messages seen through subclassing, showing the text (which the
// caller keeps alive). The tooltip's answer (not 0 on success).
TAVAPI_CAPI LRESULT qa_attach_control_to_tooltip_window(HWND tooltip, HWND dialog, int32_t controlId,
                                                        const wchar_t* text);
// Title and standard icon (TTI_ values) of the tooltip's tips.
TAVAPI_CAPI void qa_set_tooltip_header_and_icon(HWND tooltip, const wchar_t* title, int32_t icon);
