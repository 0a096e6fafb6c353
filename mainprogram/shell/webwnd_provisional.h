// The web window (child 399 of the main window) until its own part comes: a
// plain child window that keeps the address or file it was given and shows
// it, so callers and tests see where it stands and what it was asked to
// open.
#pragma once

#include <windows.h>

#include <string>

enum { WEBWND_ID = 399 };

int webwnd_register(HINSTANCE instance);
void webwnd_create(HWND parent, int x, int y, int width, int height);
void webwnd_open_url(const char* address);
void webwnd_setpos(int x, int y, int width, int height);
bool webwnd_exists();
void webwnd_close();
void webwnd_print();
void webwnd_copy();
void webwnd_select_all();
void webwnd_zoom(int percent);
// What the window was last given, and where it stands in its parent.
std::string webwnd_address();
RECT webwnd_rect();
