// Velda stream sinks and sources: putting and getting bytes, and the head.
#include <string.h>

#include "database/qb_stream.h"

namespace {

// Room a growing memory sink takes beyond what it needs now.
constexpr int32_t kGrowth = 8000;

short report(const qb_stream* s, short code)
{
    return qb_report_error(code, s->name);
}

} // namespace

// Appends at the current position. When a memory sink cannot grow, its block is freed and the
// counters go back to 0, so a caller must stop at the first failure: a further put would begin a
// new block without the earlier bytes.
short qb_stream_put(qb_stream* s, const void* bytes, int32_t count)
{
    if (count <= 0)
        return 0;
    if (s->kind == QB_STREAM_FILE) {
        DWORD written = 0;
        if (!WriteFile(s->file, bytes, static_cast<DWORD>(count), &written, nullptr) ||
            written != static_cast<DWORD>(count))
            return report(s, QB_E_IO);
        s->position += count;
        return 0;
    }
    // Added in 64 bits, so the sum cannot wrap. At position 8000 with capacity 8032, putting 100
    // bytes needs 8100 and grows the block to 16100.
    const int64_t needed = static_cast<int64_t>(s->position) + count;
    if (needed > s->capacity) {
        // Sizes are kept as int32_t, so growth beyond INT32_MAX is treated like a lack of memory.
        void* grown = needed + kGrowth > INT32_MAX ? nullptr
                                                   : qb_realloc_mem(s->block, static_cast<int>(needed + kGrowth));
        if (!grown) {
            qb_free_mem(s->block);
            s->block = nullptr;
            s->valid = s->position = s->capacity = 0;
            return report(s, QB_E_NOMEM);
        }
        s->block = static_cast<uint8_t*>(grown);
        s->capacity = static_cast<int32_t>(needed + kGrowth);
    }
    memcpy(s->block + s->position, bytes, static_cast<size_t>(count));
    s->position += count;
    if (s->position > s->valid)
        s->valid = s->position;
    return 0;
}

// Takes 64 bits so that an unsigned 32-bit block length arrives as it is and not as a negative
// number. With valid 100 and position 90, a count of 10 passes and 11 fails.
short qb_stream_check(qb_stream* s, int64_t count)
{
    if (count < 0 || count > static_cast<int64_t>(s->valid) - s->position ||
        (s->kind == QB_STREAM_MEMORY && !s->block && count > 0))
        return report(s, s->kind == QB_STREAM_FILE ? QB_E_IO : QB_E_STREAM_OVERFLOW);
    return 0;
}

short qb_stream_get(qb_stream* s, void* buffer, int32_t count)
{
    short rc = qb_stream_check(s, count);
    if (rc < 0 || count == 0)
        return rc;
    if (s->kind == QB_STREAM_FILE) {
        DWORD got = 0;
        // The size was taken when the file was opened. A read that returns fewer bytes than asked
        // for is therefore a failure, and position stays where it was.
        if (!ReadFile(s->file, buffer, static_cast<DWORD>(count), &got, nullptr) || got != static_cast<DWORD>(count))
            return report(s, QB_E_IO);
    } else {
        memcpy(buffer, s->block + s->position, static_cast<size_t>(count));
    }
    s->position += count;
    return 0;
}

short qb_stream_read_header(qb_stream* s, uint32_t* updateVersion, qb_stream_layout* layout)
{
    uint8_t head[QB_STREAM_HEAD_SIZE];
    // The head is read in three steps, 12, 2 and 18 bytes, so that a foreign stream is reported as
    // such and another version as another version, even when fewer than 32 bytes are there. The
    // outputs are set only after all three succeed.
    short rc = qb_stream_get(s, head, sizeof QB_STREAM_MAGIC);
    if (rc < 0)
        return rc;
    if (memcmp(head, QB_STREAM_MAGIC, sizeof QB_STREAM_MAGIC) != 0)
        return report(s, QB_E_NOT_VELDA);
    rc = qb_stream_get(s, head + 12, 2);
    if (rc < 0)
        return rc;
    if (qb_get_u16(head + 12) != QB_STREAM_VERSION)
        return report(s, QB_E_FORMAT);
    rc = qb_stream_get(s, head + 14, QB_STREAM_HEAD_SIZE - 14);
    if (rc < 0)
        return rc;
    *updateVersion = qb_get_u32(head + 14);
    const uint8_t* l = head + 18;
    layout->page_size = qb_get_u16(l);
    // The sign matters: -4 is written as 65532 and must come back as -4.
    layout->key_length = static_cast<int16_t>(qb_get_u16(l + 2));
    layout->key_kind = qb_get_u16(l + 4);
    layout->class_id_length = qb_get_u16(l + 6);
    layout->object_id_length = qb_get_u16(l + 8);
    layout->format_level = qb_get_u16(l + 10);
    return 0;
}

qb_stream_layout qb_file_stream_layout(const qb_file* f)
{
    qb_stream_layout l;
    l.page_size = f->header.page_size;
    // Taken from the header, which keeps the signed form with its -4 for long object IDs;
    // f->key_length is the byte count used for copying keys.
    l.key_length = f->header.key_length;
    l.key_kind = f->key_kind;
    l.class_id_length = static_cast<uint16_t>(f->class_id_length);
    l.object_id_length = static_cast<uint16_t>(f->object_id_length);
    l.format_level = QB_STREAM_FORMAT_LEVEL;
    return l;
}
