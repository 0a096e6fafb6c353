// Small routines many parts of the program share: the message box, the
// administrator test, pop-up menu items with language texts, the pixel font,
// the clipboard text, file and folder tests, and the help and news
// launchers.
#pragma once

#include <windows.h>

#include <stdint.h>

// Shows language text `text` (the default when the number is 0 or the text
// is missing) in an information box titled with the program title,
// task-modal without an owner; the keyboard focus goes back where it was.
// Returns the box's result.
int app_msgbox(HWND owner, int text, const char* defaultText);
// The same with the box's buttons and icon (MB_YESNO | MB_ICONQUESTION ...).
int app_msgbox_kind(HWND owner, int text, const char* defaultText, UINT kind);
// An information box of language text `text` (or the default) with the name
// of the file or program it is about on a line of its own.
int app_msgbox_named(HWND owner, int text, const char* defaultText, const char* name);
// The system's text for an error code, without its closing line break (a
// number when the system has none), into out of size bytes.
void app_system_error_text(DWORD error, char* out, int size);
// True when the user's token is a member of the local Administrators group;
// error receives the system error of a failed step, else 0.
bool app_is_admin_user(DWORD* error);
// Appends an item (a sub-menu) with the language text, or the default when
// the number is 0 or the text is missing; greyed and disabled unless
// enabled.
void app_popup_add(HMENU menu, int text, UINT command, int enabled, const char* defaultText);
void app_popup_add_submenu(HMENU menu, int text, HMENU submenu, int enabled, const char* defaultText);
// Shows a popup at the cursor and destroys it: the chosen command, 0 none.
int app_popup_track(HWND owner, HMENU menu);
// Creates a font of that pixel height, weight and face in the program's font
// character set and selects it into dc; the caller deletes it. Null on
// failure.
HFONT app_select_pixelfont(HDC dc, int height, int weight, const char* face);
// Puts the ANSI text on the clipboard as CF_TEXT; 0 or -1.
int app_clip_put_text(HWND owner, const char* text);
// Destroys the dialog's control when it exists.
void app_destroy_item(HWND dialog, int control);
// 0 writable, -1 not writable, -2 the folder does not exist.
int app_folder_writable(const char* folder);
// 0 when the file is gone afterwards, -1 when it stays.
int app_delete_if_exists(const char* file);
// Replaces the first occurrence of pattern in text (a buffer of size bytes).
// 0 when replaced; 1 when there was nothing to replace; -1 when the result
// would not fit (text unchanged).
int app_str_replace(char* text, int32_t size, const char* pattern, const char* replacement);

// Opens the help file named by language text 4: only a bare file name with a
// document extension (chm, pdf, htm, html) in the program folder; anything
// else is told and nothing runs. 0 opened, -1 not; 1 when the file is there
// but the system has no program to open it (nothing told: the caller shows
// it itself).
int app_open_help(HWND owner);
// Whether a help file name is acceptable: a bare name with a document
// extension.
bool app_help_name_acceptable(const char* name);
// Opens an http or https address with the shell; anything else is told and
// nothing runs. 0 opened, -1 not.
int app_open_news(HWND owner, const char* target);

// The shell's ShellExecute as the program calls it; tests put a recorder in
// its place. Returns the shell's result (above 32 for success).
typedef INT_PTR (*app_shell_execute_fn)(HWND owner, const char* verb, const char* file, const char* params);
// Sets the routine (null restores the system's).
void app_set_shell_execute(app_shell_execute_fn fn);
INT_PTR app_shell_execute(HWND owner, const char* verb, const char* file, const char* params);
