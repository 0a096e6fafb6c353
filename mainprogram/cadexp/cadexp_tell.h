// The export drivers' message boxes: a language text, or its English when it
// is missing.
#pragma once

#include <windows.h>

void cadexp_tell_text(HWND owner, int number, const char* defaultText);
