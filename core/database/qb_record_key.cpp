// Record blocks and their keys: making, copying and comparing records,
// setting and reading class and object IDs, and the text forms of object IDs.
#include <stdio.h>
#include <string.h>

#include "database/qb_record.h"

namespace {

// A key length of -4 marks a file whose object IDs are 4-byte binary integers instead of
// blank-padded text.
bool longIds(const qb_file* f)
{
    return f->header.key_length == -4;
}

// A null ID leaves its field as it is, so either half of the key can be set alone.
void setKey(const qb_file* f, qb_record* r, const char* classId, const char* objectId)
{
    if (classId)
        qb_set_text_field(r + f->class_id_offset, f->class_id_length, classId);
    if (!objectId)
        return;
    // The four bytes are copied raw, since any of them may be 0 or below 32, where the text copy
    // would stop.
    if (longIds(f))
        memcpy(r + f->object_id_offset, objectId, 4);
    else
        qb_set_text_field(r + f->object_id_offset, f->object_id_length, objectId);
}

} // namespace

void qb_set_text_field(uint8_t* field, int n, const char* text)
{
    memset(field, ' ', static_cast<size_t>(n));
    // The unsigned cast keeps characters from 128 up, which would otherwise compare as negative
    // and end the copy. With n = 4, "AB" gives "AB" and two blanks.
    for (int i = 0; text && i < n && static_cast<uint8_t>(text[i]) >= 32; ++i)
        field[i] = static_cast<uint8_t>(text[i]);
}

// The new record is a header alone, its length word counting itself and both IDs. An ID passed as
// null stays zero bytes, not blanks.
qb_record* qbcreaterec(qb_file_handle file, const char* classId, const char* objectId)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    int h = qb_header_length(f);
    auto* r = static_cast<qb_record*>(qb_alloc_mem(h));
    if (!r) {
        qb_report_error(QB_E_NOMEM, nullptr);
        return nullptr;
    }
    memset(r, 0, static_cast<size_t>(h));
    qb_put_u16(r, static_cast<uint16_t>(h));
    setKey(f, r, classId, objectId);
    return r;
}

qb_record* qbcopyrec(const qb_record* record)
{
    int n = record ? qb_record_length(record) : 0;
    if (n == 0)
        return nullptr;
    auto* copy = static_cast<qb_record*>(qb_alloc_mem(n));
    if (copy)
        memcpy(copy, record, static_cast<size_t>(n));
    return copy;
}

short qbequalrecs(const qb_record* a, const qb_record* b)
{
    if (!a || !b || qb_record_length(a) != qb_record_length(b))
        return 0;
    // The length word is part of the record, so this covers header and items alike.
    return memcmp(a, b, qb_record_length(a)) == 0 ? 1 : 0;
}

short qbresetrec(qb_file_handle file, qb_record* record)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    // Only the length word changes: the items drop out of reach while the IDs and the memory block
    // stay.
    if (record)
        qb_put_u16(record, static_cast<uint16_t>(qb_header_length(f)));
    return 0;
}

short qbsetID(qb_file_handle file, qb_record* record, const char* classId, const char* objectId)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f || !record)
        return QB_E_FILE_HANDLE;
    setKey(f, record, classId, objectId);
    return 0;
}

// Copies the fields at full width without a terminator, so each buffer must hold its field's
// length.
short qbgetID(qb_file_handle file, const qb_record* record, char* classId, char* objectId)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f || !record)
        return QB_E_FILE_HANDLE;
    if (classId)
        memcpy(classId, record + f->class_id_offset, static_cast<size_t>(f->class_id_length));
    if (objectId)
        memcpy(objectId, record + f->object_id_offset, static_cast<size_t>(f->object_id_length));
    return 0;
}

short qbgetIDtype(qb_file_handle file)
{
    const qb_file* f = qb_file_from_handle(file);
    // The error code serves as a plain answer here, meaning integer object IDs; a bad handle gives
    // 0, like text IDs.
    return f && longIds(f) ? QB_E_RECSIZE : 0;
}

short qbismember(qb_file_handle file, const qb_record* record, const char* classId)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f || !record || !classId)
        return 0;
    // Compares the full field width, so classId must be padded with blanks as in the record: for a
    // width of 4, "AB" needs two blanks after it.
    return memcmp(record + f->class_id_offset, classId, static_cast<size_t>(f->class_id_length)) == 0 ? 1 : 0;
}

short qbobjIDtosz(qb_file_handle file, const char* objectId, char* text)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (longIds(f)) {
        int32_t value = 0;
        // Copied bytewise because objectId need not be aligned for an integer.
        memcpy(&value, objectId, 4);
        sprintf(text, "%ld", static_cast<long>(value));
        return 0;
    }
    int n = f->object_id_length;
    // The text buffer needs one byte more than the ID length. Trailing blanks and control bytes
    // are then cut from the end, so an all-blank ID becomes an empty string.
    memcpy(text, objectId, static_cast<size_t>(n));
    text[n] = 0;
    while (n > 0 && static_cast<uint8_t>(text[n - 1]) <= 32)
        text[--n] = 0;
    return 0;
}

short qbobjIDfromsz(qb_file_handle file, char* objectId, const char* text)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (longIds(f)) {
        long value = 0;
        // Without a leading number the call fails before objectId is touched.
        if (!text || sscanf(text, "%ld", &value) < 1)
            return QB_E_ID_TYPE;
        int32_t v = static_cast<int32_t>(value);
        memcpy(objectId, &v, 4);
        return 0;
    }
    int n = f->object_id_length;
    // Blank padding gives the same form setKey stores; a null text yields an all-blank ID.
    memset(objectId, ' ', static_cast<size_t>(n));
    for (int i = 0; text && i < n && text[i]; ++i)
        objectId[i] = text[i];
    return 0;
}
