// Product attachments: reading the DOC entries, the popup menu and opening.
#include "docs_attach.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_util.h"
#include "database/cvelda.h"
#include "downloads/qa_netsettings.h"
#include "memo/qa_findfile.h"
#include "mlib_extentry.h"
#include "psel_product.h"
#include "webwnd.h"

namespace docs_attach_detail {

// Keeps the attachment list of one product in module state and turns a chosen index into something
// on screen. attach_read refills g_list from the product record, and attach_popup, attach_url and
// attach_open then work on that shared list by position, so an index holds only until the next
// read. A relative address is completed with the host in g_host when the program is online;
// offline, just its file name is used to search for a local copy.
attach_listtype g_list;
std::string g_host;
int g_adminTest = -1;

void trim_right(wchar_t* text)
{
    // Works in place and cuts spaces only, so tabs stay; a text of nothing but spaces ends up
    // empty, which attach_url and attach_open treat as no address.
    size_t n = std::wcslen(text);
    while (n > 0 && text[n - 1] == L' ')
        text[--n] = L'\0';
}

bool starts_with_nocase(const char* text, const char* prefix)
{
    // Compares just the prefix's length; a shorter text fails at its terminator.
    return _strnicmp(text, prefix, std::strlen(prefix)) == 0;
}

bool is_admin()
{
    if (g_adminTest >= 0)
        return g_adminTest != 0;
    return app_is_admin_user(nullptr);
}

// Whether the name ends in one of the extensions (without case).
bool has_extension(const char* name, std::initializer_list<const char*> extensions)
{
    // Takes the last dot. When a separator follows it, the dot belongs to a folder name:
    // "v1.2\readme" has no extension. A query stays part of the extension, so "a.pdf?x=1" does not
    // count as "pdf".
    const char* dot = std::strrchr(name, '.');
    if (!dot || std::strpbrk(dot, "\\/"))
        return false;
    for (const char* ext : extensions)
        if (_stricmp(dot + 1, ext) == 0)
            return true;
    return false;
}

// The document and picture extensions the shell opens offline.
bool has_document_extension(const char* name)
{
    return has_extension(name, {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "rtf", "txt", "htm", "html", "jpg",
                                "png", "gif", "dwg", "dxf"});
}

// Pages and pictures, which the program's web window shows.
bool web_window_shows(const char* target)
{
    return has_extension(target, {"htm", "html", "png", "gif", "jpg", "jpeg", "bmp"});
}

} // namespace docs_attach_detail

const attach_listtype& attach_list()
{
    return docs_attach_detail::g_list;
}

int attach_read(CVelda& db, const char* record)
{
    using namespace docs_attach_detail;
    // Emptied before the record is looked up, so that a missing record leaves no entries of the
    // previous product behind.
    g_list.count = 0;
    if (!record || !psel_find_product_rec(db, record, nullptr)) {
        app_msgbox(app_mainwnd(), 1942, "Uknown topic in attachment manager!");
        return 0;
    }
    // Entry i sits in attribute 2501 + i. The first attribute that is missing, does not parse or
    // is not a DOC entry ends the reading, so a DOC entry after such a gap is not listed.
    for (int i = 0; g_list.count < ATTACH_MAX; ++i) {
        wchar_t entry[PSEL_EXTFIELD_SIZE] = L"";
        if (!db.getWsz(static_cast<short>(2501 + i), entry, sizeof entry, -1))
            break;
        wchar_t name[PSEL_EXTNAME_MAX + 1] = L"";
        wchar_t address[PSEL_EXTFIELD_SIZE] = L"";
        wchar_t title[PSEL_EXTFIELD_SIZE] = L"";
        if (psel_parse_extentry(entry, name, address, title, nullptr, nullptr) < 0 || _wcsicmp(name, L"DOC") != 0)
            break;
        attach_itemtype& item = g_list.items[g_list.count++];
        std::swprintf(item.address, ATTACH_ADDRESS_SIZE, L"%ls", address);
        std::swprintf(item.title, ATTACH_TITLE_SIZE, L"%ls", title);
        // Ends both texts by force, so that an entry too long for its field is still terminated
        // when trim_right measures it.
        item.address[ATTACH_ADDRESS_SIZE - 1] = item.title[ATTACH_TITLE_SIZE - 1] = L'\0';
        trim_right(item.address);
        trim_right(item.title);
    }
    return g_list.count;
}

int attach_popup(HWND owner, CVelda& db, const char* record)
{
    const int count = attach_read(db, record);
    if (count <= 0)
        return count;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return count;
    // The command carries the list position: the third title gets 731 + 2 = 733. With at most 30
    // items the range ends at 760, and the owner has to subtract ATTACH_FIRST_COMMAND to get the
    // index for attach_open.
    for (int i = 0; i < count; ++i)
        AppendMenuW(menu, MF_STRING, ATTACH_FIRST_COMMAND + i, docs_attach_detail::g_list.items[i].title);
    POINT at{};
    GetCursorPos(&at);
    // Without TPM_RETURNCMD the choice reaches the owner as a WM_COMMAND message rather than as a
    // result here, so the count returned below says nothing about what was chosen.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return count;
}

void docs_set_web_host(const char* host)
{
    docs_attach_detail::g_host = host ? host : "";
}

const char* docs_web_host()
{
    // The pointer goes into g_host and is good only until docs_set_web_host is called again.
    return docs_attach_detail::g_host.c_str();
}

void docs_web_address(const char* address, char* out)
{
    if (docs_attach_detail::starts_with_nocase(address, "HTTP"))
        std::snprintf(out, ATTACH_URL_SIZE, "%s", address);
    else
        std::snprintf(out, ATTACH_URL_SIZE, address[0] == '/' ? "%s%s" : "%s/%s", docs_web_host(), address);
}

const char* attach_file_name(const char* path)
{
    // Each call overwrites this buffer, so a caller that needs two names must copy the first.
    static char name[ATTACH_ADDRESS_SIZE];
    std::snprintf(name, sizeof name, "%s", path);
    size_t n = std::strlen(name);
    // One closing separator is dropped before the search, so "docs\a\" gives "a" and not an empty
    // name.
    if (n > 0 && (name[n - 1] == '\\' || name[n - 1] == '/'))
        name[--n] = '\0';
    const char* cut = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/')
            cut = p + 1;
    return cut;
}

int attach_url(int index, char* out)
{
    const attach_listtype& list = docs_attach_detail::g_list;
    if (index < 0 || index >= list.count || !list.items[index].address[0])
        return 0;
    char address[ATTACH_URL_SIZE] = "";
    // Length -1 converts the terminator too. An address that does not fit into the buffer makes
    // the conversion return 0, so it is refused rather than cut.
    if (WideCharToMultiByte(CP_ACP, 0, list.items[index].address, -1, address, sizeof address, nullptr, nullptr) == 0)
        return 0;
    docs_web_address(address, out);
    return 1;
}

int attach_shell_may_open(const char* target, int offline)
{
    using namespace docs_attach_detail;
    if (starts_with_nocase(target, "http://") || starts_with_nocase(target, "https://"))
        return 1;
    // A bare file name or path passes only offline, when the target is a file found on this
    // machine, and only with a listed extension.
    return offline && has_document_extension(target) ? 1 : 0;
}

void attach_set_admin_test(int admin)
{
    docs_attach_detail::g_adminTest = admin;
}

void attach_open(int index)
{
    const attach_listtype& list = docs_attach_detail::g_list;
    if (index < 0 || index >= list.count || !list.items[index].address[0])
        return;
    char address[ATTACH_URL_SIZE] = "";
    if (WideCharToMultiByte(CP_ACP, 0, list.items[index].address, -1, address, sizeof address, nullptr, nullptr) == 0)
        return;
    HWND main = app_mainwnd();
    // The document takes the page's place in the view the attachment tab
    // belongs to, as a page tab's page does: the product view keeps its
    // configuration panel and the labels painted beside it.
    app_view_close_others(app_tab_state().viewkind == APP_VIEW_HELP ? PSEL_TAB_HELP : PSEL_TAB_WEB);
    psel_content_mode() = PSEL_MODE_WEB;
    if (main)
        InvalidateRect(main, nullptr, TRUE);
    // The web window has to exist before the target is worked out, since both the page and the
    // fallback for a failed shell call go into it.
    const app_recttype& view = app_layout_record().view;
    if (!webwnd_create(main, view.x, view.y, view.cx, view.cy))
        return;
    char target[ATTACH_URL_SIZE] = "";
    const int offline = qa_is_net_offline() ? 1 : 0;
    if (offline) {
        // Offline only the last part of the address counts: "/docs/a.pdf" is searched for as
        // "a.pdf".
        const char* name = attach_file_name(address);
        char found[300] = "";
        if (!qa_findfile(found, name, 0)) {
            app_msgbox_named(main, 1927, "File not found", name);
            return;
        }
        std::snprintf(target, sizeof target, "%s", found);
    } else {
        docs_web_address(address, target);
    }
    // Pages and pictures the web window shows itself; only other documents
    // go to the system's program (for administrators), and one it cannot
    // open is offered to the web window, which says that it cannot show it.
    namespace d = docs_attach_detail;
    // The tests run from left to right, so the outside program is started only after the other
    // three have passed. Results up to 32 are failures by ShellExecute's convention and fall
    // through to the web window.
    if (!d::web_window_shows(target) && d::is_admin() && attach_shell_may_open(target, offline) &&
        app_shell_execute(main, "open", target, nullptr) > 32)
        return;
    webwnd_open_url(target);
}
