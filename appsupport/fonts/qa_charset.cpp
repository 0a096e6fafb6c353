/*
 * Finds a character set by looking for known words in a name and gives the code page that belongs
 * to a character set. One table serves both lookups. The results for the system font and for the
 * database texts are kept in one shared state, which the font and text conversion code reads
 * later. Both stay 0 until they are set.
 */
#include "qa_charset.h"

#include <cstring>

#include "gwstr.h"

namespace qa_charset_detail {

struct CharsetWord {
    const char* word;
    int16_t charset;
    // 0 marks a character set without a code page here, as for VIETNAMESE.
    int32_t codepage;
};

// Searched in this order: GREEK wins over EASTEUROPE in "EASTEUROPE_GREEK".
constexpr CharsetWord kCharsetWords[] = {
    {"GREEK", 161, 1253},   {"TURKISH", 162, 1254}, {"VIETNAMESE", 163, 0},  {"HEBREW", 177, 1255},
    {"ARABIC", 178, 1256},  {"BALTIC", 186, 1257},  {"RUSSIAN", 204, 1251},  {"THAI", 222, 874},
    {"EASTEUROPE", 238, 1250}, {"CHINESE", 136, 950},
};

// Long enough for every name a setting holds; longer names are cut.
constexpr size_t kNameSize = 128;

struct CharsetState {
    int16_t system = 0;
    int32_t systemCodepage = 0;
    int16_t zud = 0;
};

CharsetState& charset_state()
{
    static CharsetState state;
    return state;
}

} // namespace qa_charset_detail

int16_t qafont_get_charsetID(const char* name)
{
    if (!name)
        return 0;
    char upper[qa_charset_detail::kNameSize];
    // At most 127 bytes are taken, which leaves room for the zero. A word beyond them is not
    // found.
    const size_t length = strnlen(name, sizeof upper - 1);
    std::memcpy(upper, name, length);
    upper[length] = '\0';
    gwstr_upper(upper);
    // The word may stand anywhere: "Arial_Turkish" becomes "ARIAL_TURKISH" and gives 162.
    for (const qa_charset_detail::CharsetWord& entry : qa_charset_detail::kCharsetWords)
        if (std::strstr(upper, entry.word))
            return entry.charset;
    return 0;
}

int32_t qafont_codepage_for_charset(int16_t charset)
{
    // 238 gives 1250 if the platform has that page; 163 gives 0, and so does a number outside the
    // table.
    for (const qa_charset_detail::CharsetWord& entry : qa_charset_detail::kCharsetWords)
        if (entry.charset == charset)
            return entry.codepage && IsValidCodePage(static_cast<UINT>(entry.codepage)) ? entry.codepage : 0;
    return 0;
}

int16_t qafont_init_zud_charset(const char* name)
{
    qa_charset_detail::charset_state().zud = qafont_get_charsetID(name);
    return qa_charset_detail::charset_state().zud;
}

int16_t qafont_zud_charset(void)
{
    return qa_charset_detail::charset_state().zud;
}

void qa_charset_set_system(int16_t charset)
{
    qa_charset_detail::CharsetState& state = qa_charset_detail::charset_state();
    state.system = charset;
    // Stored together with the character set so that the two always match. Setting 0 also resets
    // the code page to 0.
    state.systemCodepage = qafont_codepage_for_charset(charset);
}

int16_t qafont_get_systemfont_cset(void)
{
    return qa_charset_detail::charset_state().system;
}

int32_t qa_charset_system_codepage(void)
{
    return qa_charset_detail::charset_state().systemCodepage;
}
