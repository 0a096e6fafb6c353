// Writing the blocks of a Velda stream from a data file and reading them back
// into one, with every length checked against the bytes the stream has left.
#include <string.h>

#include <memory>
#include <vector>

#include "database/qb_index.h"
#include "database/qb_stream.h"
#include "database/velda_access.h"

namespace {

// The six bytes in front of each block: two for the type, four for the number of bytes that
// follow. The length does not count the head itself.
struct BlockHead {
    uint16_t type;
    uint32_t length;
};

// Lets unique_ptr return blocks to the engine heap, where records and attachments come from;
// delete would be wrong for them.
struct Freed {
    void operator()(void* block) const { qb_free_mem(block); }
};

short putBlockHead(qb_stream* s, uint16_t type, uint32_t length)
{
    uint8_t head[QB_STREAM_BLOCK_HEAD];
    qb_put_u16(head, type);
    qb_put_u32(head + 2, length);
    return qb_stream_put(s, head, sizeof head);
}

short putBlock(qb_stream* s, uint16_t type, const void* bytes, int32_t length)
{
    short rc = putBlockHead(s, type, static_cast<uint32_t>(length));
    return rc < 0 ? rc : qb_stream_put(s, bytes, length);
}

// Fills the 32 bytes in the order qb_stream_read_header takes them apart: 12 of magic, 2 of
// version at 12, 4 of update version at 14, then seven 16-bit values from 18, the last a zero (18
// + 7 * 2 = 32). Changing one side means changing the other.
short putHead(qb_stream* s, const qb_file* f)
{
    uint8_t head[QB_STREAM_HEAD_SIZE] = {};
    memcpy(head, QB_STREAM_MAGIC, sizeof QB_STREAM_MAGIC);
    qb_put_u16(head + 12, QB_STREAM_VERSION);
    qb_put_u32(head + 14, f->header.update_version);
    const qb_stream_layout l = qb_file_stream_layout(f);
    uint8_t* at = head + 18;
    for (uint16_t v : {l.page_size, static_cast<uint16_t>(l.key_length), l.key_kind, l.class_id_length,
                       l.object_id_length, l.format_level, uint16_t{0}}) {
        qb_put_u16(at, v);
        at += 2;
    }
    return qb_stream_put(s, head, sizeof head);
}

// An empty table writes no block at all, and the reader treats the block as optional. Each entry
// takes 4 bytes, ID then size, so three types give a block of length 12.
short putUserTypes(qb_stream* s, const ddq_dictionary* d)
{
    if (d->n_usertypes <= 0)
        return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(d->n_usertypes) * 4);
    for (int i = 0; i < d->n_usertypes; ++i) {
        qb_put_u16(&bytes[i * 4], d->usertypes[i].id);
        qb_put_u16(&bytes[i * 4 + 2], d->usertypes[i].size);
    }
    return putBlock(s, QB_BLOCK_USERTYPES, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Like putUserTypes, but with 3 bytes an entry: two for the ID and one for the character set. Two
// entries give a block of length 6.
short putCharsets(qb_stream* s, const ddq_dictionary* d)
{
    if (d->n_charsets <= 0)
        return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(d->n_charsets) * 3);
    for (int i = 0; i < d->n_charsets; ++i) {
        qb_put_u16(&bytes[i * 3], d->charsets[i].id);
        bytes[i * 3 + 2] = d->charsets[i].charset;
    }
    return putBlock(s, QB_BLOCK_CHARSETS, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Puts one record and its attachment; 0 or -1.
short putRecord(qb_stream* s, qb_file* f, const qb_record* r)
{
    uint8_t key[50];
    memcpy(key, qb_record_key(f, r), static_cast<size_t>(f->key_length));
    int32_t length = 0;
    std::unique_ptr<uint8_t, Freed> attachment(qb_locate_record(f, QB_FIND_EXACT, key, 1, QB_ATT_DATA, &length));
    // The attachment has to follow its record directly, since readRecord looks for it only in the
    // next block. An empty attachment is left out.
    if (putBlock(s, QB_BLOCK_RECORD, r, qb_record_length(r)) < 0)
        return QB_E_IO;
    if (attachment && length > 0 && putBlock(s, QB_BLOCK_ATTACHMENT, attachment.get(), length) < 0)
        return QB_E_IO;
    return 0;
}

// The head is meaningful only when the result is 0, so callers test that first.
short readHead(qb_stream* s, BlockHead* head)
{
    uint8_t bytes[QB_STREAM_BLOCK_HEAD];
    short rc = qb_stream_get(s, bytes, sizeof bytes);
    head->type = qb_get_u16(bytes);
    head->length = qb_get_u32(bytes + 2);
    return rc;
}

short skip(qb_stream* s, uint32_t length)
{
    // The check comes before the seek because Windows lets a file pointer move past the end
    // without an error. It also bounds length by the int32_t range, so the cast below loses
    // nothing.
    short rc = qb_stream_check(s, length);
    if (rc < 0 || length == 0)
        return rc;
    if (s->kind == QB_STREAM_FILE) {
        LARGE_INTEGER by;
        by.QuadPart = length;
        if (!SetFilePointerEx(s->file, by, nullptr, FILE_CURRENT))
            return qb_report_error(QB_E_IO, s->name);
    }
    s->position += static_cast<int32_t>(length);
    return 0;
}

// A new block with the next length bytes (length already checked to be > 0).
short readBlock(qb_stream* s, uint32_t length, std::unique_ptr<uint8_t, Freed>* out)
{
    // Checked before allocating, so a damaged length such as 4,000,000,000 is reported as an error
    // and never becomes a request for memory.
    short rc = qb_stream_check(s, length);
    if (rc < 0)
        return rc;
    out->reset(static_cast<uint8_t*>(qb_alloc_mem(static_cast<int>(length))));
    if (!*out)
        return qb_report_error(QB_E_NOMEM, s->name);
    return qb_stream_get(s, out->get(), static_cast<int32_t>(length));
}

// Entries are read even when registerThem is false, because the stream has to stand at the next
// block head afterwards. A length that is no multiple of 4 cannot be a table and is refused before
// any entry is read.
short readUserTypes(qb_file* f, qb_stream* s, uint32_t length, bool registerThem)
{
    if (length % 4)
        return qb_report_error(QB_E_NOT_VELDA, s->name);
    ddq_dictionary* d = qb_dictionary_from_handle(static_cast<ddq_handle>(f->dictionary));
    for (uint32_t i = 0; i < length / 4; ++i) {
        uint8_t entry[4];
        short rc = qb_stream_get(s, entry, sizeof entry);
        if (rc < 0)
            return rc;
        if (!registerThem)
            continue;
        rc = d ? ddq_register_usertype(d, static_cast<short>(qb_get_u16(entry)), qb_get_u16(entry + 2))
               : short{QB_E_DB_HANDLE};
        if (rc < 0)
            return qb_report_error(rc, s->name);
    }
    return 0;
}

// Adds each entry to the dictionary of the file as it is read. A missing dictionary and a failed
// addition are reported alike, as QB_E_NOMEM.
short readCharsets(qb_file* f, qb_stream* s, uint32_t length)
{
    if (length % 3)
        return qb_report_error(QB_E_NOT_VELDA, s->name);
    ddq_dictionary* d = qb_dictionary_from_handle(static_cast<ddq_handle>(f->dictionary));
    for (uint32_t i = 0; i < length / 3; ++i) {
        uint8_t entry[3];
        short rc = qb_stream_get(s, entry, sizeof entry);
        if (rc < 0)
            return rc;
        if (!d || qb_add_charset(d, static_cast<short>(qb_get_u16(entry)), entry[2]) < 0)
            return qb_report_error(QB_E_NOMEM, s->name);
    }
    return 0;
}

// The blocks after the end of the records: charsets, up to the end of the stream.
short readTail(qb_file* f, qb_stream* s)
{
    // Other block types are skipped by their length. Only the end-of-stream block gives success: a
    // stream that simply runs out fails in readHead.
    for (;;) {
        BlockHead head;
        short rc = readHead(s, &head);
        if (rc < 0)
            return rc;
        if (head.type == QB_BLOCK_END_STREAM)
            return 0;
        rc = head.type == QB_BLOCK_CHARSETS ? readCharsets(f, s, head.length) : skip(s, head.length);
        if (rc < 0)
            return rc;
    }
}

// Reads a record block and the attachment block after it, stores them and
// leaves the next head in head.
short readRecord(qb_file* f, qb_stream* s, BlockHead* head)
{
    const uint32_t length = head->length;
    // The lower limit ensures that a complete record header is there before qb_record_length looks
    // at it; the upper one is the largest record the engine takes.
    if (length < static_cast<uint32_t>(qb_header_length(f)) || length > static_cast<uint32_t>(QB_MAX_RECORD))
        return qb_report_error(QB_E_NOT_VELDA, s->name);
    std::unique_ptr<uint8_t, Freed> record, attachment;
    short rc = readBlock(s, length, &record);
    if (rc < 0)
        return rc;
    // qb_store_record gets no length and has to rely on the one inside the record, so that must
    // agree with the bytes really read.
    if (static_cast<uint32_t>(qb_record_length(record.get())) != length)
        return qb_report_error(QB_E_NOT_VELDA, s->name);
    // Reads ahead, as only the next head shows whether an attachment belongs to this record. With
    // a 200-byte record and a 1000-byte attachment the call consumes 200 + 6 + 1000 + 6 bytes and
    // stops behind the following head.
    rc = readHead(s, head);
    if (rc < 0)
        return rc;
    int32_t attachmentLength = 0;
    // An attachment block of length 0 is not taken here. Its head stays in head, and the loop of
    // qb_read_stream_body skips it.
    if (head->type == QB_BLOCK_ATTACHMENT && head->length > 0) {
        rc = readBlock(s, head->length, &attachment);
        if (rc < 0)
            return rc;
        attachmentLength = static_cast<int32_t>(head->length);
        rc = readHead(s, head);
        if (rc < 0)
            return rc;
    }
    // Stored only now, so that record and attachment go in together and a damaged attachment keeps
    // its record out too.
    rc = qb_store_record(f, record.get(), attachment.get(), attachmentLength);
    return rc < 0 ? qb_report_error(rc, s->name) : short{0};
}

} // namespace

short qb_write_stream_body(qb_file_handle file, qb_stream* s)
{
    qb_file* f = qb_file_from_handle(file);
    const ddq_dictionary* d = f ? qb_dictionary_from_handle(static_cast<ddq_handle>(f->dictionary)) : nullptr;
    if (!d)
        return QB_E_IO;
    if (putHead(s, f) < 0 || putUserTypes(s, d) < 0)
        return QB_E_IO;
    // The next record is found from the current one before reset frees it. Both walk functions
    // apply the filters, so records that fail them never reach the stream.
    for (std::unique_ptr<uint8_t, Freed> r(qbfirstrec(file)); r; r.reset(qbnextrec(file, r.get()))) {
        if (putRecord(s, f, r.get()) < 0)
            return QB_E_IO;
    }
    // The walk also ends with null when a read fails. Without this test a cut-off walk would be
    // closed with end blocks and look complete.
    if (f->last_error < 0)
        return f->last_error;
    // Charsets stand between the two end blocks because readers of streams below format level 105
    // stop at the first one. Moving them forward would change what such a stream means.
    if (putBlockHead(s, QB_BLOCK_END_RECORDS, 0) < 0 || putCharsets(s, d) < 0 ||
        putBlockHead(s, QB_BLOCK_END_STREAM, 0) < 0)
        return QB_E_IO;
    return 0;
}

short qb_read_stream_body(qb_file* f, qb_stream* s, const qb_stream_layout& layout, bool registerUserTypes)
{
    BlockHead head;
    short rc = readHead(s, &head);
    if (rc < 0)
        return rc;
    // User types count only as the very first block, before any record that may use them. A block
    // of this type met later is skipped like an unknown one.
    if (head.type == QB_BLOCK_USERTYPES) {
        rc = readUserTypes(f, s, head.length, registerUserTypes);
        if (rc >= 0)
            rc = readHead(s, &head);
        if (rc < 0)
            return rc;
    }
    // Every pass consumes at least one block head, so the loop ends with the stream.
    for (;;) {
        // A level 104 stream is complete here, and looking for another head would fail at its end.
        // From 105 on, readTail must still find the end-of-stream block.
        if (head.type == QB_BLOCK_END_RECORDS)
            return layout.format_level < QB_STREAM_FORMAT_LEVEL ? short{0} : readTail(f, s);
        if (head.type == QB_BLOCK_RECORD && head.length > 0) {
            // readRecord has already read the next head, so this branch must not read another one;
            // the branch for skipped blocks has to.
            rc = readRecord(f, s, &head);
        } else {
            rc = skip(s, head.length);
            if (rc >= 0)
                rc = readHead(s, &head);
        }
        if (rc < 0)
            return rc;
    }
}
