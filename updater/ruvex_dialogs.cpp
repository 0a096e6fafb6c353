// Dialogs 103, 104 and 105 of the update run.
#include "ruvex_dialogs.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gwmsg.h"
#include "gwstate.h"
#include "gwstr.h"
#include "ruvex_paths.h"
#include "ruvex_resource.h"
#include "ruvex_versionfile.h"

namespace ruvex_dialogs_detail {

// Runs three modal dialogs: languages and scope, update information, and tool choice. The
// functions that show them prepare a state record, hand its address to a dialog procedure through
// DialogBoxParamA and turn the dialog's result into their own return code. For the languages,
// ruvex_offered_languages merges the offered and installed lists, langProc shows the rows,
// takeSelection copies the accepted ones to the caller, and ruvex_langdialog then compares them
// with what was installed.
std::vector<std::string> splitList(const char* list)
{
    std::vector<std::string> out;
    std::string item;
    for (const char* c = list;; ++c) {
        // The terminator closes an item just as a comma does, so the last one is not lost. Empty
        // items are kept to hold their position: "a, ,b" gives "a", "" and "b", and an empty list
        // gives one empty item.
        if (*c == ',' || *c == '\0') {
            const size_t a = item.find_first_not_of(' ');
            out.push_back(a == std::string::npos ? std::string() : item.substr(a, item.find_last_not_of(' ') - a + 1));
            item.clear();
            if (*c == '\0')
                break;
        } else {
            item += *c;
        }
    }
    return out;
}

// Gives the form in which language names are compared. The gwstr helpers change the text in place,
// so they work on a terminated copy and the caller's name stays as it is.
std::string key(const std::string& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    gwstr_remove_blanks(copy.data());
    gwstr_upper(copy.data());
    return copy.data();
}

// Shared by ruvex_langdialog and langProc while the dialog runs. The offered rows live in the
// record itself; app, selection and scope point to the caller's data, and the last two are written
// only when takeSelection accepts.
struct LangState {
    const ruvex_appsection* app;
    int offlinefiles;
    ruvex_offered offered[RUVEX_MAX_OFFERED];
    int count;
    ruvex_langsel* selection;
    int* scope;
};

// Continue needs at least one scope box and one selected language. It is set once at the start and
// again on each notification from these controls, so the button follows the current state.
void updateContinue(HWND dlg)
{
    const bool box = IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_PROGRAM) || IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_OFFLINE);
    const LRESULT selected = SendDlgItemMessageA(dlg, RUVEX_IDC_LANG_LIST, LB_GETSELCOUNT, 0, 0);
    EnableWindow(GetDlgItem(dlg, IDOK), box && selected > 0);
}

void drawItem(const DRAWITEMSTRUCT* d, const LangState* s)
{
    // An empty list box asks for its focus to be drawn with item -1, which has no row behind it.
    if (d->itemID == static_cast<UINT>(-1))
        return;
    const RECT r = d->rcItem;
    // DrawFocusRect inverts pixels, so a second call on the same rectangle removes the first; a
    // focus change therefore needs nothing else redrawn.
    if (d->itemAction == ODA_FOCUS) {
        DrawFocusRect(d->hDC, &r);
        return;
    }
    // For a row 16 pixels high the side is 12, so the box runs from 2 to 14 and the name starts at
    // 16 + 8 = 24 from the left edge.
    const int side = r.bottom - r.top - 4;
    RECT box{r.left + 2, r.top + 2, r.left + 2 + side, r.top + 2 + side};
    FillRect(d->hDC, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(d->hDC, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (d->itemState & ODS_SELECTED) {
        MoveToEx(d->hDC, box.left, box.top, nullptr);
        LineTo(d->hDC, box.right - 1, box.bottom - 1);
        MoveToEx(d->hDC, box.right - 1, box.top, nullptr);
        LineTo(d->hDC, box.left, box.bottom - 1);
    }
    // A selection change repaints just the box and its cross, and the name already on the screen
    // stays. The item data is checked against count before it is used as an index.
    if (d->itemAction == ODA_DRAWENTIRE && d->itemData < static_cast<ULONG_PTR>(s->count)) {
        HGDIOBJ old = SelectObject(d->hDC, GetStockObject(ANSI_VAR_FONT));
        SetBkMode(d->hDC, TRANSPARENT);
        const char* name = s->offered[d->itemData].name;
        TextOutA(d->hDC, r.left + (r.bottom - r.top) + 8, r.top + 2, name, lstrlenA(name));
        SelectObject(d->hDC, old);
    }
}

// Continue: true when the dialog may end.
bool takeSelection(HWND dlg, LangState* s)
{
    const int scope = (IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_PROGRAM) ? RUVEX_SCOPE_PROGRAM : 0) |
                      (IsDlgButtonChecked(dlg, RUVEX_IDC_LANG_OFFLINE) ? RUVEX_SCOPE_OFFLINE : 0);
    if (scope == 0)
        return false;
    HWND list = GetDlgItem(dlg, RUVEX_IDC_LANG_LIST);
    const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<int> chosen;
    // Rows are translated to indexes into offered through their item data, so the result does not
    // depend on the order in which the list box shows them.
    for (int i = 0; i < n; ++i)
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            chosen.push_back(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    if (chosen.empty())
        return false;
    // Refusing here keeps the dialog open and guards the copy into selection->items further down,
    // which has no bounds check of its own.
    if (chosen.size() > RUVEX_MAX_LANGUAGES) {
        char text[128];
        std::snprintf(text, sizeof text, "At most %d languages can be updated at once.", RUVEX_MAX_LANGUAGES);
        gwmsg_info(dlg, text);
        return false;
    }
    // Without the program scope, a newly added language would get no program data, so languages
    // that are not installed yet are listed in a warning. OK accepts them all the same; any other
    // answer returns to the dialog.
    if (!(scope & RUVEX_SCOPE_PROGRAM)) {
        std::string illegal;
        for (int k : chosen)
            if (!s->offered[k].previous)
                illegal += (illegal.empty() ? "" : ", ") + std::string(s->offered[k].name);
        if (!illegal.empty()) {
            std::vector<char> text(512 + illegal.size());
            std::snprintf(text.data(), text.size(),
                          "Warning: All selected languages don't have program data.\r\nYou can't select these "
                          "languages in %s!\r\n\r\nIllegal languages: %s",
                          s->app->section, illegal.c_str());
            if (gwmsgbox(dlg, text.data(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return false;
        }
    }
    *s->scope = scope;
    // All checks are done by now, so a refused selection never leaves the caller's record half
    // filled.
    ruvex_langsel* sel = s->selection;
    sel->count = 0;
    for (int k : chosen) {
        ruvex_langsel_item& item = sel->items[sel->count++];
        item.previous = s->offered[k].previous;
        lstrcpynA(item.mark, s->offered[k].mark, sizeof item.mark);
        lstrcpynA(item.name, s->offered[k].name, sizeof item.name);
    }
    return true;
}

INT_PTR CALLBACK langProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LangState* s = reinterpret_cast<LangState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s = reinterpret_cast<LangState*>(lp);
        SetDlgItemTextA(dlg, RUVEX_IDC_LANG_APP, s->app->PublicName);
        CheckDlgButton(dlg, RUVEX_IDC_LANG_PROGRAM, BST_CHECKED);
        // The count includes the "." and ".." entries, so the box is preset from 6 entries on,
        // which means four real ones.
        CheckDlgButton(dlg, RUVEX_IDC_LANG_OFFLINE, s->offlinefiles > 5 ? BST_CHECKED : BST_UNCHECKED);
        HWND list = GetDlgItem(dlg, RUVEX_IDC_LANG_LIST);
        for (int i = 0; i < s->count; ++i) {
            const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->offered[i].name));
            // LB_ADDSTRING returns the row where the text landed; storing i there ties the row to
            // its entry in offered.
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
            if (s->offered[i].previous)
                SendMessageA(list, LB_SETSEL, TRUE, at);
        }
        updateContinue(dlg);
        return TRUE;
    }
    // Windows can send this before WM_INITDIALOG, when s is still null, so the height is fixed and
    // the state is not touched.
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        if (s)
            drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), s);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case RUVEX_IDC_LANG_PROGRAM:
        case RUVEX_IDC_LANG_OFFLINE:
        case RUVEX_IDC_LANG_LIST:
            updateContinue(dlg);
            return TRUE;
        case IDOK:
            if (takeSelection(dlg, s))
                EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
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

struct InfoTexts {
    std::string status;
    std::string news;
};

// Ends with 1 for Continue and 2 for Cancel; the texts are needed only while the dialog is set up,
// so no pointer is kept.
INT_PTR CALLBACK infoProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        const InfoTexts* t = reinterpret_cast<const InfoTexts*>(lp);
        SetDlgItemTextA(dlg, RUVEX_IDC_INFO_STATUS, t->status.c_str());
        SendDlgItemMessageA(dlg, RUVEX_IDC_INFO_NEWS, WM_SETFONT,
                            reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
        SetDlgItemTextA(dlg, RUVEX_IDC_INFO_NEWS, t->news.c_str());
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dlg, LOWORD(wp) == IDOK ? 1 : 2);
        return TRUE;
    }
    return FALSE;
}

// The tools in the order they are added to the list box, and the index of the chosen one, -1 until
// a choice is made.
struct ToolState {
    std::vector<ruvex_toolentry> tools;
    int chosen = -1;
};

INT_PTR CALLBACK toolProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    ToolState* s = reinterpret_cast<ToolState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s = reinterpret_cast<ToolState*>(lp);
        for (const ruvex_toolentry& t : s->tools)
            SendDlgItemMessageA(dlg, RUVEX_IDC_TOOLS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.display));
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const bool take = LOWORD(wp) == IDOK || (LOWORD(wp) == RUVEX_IDC_TOOLS_LIST && HIWORD(wp) == LBN_DBLCLK);
    if (take) {
        const LRESULT at = SendDlgItemMessageA(dlg, RUVEX_IDC_TOOLS_LIST, LB_GETCURSEL, 0, 0);
        // OK with no row selected is swallowed and the dialog stays open.
        if (at != LB_ERR) {
            // The row number is used directly as the index into tools, so the list box must keep
            // the order in which the entries were added.
            s->chosen = static_cast<int>(at);
            EndDialog(dlg, IDOK);
        }
        return TRUE;
    }
    if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace ruvex_dialogs_detail

int ruvex_offered_languages(const ruvex_appsection* app, const char* installed, ruvex_offered* out)
{
    namespace d = ruvex_dialogs_detail;
    const std::vector<std::string> names = d::splitList(app->LanguageSet);
    const std::vector<std::string> marks = d::splitList(app->LanguageMark);
    std::vector<std::string> have;
    for (const std::string& n : d::splitList(installed))
        have.push_back(d::key(n));
    std::vector<ruvex_offered> offered;
    // The shorter list ends the pairing, so a name without a mark is left out. The limit counts
    // the entries kept, which protects the caller's array of RUVEX_MAX_OFFERED.
    for (size_t i = 0; i < names.size() && i < marks.size() && offered.size() < RUVEX_MAX_OFFERED; ++i) {
        // Skipping comes after pairing, so a gap does not shift the marks: names "A,,C" with marks
        // "1,2,3" give A with 1 and C with 3.
        if (names[i].empty())
            continue;
        ruvex_offered o{};
        lstrcpynA(o.name, names[i].c_str(), sizeof o.name);
        lstrcpynA(o.mark, marks[i].c_str(), sizeof o.mark);
        // The full name is compared, not the copy in o.name, which is cut at 60 characters.
        o.previous = std::find(have.begin(), have.end(), d::key(names[i])) != have.end() ? 1 : 0;
        offered.push_back(o);
    }
    // With "German" installed, the offer "English,German,Danish" becomes German, Danish, English.
    std::stable_sort(offered.begin(), offered.end(), [](const ruvex_offered& a, const ruvex_offered& b) {
        if (a.previous != b.previous)
            return a.previous > b.previous;
        return lstrcmpiA(a.name, b.name) < 0;
    });
    std::copy(offered.begin(), offered.end(), out);
    return static_cast<int>(offered.size());
}

int ruvex_count_offline_files(const gwarray* apps)
{
    const auto app = std::make_unique<ruvex_appsection>();
    char folder[RUVEX_PATH_SIZE] = {};
    for (int32_t i = 0; i < apps->count; ++i) {
        gwarray_get(apps, i, app.get());
        // Each offline section overwrites folder, so the last one decides; if its path cannot be
        // built, an earlier folder is dropped as well and the count is 0.
        if (ruvex_is_offline(app->section) && ruvex_localpath(0, app.get(), nullptr, folder) != 0)
            folder[0] = '\0';
    }
    if (!folder[0])
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    // The first entry came with FindFirstFileA, so it is counted before the next is asked for.
    do
        ++n;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return n;
}

int ruvex_langdialog(HWND owner, const ruvex_appsection* app, int offlinefiles, ruvex_langsel* selection,
                     int* scope)
{
    namespace d = ruvex_dialogs_detail;
    char path[RUVEX_PATH_SIZE];
    if (!app->iniFile[0] || ruvex_localpath(0, app, app->iniFile, path) != 0)
        return -1;
    // Reading a value from an unreadable file would just give the empty default, and every
    // language would look new; the trial open tells the two cases apart.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    char installed[1000];
    GetPrivateProfileStringA("SETTINGS", "LanguageSet", "", installed, sizeof installed, path);
    const auto state = std::make_unique<d::LangState>();
    state->app = app;
    state->offlinefiles = offlinefiles;
    state->count = ruvex_offered_languages(app, installed, state->offered);
    state->selection = selection;
    state->scope = scope;
    // A dialog that could not be created is reported as 1 too, like Cancel.
    if (DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_LANGUAGES), owner, d::langProc,
                        reinterpret_cast<LPARAM>(state.get())) != IDOK)
        return 1;
    int previous = 0;
    for (int i = 0; i < state->count; ++i)
        previous += state->offered[i].previous;
    // Equal counts make the one-way search below enough, provided the marks are distinct. Going
    // from marks "de" and "en" to "de" and "fr" keeps the count at two, but "en" is not found and
    // the result is 2.
    if (selection->count != previous)
        return 2;
    for (int i = 0; i < state->count; ++i) {
        if (!state->offered[i].previous)
            continue;
        bool found = false;
        for (int k = 0; k < selection->count && !found; ++k)
            found = lstrcmpiA(selection->items[k].mark, state->offered[i].mark) == 0;
        if (!found)
            return 2;
    }
    return 0;
}

// The division drops the remainder: 1,999,999 bytes give "1 Mb", 999,999 give "999 kb" and 999
// give "0 kb".
void ruvex_size_text(uint64_t bytes, char* out)
{
    if (bytes >= 1000000)
        std::snprintf(out, 32, "%u Mb", static_cast<unsigned>(bytes / 1000000));
    else
        std::snprintf(out, 32, "%u kb", static_cast<unsigned>(bytes / 1000));
}

int ruvex_update_dialogs(HWND owner, const char* publicname, const char* news, uint64_t bytes)
{
    namespace d = ruvex_dialogs_detail;
    char size[32];
    ruvex_size_text(bytes, size);
    char status[256];
    std::snprintf(status, sizeof status, " %s is not up-to-date.\n\r %s needs to be transferred.", publicname, size);
    d::InfoTexts texts{status, news ? news : "Not available"};
    const INT_PTR result = DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_INFO), owner, d::infoProc,
                                           reinterpret_cast<LPARAM>(&texts));
    // Anything but Continue counts as Cancel, a dialog that failed to open included.
    return result == 1 ? 1 : 2;
}

int ruvex_tool_dialog(HWND owner, const char* versionfile, char* section, char* publicname)
{
    namespace d = ruvex_dialogs_detail;
    gwarray tools;
    gwarray_init(&tools, sizeof(ruvex_toolentry));
    // The result is kept and tested only after the array is released, so the error path frees it
    // too.
    const int read = ruvex_read_tools(versionfile, RUVEX_TOOLS_SELECTION, &tools);
    d::ToolState state;
    for (int32_t i = 0; i < tools.count; ++i) {
        ruvex_toolentry t;
        gwarray_get(&tools, i, &t);
        state.tools.push_back(t);
    }
    gwarray_release(&tools);
    if (read != 0)
        return -1;
    if (DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_TOOLS), owner, d::toolProc,
                        reinterpret_cast<LPARAM>(&state)) != IDOK ||
        state.chosen < 0)
        return 1;
    // Written only after a choice, so the caller's buffers are unchanged on Cancel or a read
    // error.
    lstrcpynA(section, state.tools[static_cast<size_t>(state.chosen)].section, RUVEX_NAME_SIZE);
    lstrcpynA(publicname, state.tools[static_cast<size_t>(state.chosen)].publicname, RUVEX_NAME_SIZE);
    return 0;
}
