/*
 * Parses bracketed entries in wide text by scanning forward for each delimiter in turn. The parser
 * checks the whole frame before it writes any output, then hands the text after the colon to the
 * splitter, which stops at the closing bracket by itself.
 */
#include "mlib_extentry.h"

#include <cwchar>
#include <string>

int psel_find_char(const wchar_t* text, int* pos, wchar_t c, int limit)
{
    // *pos is written only on a hit, so a failed search leaves the caller's index as it was. The
    // limit is inclusive.
    int i = *pos;
    while (i >= 0 && text[i] != L'\0' && i <= limit) {
        if (text[i] == c) {
            *pos = i;
            return 0;
        }
        ++i;
    }
    return -1;
}

int psel_split_extentry(const wchar_t* text, wchar_t* f1, wchar_t* f2, wchar_t* f3, wchar_t* f4)
{
    wchar_t* outs[4] = {f1, f2, f3, f4};
    for (wchar_t* out : outs)
        if (out)
            out[0] = L'\0';
    std::wstring whole;
    for (int i = 0; text[i] != L'\0' && text[i] != L']' && i < PSEL_EXTFIELD_SIZE - 1; ++i)
        whole += text[i];
    size_t start = 0;
    // Empty fields count: "a;;c]" gives "a", "", "c" and leaves the fourth output empty. Text
    // after a fourth ";" is dropped.
    for (wchar_t* out : outs) {
        if (start > whole.size())
            break;
        size_t end = whole.find(L';', start);
        const std::wstring field = whole.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (out) {
            wcsncpy(out, field.c_str(), PSEL_EXTFIELD_SIZE - 1);
            out[PSEL_EXTFIELD_SIZE - 1] = L'\0';
        }
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return 0;
}

int psel_parse_extentry(const wchar_t* text, wchar_t* name, wchar_t* f1, wchar_t* f2, wchar_t* f3, wchar_t* f4)
{
    const int length = static_cast<int>(wcslen(text));
    if (length <= 1)
        return -1;
    int open = 0;
    // The shortest entry, "[*:]", has four characters, so "[" may stand no later than length - 4.
    if (psel_find_char(text, &open, L'[', length - 4) != 0)
        return -1;
    if (text[open + 1] != L'*')
        return -1;
    int colon = open + 2;
    if (psel_find_char(text, &colon, L':', length) != 0)
        return -1;
    const int nameLength = colon - (open + 2);
    if (nameLength > PSEL_EXTNAME_MAX)
        return -1;
    int close = colon + 1;
    if (psel_find_char(text, &close, L']', length) != 0)
        return -1;
    if (name) {
        // wcsncpy adds no terminator when it copies exactly nameLength characters, hence the next
        // line.
        wcsncpy(name, text + open + 2, static_cast<size_t>(nameLength));
        name[nameLength] = L'\0';
    }
    psel_split_extentry(text + colon + 1, f1, f2, f3, f4);
    return close + 1;
}
