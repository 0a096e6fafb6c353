// The update manager's work on the installation: closing running programs,
// the applications' locks, installing the transferred files, the settings
// file's language line and COM registration.
#pragma once

#include <windows.h>

#include "gwarray.h"
#include "ruvex_appsection.h"
#include "ruvex_conn.h"
#include "ruvex_select.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_ENTRY_INSTALLED = 7,
    RUVEX_ENTRY_EXPAND_FAILED = 8
};

// -1 when the file cannot be opened for reading and writing with all
// sharing denied (running or missing), else 0.
int ruvex_file_in_use(const char* path);
// 0 when the file is missing or free. Otherwise sends WM_CLOSE to top-level
// windows of the class (when given) until none is left, at most 101 times,
// waits a second, and gives -1 when the file is still in use, else 0.
int ruvex_close_program(const char* path, const char* windowclass);
// The internet folder must take a temporary file ("Write permission denied
// (INTERNET directory)!" and -1 when not); then the program is closed,
// asking "Close all %s programs" with the name while it runs (Cancel: -1).
int ruvex_check_version_path(HWND owner, const char* name, const char* program, const char* windowclass);
// Takes the application's "version.lck" in its Path0 folder: 0, or -1 after
// its message.
int ruvex_lock_app(HWND owner, ruvex_appsection* app);
// Closes the program of each updated application and takes its lock; -1
// (connection closed) when the user gives up or a lock cannot be taken.
int ruvex_close_apps(HWND owner, ruvex_conn* conn, gwarray* apps);
// Releases the lock of every application of the list.
void ruvex_unlock_apps(gwarray* apps);
// Installs the selected entries (ruvex_difflist) of the application from
// the download folder: every file is expanded aside first and put in place
// only when all expanded, the files it replaces kept until then. A settings
// file already present is never replaced. 0, or -1 with the application's
// files as they were.
int ruvex_install_files(const ruvex_appsection* app, gwarray* entries);
// Rolls back an installation that ended between its final renames, from the
// journal that ruvex_install_files keeps in the download folder while it
// moves files: each replaced file is put back, each added one removed. Runs
// at start-up before anything clears the download folder. The number of
// journalled files (0 when there was no journal), or -1 when a file could not
// be put back (the journal then stays for the next start).
int ruvex_install_recover(void);
// Called, when set, after a file has been moved aside and before its
// replacement is moved in: lets a test end the process at that point.
extern void (*ruvex_install_aside_hook)(const char* target);
// Rewrites the key's line of [SETTINGS] as key=value, every other line kept;
// adds the key (and the section) when missing. The new file replaces the old
// one only once it is written whole. 0, or -1.
int ruvex_ini_replace_line(const char* file, const char* key, const char* value);
// The selected languages' names joined by "," as the application's settings
// file's LanguageSet; nothing when none is selected. -1 when the settings
// file cannot be read or written.
int ruvex_write_languageset(const ruvex_appsection* app, const ruvex_langsel* selection);
// Loads the application's comServerName library from its Path0 folder and
// calls its DllRegisterServer: 0 when called, else -1.
int ruvex_register_com(const ruvex_appsection* app);

#ifdef __cplusplus
}
#endif
