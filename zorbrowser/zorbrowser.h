// The browser control the web window hosts: a child-window class "WEBCTRL"
// that shows a web address or a local HTML or picture file, prints it, copies
// the selection, selects all and zooms. Pages are laid out and painted by
// wxWidgets' HTML module (HTML 3.2 with tables, fonts, colours, pictures and
// links; no style sheets, no scripts, no forms). The control scrolls with its
// bars, the wheel and the keys, follows web links inside itself (local files
// only from a local page and inside its folder or the program's data and
// offline folders; other schemes such as mailto: go to the shell once the
// user agrees, script and system schemes never) and selects text by
// dragging. Pages are held to bounds of nesting, size, tables and pictures
// before they are laid out (a page beyond them is shown simplified, with a
// note); devices, shares and other files than plain ones are not read. A
// web page and its pictures are fetched off the window's thread, and the
// window never waits for a transfer it gave up: each answer begins within
// ten seconds, all of them end within twenty seconds and 64 MB (a page
// 16 MB), each after at most five redirects, a slow page shows one box with
// one Cancel for all of it, and a zoom or a print fetches nothing the page
// has. A transfer cut short is not shown. Its texts follow the program's
// language when the program has its language texts loaded. It also keeps a
// log of the calls for the tests.
#pragma once

#include <windows.h>

#include "gwarray.h"

#ifdef ZORBROWSER_BUILD
#define ZORBROWSER_API extern "C" __declspec(dllexport)
#else
#define ZORBROWSER_API extern "C" __declspec(dllimport)
#endif

// Registers the window class "WEBCTRL" in the given instance; 0, -1 when
// it cannot be registered (already registered counts as done).
ZORBROWSER_API int WebBCtrl_register(HINSTANCE instance);
// Shows the address in the control: a local file path, a file:, http: or
// https: address (over WinHTTP); a picture file (BMP, PNG, JPEG, GIF) shows
// that picture. A page that cannot be loaded shows a short error text in the
// control. 0, -1 for a window that is not a control of this class.
ZORBROWSER_API int WebBCtrl_openUrl(HWND control, const char* address);
// Prints the page shown through the system's printing, split into pages at
// the printable height. Flag 1 shows the print dialog first (printer,
// pages, copies); any other flag prints at once on the default printer.
// 0; -1 as above, or when nothing was printed (no printer, cancelled).
ZORBROWSER_API int WebBCtrl_print(HWND control, int flag);
// Copies the selected text to the clipboard as plain text (nothing when
// nothing is selected): 0; -1 as above or when the clipboard refused it.
ZORBROWSER_API int WebBCtrl_copy(HWND control);
// Selects the whole page: 0, -1 as above.
ZORBROWSER_API int WebBCtrl_selectAll(HWND control);
// Zooms the page by percent (kept within 25..400); 0, -1 as above.
ZORBROWSER_API int WebBCtrl_zoom(HWND control, int percent);

// For the tests: the address the control shows into out (size bytes, empty
// for none), and the call log, one line a call ("openUrl <address>",
// "print <flag>", "copy", "selectAll", "zoom <percent>"), oldest first.
// Each returns the length of the whole text, which may exceed size - 1.
ZORBROWSER_API int WebBCtrl_address(HWND control, char* out, int size);
ZORBROWSER_API int WebBCtrl_log(char* out, int size);
ZORBROWSER_API void WebBCtrl_clearLog(void);

// Page saving. One session at a time: WebSave_init starts it in a folder,
// the download calls fetch over WinHTTP and write the bytes, and every
// fetch or write that fails becomes an error line of the session; nothing
// stops at the first failure. File names that are not absolute paths are
// taken inside the session's folder; an empty name is made from the last
// part of the address ("index.html" when it has none). Only 200 answers
// are saved.

// Starts a session into the folder (the title names the program to the web
// server; the third text is unused): 0; -1 when the folder does not exist
// or the internet connection cannot be opened (with an error line).
ZORBROWSER_API int WebSave_init(const char* title, const char* folder, const char* extra);
// Saves the page into the file and remembers the style sheets it links
// (<link rel="stylesheet" href="...">) for WebSave_download_styles.
ZORBROWSER_API int WebSave_download_page(const char* address, const char* file);
// Saves one file. Both give 0, or -1 with an error line.
ZORBROWSER_API int WebSave_download_file(const char* address, const char* file);
// Saves every style sheet the session's pages linked, each once, under its
// own name: 0, or -1 when any failed.
ZORBROWSER_API int WebSave_download_styles(void);
// Appends the session's error lines to the list: their number.
ZORBROWSER_API int WebSave_get_errors(gwszarray* list);
// Ends the session; its error lines go with it.
ZORBROWSER_API void WebSave_release(void);
