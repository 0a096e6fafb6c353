/*
 * Converts text between ANSI code pages and wide characters. Each of the two converters empties
 * the buffer, asks for the needed length, and converts directly if the result fits; otherwise it
 * converts into a temporary string and copies as much as fits. The other functions only choose the
 * code page and turn a size in bytes into characters.
 */
#include "qa_textconv.h"

#include <windows.h>

#include <string>

#include "qa_charset.h"

int32_t qa_ansi_to_wide(uint32_t codepage, const char* text, wchar_t* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = L'\0';
    if (!text || !*text)
        return 0;
    // The length -1 makes the count include the terminating zero, hence the - 1 in the return
    // below.
    const int needed = MultiByteToWideChar(codepage, 0, text, -1, nullptr, 0);
    if (needed <= 0)
        return 0;
    if (needed <= size)
        return MultiByteToWideChar(codepage, 0, text, -1, buffer, size) - 1;
    // The platform call fails on a short buffer instead of cutting the text, so the whole text is
    // converted first.
    std::wstring whole(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(codepage, 0, text, -1, &whole[0], needed);
    // With size 4 three characters fit; if the third is the first half of a pair, only two are
    // kept.
    int32_t length = size - 1;
    // A surrogate pair stays whole.
    if (length > 0 && whole[length - 1] >= 0xD800 && whole[length - 1] <= 0xDBFF)
        --length;
    whole.copy(buffer, static_cast<size_t>(length));
    buffer[length] = L'\0';
    return length;
}

int32_t qa_wide_to_ansi(uint32_t codepage, const wchar_t* text, char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!text || !*text)
        return 0;
    const int needed = WideCharToMultiByte(codepage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return 0;
    if (needed <= size)
        return WideCharToMultiByte(codepage, 0, text, -1, buffer, size, nullptr, nullptr) - 1;
    std::string whole(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(codepage, 0, text, -1, &whole[0], needed, nullptr, nullptr);
    int32_t length = 0;
    // Goes from the start because a trail byte can look like a lead byte. With size 4, two
    // double-byte characters need 4 bytes but 3 are free, so only the first is kept.
    while (length < size - 1) {
        const bool lead = IsDBCSLeadByteEx(codepage, static_cast<BYTE>(whole[length])) != 0;
        const int32_t step = lead ? 2 : 1;
        if (length + step > size - 1)
            break;
        length += step;
    }
    whole.copy(buffer, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

void qa_sz2wsz_acp(const char* text, wchar_t* buffer, int32_t size)
{
    // wchar_t has two bytes on Windows; an odd last byte is not used.
    qa_ansi_to_wide(CP_ACP, text, buffer, size / 2);
}

int32_t qa_sz2wsz_byqlg(const char* text, wchar_t* buffer, int32_t size)
{
    // Without a system character set the code page is 0, which is CP_ACP.
    return qa_ansi_to_wide(static_cast<uint32_t>(qa_charset_system_codepage()), text, buffer, size / 2);
}

void qa_wsz2sz_acp(const wchar_t* text, char* buffer, int32_t size)
{
    qa_wide_to_ansi(CP_ACP, text, buffer, size);
}
