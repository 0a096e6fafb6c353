// The export drivers' message boxes: a fixed text or a language text.
#pragma once

#include <windows.h>

void cadexp_tell(HWND owner, const char* text);
void cadexp_tell_text(HWND owner, int number, const char* defaultText);
