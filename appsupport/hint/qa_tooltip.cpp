/*
 * Wraps the common controls' tooltip: one function creates it, one attaches a dialog's control to
 * it and one sets its title. No state is kept here; the window handle links the calls.
 */
#include "qa_tooltip.h"

#include <commctrl.h>

#include "gwstate.h"

HWND qa_create_control_tooltip_window(void)
{
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   gwst.instance, nullptr);
    // Setting a maximum width also lets the control break longer tips into several lines.
    if (tooltip)
        SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 800);
    return tooltip;
}

LRESULT qa_attach_control_to_tooltip_window(HWND tooltip, HWND dialog, int32_t controlId, const wchar_t* text)
{
    TOOLINFOW tool{};
    // The size every version of the control accepts.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, controlId));
    // The cast only satisfies the structure's non-const field; adding a tool does not write to the
    // text.
    tool.lpszText = const_cast<wchar_t*>(text);
    return SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void qa_set_tooltip_header_and_icon(HWND tooltip, const wchar_t* title, int32_t icon)
{
    SendMessageW(tooltip, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title));
}
