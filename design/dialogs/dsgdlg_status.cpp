// The status field with its warnings list and tooltip.
#include "dialogs/dsgdlg_status.h"

#include <commctrl.h>

#include <cwchar>

#include "gwext/gwstatic.h"
#include "hint/qa_tooltip.h"
#include "language/qlg_texts.h"

namespace dsgdlg_status_detail {

// The warning shown alone, kept for when a second one arrives.
wchar_t remembered[DSGDLG_REMEMBERED_WARNING_SIZE] = L"";

void show(HWND dialog, COLORREF color, const wchar_t* text)
{
    gwstatic_set_color(dialog, DSGDLG_STATUS_ID, color);
    gwstatic_set_textw(dialog, DSGDLG_STATUS_ID, text);
}

// The tooltip text of the status field: updated when the field is attached
// already, else attached with it.
void set_tip(HWND dialog, dsgdlg_statetype* state)
{
    if (state->tooltip == nullptr)
        return;
    TOOLINFOW tool{};
    // The V2 size leaves out the structure's last reserved member, so that common controls before
    // version 6 accept it as well.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, DSGDLG_STATUS_ID));
    // Asked without a text buffer: the control would copy its old text into it.
    tool.lpszText = nullptr;
    // The control finds a tool by its hwnd and uId together, so a non-zero answer means the status
    // field is registered already and only its text needs replacing.
    if (SendMessageW(state->tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0) {
        tool.lpszText = state->warnings;
        SendMessageW(state->tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
        qa_attach_control_to_tooltip_window(state->tooltip, dialog, DSGDLG_STATUS_ID, state->warnings);
    }
}

void clear_warnings(HWND dialog, dsgdlg_statetype* state)
{
    state->warnings[0] = L'\0';
    set_tip(dialog, state);
}

} // namespace dsgdlg_status_detail

void dsgdlg_status_error(HWND dialog, const wchar_t* text, dsgdlg_statetype* state)
{
    // From here on both warning functions return at once, so an error stays visible until
    // dsgdlg_status_ok sets the state back to 0. A recalculation has to call that before it adds
    // warnings.
    state->warn_state = -1;
    dsgdlg_status_detail::clear_warnings(dialog, state);
    dsgdlg_status_detail::show(dialog, DSGDLG_COLOR_ERROR, text);
}

void dsgdlg_status_refused_quietly(HWND dialog, dsgdlg_statetype* state)
{
    // An error already shown keeps its text; otherwise the field goes blank and warnings are
    // suppressed in the same way.
    if (state->warn_state != -1)
        dsgdlg_status_error(dialog, L"", state);
}

void dsgdlg_status_ok(HWND dialog, dsgdlg_statetype* state)
{
    state->warn_state = 0;
    dsgdlg_status_detail::clear_warnings(dialog, state);
    wchar_t ok[40];
    qlg_copy_wsz_def(ok, 20399, 40, "*OK*");
    dsgdlg_status_detail::show(dialog, DSGDLG_COLOR_OK, ok);
}

void dsgdlg_status_add_warning(HWND dialog, const wchar_t* text, dsgdlg_statetype* state)
{
    using namespace dsgdlg_status_detail;
    if (state->warn_state == -1)
        return;
    if (state->tooltip == nullptr) {
        state->tooltip = qa_create_control_tooltip_window();
        if (state->tooltip != nullptr) {
            wchar_t header[60];
            qlg_copy_wsz_def(header, 20400, 60, "Warnings:");
            qa_set_tooltip_header_and_icon(state->tooltip, header, 2);
        }
    }
    state->warn_state = 1;
    const size_t used = std::wcslen(state->warnings);
    const size_t separator = used > 0 ? 4 : 0;
    // Counts the separator, the two characters of "* " and the text; the strict comparison leaves
    // room for the terminating zero. With 100 characters used, a text of 50 gives 100 + 4 + 2 + 50
    // = 156 and fits. A warning that does not fit is dropped whole, though the state and the field
    // still show that there are warnings.
    if (used + separator + 2 + std::wcslen(text) < DSGDLG_WARNINGS_SIZE) {
        if (separator > 0)
            std::wcscat(state->warnings, L"\r\n\r\n");
        std::wcscat(state->warnings, L"* ");
        std::wcscat(state->warnings, text);
    }
    set_tip(dialog, state);
    wchar_t fixed[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(fixed, 20401, GWSTATIC_TEXT_SIZE, "Warnings - Move mouse cursor over this field to see warnings");
    show(dialog, DSGDLG_COLOR_WARNING, fixed);
}

void dsgdlg_status_warning(HWND dialog, const wchar_t* text, dsgdlg_statetype* state)
{
    using namespace dsgdlg_status_detail;
    // The length limit protects the copy into the remembered buffer at the end.
    if (state->warn_state == -1 || text == nullptr || text[0] == L'\0' ||
        std::wcslen(text) >= DSGDLG_REMEMBERED_WARNING_SIZE)
        return;
    // After dsgdlg_status_ok, a first warning A is shown in the field itself and the list stays
    // empty. A second one, B, finds state 1 with an empty list, so A is added from the remembered
    // text and then B, and the field changes to the fixed hint. A third goes straight to the list.
    if (state->warnings[0] != L'\0') {
        dsgdlg_status_add_warning(dialog, text, state);
    } else if (state->warn_state == 0) {
        show(dialog, DSGDLG_COLOR_WARNING, text);
    } else {
        dsgdlg_status_add_warning(dialog, remembered, state);
        dsgdlg_status_add_warning(dialog, text, state);
    }
    // Must come after the branches, since the last one still needs the previous warning from this
    // buffer.
    std::wcscpy(remembered, text);
    state->warn_state = 1;
}
