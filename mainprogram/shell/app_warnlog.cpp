/*
 * Shows warning texts in a modal dialog, as list rows with a blank row between two texts. The ANSI
 * entry converts its texts and passes them to the wide one, which sets up the shared position
 * record on first use and runs the dialog with a pointer to state on its own stack. During
 * WM_INITDIALOG the texts are split into rows for the list and also joined into one string, which
 * the copy button later puts on the clipboard.
 */
#include "app_warnlog.h"

#include "app_dialogs.h"
#include "app_settings.h"
#include "gwclip.h"
#include "gwdlgpos.h"
#include "gwshown.h"
#include "language/qlg_texts.h"

namespace app_warnlog_detail {

// texts is borrowed from the caller and must outlive the dialog. joined keeps the texts unsplit,
// so the clipboard gets their own line breaks and not the 200-character rows.
struct LogState {
    const std::vector<std::wstring>* texts;
    int okFlag;
    std::wstring joined;
};

// Shared by all openings; log_proc takes a width of 0 to mean that there was no earlier one.
gwdlgpos g_pos = {};
bool g_posready = false;

void fill(HWND dlg, LogState& state)
{
    HWND list = GetDlgItem(dlg, 101);
    bool first = true;
    for (const std::wstring& text : *state.texts) {
        if (!first) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L""));
            state.joined += L"\r\n\r\n";
        }
        first = false;
        state.joined += text;
        // The message's own words are its first line; the lines after it
        // name the rows or files it is about.
        gwshown_record_w("log", text.substr(0, text.find_first_of(L"\r\n")).c_str());
        for (const std::wstring& row : app_split_rows(text, 200))
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
}

INT_PTR CALLBACK log_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null for messages that arrive before WM_INITDIALOG stores the pointer, so the later branches
    // test it.
    LogState* state = reinterpret_cast<LogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    gwdlgpos_msg(&g_pos, dlg, msg, lp);
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<LogState*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        const bool firstOpening = g_pos.width == 0;
        if (firstOpening) {
            RECT r;
            GetWindowRect(dlg, &r);
            HWND owner = GetWindow(dlg, GW_OWNER);
            RECT o;
            if (owner)
                GetWindowRect(owner, &o);
            else
                SystemParametersInfoW(SPI_GETWORKAREA, 0, &o, 0);
            // Centres over the owner or the work area: an owner from 100 to 900 and a dialog 300
            // wide give (100 + 900 - 300) / 2 = 350.
            SetWindowPos(dlg, nullptr, (o.left + o.right - (r.right - r.left)) / 2,
                         (o.top + o.bottom - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        gwdlgpos_initdialog(&g_pos, dlg);
        SendMessageW(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app_settings().smallicon));
        app_dlg_caption(dlg, 8152, "Warning log");
        app_dlg_item_text(dlg, 201, 8154, "Copy to clipboard");
        if (state->okFlag) {
            app_dlg_item_text(dlg, 1, 2001, "OK");
            app_dlg_item_text(dlg, 2, 2002, "Cancel");
        } else {
            DestroyWindow(GetDlgItem(dlg, 1));
            app_dlg_item_text(dlg, 2, 2005, "Close");
        }
        fill(dlg, *state);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            // Enter can send IDOK even when the OK button has been destroyed, hence the test of
            // the flag.
            if (state && state->okFlag)
                EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 2);
            return TRUE;
        case 201:
            if (state)
                gwclip_put_textw(dlg, state->joined.c_str());
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace app_warnlog_detail

std::vector<std::wstring> app_split_rows(const std::wstring& text, size_t width)
{
    std::vector<std::wstring> rows;
    // With width 0 the cutting loop below would remove nothing and never end.
    if (width == 0)
        return rows;
    size_t start = 0;
    // The <= lets an empty text, or the end after a closing line break, still give one empty row.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        while (line.size() > width) {
            // Searching from index width also finds a space just behind a full row. With width 10,
            // "hello big world" is cut at index 9 into "hello big" and "world"; the space is
            // dropped. Without a usable space the word itself is cut and loses nothing.
            size_t cut = line.rfind(L' ', width);
            if (cut == std::wstring::npos || cut == 0) {
                rows.push_back(line.substr(0, width));
                line.erase(0, width);
            } else {
                rows.push_back(line.substr(0, cut));
                line.erase(0, cut + 1);
            }
        }
        rows.push_back(line);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return rows;
}

int app_warning_log_w(HWND owner, const std::vector<std::wstring>& texts, int okFlag)
{
    namespace d = app_warnlog_detail;
    if (!d::g_posready) {
        gwdlgpos_init(&d::g_pos, 50, 500, 50, 500);
        gwdlgpos_init_ctl(&d::g_pos, 101, GW_DLGPOS_GROW_X | GW_DLGPOS_GROW_Y);
        gwdlgpos_init_ctl(&d::g_pos, 201, GW_DLGPOS_MOVE_Y);
        gwdlgpos_init_ctl(&d::g_pos, 1, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y);
        gwdlgpos_init_ctl(&d::g_pos, 2, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y);
        d::g_posready = true;
    }
    d::LogState state = {&texts, okFlag, L""};
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(380), owner, d::log_proc,
                                           reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created also ends here as -1.
    return result == 1 && okFlag ? 0 : -1;
}

int app_warning_log(HWND owner, const std::vector<std::string>& texts, int okFlag)
{
    std::vector<std::wstring> wide;
    for (const std::string& text : texts) {
        const std::string cut = text.substr(0, 1000);
        std::wstring w(cut.size() + 1, L'\0');
        const int n = MultiByteToWideChar(CP_ACP, 0, cut.c_str(), -1, &w[0], static_cast<int>(w.size()));
        // n counts the terminator, which is taken off; a failed conversion gives 0 and leaves an
        // empty text.
        w.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
        wide.push_back(w);
    }
    return app_warning_log_w(owner, wide, okFlag);
}
