// Finding and walking Velda records by key and by class, saving and deleting
// them, and single attributes by key, all through the record index.
#include <string.h>

#include "database/qb_filter.h"
#include "database/qb_index.h"
#include "database/velda_access.h"

namespace {

// Steps with mode (3 or 4) from each record that fails the filters.
qb_record* skipFiltered(qb_file* f, qb_record* r, int mode)
{
    uint8_t key[50];
    while (r && !qb_filter_accepts(f, r)) {
        // The key has to be copied before the record holding it is freed; it is the point the next
        // step starts from. This function owns the record it is given and returns either that one
        // or a later one.
        qb_copy_key(key, qb_record_key(f, r), f->key_length);
        qb_free_mem(r);
        r = qb_locate_record(f, mode, key, 1, QB_ATT_NONE, nullptr);
    }
    return r;
}

// With a record the walk starts from its key. With null it starts from the current key, and the 0
// passed to qb_locate_record marks that case. The given record is only read and remains the
// caller's.
qb_record* step(qb_file_handle file, const qb_record* record, int mode)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    uint8_t key[50];
    qb_copy_key(key, record ? qb_record_key(f, record) : f->current_key, f->key_length);
    qb_record* r = qb_locate_record(f, mode, key, record ? 1 : 0, QB_ATT_NONE, nullptr);
    return skipFiltered(f, r, mode);
}

bool inClass(const qb_file* f, const qb_record* r, const uint8_t* classId)
{
    return memcmp(r + f->class_id_offset, classId, static_cast<size_t>(f->class_id_length)) == 0;
}

// Walks from a key to the first record of a class that passes the filters.
qb_record* memberWalk(qb_file* f, const uint8_t* start, int firstMode, int mode, const uint8_t* classId,
                      bool fromPosition)
{
    uint8_t key[50], cls[4] = {};
    // Copied first, because start may point into f->current_key or into a record of the caller,
    // while key is overwritten at each step.
    memcpy(key, start, static_cast<size_t>(f->key_length));
    memcpy(cls, classId, static_cast<size_t>(f->class_id_length));
    // Held across the whole walk, so the many single lookups run within one access.
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return nullptr;
    qb_record* result = nullptr;
    qb_record* r = qb_locate_record(f, firstMode, key, fromPosition ? 0 : 1, QB_ATT_NONE, nullptr);
    while (r) {
        memcpy(key, qb_record_key(f, r), static_cast<size_t>(f->key_length));
        if (inClass(f, r, cls) && qb_filter_accepts(f, r)) {
            result = r;
            break;
        }
        // Worked out before the record is freed, as the class ID lies inside it.
        bool otherClass = !inClass(f, r, cls);
        qb_free_mem(r);
        // With key kind 1 the class ID leads the key, so members stand together and the first
        // foreign record ends the walk. With other kinds they may be scattered, and the walk goes
        // on to the end of the file.
        if (otherClass && f->key_kind == 1)
            break;
        r = qb_locate_record(f, mode, key, 1, QB_ATT_NONE, nullptr);
    }
    if (access == 0)
        qb_end_access(f, false);
    // Even without a hit the position is set, to the last key looked at and the class searched
    // for, so that a following step with a null record has both to start from.
    if (!result) {
        memcpy(f->current_key, key, static_cast<size_t>(f->key_length));
        memcpy(f->current_class, cls, sizeof cls);
        f->position_valid = 0;
    }
    return result;
}

// Start key of a class walk: the class ID (key kind 1) before a fill of 0 or 0xFE.
const uint8_t* classStart(const qb_file* f, uint8_t* key, const char* classId, uint8_t fill)
{
    // With key kind 1, class ID "ABCD" and fill 0, the key is ABCD followed by zeros, in front of
    // the members of that class. With other kinds the fill alone remains and the walk covers the
    // file from one end.
    memset(key, fill, 50);
    if (f->key_kind == 1)
        memcpy(key, classId, static_cast<size_t>(f->class_id_length));
    return key;
}

// First or last member of a class.
qb_record* classWalk(qb_file_handle file, const char* classId, uint8_t fill, int firstMode, int mode)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f || !classId)
        return nullptr;
    uint8_t key[50];
    return memberWalk(f, classStart(f, key, classId, fill), firstMode, mode,
                      reinterpret_cast<const uint8_t*>(classId), false);
}

// Next or previous member from a record, or (null) from the current position.
qb_record* memberStep(qb_file_handle file, const qb_record* record, int mode)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    const uint8_t* key = record ? qb_record_key(f, record) : f->current_key;
    uint8_t cls[4] = {};
    // The class comes from the same source as the key: from the record, or from the current
    // position that qbseek or an unsuccessful walk has set.
    memcpy(cls, record ? record + f->class_id_offset : f->current_class, static_cast<size_t>(f->class_id_length));
    return memberWalk(f, key, mode, mode, cls, !record);
}

// Looks up the exact key without applying the filters, so the attribute functions also reach
// records that a walk would pass over.
qb_record* findExact(qb_file* f, const char* classId, const char* objectId)
{
    uint8_t key[50];
    qb_make_key(f, key, classId, objectId);
    return qb_locate_record(f, QB_FIND_EXACT, key, 1, QB_ATT_NONE, nullptr);
}

} // namespace

// With flag 1 the result is the first record at or after the key that passes the filters.
// Otherwise only the exact key counts, and the filters are not asked.
qb_record* qbfindrec(qb_file_handle file, const char* classId, const char* objectId, short flag)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    uint8_t key[50];
    qb_make_key(f, key, classId, objectId);
    qb_record* r = qb_locate_record(f, flag == 1 ? QB_FIND_AT_OR_AFTER : QB_FIND_EXACT, key, 1, QB_ATT_NONE, nullptr);
    return flag == 1 ? skipFiltered(f, r, QB_FIND_NEXT) : r;
}

qb_record* qbfirstrec(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    uint8_t key[50] = {};
    return skipFiltered(f, qb_locate_record(f, QB_FIND_FIRST, key, 1, QB_ATT_NONE, nullptr), QB_FIND_NEXT);
}

qb_record* qblastrec(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return nullptr;
    f->position_valid = 0;
    // Stands in for a record behind the last one: its key is all 0xFE, and the length in front
    // makes it a bare header. Stepping back from it arrives at the last record.
    uint8_t high[2 + 50 + 4];
    memset(high, 0xFE, sizeof high);
    qb_put_u16(high, static_cast<uint16_t>(qb_header_length(f)));
    return step(file, high, QB_FIND_PREV);
}

qb_record* qbnextrec(qb_file_handle file, const qb_record* record)
{
    return step(file, record, QB_FIND_NEXT);
}

qb_record* qbprevrec(qb_file_handle file, const qb_record* record)
{
    return step(file, record, QB_FIND_PREV);
}

short qbexistrec(qb_file_handle file, const char* classId, const char* objectId)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return 0;
    uint8_t key[50];
    qb_make_key(f, key, classId, objectId);
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return 0;
    int16_t path[5];
    // Only the index is searched and no record is read. An empty file is answered without a
    // search, and a failed search counts as not found.
    short rc = f->header.record_count ? qb_find_path(f, key, path) : 1;
    if (access == 0)
        qb_end_access(f, false);
    return rc == 0 ? 1 : 0;
}

// Only sets the position and does not look whether the record exists. A following qbnextrec or
// qbnextmember with a null record starts from here. Without a class ID the current class is all
// zeros.
short qbseek(qb_file_handle file, const char* classId, const char* objectId)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    f->position_valid = 0;
    qb_make_key(f, f->current_key, classId, objectId);
    memset(f->current_class, 0, sizeof f->current_class);
    if (classId)
        memcpy(f->current_class, classId, static_cast<size_t>(f->class_id_length));
    return 0;
}

short qbsaverec(qb_file_handle file, const qb_record* record)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    f->position_valid = 0;
    return qb_store_record(f, record, nullptr, 0);
}

short qbdeleterec(qb_file_handle file, const char* classId, const char* objectId)
{
    qb_file* f = qb_file_from_handle(file);
    return f ? qb_remove_record(f, classId, objectId) : short{QB_E_FILE_HANDLE};
}

// Starts in front of the class and takes the first key at or after that point. qblastmember
// mirrors this: it starts behind the class with fill 0xFE and walks backwards.
qb_record* qbfirstmember(qb_file_handle file, const char* classId)
{
    return classWalk(file, classId, 0, QB_FIND_AT_OR_AFTER, QB_FIND_NEXT);
}

qb_record* qblastmember(qb_file_handle file, const char* classId)
{
    return classWalk(file, classId, 0xFE, QB_FIND_PREV, QB_FIND_PREV);
}

qb_record* qbnextmember(qb_file_handle file, const qb_record* record)
{
    return memberStep(file, record, QB_FIND_NEXT);
}

qb_record* qbprevmember(qb_file_handle file, const qb_record* record)
{
    return memberStep(file, record, QB_FIND_PREV);
}

void* qbfindatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id, uint16_t* count,
                void* buffer, short bufferSize)
{
    if (count)
        *count = 0;
    qb_file* f = qb_file_from_handle(file);
    qb_record* r = f ? findExact(f, classId, objectId) : nullptr;
    if (!r) {
        // Together with the count cleared above, this keeps a caller from using old buffer
        // contents when there is no record.
        if (buffer && bufferSize >= 1)
            *static_cast<uint8_t*>(buffer) = 0;
        return nullptr;
    }
    void* values = qbcopyatt(file, r, id, count, buffer, bufferSize);
    qb_free_mem(r);
    return values;
}

short qbsaveatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id,
                const void* values, uint16_t count)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    qb_record* r = findExact(f, classId, objectId);
    // 1 means that there is no such record; a code in last_error says that the lookup itself
    // failed.
    if (!r)
        return f->last_error ? f->last_error : 1;
    // Passed by address, so r may be another block afterwards. Storing and freeing must use r and
    // no earlier copy of the pointer.
    short rc = qbinsertatt(file, &r, id, values, count);
    if (rc >= 0)
        rc = qb_store_record(f, r, nullptr, 0);
    qb_free_mem(r);
    return rc;
}

short qbdeleteatt(qb_file_handle file, const char* classId, const char* objectId, qb_attribute_id id)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    qb_record* r = findExact(f, classId, objectId);
    if (!r)
        return 0;
    short rc = qbinsertatt(file, &r, id, nullptr, 0);
    // Inserting no values removes the attribute. The record is written back only when that returns
    // 1; any other result is passed on and the file stays as it was.
    if (rc == 1)
        rc = qb_store_record(f, r, nullptr, 0);
    qb_free_mem(r);
    return rc;
}
