// The texts the program shows a user, recorded for the tests that walk its
// windows: only while the environment variable TAV_SHOWN_TEXTS names a
// file, to which each text is added as one UTF-8 line "kind<TAB>text" (a
// line break in the text written as \n, a tab as \t, a backslash as \\).
// Without it nothing is recorded and nothing the program does changes.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1 while texts are recorded.
int gwshown_on(void);
// Records a text of the given kind ("box", "menu", "page"...); an ANSI
// text in the process's code page, or a UTF-16 one.
void gwshown_record(const char* kind, const char* text);
void gwshown_record_w(const char* kind, const wchar_t* text);
// From now on, while texts are recorded, the calling thread's system
// message boxes (caption, texts and buttons, as shown), its dialogs as they
// come (kind "dialog": title, statics, buttons, read-only edits and the
// items of lists and drop-downs) and the items of its menus as they open
// (the menu bar's whole tree when it is entered, a pop-up with its
// sub-menus) are recorded.
void gwshown_watch_thread(void);
// Ends the watch of the calling thread (done by gwlib_release).
void gwshown_release(void);

#ifdef __cplusplus
}
#endif
