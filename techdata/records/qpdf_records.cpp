// Readers of single attributes of a product record, and the normalisation of
// shape data.
#include "records/qpdf_records.h"

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "database/velda_access.h"
#include "db/qpdcore.h"
#include "db/qtd_blocks.h"
#include "gwstr.h"

namespace {

// Reads single attributes of a product record through the database engine and hands them back in
// caller-owned buffers. The text readers share one copy helper and clear the buffer before asking
// the engine, and the product code falls back from attribute to attribute and finally to the
// record id. Shape data takes a longer path: the engine's block is copied to a work array,
// normalised there, and reaches the caller only when the result fits. A size above 32767 is capped
// here so that it does not wrap when narrowed to short.
short engineSize(int size)
{
    return static_cast<short>(std::min(size, SHRT_MAX));
}

// Copies a text attribute into buffer; true when present.
bool copyText(int16_t handle, const qb_record* record, int16_t id, char* buffer, int size)
{
    return qbcopyatt(handle, record, id, nullptr, buffer, engineSize(size)) != nullptr;
}

bool usable(const char* buffer, int size)
{
    return buffer && size > 0;
}

} // namespace

int qpdf_record_id(int16_t handle, const qb_record* record, char* out, int size)
{
    out[0] = 0;
    char raw[64] = {};
    char text[64] = {};
    if (!record || qbgetID(handle, record, nullptr, raw) != 0 || qbobjIDtosz(handle, raw, text) != 0)
        return -1;
    // The cut comes before the trim, so blanks that end up last because of the cut are removed
    // too.
    text[QTD_ID_LENGTH] = 0;
    gwstr_rtrim(text);
    strncpy(out, text, static_cast<size_t>(size - 1));
    out[size - 1] = 0;
    return 0;
}

int16_t qpdf_copyproductcode(int16_t handle, const qb_record* record, char* buffer, int size)
{
    if (!usable(buffer, size))
        return -1;
    buffer[0] = 0;
    // 0 means that no attribute is named; a named one that is absent from the record still falls
    // through to attribute 1505.
    const int16_t named = qpdcore_pcodeAttId();
    if ((named != 0 && copyText(handle, record, named, buffer, size)) ||
        copyText(handle, record, QTD_ATT_PRODUCT_CODE, buffer, size))
        return 1;
    return qpdf_record_id(handle, record, buffer, size) == 0 ? 0 : -1;
}

int16_t qpdf_copyproductdesc(int16_t handle, const qb_record* record, char* buffer, int size)
{
    if (!usable(buffer, size))
        return 0;
    buffer[0] = 0;
    const int16_t named = qpdcore_pdescAttId();
    return named != 0 && copyText(handle, record, named, buffer, size) ? 1 : 0;
}

int16_t qpdf_load_installationdef(int16_t handle, const qb_record* record, char* buffer, int size)
{
    if (!usable(buffer, size))
        return -1;
    buffer[0] = 0;
    if (copyText(handle, record, QTD_ATT_INSTALLATION, buffer, size))
        return 0;
    // Cleared again so that a failed copy cannot leave text behind.
    buffer[0] = 0;
    return -1;
}

int16_t qpdf_load_ductsize(int16_t handle, const qb_record* record, qpca_ductsizetype* out)
{
    *out = qpca_ductsizetype{};
    qpca_ductdatatype duct{};
    if (!qbcopyatt(handle, record, QTD_ATT_DUCT_DATA, nullptr, &duct, sizeof duct))
        return -1;
    // Only the second size decides the shape: 500 and 200 give {1, 500, 200}, 125 and 0 give {0,
    // 125, 125}.
    if (duct.size2 != 0)
        *out = {1, duct.size1, duct.size2};
    else
        *out = {0, duct.size1, duct.size1};
    return 0;
}

int16_t qpdf_load_shapedata(int16_t handle, const qb_record* record, const int16_t* second, int16_t* values,
                            int16_t capacity)
{
    uint16_t count = 0;
    QtdBlock block(qbcopyatt(handle, record, QTD_ATT_SHAPE, &count, nullptr, 0));
    if (!block)
        return 0;
    // The copy below assumes 16-bit items. A negative capacity is also refused here, before it
    // sizes the vector.
    if (ddq_attitemsize(qbgetddq(handle), QTD_ATT_SHAPE) != sizeof(int16_t) || count > capacity)
        return -1;
    std::vector<int16_t> work(static_cast<size_t>(capacity));
    memcpy(work.data(), block.get(), count * sizeof(int16_t));
    int16_t n = static_cast<int16_t>(count);
    if (qpdf_check_shapedata(work.data(), &n, capacity, second) != 0)
        return -1;
    std::copy(work.begin(), work.begin() + n, values);
    return n;
}

int16_t qpdf_check_shapedata(int16_t* values, int16_t* count, int16_t capacity, const int16_t* second)
{
    const int n = *count;
    if (n < 1 || n > capacity)
        return n < 1 ? 0 : -1;
    // Work on a zero-filled copy: rules read values past the count as 0.
    int16_t v[10] = {};
    // At most ten values take part in the rules; the copy leaves the caller's array intact until
    // the result is known to fit.
    std::copy(values, values + std::min(n, 10), v);
    int16_t out[10] = {};
    int outCount = n;
    switch (v[0]) {
    case 104: {
        // {104, 400, 300, 200, 1, 2, 3, 4} becomes {118, 200, 400, 200, 400, 300, 1, 2, 3, 4}. The
        // half is an integer division, so 401 also gives 200.
        const int16_t converted[10] = {118, v[3], v[1], static_cast<int16_t>(v[1] / 2), v[1], v[2], v[4], v[5], v[6], v[7]};
        std::copy(converted, converted + 10, out);
        outCount = 10;
        break;
    }
    case 130:
        std::copy(v, v + 10, out);
        // {130} becomes {130, 50, 500} and {130, 80, 0} becomes {130, 80, 500}; a stored value 1
        // is kept, even when it is 0.
        if (n < 3 || v[2] < 1) {
            out[2] = 500;
            if (n < 2)
                out[1] = 50;
            outCount = 3;
        }
        break;
    case 140:
    case 150:
        std::copy(v, v + 10, out);
        if (n < 2 || v[1] < 1) {
            out[1] = 200;
            outCount = 2;
        }
        break;
    case 181:
    case 183:
        std::copy(v, v + 10, out);
        if (second) {
            out[0] = v[0] == 181 ? 180 : 182;
            // With 100 stored and 7 in the second shape this is 2 * 100 + 7 = 207. The count stays
            // as it was, so a value computed past it is not copied out.
            out[2] = static_cast<int16_t>(2 * v[2] + second[1]);
            if (v[0] == 181)
                out[3] = static_cast<int16_t>(2 * v[3] + second[2]);
        }
        break;
    default:
        return 0;
    }
    // Tested before the first write, because a rule can need more room than the input did.
    if (outCount > capacity)
        return -1;
    // Values past the tenth are kept as they were.
    std::copy(out, out + std::min(outCount, 10), values);
    *count = static_cast<int16_t>(outCount);
    return 0;
}
