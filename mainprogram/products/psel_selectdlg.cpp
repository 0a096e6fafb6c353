// Dialog 210: a product of the catalogue chosen from a list, for the order
// list's insert command.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_settings.h"
#include "gwdlg.h"
#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "groups/qpcga_read.h"
#include "gwlbhdr.h"
#include "language/qlg_texts.h"
#include "product/qpcp_classify.h"
#include "psel_catalog.h"
#include "psel_search.h"

namespace psel_selectdlg_detail {

enum { SELECT_LIST = 101, SELECT_HEADER = 102, TEXT_SIZE = 601 };

// Lives on the stack of psel_select_product_dlg. The dialog keeps only a pointer to it, which
// holds because DialogBoxParamW returns after the dialog has closed.
struct DialogData {
    int flags;
    char* code;
};

std::wstring wide_att(qb_file_handle db, const qb_record* rec, int id)
{
    wchar_t text[TEXT_SIZE] = L"";
    // The buffer size is given in bytes, not characters. A missing attribute comes back as an
    // empty string, which the caller uses to fall back to English.
    if (!qbcopywsz(db, rec, static_cast<qb_attribute_id>(id), text, sizeof text, -1))
        return L"";
    return text;
}

bool passes_filter(qb_file_handle db, const qb_record* rec, int flags)
{
    // With flags 1 only type 1 passes, with 2 only type 5, and with 3 either of them. With neither
    // bit set the type isn't looked at, so a product without attribute 1128 passes then and is
    // refused otherwise.
    if (flags & 3) {
        int16_t type = 0;
        uint16_t count = 0;
        if (!qbcopyatt(db, rec, 1128, &count, &type, sizeof type))
            return false;
        if (!((flags & 1) && type == 1) && !((flags & 2) && type == 5))
            return false;
    }
    char letters[100] = "";
    uint16_t count = 0;
    // A product with no application letters, or an empty text of them, is open to every
    // application.
    if (qbcopyatt(db, rec, 1509, &count, letters, sizeof letters) && letters[0] &&
        !duv_visible_in_application(letters, 'D'))
        return false;
    return true;
}

void fill_list(HWND dialog, int flags)
{
    for (const std::wstring& row : psel_select_product_rows(flags))
        SendDlgItemMessageW(dialog, SELECT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

// The code of the selected row: its text up to the first character below 33.
bool take_selection(HWND dialog, char* code)
{
    const LRESULT sel = SendDlgItemMessageW(dialog, SELECT_LIST, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR)
        return false;
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra character.
    std::wstring row(static_cast<size_t>(SendDlgItemMessageW(dialog, SELECT_LIST, LB_GETTEXTLEN, sel, 0)) + 1, L'\0');
    SendDlgItemMessageW(dialog, SELECT_LIST, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(&row[0]));
    size_t end = 0;
    // The separator between the columns is character 1, so the scan stops at the end of the id: a
    // row of "AB12", separator and "Name" gives "AB12". A blank, character 32, ends it as well.
    while (end < row.size() && row[end] >= 33)
        ++end;
    // Twenty characters and the terminator fill the 21 bytes the caller must provide.
    const std::wstring id = row.substr(0, std::min<size_t>(end, 20));
    WideCharToMultiByte(CP_ACP, 0, id.c_str(), -1, code, 21, nullptr, nullptr);
    return true;
}

INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // Kept in the dialog so that WM_COMMAND can find the caller's buffer later.
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        wchar_t text[200] = L"";
        qlg_copy_wsz(text, 3652, 200);
        // When the language text is missing, the caption of the dialog template stays; the buttons
        // below are treated the same way.
        if (text[0])
            SetWindowTextW(dialog, (std::wstring(app_settings().wtitle) + L" - " + text).c_str());
        for (const auto& it : {std::make_pair(IDOK, 2001), std::make_pair(IDCANCEL, 2002)}) {
            wchar_t item[100] = L"";
            qlg_copy_wsz(item, it.second, 100);
            if (item[0])
                SetDlgItemTextW(dialog, it.first, item);
        }
        wchar_t titles[200] = L"";
        qlg_copy_wsz_def(titles, 3654, 200, "Code|Name|Description");
        const uint8_t weights[] = {5, 20, 40};
        gwLBheader_init(dialog, SELECT_HEADER, titles, weights, 3);
        gwwnd_center_at_cursor(dialog);
        fill_list(dialog, reinterpret_cast<DialogData*>(lp)->flags);
        return TRUE;
    }
    // This message can arrive before WM_INITDIALOG, so it must not use the dialog data. The row
    // height is that of the system font plus 2: a font height of 16 gives 18.
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        m->itemHeight = static_cast<UINT>(HIWORD(GetDialogBaseUnits()) + 2);
        // A dialog procedure's return value only tells that the message was handled; the result
        // for the sender goes through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_DRAWITEM:
        gwLBheader_drawitem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND: {
        DialogData* data = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // A double click on a row does the same as OK. Without a selected row the dialog stays
        // open and the code is not written.
        const bool take = LOWORD(wp) == IDOK || (LOWORD(wp) == SELECT_LIST && HIWORD(wp) == LBN_DBLCLK);
        if (take) {
            if (take_selection(dialog, data->code))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

} // namespace psel_selectdlg_detail

// Walks the members of class "C" inside one database read and collects the rows that pass. The
// result is empty when the read can't begin, and that return comes before duv_endread because
// there is nothing to end.
std::vector<std::wstring> psel_select_product_rows(int flags)
{
    namespace d = psel_selectdlg_detail;
    std::vector<std::wstring> rows;
    const psel_catalogtype& c = psel_catalog();
    const qb_file_handle db = duv_beginread();
    if (db < 0)
        return rows;
    for (qb_record* rec = qbfirstmember(db, "C"); rec;) {
        char cls[8] = "", id[100] = "";
        qbgetID(db, rec, cls, id);
        // Trailing blanks are cut off the id, so they don't get into the first column.
        for (size_t n = std::strlen(id); n > 0 && id[n - 1] == ' '; --n)
            id[n - 1] = '\0';
        if (qpcga_product_has_user_grp(db, rec, app_settings().productprofile) && d::passes_filter(db, rec, flags)) {
            // The catalogue keeps a product's short name under the language's
            // own number and its short text under the language's name
            // attribute, as the product list reads them; English where the
            // language has none.
            std::wstring name = d::wide_att(db, rec, c.language);
            // The fallback is skipped when the language is English itself, as it would read the
            // same attribute again.
            if (name.empty() && c.language != 1512)
                name = d::wide_att(db, rec, 1512);
            std::wstring description = d::wide_att(db, rec, c.nameattribute);
            if (description.empty() && c.language != 1512)
                description = d::wide_att(db, rec, 2552);
            wchar_t wideId[100] = L"";
            MultiByteToWideChar(CP_ACP, 0, id, -1, wideId, 100);
            rows.push_back(std::wstring(wideId) + L'\1' + name + L'\1' + description);
        }
        // The next member is looked up from the current record, so the record may be released only
        // afterwards.
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    duv_endread();
    return rows;
}

int psel_select_product_dlg(HWND parent, char* code, int flags)
{
    psel_selectdlg_detail::DialogData data = {flags, code};
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(210), parent,
                                           psel_selectdlg_detail::select_proc, reinterpret_cast<LPARAM>(&data));
    // Anything but IDOK gives -1, including a dialog that could not be created. The code is then
    // left as the caller had it.
    return result == IDOK ? 0 : -1;
}
