// Text helpers inside the library: splitting the catalogue's list
// attributes into fields, trimming, bounded copies into fixed fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The fields of the text between separators. A field may be empty, except
// that an empty field at the very end does not count: "A;" has one field
// and "" none.
std::vector<std::string> splitFields(std::string_view text, char separator);
// Field n, or empty when there is none.
std::string fieldAt(const std::vector<std::string>& fields, size_t n);
// The text without carriage returns and line feeds.
std::string withoutNewlines(std::string_view text);
// The text without bytes up to 32 at both ends.
std::string trimmed(std::string_view text);
// A 16-bit number read like "%hd"; the fallback when the text holds none.
int16_t readShort(const std::string& text, int16_t fallback);
// Compares two texts without regard to the case of a to z.
bool equalNoCase(std::string_view a, std::string_view b);
// True when the text begins with the prefix, without regard to case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// The text of a fixed field of size bytes that is terminated only when
// shorter than the field.
std::string fieldText(const char* field, size_t size);
// The text as UTF-16 through the system code page.
std::wstring widened(std::string_view text);
// Copies at most size-1 characters of text into out and terminates it.
void copyBounded(char* out, int size, const std::string& text);
void copyBounded(wchar_t* out, int size, const std::wstring& text);

} // namespace duv
