/*
 * Cuts a text into rows, one per call, with the caller's state carrying the position from call to
 * call. The narrow and wide forms share one template that casts the untyped text pointer to its
 * own character type, so a state must be set up and read with the same form. A row skips leading
 * blanks, fills up to the buffer or width limit, and is then drawn back to a break point if text
 * remains on the line.
 */
#include "qat_memo.h"

#include <cstring>
#include <cwchar>

#include "fonts/qa_textwidth.h"

namespace qat_memo_detail {

constexpr int32_t kBlank = 32;
constexpr int32_t kCr = 13;

inline int32_t code_of(char c)
{
    // Going through unsigned char keeps characters above 127 from turning negative and being
    // skipped as control characters.
    return static_cast<unsigned char>(c);
}
inline int32_t code_of(wchar_t c)
{
    return static_cast<int32_t>(c);
}

// Estimated width of one character: wide characters count as their ANSI form.
inline int32_t arial_width_of(char c, int16_t height)
{
    return qa_arial_char_width(static_cast<unsigned char>(c), height);
}
inline int32_t arial_width_of(wchar_t c, int16_t height)
{
    const wchar_t text[2] = {c, L'\0'};
    return qafont_cxpix_arial_wc(text, height);
}

template <typename Char>
int next_row(qat_memoinfo* info, Char* row, int32_t rowSize)
{
    if (!info || !row || rowSize <= 0)
        return 0;
    row[0] = Char(0);
    const Char* text = static_cast<const Char*>(info->text);
    // A one-character buffer holds no row: taking none would never end.
    if (!text || rowSize == 1 || info->pos >= info->len)
        return 0;
    while (true) {
        if (info->pos >= info->len)
            return 0;
        const int32_t c = code_of(text[info->pos]);
        if (c == 0)
            return 0;
        // A CR before any text makes an empty row: "a\r\rb" gives "a", "" and "b".
        if (c == kCr) {
            ++info->pos;
            return 1;
        }
        if (c > kBlank)
            break;
        // This also swallows the LF of a CR LF pair, whose CR ended the row before.
        ++info->pos;
    }
    const int32_t start = info->pos;
    const bool pixels = info->fontheight > 0;
    int32_t n = 0;
    int32_t width = 0;
    while (n < rowSize - 1 && info->pos < info->len) {
        const int32_t c = code_of(text[info->pos]);
        if (c == 0 || c == kCr)
            break;
        const Char taken = c < kBlank ? Char(kBlank) : text[info->pos];
        if (pixels) {
            const int32_t added = arial_width_of(taken, info->fontheight);
            // The first character is taken at any width; otherwise pos would stand still and a
            // caller's loop would never end.
            if (n > 0 && width + added > info->rowwidth)
                break;
            width += added;
        } else if (n > 0 && n >= info->rowwidth) {
            break;
        }
        row[n++] = taken;
        ++info->pos;
    }
    row[n] = Char(0);
    const int32_t next = info->pos < info->len ? code_of(text[info->pos]) : 0;
    if (next == 0 || next == kCr) {
        if (next == kCr)
            ++info->pos;
        return 1;
    }
    // The row broke inside the text: end it after its last blank, comma or
    // semicolon when it has one, else split the word.
    for (int32_t k = n - 1; k >= 0; --k) {
        const int32_t c = code_of(row[k]);
        if (c <= kBlank || c == ',' || c == ';') {
            // A blank is dropped, a comma or semicolon kept. "one,two three" at width 6 first
            // takes "one,tw"; the comma at k = 3 cuts the row to "one," and sets pos back to 4, so
            // the next row starts at "two".
            row[c <= kBlank ? k : k + 1] = Char(0);
            info->pos = start + k + 1;
            break;
        }
    }
    return 1;
}

} // namespace qat_memo_detail

int16_t qat_memoinfo_init(qat_memoinfo* info, const char* text, int16_t fontHeight, int16_t rowWidth)
{
    if (!info)
        return rowWidth;
    info->text = text;
    info->pos = 0;
    info->len = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    info->fontheight = fontHeight;
    info->rowwidth = rowWidth;
    return rowWidth;
}

void qat_memoinfo_init_wc(qat_memoinfo* info, const wchar_t* text, int16_t fontHeight, int16_t rowWidth)
{
    if (!info)
        return;
    info->text = text;
    info->pos = 0;
    info->len = text ? static_cast<int32_t>(std::wcslen(text)) : 0;
    info->fontheight = fontHeight;
    info->rowwidth = rowWidth;
}

int qat_getnextmemorow(qat_memoinfo* info, char* row, int32_t rowSize)
{
    return qat_memo_detail::next_row(info, row, rowSize);
}

int qat_getnextmemorow_wc(qat_memoinfo* info, wchar_t* row, int32_t rowSize)
{
    return qat_memo_detail::next_row(info, row, rowSize);
}
