// Program group, program item and shortcuts through the program manager.
#include "ruvex_progman.h"

#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gwmsg.h"
#include "gwstate.h"
#include "ruvex_paths.h"
#include "ruvex_resource.h"

namespace ruvex_progman_detail {

// DDEML needs a callback even for a pure client. All transactions here are synchronous, so their
// results come back from the call and nothing has to be handled here.
HDDEDATA CALLBACK silentCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

// Cuts every byte up to the blank at both ends, which also removes the carriage return left when a
// CR LF text is split at the line feed.
std::string trimmedLine(const std::string& line)
{
    size_t a = 0, b = line.size();
    while (a < b && static_cast<unsigned char>(line[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(line[b - 1]) <= ' ')
        --b;
    return line.substr(a, b - a);
}

bool readShellFolder(HKEY root, const char* name, std::string* out)
{
    char value[MAX_PATH];
    DWORD size = sizeof value, type = 0;
    HKEY key;
    if (RegOpenKeyExA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return false;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return false;
    value[sizeof value - 1] = '\0';
    *out = value;
    return true;
}

// Share mode 0 makes this fail for a missing file and also for one that another process holds
// open.
bool openableExclusively(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// Passed to the dialog by address and living on the caller's stack, which is sound because the
// dialog is modal. The group pointer must have room for RUVEX_GROUP_SIZE bytes.
struct GroupState {
    std::vector<std::string> names;
    const char* defaultgroup;
    char* group;
};

// Gives a comparison key only: "Ruvex Tools" and "RUVEXTOOLS" both become "RUVEXTOOLS". The
// group's own spelling is kept for display and for the commands.
std::string upperNoBlanks(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
        if (*c != ' ')
            out += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    return out;
}

// The edit field holds the answer; the list merely fills it. Text typed by the user can therefore
// name a group that is not listed yet.
INT_PTR CALLBACK groupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    GroupState* s = reinterpret_cast<GroupState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        // Stored first so that the messages that follow, including those caused by filling the
        // controls, find the state.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s = reinterpret_cast<GroupState*>(lp);
        SendDlgItemMessageA(dlg, RUVEX_IDC_GROUP_EDIT, EM_LIMITTEXT, RUVEX_GROUP_SIZE - 1, 0);
        SetDlgItemTextA(dlg, RUVEX_IDC_GROUP_EDIT, s->defaultgroup);
        int selected = -1;
        for (size_t i = 0; i < s->names.size(); ++i) {
            SendDlgItemMessageA(dlg, RUVEX_IDC_GROUP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->names[i].c_str()));
            // When several names give the same key, the last one is selected.
            if (upperNoBlanks(s->names[i].c_str()) == upperNoBlanks(s->defaultgroup))
                selected = static_cast<int>(i);
        }
        // With no match, -1 leaves the list without a selection while the edit field still shows
        // the default group.
        SendDlgItemMessageA(dlg, RUVEX_IDC_GROUP_LIST, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    if (id == RUVEX_IDC_GROUP_LIST && HIWORD(wp) == LBN_SELCHANGE) {
        const LRESULT at = SendDlgItemMessageA(dlg, RUVEX_IDC_GROUP_LIST, LB_GETCURSEL, 0, 0);
        // The row number serves as an index into names, which holds only while the list box keeps
        // the order of insertion.
        if (at != LB_ERR && static_cast<size_t>(at) < s->names.size())
            SetDlgItemTextA(dlg, RUVEX_IDC_GROUP_EDIT, s->names[static_cast<size_t>(at)].c_str());
        return TRUE;
    }
    // A double click acts like OK and takes the edit field, which the selection change has already
    // filled with the clicked name.
    if (id == IDOK || (id == RUVEX_IDC_GROUP_LIST && HIWORD(wp) == LBN_DBLCLK)) {
        char text[RUVEX_GROUP_SIZE] = {};
        GetDlgItemTextA(dlg, RUVEX_IDC_GROUP_EDIT, text, sizeof text);
        // With an empty field the dialog stays open, so IDOK implies a group that is not empty.
        if (text[0]) {
            lstrcpynA(s->group, text, RUVEX_GROUP_SIZE);
            EndDialog(dlg, IDOK);
        }
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace ruvex_progman_detail

// Opens and closes a whole DDEML session on each call, so calls share no state. The codes are -1
// for initialisation, which alone is told to the user, -2 for the string handle, -3 for no
// conversation, -4 for a failed command and -5 for a failed request.
int ruvex_dde_progman(HWND owner, const char* command, char* buffer, int size, int kind)
{
    namespace d = ruvex_progman_detail;
    // Must be 0 going in: DDEML takes another value as a request to reinitialise an existing
    // instance.
    DWORD instance = 0;
    if (DdeInitializeA(&instance, d::silentCallback, APPCMD_CLIENTONLY | CBF_FAIL_ALLSVRXACTIONS, 0) != DMLERR_NO_ERROR) {
        gwmsg_info(owner, "Cannot initialize DDE");
        return -1;
    }
    int result = 0;
    HSZ name = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
    // Service and topic are both "PROGMAN", so one string handle serves for the two.
    HCONV conv = name ? DdeConnect(instance, name, name, nullptr) : nullptr;
    if (!name) {
        result = -2;
    } else if (!conv) {
        result = -3;
    } else {
        DdeEnableCallback(instance, conv, EC_ENABLEALL);
        if (kind == RUVEX_DDE_EXECUTE) {
            // The length includes the closing zero, and the call waits at most 1000 ms. For an
            // execute the result only tells success and is no data handle to free.
            HDDEDATA r = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command)),
                                              static_cast<DWORD>(std::strlen(command) + 1), conv, nullptr, 0,
                                              XTYP_EXECUTE, 1000, nullptr);
            result = r ? 0 : -4;
        } else {
            HSZ item = DdeCreateStringHandleA(instance, "groups", CP_WINANSI);
            HDDEDATA data = item ? DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr)
                                 : nullptr;
            if (data && size > 0) {
                // One byte is held back for the zero set below; a list longer than the buffer is
                // cut without an error.
                const DWORD got = DdeGetData(data, reinterpret_cast<LPBYTE>(buffer), static_cast<DWORD>(size - 1), 0);
                buffer[got < static_cast<DWORD>(size) ? got : size - 1] = '\0';
                DdeFreeDataHandle(data);
            } else {
                result = -5;
            }
            if (item)
                DdeFreeStringHandle(instance, item);
        }
        // Release runs in reverse order: the conversation, then the string handle, then the
        // instance both belong to.
        DdeDisconnect(conv);
    }
    if (name)
        DdeFreeStringHandle(instance, name);
    DdeUninitialize(instance);
    return result;
}

int ruvex_dde_text_safe(const char* text)
{
    // The refused signs delimit commands and arguments, so a name like "Tools, old" would split
    // into two arguments. The unsigned cast keeps accented letters from counting as control
    // characters.
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127 || std::strchr("\"()[],", *c))
            return 0;
    return 1;
}

// "Main\r\nGames\r\nmain\r\n" gives Main and Games: the first spelling wins, and the empty rest
// after the last line feed is skipped.
void ruvex_group_names(const char* text, gwszarray* names)
{
    namespace d = ruvex_progman_detail;
    std::vector<std::string> seen;
    std::string all(text);
    // For the last line end is the text's size, so at becomes size + 1 and the loop stops.
    for (size_t at = 0; at <= all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        const std::string name = d::trimmedLine(all.substr(at, end - at));
        at = end + 1;
        if (name.empty() || name.size() > 254)
            continue;
        bool listed = false;
        for (const std::string& s : seen)
            listed = listed || lstrcmpiA(s.c_str(), name.c_str()) == 0;
        if (listed)
            continue;
        seen.push_back(name);
        gwszarray_append(names, name.c_str());
    }
}

int ruvex_group_dialog(HWND owner, const char* defaultgroup, char* group)
{
    namespace d = ruvex_progman_detail;
    group[0] = '\0';
    // At most 4095 bytes of the list are used; groups beyond that are not offered but can still be
    // typed.
    std::vector<char> text(4096);
    if (ruvex_dde_progman(owner, nullptr, text.data(), static_cast<int>(text.size()), RUVEX_DDE_GROUPS) != 0)
        return -1;
    gwszarray names;
    gwptrarray_init(&names);
    ruvex_group_names(text.data(), &names);
    d::GroupState state{{}, defaultgroup, group};
    char name[RUVEX_GROUP_SIZE];
    for (int32_t i = 0; i < names.count; ++i)
        if (gwszarray_get(&names, i, name, sizeof name) >= 0)
            state.names.push_back(name);
    gwszarray_release(&names);
    // Any result but IDOK gives -2, so a dialog that could not be created looks like Cancel to the
    // caller.
    return DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_GROUP), owner, d::groupProc,
                           reinterpret_cast<LPARAM>(&state)) == IDOK
               ? 0
               : -2;
}

// The results of the four commands are not looked at, so 0 means the names were acceptable, not
// that the item or shortcut exists.
int ruvex_make_program_item(HWND owner, const char* program, const char* publicname, const char* group)
{
    namespace d = ruvex_progman_detail;
    if (!group[0])
        return -2;
    // The program path stands in quotes in AddItem, so commas and brackets in it do no harm and
    // only a quote is refused. The group and public name go in unquoted and need the full test.
    if (!ruvex_dde_text_safe(group) || !ruvex_dde_text_safe(publicname) || std::strchr(program, '"')) {
        char text[512];
        std::snprintf(text, sizeof text, "The program group \"%s\" or the name \"%s\" cannot be given to the "
                                         "program manager: no program item made.",
                      group, publicname);
        gwmsg_info(owner, text);
        return -3;
    }
    char command[1200];
    // CreateGroup comes first because it makes the group or activates an existing one, and AddItem
    // adds to the active group.
    std::snprintf(command, sizeof command, "[CreateGroup(%s)]", group);
    ruvex_dde_progman(owner, command, nullptr, 0, RUVEX_DDE_EXECUTE);
    std::snprintf(command, sizeof command, "[AddItem(\"%s\",%s)]", program, publicname);
    ruvex_dde_progman(owner, command, nullptr, 0, RUVEX_DDE_EXECUTE);
    std::snprintf(command, sizeof command, "[Reload(%s)]", group);
    ruvex_dde_progman(owner, command, nullptr, 0, RUVEX_DDE_EXECUTE);
    std::snprintf(command, sizeof command, "[ShowGroup(%s, 2)]", group);
    ruvex_dde_progman(owner, command, nullptr, 0, RUVEX_DDE_EXECUTE);

    std::string programs, desktop;
    bool found = d::readShellFolder(HKEY_CURRENT_USER, "Programs", &programs);
    std::string shortcut = programs + "\\" + group + "\\" + publicname + ".lnk";
    // The shortcut shows where the item was put: if the user's own Programs folder has no file
    // that can be opened, the folders common to all users are tried.
    bool common = !found || !d::openableExclusively(shortcut);
    if (common) {
        found = d::readShellFolder(HKEY_LOCAL_MACHINE, "Common Programs", &programs) &&
                d::readShellFolder(HKEY_LOCAL_MACHINE, "Common desktop", &desktop);
        shortcut = programs + "\\" + group + "\\" + publicname + ".lnk";
    } else {
        found = d::readShellFolder(HKEY_CURRENT_USER, "Desktop", &desktop);
    }
    const std::string onDesktop = desktop + "\\" + publicname + ".lnk";
    // A desktop shortcut that is already there is kept and counts as success. A failed copy only
    // gives a message.
    if (!found || (GetFileAttributesA(onDesktop.c_str()) == INVALID_FILE_ATTRIBUTES &&
                   !CopyFileA(shortcut.c_str(), onDesktop.c_str(), TRUE))) {
        char text[512];
        std::snprintf(text, sizeof text, "Unable to make the desktop shortcut of %s. Continuing update.", publicname);
        gwmsg_info(owner, text);
    }
    return 0;
}

// Without an executable name, or with one that ruvex_localpath refuses, nothing is asked. Cancel
// (-2) ends it silently, while a list that cannot be fetched is told.
void ruvex_program_group(HWND owner, const ruvex_appsection* app)
{
    char program[RUVEX_PATH_SIZE], group[RUVEX_GROUP_SIZE];
    if (!app->executable[0] || ruvex_localpath(0, app, app->executable, program) != 0)
        return;
    const int chosen = ruvex_group_dialog(owner, app->ProgramGroup, group);
    if (chosen == -1) {
        char text[256];
        std::snprintf(text, sizeof text, "Unable to get the program groups for %s. Continuing update.", app->PublicName);
        gwmsg_info(owner, text);
        return;
    }
    if (chosen == 0)
        ruvex_make_program_item(owner, program, app->PublicName, group);
}
