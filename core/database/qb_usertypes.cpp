// The table of user-type sizes that a data file keeps in its page 0.
#include <vector>

#include "database/qb_file.h"

namespace {

// The number of 4-byte entries that fit between the start of the table and the end of page 0.
int room(const qb_file* f)
{
    return (f->header.page_size - QB_HDR_USERTYPES) / 4;
}

} // namespace

// Writes the count, then 4 bytes an entry, and returns the bytes used: three types give 2 + 4 * 3
// = 14. Types beyond the room of the page are left out, so dest never needs more than the rest of
// page 0. Without a dictionary only a zero count is written.
int qb_put_usertype_table(const qb_file* f, uint8_t* dest)
{
    const ddq_dictionary* d = qb_dictionary_from_handle(f->dictionary);
    int n = d ? (d->n_usertypes < room(f) ? d->n_usertypes : room(f)) : 0;
    qb_put_u16(dest, static_cast<uint16_t>(n));
    for (int i = 0; i < n; ++i) {
        qb_put_u16(dest + 2 + 4 * i, d->usertypes[i].id);
        qb_put_u16(dest + 4 + 4 * i, d->usertypes[i].size);
    }
    return 2 + 4 * n;
}

short qb_write_usertype_table(qb_file* f)
{
    // A memory-held file has no page on disk to update, so clearing the mark is all there is to
    // do.
    if (f->memory_held) {
        f->usertypes_dirty = 0;
        return 0;
    }
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    std::vector<uint8_t> bytes(static_cast<size_t>(f->header.page_size - QB_HDR_USERTYPE_COUNT));
    int length = qb_put_usertype_table(f, bytes.data());
    bool ok = qb_write_at(f, QB_HDR_USERTYPE_COUNT, bytes.data(), static_cast<DWORD>(length)) == length;
    // The mark goes only after a complete write, so a failed one leaves the table due for writing
    // again.
    if (ok)
        f->usertypes_dirty = 0;
    else
        qb_fail(f, QB_E_IO);
    // Opened for this write alone: closing commits it, or undoes a failed one.
    if (access == 0)
        qb_end_access(f, ok);
    if (!ok) {
        qb_report_error(QB_E_IO, f->file_name);
        return qb_fail(f, QB_E_IO);
    }
    // When this call closed the file, the commit may have failed after the write itself succeeded,
    // and last_error tells. Under an access held by the caller the commit is still to come.
    return access == 0 ? f->last_error : short{0};
}

// Returns the number of entries placed in dest. A failure also gives 0, so callers cannot tell it
// from an empty table by the result alone.
short qb_read_usertype_table(qb_file* f, ddq_usertype* dest, int maxEntries)
{
    if (f->memory_held)
        return 0;
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return 0;
    uint8_t raw[2] = {};
    short n = 0;
    bool ok = qb_read_at(f, QB_HDR_USERTYPE_COUNT, raw, 2) == 2;
    int count = static_cast<int16_t>(qb_get_u16(raw));
    // A count larger than the page can hold means a damaged page and is reported as an error. A
    // negative one, as from the bytes of 65535, is taken as an empty table.
    if (ok && count > room(f)) {
        ok = false;
    } else if (ok && count > 0) {
        // A smaller dest gets the first maxEntries entries, without an error.
        n = static_cast<short>(count < maxEntries ? count : maxEntries);
        std::vector<uint8_t> bytes(4 * static_cast<size_t>(n));
        DWORD size = static_cast<DWORD>(bytes.size());
        ok = n == 0 || qb_read_at(f, QB_HDR_USERTYPES, bytes.data(), size) == static_cast<int32_t>(size);
        for (int i = 0; ok && i < n; ++i)
            dest[i] = {qb_get_u16(&bytes[4 * i]), qb_get_u16(&bytes[4 * i + 2])};
    }
    if (access == 0)
        qb_end_access(f, false);
    if (!ok) {
        qb_report_error(QB_E_IO, f->file_name);
        return 0;
    }
    return n;
}
