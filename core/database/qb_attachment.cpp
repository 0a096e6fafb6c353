// Attachments of Velda records: bulk data stored in its own page chain with
// one record, found by the record's key.
#include <string.h>

#include "database/qb_index.h"
#include "database/velda_stream.h"

namespace {

// Keeps the file's current key and class through a call and leaves the
// position invalid afterwards.
class KeptPosition {
public:
    explicit KeptPosition(qb_file* f) : f_(f)
    {
        memcpy(key_, f->current_key, sizeof key_);
        memcpy(class_, f->current_class, sizeof class_);
    }
    ~KeptPosition()
    {
        memcpy(f_->current_key, key_, sizeof key_);
        memcpy(f_->current_class, class_, sizeof class_);
        // Key and class are back, but no place in the file has been looked up for them, so the
        // position must not be used.
        f_->position_valid = 0;
    }
    // A copy would write the saved values back a second time.
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    qb_file* f_;
    uint8_t key_[sizeof(qb_file::current_key)];
    uint8_t class_[sizeof(qb_file::current_class)];
};

// The attachment (mode 2) or its length (mode 1) of the stored record with
// the key of record.
uint8_t* locate(qb_file* f, const qb_record* record, int mode, int32_t* length)
{
    *length = 0;
    if (!record)
        return nullptr;
    uint8_t key[50];
    // The key goes into a local buffer of 50 bytes, which f->key_length must not exceed.
    memcpy(key, qb_record_key(f, record), static_cast<size_t>(f->key_length));
    return qb_locate_record(f, QB_FIND_EXACT, key, 1, mode, length);
}

} // namespace

short qbsaverecwithahm(qb_file_handle file, const qb_record* record, const void* attachment, int32_t length)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    KeptPosition kept(f);
    // Without data the record is stored with length 0; qbdeleteahm passes -1 instead to remove an
    // attachment.
    const bool withData = attachment && length >= 1;
    return qb_store_record(f, record, withData ? static_cast<const uint8_t*>(attachment) : nullptr,
                           withData ? length : 0);
}

void* qbgetahm(qb_file_handle file, const qb_record* record, int32_t* length)
{
    int32_t got = 0;
    qb_file* f = qb_file_from_handle(file);
    uint8_t* block = nullptr;
    if (!f) {
        // A bad handle shows only in length, as a negative code beside the null result.
        got = QB_E_FILE_HANDLE;
    } else {
        KeptPosition kept(f);
        block = locate(f, record, QB_ATT_DATA, &got);
        if (!block)
            got = 0;
    }
    if (length)
        *length = got;
    // The block is neither kept nor freed here; it passes to the caller.
    return block;
}

int32_t qbgetahmlen(qb_file_handle file, const qb_record* record)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    KeptPosition kept(f);
    int32_t length = 0;
    locate(f, record, QB_ATT_LENGTH, &length);
    // No record, no attachment and a failed search all give 0; only a bad handle gives a negative
    // result.
    return length > 0 ? length : 0;
}

short qbdeleteahm(qb_file_handle file, const qb_record* record)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    KeptPosition kept(f);
    // One access spans both the search and the store. It is ended below only if this call returned
    // 0.
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    int32_t unused = 0;
    uint8_t* stored = locate(f, record, QB_ATT_NONE, &unused);
    // The stored copy is written back, not the caller's record, so unsaved changes in the latter
    // stay out of the file. A record that is not found counts as success.
    short rc = stored ? qb_store_record(f, stored, nullptr, -1) : short{0};
    // Freed only after the store, which reads from it.
    qb_free_mem(stored);
    if (access == 0)
        qb_end_access(f, true);
    return rc;
}
