// The update manager's start-up checks, in their order, and its message loop.
#include "ruvex_run.h"

#include <string>

#include "gwext/gwstatic.h"
#include "gwmsg.h"
#include "gwstate.h"
#include "ruvex_checks.h"
#include "ruvex_install.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_timedmsg.h"
#include "ruvex_window.h"

namespace ruvex_startup_detail {

// Releases what a run took, however it ends: the program lock (a stand-in
// update leaves it held), the command fields and the helper library.
struct RunEnd {
    ~RunEnd()
    {
        gwlockfile_close(&ruvex_state()->lock);
        ruvex_state_clear();
        gwlib_release();
    }
};

int fail(const char* text)
{
    gwmsg_info(nullptr, text);
    return -1;
}

int plainWarning(const char* text)
{
    MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return -1;
}

// Steps 1 to 10 of the start-up; -1 at the first failure (told), else 0 with
// the window made.
int startUp(HINSTANCE instance, const char* programfile, const char* cmdline)
{
    ruvex_program* p = ruvex_state();
    lstrcpyA(p->title, "Arvela Update Manager");
    gwinit(instance);
    gwst.caption = p->title;
    gwstatic_registerclass();

    if (ruvex_state_set_folders(programfile) != 0)
        return fail("Update Manager initialization\r\ninformation not complete");
    const std::string internet = p->internetfolder;
    if (ruvex_read_urlpath((internet + "\\Ruvex.INI").c_str(), p->UrlPath) != 0)
        return fail("Update Manager initialization\r\ninformation not complete");
    if (ruvex_register_class() != 0)
        return plainWarning("Cannot register windowclass ?");
    if (ruvex_parse_cmdline(cmdline, &p->cmd) != 0)
        return fail("Invalid update command parameters");
    if (ruvex_folder_writable(p->installfolder) != 0)
        return fail("You don't have required writing permissions to TAV folders!\r\nPlease close TAV, restart it "
                    "with command \"Run as admininstrator\" by right clicking the program and run the update "
                    "again.");
    const std::string lockname = internet + "\\version.lck";
    if (GetFileAttributesA(lockname.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(lockname.c_str())) {
        ruvex_timed_message(nullptr, "Update Manager is already running. Please wait.", 2);
        return -1;
    }
    const int locked = gwlockfile_open_ansi(nullptr, &p->lock, lockname.c_str(), "Update Manager", nullptr, 0);
    if (locked == -2)
        return fail("Another updating process currently active");
    if (locked != 0)
        return fail("Cannot create lock file");
    // An installation that ended between its renames is rolled back before
    // anything clears the download folder that holds its journal.
    ruvex_install_recover();
    // No program to close yet: only the internet folder's write test, which
    // tells its own failure.
    if (ruvex_check_version_path(nullptr, p->cmd.application, nullptr, nullptr) != 0)
        return -1;
    if (!ruvex_create_mainwindow())
        return plainWarning("Cannot create mainwindow !");
    return 0;
}

} // namespace ruvex_startup_detail

int ruvex_run(HINSTANCE instance, const char* programfile, const char* cmdline, int show)
{
    namespace d = ruvex_startup_detail;
    ruvex_state_clear();
    d::RunEnd end;
    if (d::startUp(instance, programfile, cmdline) != 0)
        return -1;
    HWND wnd = ruvex_state()->mainwnd;
    ShowWindow(wnd, show);
    PostMessageA(wnd, WM_COMMAND, RUVEX_CMD_UPDATE, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
