/*
 * Carries the process from its start arguments to its exit code. app_main runs app_init, which
 * fills the shared settings and registers the window classes, then app_create_mainwindow, which
 * needs both, then the message loop and app_release. The command line is cleaned into the settings
 * during app_init but acted on only once the window exists, because its effects are commands
 * posted to that window. A few flags and handles in the detail namespace carry results from
 * start-up to the later steps.
 */
#include "app_startup.h"

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app_mainwnd.h"
#include "app_dialogs.h"
#include "app_inet.h"
#include "app_language.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "docs_source.h"
#include "grp_glue.h"
#include "gwshown.h"
#include "ord_commands.h"
#include "ord_list.h"
#include "pictures/qa_dib.h"
#include "listwnd/qlw.h"
#include "hint/qa_hint.h"
#include "app_statusbar.h"
#include "app_update.h"
#include "app_settings.h"
#include "app_util.h"
#include "gwlbhdr.h"
#include "gwpath.h"
#include "gwstate.h"
#include "gwstr.h"
#include "ord_document.h"
#include "env/qa_appenv.h"
#include "messages/qa_msgbox.h"
#include "drawing/control/qd_module.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "model/engine/qm_api.h"
#include "webwnd.h"

namespace app_startup_detail {

// Keeps a refused argument apart from an empty one, which would start the update check.
bool g_cmdline_refused = false;
HMODULE g_richedit = nullptr;
// OleUninitialize may only follow a successful OleInitialize, so the result is kept for
// app_release.
bool g_ole = false;
qm_handle g_model = nullptr;

bool exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void warning_box(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

// The class name must already be in the settings, so app_init fills it before this call. Menu 1
// comes with the class, and trim_menu later cuts down the window's copy.
int register_main_class(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = app_wndproc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(10));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = gwsysbrush(COLOR_BTNFACE);
    wc.lpszMenuName = MAKEINTRESOURCEW(1);
    wc.lpszClassName = app_settings().classname;
    return RegisterClassW(&wc) ? 0 : -1;
}

// Deletes version.dat in the folder when its currentVersion says 2009 or
// later while the clock says otherwise.
void drop_future_version_file(const char* folder)
{
    std::string path = std::string(folder) + "\\version.dat";
    if (!exists(path.c_str()))
        return;
    // A missing key gives an empty string, and the length test then keeps the file. The first four
    // characters are compared as text: "2011.3" removes the file, "2008.9" leaves it.
    char version[40];
    GetPrivateProfileStringA("VERSION", "currentVersion", "", version, sizeof version, path.c_str());
    if (strlen(version) >= 4 && _strnicmp(version, "2009", 4) >= 0)
        DeleteFileA(path.c_str());
}

// The shared folder start-up offers to delete lies beside the program
// folder or in it, named SHARED, reached without "..".
bool shared_folder_in_reach(const char* path)
{
    if (!app_shared_folder_acceptable(path, 1))
        return false;
    // Only the folder part is compared, ignoring case. With the program in C:\Apps\Tav,
    // C:\Apps\SHARED and C:\Apps\Tav\SHARED pass this test and C:\Data\SHARED does not.
    char dir[GW_PATH_CHARS + 1];
    gwpath_dir(dir, path);
    const app_settingstype& s = app_settings();
    return _stricmp(dir, s.parentfolder) == 0 || _stricmp(dir, s.programfolder) == 0;
}

void trim_menu(HWND wnd)
{
    HMENU menu = GetMenu(wnd);
    if (!menu)
        return;
    if (!qa_get_adminmode()) {
        DeleteMenu(menu, 155, MF_BYCOMMAND);
        if (HMENU internet = GetSubMenu(menu, 3))
            DeleteMenu(internet, 3, MF_BYPOSITION);
    }
    // These go before the delete by position below, because a position counts the items still
    // left; another order could remove a different entry.
    for (UINT cmd : {115u, 134u, 153u, 120u, 127u, 132u})
        DeleteMenu(menu, cmd, MF_BYCOMMAND);
    if (HMENU settings = GetSubMenu(menu, 2))
        DeleteMenu(settings, 1, MF_BYPOSITION);
}

} // namespace app_startup_detail

// Strips trailing blanks, then one closing quote, then leading blanks and quotes, so "C:\Q\a.tav"
// in quotes becomes the bare path. Null counts as empty. The result waits in the settings for
// app_startup_commands.
void app_parse_cmdline(const char* commandLine)
{
    app_settingstype& s = app_settings();
    s.cmdarg[0] = '\0';
    app_startup_detail::g_cmdline_refused = false;
    std::string line = commandLine ? commandLine : "";
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (!line.empty() && line.back() == '"')
        line.pop_back();
    size_t start = line.find_first_not_of(" \"");
    // A line of only blanks and quotes has no start, and substr would throw on npos.
    line = start == std::string::npos ? std::string() : line.substr(start);
    // Too long an argument is dropped whole, not cut, as a shortened path would name another file.
    // cmdarg was emptied above and stays empty.
    if (line.size() > APP_CMDLINE_SIZE - 1) {
        app_startup_detail::g_cmdline_refused = true;
        return;
    }
    app_copy_text(s.cmdarg, APP_CMDLINE_SIZE, line.c_str());
}

bool app_cmdline_refused()
{
    return app_startup_detail::g_cmdline_refused;
}

// The tests run from special to general: refused, empty, RunUpdate, a .TAV name, and what is left
// becomes search text. Each branch returns, so one start posts at most one command.
void app_startup_commands(HWND wnd)
{
    app_settingstype& s = app_settings();
    if (app_cmdline_refused())
        return;
    if (s.cmdarg[0] == '\0') {
        if (upd_startup_check() == 1)
            app_post_startup_command(wnd, APP_CMD_UPDATE);
        return;
    }
    // The word upd_restart_elevated passes to the new process. With runupdate set,
    // upd_copy_manager shows a message instead of restarting once more.
    if (strstr(s.cmdarg, "RunUpdate")) {
        s.runupdate = 1;
        app_post_startup_command(wnd, APP_CMD_UPDATE);
        return;
    }
    // Upper-cased in a copy, so "offer.tav" matches while cmdarg keeps its spelling.
    char upper[APP_CMDLINE_SIZE];
    app_copy_text(upper, sizeof upper, s.cmdarg);
    gwstr_upper(upper);
    // A quotation file name goes to Open, which says so when the file is
    // not there: searching the catalogue for a path finds no product.
    if (strstr(upper, ".TAV")) {
        app_post_startup_command(wnd, APP_CMD_OPEN_ARGUMENT);
        return;
    }
    psel_set_search_text(s.cmdarg);
    app_post_startup_command(wnd, APP_CMD_SEARCH);
}

void app_shared_folder_cleanup(HWND wnd, const char* path)
{
    if (!path || path[0] == '\0' || !app_startup_detail::shared_folder_in_reach(path))
        return;
    DWORD a = GetFileAttributesA(path);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return;
    char question[APP_PATH_SIZE + 300];
    char text[300];
    qlg_copy_def(text, 4088, sizeof text,
                 "Tav no longer need shared folder product data!\r\n\r\nPress OK to delete shared folder or\r\n"
                 "Cancel to leave shared folder untouched.");
    snprintf(question, sizeof question, "%s\r\n\r\n%s", text, path);
    if (qa_msgbox(wnd, QA_MSGBOX_OKCANCEL, question) != IDOK)
        return;
    bool ok = true;
    std::string pattern = std::string(path) + "\\*";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    // Even an empty folder normally lists "." and "..", so no handle means the folder could not be
    // read.
    if (find == INVALID_HANDLE_VALUE) {
        ok = false;
    } else {
        do {
            // Subfolders and reparse points such as junctions are passed over, so the deletion
            // stays within this one folder. One left behind makes RemoveDirectoryA fail, and the
            // user is told to remove the folder by hand.
            const DWORD skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
            if (found.cFileName[0] == '\0' || found.cFileName[0] == '.' || (found.dwFileAttributes & skip) != 0)
                continue;
            std::string file = std::string(path) + "\\" + found.cFileName;
            if (!DeleteFileA(file.c_str())) {
                ok = false;
                break;
            }
        } while (FindNextFileA(find, &found));
        // An open search handle keeps the directory in use, so it is closed before the folder is
        // removed.
        FindClose(find);
    }
    if (ok)
        ok = RemoveDirectoryA(path) != 0;
    if (!ok) {
        app_msgbox(wnd, 4090, "Shared folder couldn't be deleted,please remove it manually!");
    }
}

// Returns -1 when an update lock is held or the main class cannot be registered. A catalogue that
// does not open only brings a warning, and start-up goes on.
int app_init(HINSTANCE instance, const char* commandLine, char* sharedFolder)
{
    namespace d = app_startup_detail;
    app_settingstype& s = app_settings();
    // Empties the whole record, so everything that is to last, the command line included, is
    // stored after this.
    s = app_settingstype{};
    app_tab_state() = app_tabstatetype{};
    app_layout_record() = app_layouttype{};
    app_tab_state().hovertab = -1;
    app_tab_state().hoversidetab = -1;
    gwinit(instance);
    // Before the language's button texts: these are recorded as the boxes show them.
    gwshown_watch_thread();

    wcscpy(s.classname, L"TAVDESIGN");
    app_copy_text(s.title, APP_TITLE_SIZE, "Arvela TAV Design");
    MultiByteToWideChar(CP_ACP, 0, s.title, -1, s.wtitle, APP_TITLE_SIZE);
    qa_env_copy_text(qa_env().title, QA_TITLE_SIZE, s.title);
    gwst.caption = s.title;
    app_copy_text(s.fontcodepage, APP_CODEPAGE_NAME_SIZE, "ANSI");
    app_copy_text(s.charsetname, APP_CODEPAGE_NAME_SIZE, "ANSI");
    s.zoom = 100;
    s.pixelfontheight = 10;

    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);

    char module[APP_PROGRAM_FOLDER_SIZE];
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
    // For a path that is too long the call returns the buffer size, and the last byte then takes
    // the terminator.
    module[n < sizeof module ? n : sizeof module - 1] = '\0';
    gwpath_dir(s.programfolder, module);

    // A lock file that can be deleted is taken as a leftover and start-up goes on. One that
    // resists deletion counts as a running update, and the start is given up before any window
    // class is registered.
    std::string lock = std::string(s.programfolder) + "\\version.lck";
    if (d::exists(lock.c_str()) && !DeleteFileA(lock.c_str())) {
        app_message_timed(nullptr, "Updating running. Try again later, please", 2);
        return -1;
    }

    app_parse_cmdline(commandLine);

    if (d::register_main_class(instance) != 0) {
        qa_msgbox(nullptr, QA_MSGBOX_INFO, "Cannot register windowclass!");
        return -1;
    }
    gwshade_registerclass();
    gwLBheader_registerclass();
    qd_register_wndclasses(nullptr);
    qlw_registerclass(instance);
    tooltip_registerclass(instance);
    webwnd_register(instance);

    d::g_richedit = LoadLibraryA("RICHED20.DLL");
    d::g_ole = SUCCEEDED(OleInitialize(nullptr));
    app_gdiplus_start();

    s.tinyicon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(11), IMAGE_ICON, 8, 8, 0));
    s.smallicon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(10), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    gwpath_dir(s.parentfolder, s.programfolder);

    // The ini file and the user profile are read first, because qa_init_paths takes folders and
    // the ini file name from the settings.
    app_read_ini("TAV.INI", sharedFolder);
    app_load_user_profile();
    app_write_directories();
    qa_init_paths(s.title, s.programfolder, s.datafolder, s.offlinefolder, s.inifile);

    if (!s.offlinemode && app_check_connection(nullptr) == IDYES) {
        s.offlinemode = 1;
        app_write_user_profile();
    }
    docs_set_web_service();
    app_read_version_name();

    if (s.printlogo[0] == '\0')
        app_copy_text(s.printlogo, APP_NAME_SIZE, "TAVPRNLOGO.BMP");
    char logo[MAX_PATH];
    if (app_findfile(s.printlogo, logo, sizeof logo) == 0)
        s.printlogodib = qa_dib_read(logo);

    if (psel_catalog_open() != 0)
        d::warning_box("Duv initialization failed", "Tav - Commerce");

    ord_init(ord_document());
    psel_init();
    psel_state_init();
    ord_new(ord_document());
    ordlist_init();
    app_read_project_folder();

    SYSTEMTIME today;
    GetLocalTime(&today);
    if (today.wYear < 2009)
        for (const char* folder : {s.programfolder, s.datafolder, s.offlinefolder})
            d::drop_future_version_file(folder);

    app_read_ie_version();
    app_read_silencers();
    return 0;
}

int app_create_mainwindow(int showState)
{
    namespace d = app_startup_detail;
    app_settingstype& s = app_settings();
    RECT desktop = {0, 0, 640, 480};
    if (HWND dw = GetDesktopWindow())
        GetClientRect(dw, &desktop);
    // An eighth of the width stays free on each side: a 1920 by 1080 desktop gives x 240, width
    // 1440 and height 1040.
    const int w8 = desktop.right / 8;
    HWND wnd = CreateWindowExW(0, s.classname, s.wtitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, w8, 5, 6 * w8,
                               desktop.bottom - 40, nullptr, nullptr, gwst.instance, nullptr);
    if (!wnd) {
        d::warning_box("Cannot create mainwindow !", nullptr);
        return -1;
    }
    app_mainwnd() = wnd;
    d::trim_menu(wnd);
    app_create_statusbar(wnd);

    char ddq[MAX_PATH], qlg[MAX_PATH];
    if (app_findfile("TAVQLG.DDQ", ddq, sizeof ddq) == 0 && app_findfile("TAVQLG.QLG", qlg, sizeof qlg) == 0)
        qlg_init(ddq, qlg);
    // If the chosen language fails, ENGLISH_Br replaces it in the settings and is tried once; a
    // second failure takes the window down again.
    if (app_set_language() != 0) {
        app_copy_text(s.language, APP_NAME_SIZE, "ENGLISH_Br");
        if (app_set_language() != 0) {
            d::warning_box("Important datafile missing", nullptr);
            DestroyWindow(wnd);
            app_mainwnd() = nullptr;
            return -1;
        }
    }
    app_layout(wnd);
    RECT r;
    GetWindowRect(wnd, &r);
    app_fit_width(r.right - r.left, r.bottom - r.top);
    // Read after the layout steps above, since the web view is created at the place and size this
    // record holds.
    const app_layouttype& l = app_layout_record();
    webwnd_create(wnd, l.view.x, l.view.y, l.view.cx, l.view.cy);
    ShowWindow(wnd, showState);
    app_refresh(wnd);
    return 0;
}

// The project folder is written first, while the settings and the document still exist. The print
// logo is released before GDI+ stops, and OLE is closed last.
void app_release()
{
    namespace d = app_startup_detail;
    app_settingstype& s = app_settings();
    app_write_project_folder();
    app_textdb_reset();
    mlib_free_all();
    psel_release();
    zud_release();
    qlg_release();
    psel_state_release();
    app_release_fonts();
    if (d::g_model) {
        qm_release(d::g_model);
        d::g_model = nullptr;
    }
    ordlist_release();
    ord_release(ord_document());
    psel_catalog_close();
    qa_dib_release(s.printlogodib);
    s.printlogodib = nullptr;
    app_gdiplus_stop();
    // Clearing the flag afterwards keeps a repeated call from closing OLE twice.
    if (d::g_ole)
        OleUninitialize();
    d::g_ole = false;
}

int app_main(HINSTANCE instance, const char* commandLine, int showState)
{
    char shared[APP_PATH_SIZE] = "";
    if (app_init(instance, commandLine, shared) != 0)
        return -1;
    if (app_create_mainwindow(showState) != 0)
        return -1;
    HWND wnd = app_mainwnd();
    app_tab_state().reqtab = 0;
    app_tab_state().reqsidetab = 0;
    app_view_switch(wnd);
    app_update_menus(wnd);
    // The clean-up may ask a question, so it waits for a window to own it and finishes before any
    // start-up command is posted.
    app_shared_folder_cleanup(wnd, shared);
    app_startup_commands(wnd);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, and the test ends the loop on both.
    // After WM_QUIT, wParam holds the code given to PostQuitMessage.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    app_release();
    return static_cast<int>(msg.wParam);
}
