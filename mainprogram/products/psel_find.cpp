// Finding a product: the search text and its rules, the clipboard, the Find
// dialog 121 and the search in the catalogue's groups.
#include <windows.h>

#include <cwctype>
#include <string>

#include "app_layout.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "gwdlg.h"
#include "groups/qpcg_group.h"
#include "language/qlg_texts.h"
#include "psel_catalog.h"
#include "psel_product.h"
#include "psel_state.h"

namespace psel_find_detail {

enum { FIND_EDIT = 101, FIND_LABEL = 91, FIND_TEXT_LIMIT = 60, PRODUCT_TAB = 5 };

// Brings a search text into the form used for searching: trailing spaces go, letters become upper
// case, and everything from a plus sign on is cut. "abc+10 " gives "ABC". The search for the plus
// starts at the second character, so a leading one stays: "+12+3" gives "+12".
std::wstring search_rules(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    const size_t plus = text.find(L'+', 1);
    if (plus != std::wstring::npos)
        text.resize(plus);
    return text;
}

// The size given to GetDlgItemTextW counts the terminator, so 61 lets through the full 60
// characters that the edit field accepts.
std::wstring edit_text(HWND dialog)
{
    wchar_t text[FIND_TEXT_LIMIT + 2] = L"";
    GetDlgItemTextW(dialog, FIND_EDIT, text, FIND_TEXT_LIMIT + 1);
    return text;
}

void set_caption(HWND dialog)
{
    wchar_t text[200] = L"";
    qlg_copy_wsz(text, 1522, 200);
    // An empty language text leaves the caption, label or button as the dialog resource has it.
    if (text[0])
        SetWindowTextW(dialog, (std::wstring(app_settings().wtitle) + L" - " + text).c_str());
    const int32_t items[][2] = {{FIND_LABEL, 1524}, {IDOK, 2001}, {IDCANCEL, 2002}};
    for (const auto& it : items) {
        wchar_t item[200] = L"";
        qlg_copy_wsz(item, it[1], 200);
        if (item[0])
            SetDlgItemTextW(dialog, it[0], item);
    }
}

// The caller's text buffer arrives in lp and is kept in DWLP_USER; it is written on OK alone, so a
// cancelled dialog leaves it untouched. The copy has no length check of its own: the buffer must
// hold 61 characters.
INT_PTR CALLBACK find_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        set_caption(dialog);
        gwwnd_move_to_cursor(dialog, -50, -20);
        SendDlgItemMessageW(dialog, FIND_EDIT, EM_LIMITTEXT, FIND_TEXT_LIMIT, 0);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case FIND_EDIT:
            // Spaces alone enable OK here; the IDOK branch then trims them to nothing and keeps
            // the dialog open.
            if (HIWORD(wp) == EN_CHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK), !edit_text(dialog).empty());
            return TRUE;
        case IDOK: {
            std::wstring text = edit_text(dialog);
            while (!text.empty() && text.back() == L' ')
                text.pop_back();
            // Unlike search_rules, this does not cut at a plus sign, so "ab+c" leaves the dialog
            // as "AB+C".
            for (wchar_t& c : text)
                c = static_cast<wchar_t>(std::towupper(c));
            if (text.empty())
                return TRUE;
            wcscpy(reinterpret_cast<wchar_t*>(GetWindowLongPtrW(dialog, DWLP_USER)), text.c_str());
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace psel_find_detail

// Null counts as an empty text. A text longer than the limit, counted in bytes before conversion,
// clears the search text instead of being shortened, so no search runs for a truncated name.
void psel_set_search_text(const char* text)
{
    psel_statetype& s = psel_state();
    const std::string ansi = text ? text : "";
    if (ansi.size() > PSEL_SEARCH_TEXT_MAX) {
        s.searchtext.clear();
        return;
    }
    wchar_t wide[PSEL_SEARCH_TEXT_MAX + 1] = L"";
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, PSEL_SEARCH_TEXT_MAX + 1);
    s.searchtext = psel_find_detail::search_rules(wide);
}

const wchar_t* psel_search_text()
{
    return psel_state().searchtext.c_str();
}

// Returns 0 when a usable search text was set. If the clipboard cannot be opened or holds no text,
// the earlier search text stays; a text that is too long or only spaces replaces it with an empty
// one, and the result is -1 too.
int psel_find_from_clipboard(HWND owner)
{
    if (!OpenClipboard(owner))
        return -1;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            // The text is copied while the memory is locked, because the handle belongs to the
            // clipboard and must not be used after CloseClipboard.
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (text.empty())
        return -1;
    psel_set_search_text(text.c_str());
    return psel_state().searchtext.empty() ? -1 : 0;
}

int psel_find_dialog(HWND owner, wchar_t* text)
{
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(121), owner,
                                           psel_find_detail::find_proc, reinterpret_cast<LPARAM>(text));
    // DialogBoxParamW gives 0 or -1 when the dialog cannot be shown, so failure and Cancel both
    // end as -1.
    return result == IDOK ? 0 : -1;
}

// Searches for the stored text, or first asks for one with withDialog; cancelling keeps the
// previous search text. 0 after the product's group is listed and the view switched; -1 after a
// cancel or the "not found" message.
int psel_find_product(HWND owner, int withDialog)
{
    psel_statetype& s = psel_state();
    if (withDialog) {
        wchar_t text[PSEL_SEARCH_TEXT_MAX + 1] = L"";
        if (psel_find_dialog(owner, text) != 0)
            return -1;
        s.searchtext = text;
    }
    char key[PSEL_SEARCH_TEXT_MAX + 1] = "";
    // The text is tried as a product name first, which yields the product's identifier; without a
    // match the text itself serves as the key.
    if (psel_catalog_find_by_name(s.searchtext.c_str(), key) != 0)
        WideCharToMultiByte(CP_ACP, 0, s.searchtext.c_str(), -1, key, sizeof key, nullptr, nullptr);
    // WideCharToMultiByte writes no terminator when the buffer is too short, so the last byte is
    // set here.
    key[PSEL_SEARCH_TEXT_MAX] = '\0';
    qpcgtype g;
    qpcg_init(&g);
    int position = -1;
    const bool found = key[0] && qpcga_find_product(&psel_catalog().groups, key, &g, &position) >= 0;
    // The number is taken out before the group record is released.
    const int32_t group = g.number;
    qpcg_release(&g);
    if (!found) {
        wchar_t message[400] = L"";
        qlg_copy_wsz_def(message, 1526, 400, "Product not found");
        const std::wstring text = std::wstring(message) + L"\n" + s.searchtext;
        // The window that had the focus gets it back once the message box is closed.
        HWND focus = GetFocus();
        MessageBoxW(owner, text.c_str(), app_settings().wtitle, MB_OK | MB_ICONINFORMATION | (owner ? 0 : MB_TASKMODAL));
        if (focus)
            SetFocus(focus);
        return -1;
    }
    // The list is filled with the found group first, since its return value becomes the selected
    // row; the view is switched after group, selection and requested tab are set.
    const int index = psel_list_fill(group, key);
    s.group = group;
    s.selected = static_cast<int16_t>(index);
    app_tab_state().reqtab = psel_find_detail::PRODUCT_TAB;
    psel_next_product_fresh();
    app_view_switch(owner);
    return 0;
}
