// Reading Velda records: decoding attribute items, copying values out as
// bytes or wide text, and walking the items of a record.
#include <string.h>

#include <windows.h>

#include "database/qb_record.h"

namespace {

// A buffer of size zero or less is left untouched, so callers may pass any pair through here on
// their failure paths.
void clearFirstByte(void* buffer, short bufferSize)
{
    if (buffer && bufferSize >= 1)
        *static_cast<uint8_t*>(buffer) = 0;
}

// The file of a copy call with its out-values cleared; null (buffer emptied)
// when the handle or the record is missing.
qb_file* copyTarget(qb_file_handle file, const qb_record* record, uint16_t* count, void* buffer, short bufferSize)
{
    // The count is zeroed before the handle is checked, so every failing path of the copy calls
    // leaves it at 0.
    if (count)
        *count = 0;
    qb_file* f = qb_file_from_handle(file);
    if (f && record)
        return f;
    clearFirstByte(buffer, bufferSize);
    return nullptr;
}

// Copies the item at the file's attribute cursor, or ends the walk.
void* copyAtCursor(qb_file* f, const qb_record* r, qb_attribute_id* id, uint16_t* count, void* buffer,
                   short bufferSize)
{
    qb_item item{};
    int length = qb_record_length(r);
    // The cursor must lie inside the record: 0 and -1 both mean there is nothing to read. Any
    // failure sets it to -1, so later next calls keep returning null until a first call starts a
    // new walk.
    if (f->attribute_cursor <= 0 || f->attribute_cursor >= length ||
        !qb_attribute_item_at(f, r, f->attribute_cursor, &item)) {
        f->attribute_cursor = -1;
        clearFirstByte(buffer, bufferSize);
        return nullptr;
    }
    // Arrays are stored under the negated id; the caller gets the positive one.
    if (id)
        *id = static_cast<qb_attribute_id>(item.id < 0 ? -item.id : item.id);
    return qb_copy_item(r, item, count, buffer, bufferSize);
}

} // namespace

// Bounds are checked before each read: first the id word, then the count word if there is one,
// then the values. On false the item may be partly filled and must not be used.
bool qb_attribute_item_at(const qb_file* f, const qb_record* r, int offset, qb_item* item)
{
    int length = qb_record_length(r);
    if (offset < 0 || offset + 2 > length)
        return false;
    item->offset = offset;
    item->id = static_cast<int16_t>(qb_get_u16(r + offset));
    item->type = qb_attribute_datatype(item->id);
    // Arrays and texts carry a count word after the id; other items hold one value. With 4-byte
    // values, an array of three takes 4 + 3 * 4 = 16 bytes and a single value 2 + 4 = 6.
    bool counted = item->id < 0 || item->type == QB_TYPE_TEXT;
    item->values = offset + (counted ? 4 : 2);
    if (counted && offset + 4 > length)
        return false;
    item->count = counted ? qb_get_u16(r + offset + 2) : 1;
    item->item_size = qb_datatype_size(static_cast<ddq_handle>(f->dictionary), item->type);
    // A type without a positive size cannot be measured, so the walk could not find the next item.
    if (item->item_size <= 0)
        return false;
    item->total = item->values - offset + item->count * item->item_size;
    if (offset + item->total > length) {
        qb_warn(QB_W_ATT_OVERFLOW, "WARNING:Attribute overflow!");
        return false;
    }
    return true;
}

// Walks from the end of the header, stepping by each item's total, which is never below 2, so the
// loop always advances. The sign of the id is ignored on both sides, and on 1 the item is left
// decoded for the caller.
int qb_find_attribute(const qb_file* f, const qb_record* r, int id, qb_item* item)
{
    if (id < 0)
        id = -id;
    int length = qb_record_length(r);
    int offset = qb_header_length(f);
    if (length < offset)
        return 0;
    while (offset < length) {
        if (!qb_attribute_item_at(f, r, offset, item))
            return -1;
        if (item->id == id || item->id == -id)
            return 1;
        offset += item->total;
    }
    return 0;
}

// With a buffer, the values are cut to what fits and count reports the number copied. Without one,
// memory is allocated for all of them and passes to the caller.
void* qb_copy_item(const qb_record* r, const qb_item& item, uint16_t* count, void* buffer, short bufferSize)
{
    int n = item.count;
    const bool text = item.type == QB_TYPE_TEXT;
    uint8_t* dest = static_cast<uint8_t*>(buffer);
    if (dest) {
        int size = bufferSize < 0 ? 0 : bufferSize;
        // Text keeps one byte for its terminator: 10 characters into 8 bytes copy 7. Other types
        // copy whole values only: three 4-byte values into 10 bytes copy 2.
        if (text && n + 1 > size)
            n = size > 0 ? size - 1 : 0;
        else if (!text && n * item.item_size > size)
            n = size / item.item_size;
        // Not even the terminator fits here, so nothing is written and count keeps the caller's
        // value.
        if (text && size == 0)
            return buffer;
    } else {
        // The extra byte is for the terminator of a text.
        dest = static_cast<uint8_t*>(qb_alloc_mem(n * item.item_size + 1));
        if (!dest) {
            qb_report_error(QB_E_NOMEM, nullptr);
            return nullptr;
        }
    }
    memcpy(dest, r + item.values, static_cast<size_t>(n) * item.item_size);
    if (text)
        dest[n] = 0;
    if (count)
        *count = static_cast<uint16_t>(n);
    return dest;
}

void* qbcopyatt(qb_file_handle file, const qb_record* record, qb_attribute_id id, uint16_t* count, void* buffer,
                short bufferSize)
{
    const qb_file* f = copyTarget(file, record, count, buffer, bufferSize);
    if (!f)
        return nullptr;
    qb_item item{};
    // An absent attribute and a damaged record give the same result here: null and an emptied
    // buffer.
    if (qb_find_attribute(f, record, id, &item) != 1) {
        clearFirstByte(buffer, bufferSize);
        return nullptr;
    }
    return qb_copy_item(record, item, count, buffer, bufferSize);
}

// The position is kept in the open file, not in the record, so a file has one walk at a time, and
// the next calls must be given the same record.
void* qbcopyfirstatt(qb_file_handle file, const qb_record* record, qb_attribute_id* id, uint16_t* count,
                     void* buffer, short bufferSize)
{
    qb_file* f = copyTarget(file, record, count, buffer, bufferSize);
    if (!f)
        return nullptr;
    int h = qb_header_length(f);
    int length = qb_record_length(record);
    // A record with nothing beyond its header gets 0 or -1, and copyAtCursor ends the walk for
    // both.
    f->attribute_cursor = static_cast<int16_t>(length > h ? h : length == h ? 0 : -1);
    return copyAtCursor(f, record, id, count, buffer, bufferSize);
}

void* qbcopynextatt(qb_file_handle file, const qb_record* record, qb_attribute_id* id, uint16_t* count,
                    void* buffer, short bufferSize)
{
    qb_file* f = copyTarget(file, record, count, buffer, bufferSize);
    if (!f)
        return nullptr;
    qb_item item{};
    // The cursor still stands on the item returned last, so it is decoded again to learn its
    // length before stepping over it.
    if (f->attribute_cursor > 0 && qb_attribute_item_at(f, record, f->attribute_cursor, &item))
        f->attribute_cursor = static_cast<int16_t>(f->attribute_cursor + item.total);
    else
        f->attribute_cursor = -1;
    return copyAtCursor(f, record, id, count, buffer, bufferSize);
}

wchar_t* qbcopywsz(qb_file_handle file, const qb_record* record, qb_attribute_id id, wchar_t* buffer,
                   short bufferBytes, short charset)
{
    if (buffer && bufferBytes >= 2)
        buffer[0] = 0;
    const qb_file* f = qb_file_from_handle(file);
    if (!f || !record)
        return nullptr;
    if (qb_attribute_datatype(id) != QB_TYPE_TEXT) {
        qb_report_error(QB_E_NOT_TEXT, L"qbcopywsz()");
        return nullptr;
    }
    uint16_t n = 0;
    // Passing no buffer makes qb_copy_item allocate the whole text, so it is not cut before the
    // conversion; it is freed below on every later path.
    char* narrow = static_cast<char*>(qbcopyatt(file, record, id, &n, nullptr, 0));
    if (!narrow)
        return nullptr;
    unsigned codePage = qb_text_codepage(static_cast<ddq_handle>(f->dictionary), id, charset);
    wchar_t* out = buffer;
    if (buffer) {
        int room = bufferBytes / 2;
        if (room > 0) {
            // The length n leaves out the terminator, so the conversion writes none and it is
            // added here. With room for 5, a result of 4 is ended at index 4; a result of 5 loses
            // its last character to the terminator. An empty text skips the call, which rejects a
            // length of 0.
            int got = n ? MultiByteToWideChar(codePage, 0, narrow, n, buffer, room) : 0;
            buffer[got < room ? (got > 0 ? got : 0) : room - 1] = 0;
        }
    } else {
        // The first pass only measures; the second converts into memory of exactly that size plus
        // the terminator.
        int need = n ? MultiByteToWideChar(codePage, 0, narrow, n, nullptr, 0) : 0;
        out = static_cast<wchar_t*>(qb_alloc_mem(static_cast<int>(sizeof(wchar_t)) * (need + 1)));
        if (out) {
            int got = need ? MultiByteToWideChar(codePage, 0, narrow, n, out, need) : 0;
            out[got > 0 ? got : 0] = 0;
        } else {
            qb_report_error(QB_E_NOMEM, nullptr);
        }
    }
    qb_free_mem(narrow);
    return out;
}
