// Texts of dimensions.
#include "drawing/regen/qd_dimension_text.h"

#include "drawing/control/qd_texts.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_text.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <string>

namespace {

// Composes a dimension's text in a growing string, then cuts it to the kept length and copies it
// to the caller. The flags select either the chunks alone or prefix, length and suffix. Both
// affixes are read through the same index, so the prefix has to be read before the suffix.
constexpr uint16_t kOwnText = 0x1000, kPrefix = 0x2000, kSuffix = 0x4000;
constexpr unsigned kChunkText = 101; // characters a prefix or suffix may bring, the 0 included

// Reads the chunks at *index (when they are there) and appends their text.
void appendChunks(const gm_model* model, int* index, std::wstring& text)
{
    // A flag may be set where no chunk follows; the text and the index then stay as they are.
    if (*index < 0 || *index >= model->count || model->nodes[*index].type != GMNODE_TXT_WBUF)
        return;
    wchar_t chunk[kChunkText];
    gm_wtext_read_buf(model, index, chunk, kChunkText);
    text += chunk;
}

void build(const qd_handle_type* h, const gm_model* model, int* index, const gm_point* p1, const gm_point* p2,
           uint16_t flags, std::wstring& built)
{
    if (flags & kOwnText) {
        appendChunks(model, index, built);
    } else {
        if (flags & kPrefix)
            appendChunks(model, index, built);
        wchar_t value[80];
        const double length = gm_distance(p1, p2);
        // Outside unit system 1, a distance of 12.5 with scale 10 and 0 decimals is written as
        // 125.
        if (h->unitSystem == 1)
            qd_format_inches(length, value, 80);
        else
            std::swprintf(value, 80, L"%0.*lf", std::clamp(h->coordDecimals, 0, 20), length * h->coordScale);
        built += value;
        if (flags & kSuffix)
            appendChunks(model, index, built);
    }
}

} // namespace

int qd_dimension_text(const qd_handle_type* h, const gm_model* model, int* index, const gm_point* p1,
                      const gm_point* p2, uint16_t flags, wchar_t* text, int size)
{
    std::wstring built;
    try {
        build(h, model, index, p1, p2, flags, built);
    } catch (const std::bad_alloc&) {
        // Running out of memory yields an empty text, so no exception leaves the C interface.
        built.clear();
    }
    if (built.size() > QD_DIMTEXT_MAX)
        built.resize(QD_DIMTEXT_MAX);
    // Without a buffer the kept length is returned, but the index has already moved past the
    // chunks.
    if (!text || size < 1)
        return static_cast<int>(built.size());
    qd_wcopy(text, size, built.c_str());
    return static_cast<int>(std::wcslen(text));
}
