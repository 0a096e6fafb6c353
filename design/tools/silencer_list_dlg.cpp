// The custom silencer list (dialog 560) over a working copy of the user
// silencers, taken over by the technical data library on OK.
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <utility>

#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "gwstate.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "memo/qa_findfile.h"
#include "tools/silencer_dialogs.h"
#include "tools/tools_ids.h"
#include "tools/tools_title.h"

namespace silencer_list_detail {

// One run of the dialog. It lives on the stack of silencer_list_follow_dlg, and edits go to work
// alone, so Cancel has nothing to undo.
struct ListState {
    HWND dlg = nullptr;
    gwarray work{};
    int32_t followed = -1; // the caller's silencer, moved with the rows inserted and deleted before it
};
// Points at a state only while a modal run is under way; the dialog procedure and the list
// callback reach their data through it.
ListState* listState = nullptr;

struct ListColumn {
    int32_t width;
    int32_t text;
    const char* deftext;
};

// The list spreads these widths over its own: in proportion, each number
// and title keeps room enough to be read whole ("9999 x 9999", "125 Hz"),
// and the ID all the characters its field takes.
const ListColumn kListColumns[] = {
    {28, 24404, "ID"},     {15, 24406, "Conn.size"}, {9, 24408, "Length"}, {9, 0, "63 Hz"},
    {9, 0, "125 Hz"},      {9, 0, "250 Hz"},         {9, 0, "500 Hz"},     {9, 0, "1k Hz"},
    {9, 0, "2k Hz"},       {9, 0, "4k Hz"},          {9, 0, "8k Hz"},      {20, 24410, "Products"},
};

HWND listWindow()
{
    return GetDlgItem(listState->dlg, IDC_SILLIST_LIST);
}

// The list shows one row more than there are records, so row == count is a place to insert at but
// holds nothing to edit or delete.
bool rowHoldsSilencer(int32_t row)
{
    return row >= 0 && row < listState->work.count;
}

// out must have room for QLW_CELLTEXTW_SIZE characters. The blank row past the last record stays
// empty because gwarray_get fails there.
void cellText(int32_t row, int32_t column, wchar_t* out)
{
    out[0] = L'\0';
    qpsi_silencertype s;
    if (gwarray_get(&listState->work, row, &s) != 0)
        return;
    const size_t n = QLW_CELLTEXTW_SIZE;
    if (column == 0) {
        swprintf(out, n, L"%ls", s.id);
    } else if (column == 1) {
        // Size 600 with height 300 shows as "600 x 300", size 315 with height 0 as "315".
        if (s.height > 0)
            swprintf(out, n, L"%hd x %hd", s.size, s.height);
        else
            swprintf(out, n, L"%hd", s.size);
    } else if (column == 2) {
        swprintf(out, n, L"%hd", s.length);
    } else if (column >= 3 && column < 3 + QPCA_BANDS) {
        // The band columns start at 3, so column 5 shows attenuation[2], rounded to a whole
        // number. This mapping must stay in step with the order of kListColumns.
        swprintf(out, n, L"%0.0f", static_cast<double>(s.attenuation[column - 3]));
    } else if (column == 3 + QPCA_BANDS) {
        size_t k = 0;
        // Each '|' becomes a comma and a space, "A|B" showing as "A, B". The k + 3 < n test keeps
        // room for those two characters and the terminator; longer text is cut.
        for (const char* p = s.dampers; *p != '\0' && k + 3 < n; ++p) {
            if (*p == '|') {
                out[k++] = L',';
                out[k++] = L' ';
            } else {
                // Without the cast a byte above 127 would be sign-extended into a wrong wide
                // character where char is signed.
                out[k++] = static_cast<unsigned char>(*p);
            }
        }
        out[k] = L'\0';
    }
}

void redraw()
{
    qlw_regen(listWindow(), 0);
    InvalidateRect(listWindow(), nullptr, TRUE);
}

// Opens the silencer dialog for the row's record (a new one for insert) and
// stores the result; 0 when something changed.
int editRow(int32_t row, bool insert)
{
    qpsi_silencertype s{};
    if (!insert && gwarray_get(&listState->work, row, &s) != 0)
        return -1;
    if (silencer_dlg(listState->dlg, &s, insert ? -1 : row, &listState->work) != 0)
        return -1;
    const int rc = insert ? gwarray_insert(&listState->work, row, &s) : gwarray_set(&listState->work, row, &s);
    // An insert at or before the followed row pushes it down: followed 2 and an insert at 2 give
    // 3. A followed of -1 is below the row and stays.
    if (rc == 0 && insert && listState->followed >= row)
        ++listState->followed;
    redraw();
    return rc;
}

int command(int id, int32_t row)
{
    switch (id) {
    case IDM_SILLIST_INSERT:
        // With no current row (negative), or on the blank last row, the new silencer is appended.
        return editRow(row < 0 ? listState->work.count : row, true);
    case IDM_SILLIST_EDIT:
        return rowHoldsSilencer(row) ? editRow(row, false) : -1;
    case IDM_SILLIST_DELETE: {
        if (!rowHoldsSilencer(row))
            return -1;
        char question[201];
        qlg_copy_def(question, 24430, sizeof question, "Delete selected row?");
        if (gwmsg_okcancel(listState->dlg, question) != IDOK)
            return -1;
        gwarray_delete(&listState->work, row);
        // Deleting row 1 turns a followed 3 into 2; deleting the followed row itself leaves -1.
        if (listState->followed == row)
            listState->followed = -1;
        else if (listState->followed > row)
            --listState->followed;
        redraw();
        return 0;
    }
    default:
        return -1;
    }
}

void appendMenuText(HMENU menu, UINT flags, UINT id, int32_t number, const char* deftext)
{
    wchar_t text[101];
    qlg_copy_wsz_def(text, number, sizeof text, deftext);
    AppendMenuW(menu, MF_STRING | flags, id, text);
}

int contextMenu(int32_t row)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return -1;
    // Insert stays enabled on the blank row, while the other two commands need a record to work
    // on.
    const UINT onSilencer = rowHoldsSilencer(row) ? MF_ENABLED : MF_GRAYED;
    appendMenuText(menu, MF_ENABLED, IDM_SILLIST_INSERT, 24420, "Insert silencer...");
    appendMenuText(menu, onSilencer, IDM_SILLIST_DELETE, 24422, "Delete silencer");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendMenuText(menu, onSilencer, IDM_SILLIST_EDIT, 24424, "Edit silencer...");
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead
    // of sending WM_COMMAND. The command therefore runs here, once, with the clicked row.
    const int id = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                  listState->dlg, nullptr);
    DestroyMenu(menu);
    return id != 0 ? command(id, row) : 0;
}

int32_t listCallback(HWND, int32_t code, int32_t a, int32_t b, void* c)
{
    if (listState == nullptr)
        return 0;
    switch (code) {
    case QLW_GETNREC:
        // The extra row is the blank one that lets the user append.
        return listState->work.count + 1;
    case QLW_GETTEXT:
        cellText(a, b, static_cast<wchar_t*>(c));
        return 0;
    case QLW_DBLCLICK:
        return command(IDM_SILLIST_EDIT, a);
    case QLW_RBUTTON:
        return contextMenu(a);
    default:
        return 0;
    }
}

void initDialog(HWND dlg)
{
    // Must come first: listWindow() finds the list through this handle.
    listState->dlg = dlg;
    tools_set_app_title(dlg, 24402, "Custom silencers");
    eto_set_text(dlg, IDC_SILLIST_GROUP, 24432, "Custom silencers");
    eto_set_text(dlg, IDOK, 2001, "OK");
    eto_set_text(dlg, IDCANCEL, 2002, "Cancel");
    const HWND list = listWindow();
    wchar_t text[201];
    qlw_init_control_wc(list, listCallback, 0);
    for (const ListColumn& column : kListColumns) {
        qlg_copy_wsz_def(text, column.text, sizeof text, column.deftext);
        qlw_init_column_wc(list, column.width, text, L"", 0);
    }
    qlw_start(list);
}

INT_PTR CALLBACK listProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK:
        case IDCANCEL:
            // The button's id becomes the result of the modal call, where only IDOK leads to
            // takeOver. Esc arrives as IDCANCEL too.
            EndDialog(dlg, LOWORD(wparam));
            return TRUE;
        case IDM_SILLIST_INSERT:
        case IDM_SILLIST_DELETE:
        case IDM_SILLIST_EDIT:
            command(LOWORD(wparam), qlw_get_current_rec(listWindow()));
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Hands the working array to the library: the new block is built before the
// old one is let go, so a lack of memory leaves the library's list as it was.
int takeOver(gwarray* library, const gwarray* work)
{
    gwarray fresh;
    gwarray_init(&fresh, library->itemsize);
    if (gwarray_append_array(&fresh, work) != 0) {
        gwarray_release(&fresh);
        return -1;
    }
    // The swap moves the old block into fresh, so the release below frees that one and not the new
    // list. The library's gwarray keeps its address, and pointers to it stay good.
    std::swap(*library, fresh);
    gwarray_release(&fresh);
    return 0;
}

} // namespace silencer_list_detail

int silencer_list_dlg(HWND parent)
{
    return silencer_list_follow_dlg(parent, nullptr);
}

// followed is an index into the library's list, or null when the caller follows none. It is
// written back only after a successful take-over; -1 then means that its silencer was deleted or
// that none was given.
int silencer_list_follow_dlg(HWND parent, int32_t* followed)
{
    using namespace silencer_list_detail;
    gwarray* library = qpsi_get_silencers_pointer();
    if (library == nullptr) {
        qlg_gwmsg_info(parent, 1993, "Fatal error: Cannot get database silencers!");
        return -1;
    }
    ListState state;
    state.followed = followed != nullptr ? *followed : -1;
    gwarray_init(&state.work, sizeof(qpsi_silencertype));
    if (gwarray_append_array(&state.work, library) != 0) {
        gwarray_release(&state.work);
        return -1;
    }
    qlw_registerclass(gwst.instance);
    // The previous pointer is kept and put back, so a run opened from within another leaves the
    // outer one its state.
    ListState* outer = listState;
    listState = &state;
    const INT_PTR rc = gwdlg_modalw(parent, IDD_SILENCER_LIST, listProc);
    listState = outer;
    int result = -1;
    if (rc == IDOK && takeOver(library, &state.work) == 0) {
        char ddq[MAX_PATH + 300] = "";
        // The save takes only a path, so it has to come after takeOver has renewed the library's
        // list.
        if (qa_findfile(ddq, "TAVQTD.DDQ", 1) == 1)
            qpsi_save_silencers(ddq);
        result = 0;
        if (followed != nullptr)
            *followed = state.followed;
    }
    gwarray_release(&state.work);
    return result;
}

extern "C" int WINAPI custom_silencer_list_dlg(HWND parent)
{
    return silencer_list_dlg(parent);
}
