// The shell's small dialogs: About, the user information, the timed message
// and the modeless progress message.
#pragma once

#include <windows.h>

enum { APP_MESSAGE_TEXT_SIZE = 128 }; // the message dialogs' text: at most 127 wide characters

// The About box (dialog 100) with the version data of version.dat.
void app_about(HWND owner);
// Reads currentVersion (40) and updateDate (20) of [VERSION] of the file;
// a missing file gives "0000.00.00" and "00.00.0000". 0, or -1 when the file
// exists but cannot be read or holds neither value.
int app_read_version_file(const char* path, char* version, char* updateDate);
// The user information (dialog 109): person and company, stored in the
// registry after OK. 1 after OK, else 0.
int app_user_info_dialog(HWND owner);
// A modal message (dialog 111) centred at the mouse pointer that closes
// itself after the seconds. The dialog's result.
int app_message_timed(HWND owner, const char* text, int seconds);
int app_message_timed_w(HWND owner, const wchar_t* text, int seconds);
// The modeless progress message (dialog 114), closed by app_progress_close
// or by itself after 300 seconds.
void app_progress_open(HWND owner, const wchar_t* text);
void app_progress_close();
HWND app_progress_window();
// Sets a dialog's caption: the program title, " - " and the language text
// (the default when it is missing).
void app_dlg_caption(HWND dlg, int text, const char* defaultText);
// Sets a dialog item's text from a language text with its default.
void app_dlg_item_text(HWND dlg, int id, int text, const char* defaultText);
// Copies text into out (size wide characters) cut at a character boundary:
// a surrogate pair is never split.
void app_copy_wide_cut(wchar_t* out, int size, const wchar_t* text);
