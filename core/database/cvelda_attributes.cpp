// CVelda: typed and raw access to the attributes of the current record.
#include "database/cvelda.h"

#include <string.h>

#include "base/byte_buffer.h"
#include "base/num_arrays.h"
#include "database/velda_access.h"

namespace {

// Fills a number array from an engine block of count values of its element
// type and frees the block; false for no block or no values.
template <typename T, typename Array>
bool takeInto(Array& out, void* block, int count)
{
    bool ok = block && count > 0;
    T value;
    for (int i = 0; ok && i < count; ++i) {
        // Copied through a local value because the block is only bytes and need not be aligned for
        // T.
        memcpy(&value, static_cast<const unsigned char*>(block) + i * sizeof(T), sizeof(T));
        // Stops at the first failed append; the values added before it stay in out.
        ok = out.append(value);
    }
    // Freed on every path, so callers must not touch the block after this call.
    qbreleaseatt(block);
    return ok;
}

// Copies the attribute's items of itemSize bytes into out, at most maxCount of
// them and no more than a record can hold; count gets how many were copied.
bool copyItems(short hQb, const qb_record* rec, short attId, void* out, int itemSize, int maxCount, int& count)
{
    // The capacity is limited before it is narrowed to short for the engine.
    const long bytes = static_cast<long>(maxCount) * itemSize;
    const int capped = static_cast<int>(bytes > QB_MAX_RECORD ? QB_MAX_RECORD : bytes);
    uint16_t n = 0;
    // Rounded down to whole items: with 12-byte items, a limit of 100 bytes becomes 96, or 8
    // items. On failure count is left alone, so callers set it to 0 first.
    if (!qbcopyatt(hQb, rec, attId, &n, out, static_cast<short>(capped / itemSize * itemSize)))
        return false;
    count = n;
    return true;
}

} // namespace

bool CVelda::beginRecordFirst()
{
    lastError_ = 0;
    if (!rec_)
        return fail(QB_E_NO_RECORD);
    return hQb_ >= 0 || fail(QB_E_FILE_NOT_INIT);
}

bool CVelda::typed(short attId, short dataType)
{
    // The type is looked up only after the record and file checks pass, so their code is not
    // overwritten by QB_E_ID_TYPE.
    return beginRecordFirst() && (ddq_getdatatype(attId) == dataType || fail(QB_E_ID_TYPE));
}

bool CVelda::getValue(short attId, short dataType, void* out, int size)
{
    // Cleared before the checks, so a caller who ignores the result reads zeros.
    memset(out, 0, static_cast<size_t>(size));
    if (!typed(attId, dataType))
        return false;
    uint16_t count = 0;
    if (qbcopyatt(hQb_, rec_, attId, &count, out, static_cast<short>(size)) && count > 0)
        return true;
    // Cleared again so that nothing the copy may have written survives a failure. An attribute
    // without items ends here too, with the last error at 0.
    memset(out, 0, static_cast<size_t>(size));
    return false;
}

bool CVelda::getArray(short attId, short dataType, void* out, int itemSize, int maxCount, int& count)
{
    count = 0;
    // An unusable buffer gives false but no error code; only typed() sets one here.
    if (!typed(attId, dataType) || !out || maxCount < 1)
        return false;
    return copyItems(hQb_, rec_, attId, out, itemSize, maxCount, count);
}

void* CVelda::copyAll(short attId, short dataType, int& count)
{
    count = 0;
    if (!typed(attId, dataType))
        return nullptr;
    uint16_t n = 0;
    // Null and size 0 ask the engine for a block of its own, which the caller must free with
    // qbreleaseatt.
    void* block = qbcopyatt(hQb_, rec_, attId, &n, nullptr, 0);
    count = block ? n : 0;
    return block;
}

bool CVelda::insert(short attId, const void* values, int count)
{
    // The engine takes a 16-bit count. Without this check 65536 would turn into 0, and a count of
    // 0 removes the attribute. The record is passed by address below, so rec_ may change and
    // pointers from curRecPtr() should not be kept across a set.
    if (count < 0 || count > 0xFFFF)
        return fail(QB_E_RECSIZE);
    // Any non-zero result, also 1 for an attribute removed by a count of 0, is kept.
    return fail(qbinsertatt(hQb_, &rec_, attId, values, static_cast<uint16_t>(count)));
}

bool CVelda::setValues(short attId, short dataType, const void* values, int count)
{
    return typed(attId, dataType) && insert(attId, values, count);
}

// Each family: single value, array into a buffer (for bytes: at most
// maxCount bytes), array set.
#define CVELDA_TYPED_FAMILY(Name, Type, Code)                                                      \
    bool CVelda::get##Name(short attId, Type& value)                                               \
    {                                                                                              \
        return getValue(attId, Code, &value, sizeof(Type));                                        \
    }                                                                                              \
    bool CVelda::set##Name(short attId, Type value)                                                \
    {                                                                                              \
        return setValues(attId, Code, &value, 1);                                                  \
    }                                                                                              \
    bool CVelda::get##Name##Array(short attId, Type* out, int maxCount, int& count)                \
    {                                                                                              \
        return getArray(attId, Code, out, sizeof(Type), maxCount, count);                          \
    }                                                                                              \
    bool CVelda::set##Name##Array(short attId, const Type* values, int count)                      \
    {                                                                                              \
        return setValues(attId, Code, values, count);                                              \
    }

// Each line defines four methods. For Short, getShort reads one item of sizeof(short) bytes
// through getValue, and setShort passes the address of its parameter with a count of 1. The C++
// type alone sets the item size, so it must match the size of the engine type beside it.
CVELDA_TYPED_FAMILY(Byte, unsigned char, QB_TYPE_BYTE)
CVELDA_TYPED_FAMILY(Short, short, QB_TYPE_SHORT)
CVELDA_TYPED_FAMILY(Long, long, QB_TYPE_LONG)
CVELDA_TYPED_FAMILY(Float, float, QB_TYPE_FLOAT)
CVELDA_TYPED_FAMILY(Double, double, QB_TYPE_DOUBLE)
#undef CVELDA_TYPED_FAMILY

bool CVelda::getDate(short attId, QbDataType::date& value)
{
    return getValue(attId, QB_TYPE_DATE, &value, sizeof value);
}

bool CVelda::setDate(short attId, const QbDataType::date& value)
{
    return setValues(attId, QB_TYPE_DATE, &value, 1);
}

bool CVelda::getDateArray(short attId, QbDataType::date* out, int maxCount, int& count)
{
    return getArray(attId, QB_TYPE_DATE, out, sizeof *out, maxCount, count);
}

bool CVelda::setDateArray(short attId, const QbDataType::date* values, int count)
{
    return setValues(attId, QB_TYPE_DATE, values, count);
}

bool CVelda::getPoint(short attId, float (&value)[3])
{
    // The reference keeps the array type, so sizeof value is the whole point: three floats, 12
    // bytes.
    return getValue(attId, QB_TYPE_POINT, value, sizeof value);
}

bool CVelda::setPoint(short attId, const float (&value)[3])
{
    // The count is in points, not floats, so three coordinates make one item.
    return setValues(attId, QB_TYPE_POINT, value, 1);
}

bool CVelda::getPointArray(short attId, float (*out)[3], int maxCount, int& count)
{
    // One item is again 12 bytes, so a maxCount of 5 allows 60 bytes.
    return getArray(attId, QB_TYPE_POINT, out, sizeof *out, maxCount, count);
}

bool CVelda::setPointArray(short attId, const float (*values)[3], int count)
{
    return setValues(attId, QB_TYPE_POINT, values, count);
}

bool CVelda::getByteArray(short attId, CByteBuffer& out)
{
    out.reset();
    int count = 0;
    void* block = copyAll(attId, QB_TYPE_BYTE, count);
    // Byte items need no conversion, so the block is taken over in one copy with the item count as
    // its length.
    bool ok = block && count > 0 && out.set(block, count);
    qbreleaseatt(block);
    return ok;
}

bool CVelda::getShortArray(short attId, CInt16Array& out)
{
    // Emptied first, so a wrong type or a missing attribute leaves no old values. In both cases
    // takeInto gets no usable block and returns false.
    out.reset();
    int count = 0;
    void* block = copyAll(attId, QB_TYPE_SHORT, count);
    return takeInto<short>(out, block, count);
}

bool CVelda::getLongArray(short attId, CInt32Array& out)
{
    out.reset();
    int count = 0;
    void* block = copyAll(attId, QB_TYPE_LONG, count);
    return takeInto<long>(out, block, count);
}

bool CVelda::getFloatArray(short attId, CFloatArray& out)
{
    out.reset();
    int count = 0;
    void* block = copyAll(attId, QB_TYPE_FLOAT, count);
    return takeInto<float>(out, block, count);
}

bool CVelda::getDoubleArray(short attId, CDoubleArray& out)
{
    out.reset();
    int count = 0;
    void* block = copyAll(attId, QB_TYPE_DOUBLE, count);
    return takeInto<double>(out, block, count);
}

int CVelda::itemSize(short attId)
{
    // Asks the file's dictionary, so a caller must make sure there is a file before calling.
    return ddq_attitemsize(qbgetddq(hQb_), attId);
}

bool CVelda::getBinary(short attId, CByteBuffer& out)
{
    out.reset();
    if (!beginWithRecord())
        return false;
    const int size = itemSize(attId);
    // Without a known item size there is nothing to allocate, and this is reported as a type
    // error.
    if (size < 1)
        return fail(QB_E_ID_TYPE);
    unsigned char* to = out.alloc(size, true);
    if (!to)
        return fail(QB_E_NOMEM);
    uint16_t n = 0;
    // A copy that succeeds with no items counts as a failure, and the buffer is emptied again.
    if (!qbcopyatt(hQb_, rec_, attId, &n, to, static_cast<short>(size)) || n == 0) {
        out.reset();
        return false;
    }
    out.setDataLen(size);
    return true;
}

bool CVelda::getBinary(short attId, void* out, int outSize)
{
    // The dictionary can be asked only through an open file; without one the size stays 0 and
    // beginWithRecord() reports the reason.
    const int size = hQb_ >= 0 ? itemSize(attId) : 0;
    if (out && size > 0)
        memset(out, 0, static_cast<size_t>(size));
    if (!beginWithRecord())
        return false;
    if (size < 1 || (outSize > 0 && outSize < size))
        return fail(QB_E_ID_TYPE);
    uint16_t n = 0;
    if (qbcopyatt(hQb_, rec_, attId, &n, out, static_cast<short>(size)) && n > 0)
        return true;
    memset(out, 0, static_cast<size_t>(size));
    return false;
}

bool CVelda::getBinary(short attId, void* out)
{
    // An outSize of 0 switches off the size comparison, so out must have room for a full item of
    // the attribute.
    return getBinary(attId, out, 0);
}

bool CVelda::getBinaryArray(short attId, CByteBuffer& out, int& count)
{
    out.reset();
    count = 0;
    if (!beginWithRecord())
        return false;
    const int size = itemSize(attId);
    uint16_t n = 0;
    void* block = size > 0 ? qbcopyatt(hQb_, rec_, attId, &n, nullptr, 0) : nullptr;
    // The count is turned into bytes: 3 items of 8 bytes give 24. An unknown item size leaves the
    // block null and ends as false without an error code.
    bool ok = block && n > 0 && out.set(block, static_cast<long>(n) * size);
    qbreleaseatt(block);
    // Set only after the bytes are in out, so a failed call reports 0 items.
    if (ok)
        count = n;
    return ok;
}

bool CVelda::getBinaryArray(short attId, void* out, int itemSize, int maxCount, int& count)
{
    count = 0;
    if (!beginWithRecord())
        return false;
    const int size = this->itemSize(attId);
    // A given itemSize must equal the dictionary's exactly, which catches a caller whose array
    // elements have another layout; 0 or less skips the comparison. The parameter hides the method
    // of the same name, hence this-> above.
    if (size < 1 || (itemSize > 0 && itemSize != size))
        return fail(QB_E_ID_TYPE);
    if (!out || maxCount < 1)
        return false;
    // Steps by the dictionary's size, not the parameter, which may be 0.
    return copyItems(hQb_, rec_, attId, out, size, maxCount, count);
}

bool CVelda::getBinaryArray(short attId, void* out, int maxCount, int& count)
{
    return getBinaryArray(attId, out, 0, maxCount, count);
}

bool CVelda::setBinary(short attId, const void* value)
{
    return setBinaryArray(attId, value, 1);
}

bool CVelda::setBinaryArray(short attId, const void* values, int count)
{
    // The data type is not compared, so values must already be laid out as count items of the
    // attribute's own size.
    return beginRecordFirst() && insert(attId, values, count);
}
