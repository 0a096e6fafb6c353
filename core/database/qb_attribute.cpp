// Changing Velda records: inserting, replacing and removing attribute items,
// with the record size cap.
#include <string.h>

#include <windows.h>

#include <vector>

#include "database/qb_record.h"

namespace {

// Removes the item with |id|; 1 removed, 0 absent, -1 damaged record.
short removeItem(const qb_file* f, qb_record* r, int id)
{
    qb_item item{};
    int found = qb_find_attribute(f, r, id, &item);
    if (found <= 0)
        return static_cast<short>(found);
    int length = qb_record_length(r);
    int end = item.offset + item.total;
    // Closes the gap by moving the tail down. The block is not made smaller, so the caller's
    // record pointer stays valid.
    memmove(r + item.offset, r + end, static_cast<size_t>(length - end));
    qb_put_u16(r, static_cast<uint16_t>(length - item.total));
    return 1;
}

} // namespace

short qbinsertatt(qb_file_handle file, qb_record** record, qb_attribute_id id, const void* values, uint16_t count)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (!record || !*record)
        return qb_report_error(QB_E_NO_RECORD, nullptr);
    qb_record* r = *record;
    int absId = id < 0 ? -id : id;
    // A count of 0 removes the item, and values may then be null. The result is 1 when an item was
    // removed, where qbremoveatt returns 0.
    if (count == 0)
        return removeItem(f, r, absId);
    if (!values)
        return qb_report_error(QB_E_NULL_ATT, nullptr);
    int length = qb_record_length(r);
    if (length < qb_header_length(f))
        return QB_E_IO;
    qb_item old{};
    int found = qb_find_attribute(f, r, absId, &old);
    if (found < 0)
        return QB_E_IO;
    int type = qb_attribute_datatype(absId);
    int size = qb_datatype_size(static_cast<ddq_handle>(f->dictionary), type);
    if (size <= 0)
        return QB_E_IO;
    const bool counted = type == QB_TYPE_TEXT || count >= 2;
    // An item is a 2-byte id, a 2-byte count if counted, then the values: one long takes 6 bytes,
    // three take 16.
    const int n = size * count + (counted ? 4 : 2);
    const int oldLength = found ? old.total : 0;
    // An existing item is replaced where it stands; a new one goes to the end.
    const int at = found ? old.offset : length;
    const int growth = n - oldLength;
    if (length + growth > QB_MAX_RECORD) {
        qb_warn(QB_W_MAX_RECORD, "Maximum record len!");
        return qb_fail(f, QB_E_RECSIZE);
    }
    const int restFrom = at + oldLength;
    const int rest = length - restFrom;
    // When shrinking, the tail must move down before the reallocation cuts off the end of the
    // block. When growing, it can move up only afterwards, once the room exists.
    if (growth < 0)
        memmove(r + at + n, r + restFrom, static_cast<size_t>(rest));
    if (growth != 0) {
        auto* grown = static_cast<qb_record*>(qb_realloc_mem(r, length + growth));
        if (!grown) {
            if (growth < 0)
                memmove(r + restFrom, r + at + n, static_cast<size_t>(rest));
            return qb_report_error(QB_E_NOMEM, nullptr);
        }
        // The block may have moved, so the caller's pointer is updated at once.
        r = *record = grown;
    }
    if (growth > 0)
        memmove(r + at + n, r + restFrom, static_cast<size_t>(rest));
    // A negative id marks a non-text item that carries a count; three values of 1230 are stored
    // under -1230. Text always has a count and needs no mark.
    int16_t stored = static_cast<int16_t>(type != QB_TYPE_TEXT && count >= 2 ? -absId : absId);
    qb_put_u16(r + at, static_cast<uint16_t>(stored));
    int valuesAt = at + 2;
    if (counted) {
        qb_put_u16(r + at + 2, count);
        valuesAt += 2;
    }
    // values must not point into the record itself, whose bytes have been shifted and perhaps
    // reallocated by now.
    memcpy(r + valuesAt, values, static_cast<size_t>(size) * count);
    qb_put_u16(r, static_cast<uint16_t>(length + growth));
    return 0;
}

short qbinsertwsz(qb_file_handle file, qb_record** record, qb_attribute_id id, const wchar_t* text, short charset)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (qb_attribute_datatype(id) != QB_TYPE_TEXT)
        return qb_report_error(QB_E_NOT_TEXT, L"qbinsertwsz()");
    unsigned codePage = qb_text_codepage(static_cast<ddq_handle>(f->dictionary), id, charset);
    int wlen = text ? static_cast<int>(wcslen(text)) : 0;
    // The length excludes a terminator, and none is stored. Null or empty text gives 0, which
    // makes qbinsertatt remove the item.
    int n = wlen ? WideCharToMultiByte(codePage, 0, text, wlen, nullptr, 0, nullptr, nullptr) : 0;
    // The item count has 16 bits, so longer text is refused before the cast below could cut it.
    if (n > 0xFFFF)
        return qb_fail(f, QB_E_RECSIZE);
    std::vector<char> narrow(static_cast<size_t>(n) + 1, 0);
    if (n)
        WideCharToMultiByte(codePage, 0, text, wlen, narrow.data(), n, nullptr, nullptr);
    return qbinsertatt(file, record, id, narrow.data(), static_cast<uint16_t>(n));
}

short qbremoveatt(qb_file_handle file, qb_record** record, qb_attribute_id id)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (!record || !*record)
        return qb_report_error(QB_E_NO_RECORD, nullptr);
    short rc = removeItem(f, *record, id);
    // An absent item is no error: 0 means the record no longer holds it, whether or not it did
    // before.
    return rc == 1 ? 0 : rc;
}
