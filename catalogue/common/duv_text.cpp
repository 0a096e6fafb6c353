// Text helpers inside the library.
#include "common/duv_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace duv {

std::vector<std::string> splitFields(std::string_view text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            break;
        }
        fields.emplace_back(text.substr(start, end - start));
        // Steps past the separator. For "A;;B" the next search starts on the second ";" and yields
        // an empty field; for "A;" start reaches the end of the text and the loop stops without
        // one.
        start = end + 1;
    }
    return fields;
}

std::string fieldAt(const std::vector<std::string>& fields, size_t n)
{
    return n < fields.size() ? fields[n] : std::string();
}

std::string withoutNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string trimmed(std::string_view text)
{
    // The cast matters where char is signed: a byte such as E4 would be negative and count as
    // blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    // The bound first keeps a wholly blank text from running below its start; it ends as an empty
    // text.
    while (last > first && blank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

int16_t readShort(const std::string& text, int16_t fallback)
{
    short value = 0;
    // sscanf skips leading blanks and stops at the first character that does not belong to the
    // number, so "12abc" gives 12.
    return std::sscanf(text.c_str(), "%hd", &value) == 1 ? value : fallback;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    // Folds just A to Z and does not depend on the locale, so bytes above 127 must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

std::string fieldText(const char* field, size_t size)
{
    return field ? std::string(field, strnlen(field, size)) : std::string();
}

std::wstring widened(std::string_view text)
{
    // MultiByteToWideChar treats a length of 0 as an error. The first call below asks for the
    // number of UTF-16 units, the second fills them in.
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

void copyBounded(char* out, int size, const std::string& text)
{
    // Without this check, size - 1 would be negative and turn into a huge size_t. The output is
    // left untouched in that case.
    if (size < 1)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// Here size counts wide characters, not bytes.
void copyBounded(wchar_t* out, int size, const std::wstring& text)
{
    if (size < 1)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace duv
