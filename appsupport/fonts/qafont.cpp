/*
 * Keeps GDI fonts under names together with their colour, angle and background mode. qafont_check
 * makes or replaces an entry, and the other calls find it by name to select or describe it. The
 * system font is kept apart from these entries, but its character set goes into each named font,
 * so it has to be created before them. Creating or releasing it drops all named fonts. The cache
 * owns the handles it stores; the fonts from the remaining create functions belong to the caller.
 */
#include "qafont.h"

#include <cstring>

#include "env/qa_appenv.h"
#include "gwarray.h"
#include "qa_charset.h"

namespace qafont_detail {

struct FontEntry {
    char name[QAFONT_NAME_SIZE];
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    int16_t height;
    int16_t angle;
    uint8_t bkmode;
    char face[QAFONT_FACE_SIZE];
    char style[QAFONT_STYLE_SIZE];
    // Null when the font could not be created.
    HFONT font;
};

struct FontCache {
    gwarray entries;
    HFONT systemFont = nullptr;
    // Sets the element size before the first search or append can use the array.
    FontCache() { gwarray_init(&entries, sizeof(FontEntry)); }
};

FontCache& font_cache()
{
    static FontCache cache;
    return cache;
}

// Growing the array may move the items, so pointers must be fetched again after an append.
FontEntry* font_entries()
{
    return static_cast<FontEntry*>(font_cache().entries.items);
}

// Index of the named font (compared as cut to its field), or -1.
int32_t find_font(const char* name)
{
    if (!name)
        return -1;
    char key[QAFONT_NAME_SIZE];
    // Cut in the same way as the stored name; otherwise an overlong name would never match and
    // would add an entry on each check.
    qa_env_copy_text(key, static_cast<int32_t>(sizeof key), name);
    const FontEntry* entries = font_entries();
    for (int32_t i = 0; i < font_cache().entries.count; ++i)
        if (std::strcmp(entries[i].name, key) == 0)
            return i;
    return -1;
}

HFONT make_font(int32_t height, int32_t weight, int32_t escapement, bool italic, bool underline, int16_t charset,
                const char* face)
{
    LOGFONTA lf{};
    // A negative height asks for the character height, a positive one for the cell height
    // including internal leading.
    lf.lfHeight = -height;
    // In tenths of a degree. Both angles are kept equal, as the default graphics mode requires.
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    qa_env_copy_text(lf.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirectA(&lf);
}

} // namespace qafont_detail

int qafont_check(const char* name, const char* face, const char* style, int16_t height, int16_t angle,
                 uint8_t bkmode, uint8_t red, uint8_t green, uint8_t blue)
{
    using namespace qafont_detail;
    if (!name)
        return -1;
    int32_t index = find_font(name);
    if (index >= 0) {
        FontEntry& old = font_entries()[index];
        // An entry with the same height and colour is kept, so repeated checks create no new
        // handles.
        if (old.height == height && old.red == red && old.green == green && old.blue == blue)
            return 0;
        // Must come before the entry is cleared below, which would lose the handle.
        if (old.font)
            DeleteObject(old.font);
        old.font = nullptr;
    } else {
        const FontEntry blank{};
        // A failed grow leaves the array as it was: every font stays.
        if (gwarray_append(&font_cache().entries, &blank) != 0)
            return -1;
        // The new element is the last one; it is blank and gets filled below like a replaced
        // entry.
        index = font_cache().entries.count - 1;
    }
    FontEntry& entry = font_entries()[index];
    entry = FontEntry{};
    qa_env_copy_text(entry.name, QAFONT_NAME_SIZE, name);
    qa_env_copy_text(entry.face, QAFONT_FACE_SIZE, face);
    qa_env_copy_text(entry.style, QAFONT_STYLE_SIZE, style);
    entry.angle = angle;
    entry.bkmode = bkmode;
    entry.height = height;
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    // The style is a set of letters: "BI" gives bold italic. The angle is in degrees, so 90
    // becomes 900 tenths.
    entry.font = make_font(height, std::strchr(entry.style, 'B') ? FW_BOLD : FW_NORMAL, angle * 10,
                           std::strchr(entry.style, 'I') != nullptr, std::strchr(entry.style, 'U') != nullptr,
                           qafont_get_systemfont_cset(), entry.face);
    // After a failure the entry stays with a null font: qafont_select returns 0 for it, while
    // qafont_Hmm10 still reports its height.
    return entry.font ? 1 : -1;
}

int16_t qafont_select(HDC dc, const char* name)
{
    const int32_t index = qafont_detail::find_font(name);
    if (index < 0)
        return 0;
    const qafont_detail::FontEntry& entry = qafont_detail::font_entries()[index];
    if (!entry.font)
        return 0;
    // The font stays owned by the cache. For an unknown name the function has already returned 0
    // and left the device unchanged.
    SelectObject(dc, entry.font);
    SetTextColor(dc, RGB(entry.red, entry.green, entry.blue));
    SetBkMode(dc, entry.bkmode ? OPAQUE : TRANSPARENT);
    return entry.height;
}

int16_t qafont_Hmm10(const char* name)
{
    const int32_t index = qafont_detail::find_font(name);
    return index < 0 ? 0 : qafont_detail::font_entries()[index].height;
}

int qafont_get_info(const char* name, qafont_infotype* info)
{
    if (!info)
        return -1;
    *info = qafont_infotype{};
    qa_env_copy_text(info->name, QAFONT_NAME_SIZE, name);
    const int32_t index = qafont_detail::find_font(name);
    // An unknown name still gives a usable description, Arial at height 40, along with the -1.
    if (index < 0) {
        qa_env_copy_text(info->face, QAFONT_FACE_SIZE, "Arial");
        info->height = 40;
        return -1;
    }
    const qafont_detail::FontEntry& entry = qafont_detail::font_entries()[index];
    std::memcpy(info->face, entry.face, sizeof info->face);
    std::memcpy(info->style, entry.style, sizeof info->style);
    info->height = entry.height;
    info->angle = entry.angle;
    info->bkmode = entry.bkmode;
    info->red = entry.red;
    info->green = entry.green;
    info->blue = entry.blue;
    return 0;
}

void qafont_release_all(void)
{
    qafont_detail::FontCache& cache = qafont_detail::font_cache();
    const qafont_detail::FontEntry* entries = qafont_detail::font_entries();
    // The handles must go before the reset, which drops the only record of them.
    for (int32_t i = 0; i < cache.entries.count; ++i)
        if (entries[i].font)
            DeleteObject(entries[i].font);
    gwarray_reset(&cache.entries);
}

int32_t qafont_count(void)
{
    return qafont_detail::font_cache().entries.count;
}

HFONT qafont_create_systemfont(int16_t pixelHeight, int16_t weight, const char* face, const char* charsetName)
{
    // Comes first because it also sets the system character set back to 0, which would undo the
    // next line.
    qafont_release_systemfont();
    qa_charset_set_system(qafont_get_charsetID(charsetName));
    // A name without a known word gives character set 0: no font is made and the stock GUI font is
    // returned.
    if (qafont_get_systemfont_cset() != 0)
        qafont_detail::font_cache().systemFont = qafont_create_pixelfont(pixelHeight, weight, face, charsetName);
    return qafont_get_systemfont();
}

HFONT qafont_get_systemfont(void)
{
    HFONT font = qafont_detail::font_cache().systemFont;
    // The caller must not delete the result: it belongs to the cache or is a stock object.
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void qafont_release_systemfont(void)
{
    qafont_detail::FontCache& cache = qafont_detail::font_cache();
    if (cache.systemFont)
        DeleteObject(cache.systemFont);
    cache.systemFont = nullptr;
    qa_charset_set_system(0);
    // Named fonts were made with the old system character set, so they are dropped and must be
    // checked in again.
    qafont_release_all();
}

HFONT qafont_create_pixelfont(int16_t pixelHeight, int16_t weight, const char* face, const char* charsetName)
{
    return qafont_detail::make_font(pixelHeight, weight, 0, false, false, qafont_get_charsetID(charsetName), face);
}

HFONT qafont_create_gui_font(int16_t height, int16_t weight)
{
    LOGFONTA lf{};
    // Starts from the stock GUI font to keep its face and character set. The height is used with
    // the sign given, whereas make_font negates it.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = height;
    // Width 0 lets the platform choose the width that suits the height.
    lf.lfWidth = 0;
    lf.lfWeight = weight;
    return CreateFontIndirectA(&lf);
}

HFONT qafont_create_zudTablefont(int16_t height, int16_t weight, const char* face)
{
    // Uses the character set last stored by qafont_init_zud_charset, or 0 if it has not been
    // called.
    return qafont_detail::make_font(height, weight, 0, false, false, qafont_zud_charset(), face);
}
