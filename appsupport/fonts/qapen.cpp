/*
 * Keeps a process-wide table of GDI pens found by name. qapen_check makes or replaces an entry;
 * the selecting, width and info functions look it up through find_pen, a linear search by the cut
 * name. They work on one shared array behind pen_cache, which owns the pen handles until an entry
 * is redefined or qapen_release_all empties it. A null pen in an entry marks a definition whose
 * creation failed.
 */
#include "qapen.h"

#include <cstring>

#include "env/qa_appenv.h"
#include "gwarray.h"

namespace qapen_detail {

struct PenEntry {
    char name[QAPEN_NAME_SIZE];
    HPEN pen;
    int16_t width;
    int16_t style;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The array is set up on the first call, so callers need no initialisation step or order.
gwarray& pen_cache()
{
    static gwarray cache = [] {
        gwarray a;
        gwarray_init(&a, sizeof(PenEntry));
        return a;
    }();
    return cache;
}

PenEntry* pen_entries()
{
    return static_cast<PenEntry*>(pen_cache().items);
}

int32_t find_pen(const char* name)
{
    if (!name)
        return -1;
    char key[QAPEN_NAME_SIZE];
    // The key is cut as stored names are, so "DASHPEN123" finds the entry "DASHPEN1".
    qa_env_copy_text(key, QAPEN_NAME_SIZE, name);
    const PenEntry* entries = pen_entries();
    for (int32_t i = 0; i < pen_cache().count; ++i)
        if (std::strcmp(entries[i].name, key) == 0)
            return i;
    return -1;
}

} // namespace qapen_detail

int qapen_check(const char* name, int16_t style, int16_t width, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!name)
        return -1;
    int32_t index = qapen_detail::find_pen(name);
    const bool existed = index >= 0;
    if (existed) {
        qapen_detail::PenEntry& old = qapen_detail::pen_entries()[index];
        if (old.width == width && old.red == red && old.green == green && old.blue == blue)
            return 0;
        // GDI needs a pen to be out of every device context before it is deleted, so callers
        // select another one before redefining a name.
        if (old.pen)
            DeleteObject(old.pen);
        old.pen = nullptr;
    } else {
        const qapen_detail::PenEntry blank{};
        // A failed grow leaves the array as it was: every pen stays.
        if (gwarray_append(&qapen_detail::pen_cache(), &blank) != 0)
            return -2;
        index = qapen_detail::pen_cache().count - 1;
    }
    // Fetched by index only now, since growing the array may move its entries.
    qapen_detail::PenEntry& entry = qapen_detail::pen_entries()[index];
    entry = qapen_detail::PenEntry{};
    qa_env_copy_text(entry.name, QAPEN_NAME_SIZE, name);
    entry.width = width;
    entry.style = style;
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    entry.pen = CreatePen(style, width, RGB(red, green, blue));
    if (entry.pen)
        return 0;
    // Only a new entry is removed; an existing one keeps its new values with a null pen, for which
    // qapen_select falls back to the stock pen.
    if (!existed)
        gwarray_delete(&qapen_detail::pen_cache(), index);
    return -1;
}

int16_t qapen_select(HDC dc, const char* name)
{
    const int32_t index = qapen_detail::find_pen(name);
    if (index >= 0) {
        const qapen_detail::PenEntry& entry = qapen_detail::pen_entries()[index];
        if (entry.pen) {
            SelectObject(dc, entry.pen);
            return entry.width;
        }
    }
    // Replaces whatever pen was selected, so lines never continue in the previous named pen.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    return 0;
}

int16_t qapen_Wmm10(const char* name)
{
    const int32_t index = qapen_detail::find_pen(name);
    if (index < 0)
        return 0;
    const qapen_detail::PenEntry& entry = qapen_detail::pen_entries()[index];
    return entry.pen ? entry.width : 0;
}

int qapen_get_info(const char* name, qapen_infotype* info)
{
    if (!info)
        return -1;
    *info = qapen_infotype{};
    qa_env_copy_text(info->name, QAPEN_NAME_SIZE, name);
    const int32_t index = qapen_detail::find_pen(name);
    if (index < 0)
        return -1;
    const qapen_detail::PenEntry& entry = qapen_detail::pen_entries()[index];
    info->style = entry.style;
    info->width = entry.width;
    info->red = entry.red;
    info->green = entry.green;
    info->blue = entry.blue;
    return 0;
}

void qapen_release_all(void)
{
    const qapen_detail::PenEntry* entries = qapen_detail::pen_entries();
    // The array holds plain records, so the handles must be deleted before it is reset.
    for (int32_t i = 0; i < qapen_detail::pen_cache().count; ++i)
        if (entries[i].pen)
            DeleteObject(entries[i].pen);
    gwarray_reset(&qapen_detail::pen_cache());
}

int32_t qapen_count(void)
{
    return qapen_detail::pen_cache().count;
}
