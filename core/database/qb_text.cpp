// Character-set code pages and the small text helpers shared by the engine.
#include <string.h>

#include <windows.h>

#include "database/qb_runtime.h"

// The character set number is the index into the table: 0 gives 1252 and 2 gives 1253. Numbers
// outside 0 to 8 give 0, so new sets can only be added at the end.
unsigned qb_charset_codepage(int charset)
{
    static const unsigned pages[] = {1252, CP_UTF8, 1253, 1254, 1255, 1256, 1257, 1250, 1251};
    if (charset < 0 || charset >= static_cast<int>(sizeof pages / sizeof pages[0]))
        return 0;
    return pages[charset];
}

// The buffer needs room for max + 1 characters. Null text and a failed conversion both leave an
// empty string.
void qb_ansi_to_wide_n(const char* text, wchar_t* buffer, int max)
{
    buffer[0] = 0;
    if (!text)
        return;
    int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(strnlen(text, static_cast<size_t>(max))), buffer,
                                max);
    // Given an explicit length, MultiByteToWideChar writes no terminator, so it is set here.
    buffer[n > 0 ? n : 0] = 0;
}

void qb_ansi_to_wide(const char* text, wchar_t* buffer)
{
    qb_ansi_to_wide_n(text, buffer, QB_MAX_PATH);
}

short qb_ansi_file_name(const char* text, std::wstring* name)
{
    name->clear();
    if (!text || !*text)
        return 0;
    // Characters, not bytes, count: a multi-byte code page makes fewer of them.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // n counts the terminator too: "abc" gives 4, the string is sized to 4 for the conversion and
    // then cut to 3.
    if (n <= 0 || n - 1 > QB_MAX_PATH)
        return qb_report_error_ansi(QB_E_FILENAME, text);
    name->resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, &(*name)[0], n);
    name->resize(static_cast<size_t>(n - 1));
    return 0;
}

int qb_trimmed_len(const char* text, int n)
{
    if (!text || n <= 0)
        return 0;
    int len = static_cast<int>(strnlen(text, static_cast<size_t>(n)));
    // Without the cast, characters from 128 up would be negative where char is signed and be
    // trimmed like blanks.
    while (len > 0 && static_cast<unsigned char>(text[len - 1]) <= 32)
        --len;
    return len;
}

int qb_trimmed_wlen(const wchar_t* text, int n)
{
    if (!text || n <= 0)
        return 0;
    int len = static_cast<int>(wcsnlen(text, static_cast<size_t>(n)));
    while (len > 0 && text[len - 1] <= 32)
        --len;
    return len;
}

// dest needs n + 1 bytes and must not overlap src, as it is cleared before the copy. The clearing
// also supplies the terminator.
char* qb_copy_trimmed(char* dest, const char* src, int n)
{
    memset(dest, 0, static_cast<size_t>(n) + 1);
    if (src)
        memcpy(dest, src, static_cast<size_t>(qb_trimmed_len(src, n)));
    return dest;
}

// Works in place, since out never gets ahead of in. Only the space character goes; tabs stay.
void qb_remove_blanks(char* text)
{
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
}
