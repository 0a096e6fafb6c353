/*
 * Estimates text widths from a table of Arial character widths, given in thousandths of the font
 * height. The groups are spread once into a table of 256 entries, which every lookup then shares.
 * Each character is scaled and rounded up on its own, and the text functions add up these results.
 */
#include "qa_textwidth.h"

#include <windows.h>

#include <array>

#include "qa_textconv.h"

namespace qa_textwidth_detail {

struct WidthGroup {
    const char* characters; // code page 1252
    int32_t permille;
};

// The literal before the digits is split because a hex escape would otherwise take the digits in
// as well.
constexpr WidthGroup kArialWidths[] = {
    {"W", 1000},
    {"%", 880},
    {"M", 820},
    {"m", 800},
    {"GOQ\xD6", 780},
    {"CDHNRU", 720},
    {"w", 700},
    {"ABEKPSVXY\xC5\xC4&", 660},
    {"=", 650},
    {"FTZ", 620},
    {"+", 580},
    {"\xE5\xE4\xF6" "0123456789", 571},
    {"Labdeghnopqu?", 560},
    {"Jcksvyz", 500},
    {"x", 480},
    {"\xB0\xB2\xB3", 400},
    {"*", 380},
    {"r()-", 340},
    {"!", 320},
    {"[]", 283},
    {"Ift/:;,. ", 280},
    {"il", 240},
    {"j'", 200},
};

constexpr int32_t kUnknownPermille = 500;

std::array<int16_t, 256> make_width_table()
{
    std::array<int16_t, 256> table{};
    table.fill(kUnknownPermille);
    // The index is cast to unsigned because characters such as \xE5 can be negative as plain char.
    for (const WidthGroup& group : kArialWidths)
        for (const char* c = group.characters; *c; ++c)
            table[static_cast<unsigned char>(*c)] = static_cast<int16_t>(group.permille);
    return table;
}

const std::array<int16_t, 256>& width_table()
{
    static const std::array<int16_t, 256> table = make_width_table();
    return table;
}

int16_t clamp_width(int64_t sum)
{
    if (sum > INT16_MAX)
        return INT16_MAX;
    if (sum < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(sum);
}

} // namespace qa_textwidth_detail

int32_t qa_arial_permille(unsigned char c)
{
    return qa_textwidth_detail::width_table()[c];
}

int32_t qa_arial_char_width(unsigned char c, int32_t height)
{
    // Widened to 64 bits so that the product cannot overflow for any height.
    const int64_t scaled = static_cast<int64_t>(qa_arial_permille(c)) * height;
    // Ceiling of scaled / 1000, also for negative heights.
    const int64_t quotient = scaled / 1000;
    // "A" at height 30 gives 19800, so 19 and a remainder, hence 20. At -30 the division already
    // cuts towards zero, and -19 is the ceiling.
    return static_cast<int32_t>(scaled % 1000 > 0 ? quotient + 1 : quotient);
}

int16_t qafont_cxpix_arial(const char* text, int16_t height)
{
    if (!text)
        return 0;
    // Rounding per character adds up: "il" at height 30 is 8 + 8 = 16, though 14.4 is the exact
    // share.
    int64_t sum = 0;
    for (const char* c = text; *c; ++c)
        sum += qa_arial_char_width(static_cast<unsigned char>(*c), height);
    return qa_textwidth_detail::clamp_width(sum);
}

int16_t qafont_cxpix_arial_wc(const wchar_t* text, int16_t height)
{
    if (!text)
        return 0;
    char ansi[1000];
    qa_wide_to_ansi(CP_ACP, text, ansi, sizeof ansi);
    return qafont_cxpix_arial(ansi, height);
}
