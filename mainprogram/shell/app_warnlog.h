// The warning log (dialog 380): a resizable list of warnings the user can
// copy to the clipboard, with OK and Cancel or a single close button.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// 0 when the user ended it with OK (only offered with okFlag), else -1.
int app_warning_log_w(HWND owner, const std::vector<std::wstring>& texts, int okFlag);
// The same for ANSI texts (each at most 1000 characters, ANSI code page).
int app_warning_log(HWND owner, const std::vector<std::string>& texts, int okFlag);
// Splits a text into rows of at most width characters, breaking at line
// ends and between words.
std::vector<std::wstring> app_split_rows(const std::wstring& text, size_t width);
