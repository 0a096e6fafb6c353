// Model-file attribute readers, the code-page guess for 8-bit texts and the picture kind test.
#include "model/engine/qm_read_attr.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "database/velda_access.h"
#include "model/engine/qm_array.h"

namespace qm_read_attr_detail {

// Turns values within 1e-12 of zero into plain 0, negative zero included. A NaN fails the
// comparison and is returned as it is.
float clean(float v)
{
    return std::fabs(v) < 1e-12f ? 0.0f : v;
}

// Copies the attribute into buffer (zeroed first); the item count, 0 when missing.
int copyInto(qb_file_handle f, const qb_record* r, qb_attribute_id id, void* buffer, int size)
{
    // Zeroing first means an attribute shorter than the buffer leaves zeros behind it, and callers
    // may read the buffer even when the attribute is missing.
    memset(buffer, 0, static_cast<size_t>(size));
    uint16_t count = 0;
    if (!qbcopyatt(f, r, id, &count, buffer, static_cast<short>(size)))
        return 0;
    return count;
}

// Accepts a code page only if the bytes decode strictly and encode back to the same bytes. Callers
// pass n above 0.
bool roundTrips(const char* bytes, int n, unsigned codePage, std::wstring* wide)
{
    int w = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, nullptr, 0);
    if (w <= 0)
        return false;
    wide->assign(static_cast<size_t>(w), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, &(*wide)[0], w);
    BOOL lossy = FALSE;
    // WideCharToMultiByte fails for UTF-8 when it is given a used-default flag, so that page gets
    // null.
    BOOL* lossyArg = codePage == CP_UTF8 ? nullptr : &lossy;
    int back = WideCharToMultiByte(codePage, 0, wide->c_str(), w, nullptr, 0, nullptr, lossyArg);
    // The length test also ensures that the comparison below has n bytes on both sides.
    if (back != n || lossy)
        return false;
    std::string again(static_cast<size_t>(back), '\0');
    WideCharToMultiByte(codePage, 0, wide->c_str(), w, &again[0], back, nullptr, nullptr);
    return memcmp(again.data(), bytes, static_cast<size_t>(n)) == 0;
}

} // namespace qm_read_attr_detail

// The missing value is used only when the attribute has no items; a stored 0 is returned as 0.
int16_t qm_att_i16(qb_file_handle f, const qb_record* r, qb_attribute_id id, int16_t missing)
{
    int16_t v;
    return qm_read_attr_detail::copyInto(f, r, id, &v, sizeof v) >= 1 ? v : missing;
}

int32_t qm_att_i32(qb_file_handle f, const qb_record* r, qb_attribute_id id, int32_t missing)
{
    int32_t v;
    return qm_read_attr_detail::copyInto(f, r, id, &v, sizeof v) >= 1 ? v : missing;
}

float qm_att_f32(qb_file_handle f, const qb_record* r, qb_attribute_id id, float missing)
{
    float v;
    if (qm_read_attr_detail::copyInto(f, r, id, &v, sizeof v) < 1)
        return missing;
    return qm_read_attr_detail::clean(v);
}

int qm_att_point(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out)
{
    float v[3];
    // Set before reading, so a missing attribute leaves the origin in out along with the result
    // -1.
    gm_point_set(out, 0, 0, 0);
    if (qm_read_attr_detail::copyInto(f, r, id, v, sizeof v) < 1)
        return -1;
    using qm_read_attr_detail::clean;
    gm_point_set(out, clean(v[0]), clean(v[1]), clean(v[2]));
    return 0;
}

// A missing direction becomes the x axis, still with result -1. A stored zero vector is passed on
// as it is.
int qm_att_direction(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out)
{
    if (qm_att_point(f, r, id, out) == 0)
        return 0;
    gm_point_set(out, 1, 0, 0);
    return -1;
}

int qm_att_points(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out, int max)
{
    if (max > QM_POINT_LIST_MAX)
        max = QM_POINT_LIST_MAX;
    if (max < 1)
        return 0;
    // Three floats per point, so the sizes below are in floats while n and max count points.
    std::vector<float> v(static_cast<size_t>(max) * 3);
    int n = qm_read_attr_detail::copyInto(f, r, id, v.data(), static_cast<int>(v.size() * sizeof(float)));
    if (n > max)
        n = max;
    for (int i = 0; i < n; ++i) {
        using qm_read_attr_detail::clean;
        gm_point_set(&out[i], clean(v[i * 3]), clean(v[i * 3 + 1]), clean(v[i * 3 + 2]));
    }
    return n;
}

int qm_att_color(qb_file_handle f, const qb_record* r, qb_attribute_id id, uint8_t* rgb)
{
    int16_t c[3];
    if (qm_read_attr_detail::copyInto(f, r, id, c, sizeof c) < 1)
        return 0;
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<uint8_t>(c[i]);
    return 1;
}

int qm_att_text(qb_file_handle f, const qb_record* r, qb_attribute_id id, char* out, int size)
{
    if (size < 1)
        return 0;
    int n = qm_read_attr_detail::copyInto(f, r, id, out, size);
    // The last cell always ends the text, so a buffer of 11 keeps at most 10 characters. The
    // result tells whether the attribute has items, not whether the text is non-empty.
    out[size - 1] = 0;
    return n > 0 ? 1 : 0;
}

int qm_att_wtext(qb_file_handle f, const qb_record* r, qb_attribute_id id, wchar_t* out, int chars, short charset)
{
    if (chars < 1)
        return 0;
    out[0] = 0;
    // The whole text is converted first: a conversion into a buffer too small for it gives nothing.
    wchar_t* all = qbcopywsz(f, r, id, nullptr, 0, charset);
    if (!all)
        return 0;
    size_t n = wcslen(all);
    if (n > static_cast<size_t>(chars - 1))
        n = static_cast<size_t>(chars - 1);
    wmemcpy(out, all, n);
    out[n] = 0;
    qbreleaseatt(all);
    // Empty text counts as missing, which is what sends qm_read_text_any on to its 8-bit
    // attribute.
    return out[0] ? 1 : 0;
}

int qm_att_formula(HWND owner, qb_file_handle f, const qb_record* r, qb_attribute_id id, qfnc_type* slot)
{
    char text[QM_FORMULA_TEXT_MAX + 1];
    // Reset before reading, so a missing or empty text returns 0 with the old formula gone.
    qfnc_reset(slot);
    if (!qm_att_text(f, r, id, text, sizeof text) || !text[0])
        return 0;
    return qfnc_fromsz(owner, slot, text);
}

// Appends to out without clearing it and returns how many numbers were added. On -2 those appended
// before the failure stay.
int qm_att_numbers(qb_file_handle f, const qb_record* r, qb_attribute_id id, qdarray* out)
{
    uint16_t count = 0;
    void* block = qbcopyatt(f, r, id, &count, nullptr, 0);
    if (!block)
        return 0;
    // An item count that the record cannot hold is cut to what it can.
    int n = count;
    // The first two bytes of the record, low byte first, are taken as its size in bytes: 64 and 1
    // give 320, room for 80 floats. A null record allows none.
    int most = r ? (r[0] | (r[1] << 8)) / static_cast<int>(sizeof(float)) : 0;
    if (n > most)
        n = most;
    // The block is read as floats, so an attribute with another item size yields nothing; the
    // block is still released below.
    if (ddq_attitemsize(qbgetddq(f), id) != static_cast<short>(sizeof(float)))
        n = 0;
    const auto* values = static_cast<const float*>(block);
    int rc = n;
    for (int i = 0; i < n; ++i) {
        float v = qm_read_attr_detail::clean(values[i]);
        if (qm_array_append(out, &v) < 0) {
            rc = -2;
            break;
        }
    }
    qbreleaseatt(block);
    return rc;
}

// The item size must match exactly, since the bytes are copied unconverted. The caller's out needs
// room for max items, and the part past the returned count is not written.
int qm_att_items(qb_file_handle f, const qb_record* r, qb_attribute_id id, int itemSize, void* out, int max)
{
    if (itemSize < 1 || max < 1 || ddq_attitemsize(qbgetddq(f), id) != itemSize)
        return 0;
    uint16_t count = 0;
    void* block = qbcopyatt(f, r, id, &count, nullptr, 0);
    if (!block)
        return 0;
    // An item count that the record cannot hold is cut to what it can.
    int n = count;
    int most = r ? (r[0] | (r[1] << 8)) / itemSize : 0;
    if (n > most)
        n = most;
    if (n > max)
        n = max;
    memcpy(out, block, static_cast<size_t>(n) * static_cast<size_t>(itemSize));
    qbreleaseatt(block);
    return n;
}

// Tries the system code page, then UTF-8, then three fixed pages, and keeps the first that
// round-trips. The order decides the result, because the same bytes can be valid in several pages.
// When none fits, target is empty and the result 0.
int qm_decode_text_any(const char* bytes, int n, wchar_t* target, int targetChars)
{
    if (targetChars < 1)
        return 0;
    target[0] = 0;
    if (!bytes || n <= 0)
        return 0;
    static const unsigned pages[] = {CP_ACP, CP_UTF8, 1251, 1250, 1257};
    std::wstring wide;
    for (unsigned page : pages) {
        if (qm_read_attr_detail::roundTrips(bytes, n, page, &wide)) {
            // One cell is kept for the terminator: a target of 41 characters takes at most 40.
            size_t len = wide.size() < static_cast<size_t>(targetChars - 1) ? wide.size() : targetChars - 1;
            wmemcpy(target, wide.data(), len);
            target[len] = 0;
            return target[0] ? 1 : 0;
        }
    }
    return 0;
}

int qm_read_text_any(qb_file_handle f, const qb_record* r, qb_attribute_id wideId, qb_attribute_id narrowId,
                     wchar_t* target, int targetBytes)
{
    // The size arrives in bytes: 82 bytes are 41 characters of 2 bytes each.
    int chars = targetBytes / static_cast<int>(sizeof(wchar_t));
    if (chars < 1)
        return 0;
    if (qm_att_wtext(f, r, wideId, target, chars, -1))
        return 1;
    char narrow[300];
    // A missing attribute leaves narrow all zero, so its length is 0 and the decoder returns 0
    // with an empty target.
    qm_att_text(f, r, narrowId, narrow, sizeof narrow);
    return qm_decode_text_any(narrow, static_cast<int>(strlen(narrow)), target, chars);
}

// Returns 1 for PNG, 0 for BMP and -1 for anything else, so 0 is a valid kind and not a failure.
// Data under 8 bytes is refused because the PNG test reads 8.
int qm_picture_kind(const void* data, int length)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || length < 8)
        return -1;
    const auto* b = static_cast<const uint8_t*>(data);
    if (memcmp(b, png, sizeof png) == 0)
        return 1;
    if (b[0] == 'B' && b[1] == 'M')
        return 0;
    return -1;
}
