// Velda stream files and memory streams: writing a database out, reading a
// stream into a new memory-held database or into an existing data file.
#include <string.h>
#include <wchar.h>

#include <memory>
#include <string>
#include <vector>

#include "database/qb_index.h"
#include "database/qb_stream.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"

namespace {

// Serves as source and as sink. A source gets its block and byte count, and a count of zero or
// below leaves nothing to read. A sink starts with no block and capacity 0, so the first
// qb_stream_put allocates: the 32 bytes of the head give a block of 32 + 8000 = 8032.
qb_stream memoryStream(uint8_t* block, int32_t length)
{
    qb_stream s = {};
    s.kind = QB_STREAM_MEMORY;
    s.file = INVALID_HANDLE_VALUE;
    s.block = block;
    s.valid = s.capacity = length > 0 ? length : 0;
    return s;
}

// A file stream; its handle is closed with the object.
struct FileStream {
    qb_stream s = {};
    std::wstring path;  // the stream keeps a name cut for reports
    explicit FileStream(const wchar_t* name) : path(name)
    {
        s.kind = QB_STREAM_FILE;
        s.file = INVALID_HANDLE_VALUE;
        // Copies at most 259 characters. The array was zeroed with s, so its last element stays 0
        // and a longer name is still terminated. Opening and creating use the full path instead.
        wcsncpy(s.name, name, sizeof s.name / sizeof s.name[0] - 1);
    }
    ~FileStream()
    {
        if (s.file != INVALID_HANDLE_VALUE)
            CloseHandle(s.file);
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Takes the file size as the limit of the stream, which qb_stream_check holds every later read
    // against. On failure a handle that did open is left to the destructor.
    short openForReading()
    {
        s.file = qb_open_file_retry(path.c_str(), false, qb_get_retry_policy().other_tries);
        LARGE_INTEGER size;
        if (s.file == INVALID_HANDLE_VALUE || !GetFileSizeEx(s.file, &size))
            return qb_report_error(QB_E_IO, s.name);
        // Positions are 32-bit, so a file above INT32_MAX bytes is readable only up to that limit.
        s.valid = size.QuadPart > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size.QuadPart);
        return 0;
    }
    // Any file already under this name is gone once this has run, even if writing fails later, so
    // arguments have to be checked before the call. Share mode 0 keeps others out while the stream
    // is written.
    short create()
    {
        DeleteFileW(path.c_str());
        s.file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return s.file == INVALID_HANDLE_VALUE ? qb_report_error(QB_E_IO, s.name) : short{0};
    }
};

// Writes the stream of a file, opening it for reading when it is not held open.
short writeStream(qb_file_handle file, qb_stream* s)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    // A result of 0 means the access was opened by this call and has to be ended here. A positive
    // one means it was already held, and ending it would take it away from the holder.
    short access = qb_begin_access(f, 0);
    if (access < 0)
        return access;
    short rc = qb_write_stream_body(file, s);
    if (access == 0)
        qb_end_access(f, false);
    return rc;
}

// A new memory-held database from a stream positioned at its head.
qb_file_handle newDatabase(qb_stream* s)
{
    uint32_t updateVersion = 0;
    qb_stream_layout l;
    // The layout has to come from the head first, because both the dictionary and the file are set
    // up with its page size and key lengths. Negative codes travel back in place of a handle.
    short rc = qb_stream_read_header(s, &updateVersion, &l);
    if (rc < 0)
        return rc;
    ddq_handle d = ddq_createdatabase("*.*", l.page_size, l.key_length, l.key_kind, l.class_id_length,
                                      l.object_id_length, 0);
    if (d < 0)
        return QB_E_NOMEM;
    qb_file_handle handle = qb_setup_file(d, nullptr, l.page_size, l.key_length, l.key_kind, l.class_id_length,
                                          l.object_id_length, 2, 0, true);
    if (handle < 0) {
        // No file exists yet to release, so the dictionary is released directly. The later
        // failures release the file handle instead.
        ddq_releasedatabase(d);
        return handle;
    }
    if (qbcreatefile(handle) < 0) {
        qb_release_file(handle);
        return QB_E_IO;
    }
    // The dictionary is new and knows none of the user types of the stream, so they are registered
    // while reading, ahead of the records.
    rc = qb_read_stream_body(qb_file_from_handle_silent(handle), s, l, true);
    if (rc < 0) {
        qb_release_file(handle);
        return rc;
    }
    return handle;
}

// Leaves format_level out on purpose of the comparison: it tells where the stream ends, not how
// keys are built. A stream of level 104 with the same five key and page values therefore still
// matches a file that reports 105.
bool sameLayout(const qb_stream_layout& a, const qb_stream_layout& b)
{
    return a.page_size == b.page_size && a.key_length == b.key_length && a.key_kind == b.key_kind &&
           a.class_id_length == b.class_id_length && a.object_id_length == b.object_id_length;
}

// Copies every record and attachment of a memory-held file into another file.
short copyRecords(qb_file* from, qb_file* to, const wchar_t* detail)
{
    uint8_t key[50] = {};
    auto freed = [](uint8_t* b) { qb_free_mem(b); };
    for (std::unique_ptr<uint8_t, decltype(freed)> r(qb_locate_record(from, QB_FIND_FIRST, key, 1, QB_ATT_NONE, nullptr),
                                                     freed);
         r; r.reset(qb_locate_record(from, QB_FIND_NEXT, key, 1, QB_ATT_NONE, nullptr))) {
        // The copied key serves twice: it finds the attachment of this record, and QB_FIND_NEXT
        // continues from it once the record has been stored.
        memcpy(key, qb_record_key(from, r.get()), static_cast<size_t>(from->key_length));
        int32_t length = 0;
        std::unique_ptr<uint8_t, decltype(freed)> attachment(
            qb_locate_record(from, QB_FIND_EXACT, key, 1, QB_ATT_DATA, &length), freed);
        // A record without an attachment is stored with a null pointer and length 0, whatever the
        // lookup left in length.
        short rc = qb_store_record(to, r.get(), attachment.get(), attachment ? length : 0);
        if (rc < 0)
            return qb_report_error(rc, detail);
    }
    // A null record ends the loop both at the end of the file and on a failed read, so the last
    // error of the source decides the result.
    return from->last_error;
}

// Reads the body into a memory-held file of the target's layout and, only
// when the whole stream was read, copies its records into the target: a
// damaged stream adds nothing.
short readInto(qb_file* f, qb_stream* s, const qb_stream_layout& l)
{
    // The staging file shares the dictionary of the target, which is why the body is read with
    // registerUserTypes false: the type entries are read past and not registered.
    qb_file_handle staging = qb_setup_file(static_cast<ddq_handle>(f->dictionary), nullptr, l.page_size,
                                           l.key_length, l.key_kind, l.class_id_length, l.object_id_length, 2, 0,
                                           false);
    if (staging < 0)
        return staging;
    qb_file* t = qb_file_from_handle_silent(staging);
    short rc = qb_create_datafile(t);
    if (rc >= 0)
        rc = qb_read_stream_body(t, s, l, false);
    if (rc >= 0)
        rc = copyRecords(t, f, s->name);
    // Reached on success and on failure alike, so the staging file never outlives the call. Its
    // handle must not be released before copyRecords has finished reading from it.
    qb_release_file(staging);
    return rc;
}

} // namespace

// Hands the grown block itself to the caller; it lives on the engine heap. An unknown file handle
// is turned down before anything is put, which gives null and length 0.
void* qbcreatestreambuf(qb_file_handle file, int32_t* length)
{
    qb_stream s = memoryStream(nullptr, 0);
    writeStream(file, &s);
    if (length)
        *length = s.block ? s.valid : 0;
    return s.block;
}

short qbwritestreamw(qb_file_handle file, const wchar_t* streamName)
{
    // Checked before create(), which deletes whatever has this name: a bad handle must not cost
    // the caller an existing file.
    if (!qb_file_from_handle(file))
        return QB_E_FILE_HANDLE;
    if (!streamName)
        return qb_report_error(QB_E_IO, nullptr);
    short rc;
    {
        // The inner scope closes the handle before DeleteFileW below. The file is open with share
        // mode 0, so deleting it while the handle is open would fail and leave a partial stream
        // behind.
        FileStream out(streamName);
        rc = out.create();
        if (rc < 0)
            return rc;
        rc = writeStream(file, &out.s);
    }
    if (rc < 0)
        DeleteFileW(streamName);
    return rc;
}

short qbwritestream(qb_file_handle file, const char* streamName)
{
    std::wstring name;
    if (qb_ansi_file_name(streamName, &name) < 0)
        return QB_E_FILENAME;
    // qb_ansi_file_name accepts null as an empty name, so null is passed on as null for the wide
    // version to report. The other narrow entry points do the same.
    return qbwritestreamw(file, streamName ? name.c_str() : nullptr);
}

qb_file_handle qbreadstreambuf(const void* block, int32_t length)
{
    // The source is only read from.
    qb_stream s = memoryStream(static_cast<uint8_t*>(const_cast<void*>(block)), block ? length : 0);
    return newDatabase(&s);
}

qb_file_handle qbreadstreamw(const wchar_t* streamName)
{
    if (!streamName)
        return qb_report_error(QB_E_IO, nullptr);
    FileStream in(streamName);
    short rc = in.openForReading();
    // A negative code is returned as the handle. On success newDatabase has read all it needs
    // before the destructor closes the file.
    return rc < 0 ? rc : newDatabase(&in.s);
}

qb_file_handle qbreadstream(const char* streamName)
{
    std::wstring name;
    if (qb_ansi_file_name(streamName, &name) < 0)
        return QB_E_FILENAME;
    return qbreadstreamw(streamName ? name.c_str() : nullptr);
}

short qbreadstreamtow(qb_file_handle file, const wchar_t* streamName)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (!streamName)
        return qb_report_error(QB_E_IO, nullptr);
    FileStream in(streamName);
    short rc = in.openForReading();
    if (rc < 0)
        return rc;
    // Access for writing is held from before the layout comparison until the copy has ended, so
    // the records go in under one access.
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    uint32_t updateVersion = 0;
    qb_stream_layout l;
    rc = qb_stream_read_header(&in.s, &updateVersion, &l);
    // Records are stored in the form they have in the stream, so a stream with another page size
    // or key layout is refused before any block is read.
    if (rc >= 0 && !sameLayout(l, qb_file_stream_layout(f)))
        rc = qb_report_error(QB_E_STRUCTURE, in.s.name);
    if (rc >= 0)
        rc = readInto(f, &in.s, l);
    if (access == 0)
        qb_end_access(f, true);
    return rc;
}

short qbreadstreamto(qb_file_handle file, const char* streamName)
{
    std::wstring name;
    if (qb_ansi_file_name(streamName, &name) < 0)
        return QB_E_FILENAME;
    return qbreadstreamtow(file, streamName ? name.c_str() : nullptr);
}
