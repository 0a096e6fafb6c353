// The update profile and reminder kept in the registry, the version files,
// and the hand-over to the update manager with its parameter string.
#pragma once

#include <windows.h>

#include <string>

#include "gwdate.h"

struct upd_profiletype {
    int status;       // reminder on (1) or off (0)
    int daysBetween;  // 1 to 90
    gwdate nextDate;  // the next reminder
};

// Reads the profile; -1 when status, nextDate or daysBetween is missing or
// unreadable (the record then holds the defaults).
int upd_profile_read(upd_profiletype* profile);
// Status 1, daysBetween 5, nextDate today + 5 days.
void upd_profile_defaults(upd_profiletype* profile);
int upd_profile_write(const upd_profiletype* profile);
// nextDate = date (today when null) + daysBetween.
void upd_profile_set_next(upd_profiletype* profile, const gwdate* date);
// Whether the reminder is due for the update date of version.dat; when the
// update date + daysBetween lies ahead, nextDate moves there when later
// (and is written).
bool upd_reminder_due(upd_profiletype* profile, const gwdate* updateDate, const gwdate* today);
// The reminder of command 154 for the version file: 1 the user wants the
// update now, 0 not, -1 the version file exists and cannot be read.
int upd_reminder_check(const char* versionFile);
// A date text read with blanks removed and one- or two-digit day and month.
int upd_parse_date(const char* text, gwdate* out);
// Whether the server's version is newer than the installed one (texts,
// letter case ignored).
bool upd_version_newer(const char* server, const char* installed);
// RFC 4648 Base64 with padding.
std::string upd_base64(const std::string& bytes);
// The update manager's parameter string; empty when the language or the
// program folder holds "/" or "=", which would break its items.
std::string upd_parameter_string(int command);
// -1 at the first existing folder (program, data, offline, INTERNET and
// Update of the parent folder) that cannot be written, else 0.
int upd_folders_writable();
// The first step of the hand-over: a new update manager in the folder
// "Update" replaces the installed one when its signature checks out; when
// folders cannot be written the program restarts elevated (or, already in
// run-update mode, tells the user). 0 go on, -1 the hand-over stops.
int upd_copy_manager(HWND owner);
// The hand-over of command 151: checks the parameter string, copies a new
// update manager into place and starts it. 0, or -1 when it stopped.
int upd_start_manager(HWND owner, int command);
// Starts TAVDESIGN.EXE with "RunUpdate" elevated: 0 started, else -1.
int upd_restart_elevated(HWND owner);
// Starts the installed update manager with the parameter string ("runas"
// when folders cannot be written). 0, or -1 when the parameter string
// cannot be made (told to the user).
int upd_launch_manager(HWND owner, int command);

// The update server's path: UrlPath of [SETTINGS] in Ruvex.INI of the
// folder "INTERNET" beside the program folder, trailing blanks cut; empty
// when the installation names none (no file, or its default "0").
std::string upd_url_path();
// The version of section [TAV] of a server version file's text: 0 with
// currentVersion (40 characters) and updateDate (20); -1 without the section
// or its currentVersion.
int upd_parse_tools(const std::string& text, char* version, char* updateDate);
// Whether the server is due to be read today (serverChecked missing,
// unreadable or before today).
bool upd_check_due(const gwdate* today);
// 1 the server offers a newer version, 0 not; -1 no connection (or only a
// modem one); -2 the server file could not be read.
int upd_server_newer(HWND owner);
// The start-up check, at most once a day: 1 when the server offers a newer
// version and the user wants it now, else 0.
int upd_startup_check();
// Today for the update check; tests set their own day (null: the clock).
void upd_set_today(const gwdate* today);
void upd_today(gwdate* out);

// Whether a file carries a valid signature of the same signer as the
// program; tests put their verdict in its place.
typedef bool (*upd_verify_fn)(const char* file);
void upd_set_verifier(upd_verify_fn fn);
