// Window titles of the design tools' dialogs.
#pragma once

#include <windows.h>

#include <stdint.h>

// Sets the title "<application title> - <language text>".
void tools_set_app_title(HWND dlg, int32_t number, const char* deftext);
