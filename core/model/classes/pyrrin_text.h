// Text conversions the model classes share: wide text to 8-bit text in the ANSI code page.
#pragma once

#include <string>

namespace pyrrin_text {
// At most maxChars characters of the text (null: empty) in the ANSI code page.
std::string toAnsi(const wchar_t* text, int maxChars);
// The 8-bit text (null: empty) widened from the ANSI code page, at most maxChars characters.
std::wstring toWide(const char* text, int maxChars);
} // namespace pyrrin_text
