// The web window: the one child window of the main window that shows every
// HTML page of the program, over the browser control's window class
// "WEBCTRL", and the thin command layer on it.
#pragma once

#include <windows.h>

enum { WEBWND_ID = 399 };

// Registers the browser control's window class; 0. Once, before the main
// window exists.
int webwnd_register(HINSTANCE instance);
// Creates the web window at the rectangle (parent client coordinates) and
// returns it; when it exists already, moves it there and returns it. Null
// when it cannot be created.
HWND webwnd_create(HWND parent, int x, int y, int width, int height);
// Moves and sizes the web window without changing its Z order; nothing
// when there is none.
void webwnd_setpos(int x, int y, int width, int height);
int webwnd_exists();
// The web window, or null.
HWND webwnd_handle();
// Hands an address or local file path to the control; its result (-1
// without a web window).
int webwnd_open_url(const char* address);
// Print (flag as the control takes it), copy, select all and zoom: 0, or
// -1 with nothing called when there is no web window.
int webwnd_print(int flag);
int webwnd_copy();
int webwnd_select_all();
int webwnd_zoom(int percent);
// Destroys the web window and deletes the temporary pages and pictures
// (every group of pictures found); the zoom state goes back to 100 and 100
// is returned. Without a web window nothing is deleted and 0 is returned.
int webwnd_close();
