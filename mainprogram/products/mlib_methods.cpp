/*
 * Turns the METHOD extension entries of product records into one method list. mlib_read_methods
 * empties the list, walks the method tabs and makes each tab's record current in db;
 * mlib_parse_methods copies that record's attributes out, and mlib_parse_method_texts turns the
 * texts into list entries. Both parsers append and never reset the count, so the methods of
 * several tabs add up, and a caller that uses a parser directly must prepare the list itself.
 */
#include "mlib_methods.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "database/cvelda.h"
#include "mlib_extentry.h"
#include "psel_product.h"

namespace mlib_methods_detail {

std::string to_ansi(const wchar_t* text)
{
    // Two bytes for each wide character leave room for a double-byte ANSI code page.
    char buffer[PSEL_EXTFIELD_SIZE * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// The library code of field 1: cut to 29 characters without trailing
// blanks, every blank removed, the four maker codes mapped.
std::string library_code(const wchar_t* f1)
{
    // The cut comes before the blanks are removed, so blanks inside the first 29 characters use up
    // part of the length.
    std::string code = to_ansi(f1).substr(0, MLIB_LIBNAME_SIZE - 1);
    while (!code.empty() && code.back() == ' ')
        code.pop_back();
    std::string packed;
    for (char ch : code)
        if (ch != ' ')
            packed += ch;
    static const char* const kMakerCodes[][2] = {
        {"ARVELA01", "DGR"}, {"ARVELA02", "LWT"}, {"ARVELA03", "DLW"}, {"ARVELA04", "DSG"}};
    // The maker code is compared after packing and without regard to case, so "arvela 04" also
    // becomes "DSG" and later the library "TAVDSG".
    for (const auto& m : kMakerCodes)
        if (_stricmp(packed.c_str(), m[0]) == 0)
            return m[1];
    return packed;
}

// A 16-bit signed decimal number with optional blanks around it.
bool read_number(const std::string& text, int16_t* out)
{
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(p, &end, 10);
    // end == p means no digits, and errno catches values too large for long. " 550 " gives 550,
    // while "32768" and "55a" are refused and leave *out untouched.
    if (end == p || errno != 0 || value < -32768 || value > 32767)
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    *out = static_cast<int16_t>(value);
    return true;
}

} // namespace mlib_methods_detail

int mlib_parse_method_texts(const wchar_t* const* texts, int ntexts, int skipInPlace, mlib_methodlisttype* list)
{
    namespace d = mlib_methods_detail;
    for (int i = 0; i < ntexts; ++i) {
        if (!texts[i])
            return 0;
        wchar_t name[PSEL_EXTNAME_MAX + 1];
        std::wstring f1(PSEL_EXTFIELD_SIZE, L'\0'), f2(PSEL_EXTFIELD_SIZE, L'\0'), f3(PSEL_EXTFIELD_SIZE, L'\0');
        const int parsed = psel_parse_extentry(texts[i], name, &f1[0], &f2[0], &f3[0], nullptr);
        if (parsed < 0)
            return parsed;
        if (_stricmp(d::to_ansi(name).c_str(), "METHOD") != 0)
            return 2;
        if (list->count >= MLIB_MAX_METHODS)
            return 1;
        // The entry is filled in place but counted only at the end of the loop, so a skipped
        // method leaves no gap: the next one overwrites its slot.
        mlib_methodtype& m = list->entries[list->count];
        // The zeros also supply the default kind MLIB_KIND_LIBRARY, inplace 0 and the terminator
        // that strncpy may not write below.
        std::memset(&m, 0, sizeof m);
        const std::string code = d::library_code(f1.c_str());
        std::wstring title(f3.c_str());
        title = title.substr(0, MLIB_TITLE_SIZE - 1);
        while (!title.empty() && title.back() == L' ')
            title.pop_back();
        wcscpy(m.title, title.c_str());
        if (!d::read_number(d::to_ansi(f2.c_str()), &m.number))
            return 2;
        const bool dsg = _stricmp(code.c_str(), "DSG") == 0;
        if (dsg && m.number == 550) {
            m.kind = MLIB_KIND_GROUP_EDIT;
            m.inplace = 1;
        } else if (dsg && m.number >= 600 && m.number <= 699) {
            m.inplace = 1;
        } else if (_stricmp(code.c_str(), "HOOD") == 0 || _stricmp(code.c_str(), "DRCONFIG") == 0) {
            continue;
        }
        if (m.inplace && skipInPlace)
            continue;
        std::string library = "TAV" + code;
        // "TAV" counts towards the 29 characters, so at most 26 of the code remain.
        std::strncpy(m.library, library.c_str(), MLIB_LIBNAME_SIZE - 1);
        ++list->count;
    }
    return 1;
}

int mlib_parse_methods(CVelda& db, int skipInPlace, mlib_methodlisttype* list)
{
    std::wstring texts[MLIB_EXT_ATTRIBUTES];
    const wchar_t* pointers[MLIB_EXT_ATTRIBUTES] = {};
    for (int i = 0; i < MLIB_EXT_ATTRIBUTES; ++i) {
        wchar_t buffer[PSEL_EXTFIELD_SIZE] = L"";
        if (!db.getWsz(static_cast<short>(2501 + i), buffer, sizeof buffer, -1))
            break;
        texts[i] = buffer;
        // Pointers after the first missing attribute stay null, which the parser takes as the
        // normal end. The strings in texts own the characters and must outlive the call.
        pointers[i] = texts[i].c_str();
    }
    return mlib_parse_method_texts(pointers, MLIB_EXT_ATTRIBUTES, skipInPlace, list);
}

int mlib_read_methods(CVelda& db, const psel_tabtype* tabs, int ntabs, int skipInPlace, mlib_methodlisttype* list)
{
    list->count = 0;
    list->index = -1;
    int last = -1;
    for (int i = 0; i < ntabs; ++i) {
        if (tabs[i].kind != PSEL_TAB_METHODS)
            continue;
        char key[40];
        // The number takes at least two digits: record name "ABC" with number 3 gives the key
        // "ABC_03".
        std::snprintf(key, sizeof key, "%s_%2.2d", tabs[i].recname, tabs[i].number);
        if (!psel_find_product_rec(db, key, nullptr))
            continue;
        // The result is dropped on purpose of the loop: an unreadable entry ends its own tab, and
        // the following tabs are still read.
        mlib_parse_methods(db, skipInPlace, list);
        last = i;
    }
    return last;
}
