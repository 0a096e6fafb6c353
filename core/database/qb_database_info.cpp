// Information about an open Velda database: names, counts and versions, the
// update version, the file-type probe and the user-type table.
#include <string.h>
#include <wchar.h>

#include <string>

#include "database/qb_file.h"
#include "database/qb_stream.h"
#include "database/velda_access.h"

namespace {

// Reports names, counts and versions of a database handle, and changes its update version and
// user-type table. The record count and update version are read afresh when the file is closed,
// whereas names, user version and last error come from the record in memory. The file-type probe
// needs no handle and judges a file by its first bytes.
constexpr int kNarrowNameBuffer = 300;
constexpr int kWideNameBuffer = 260;

// Opens the file for reading when it is closed, so its header is current.
void refreshHeader(qb_file* f)
{
    // A result of 0 means the file was opened just for this and must be closed again; 1 means it
    // was already open or is memory-held and stays as it is. Nothing is flushed, as only the
    // header was wanted.
    short access = qb_begin_access(f, 0);
    if (access == 0)
        qb_end_access(f, false);
}

} // namespace

ddq_handle qbgetddq(qb_file_handle file)
{
    const qb_file* f = qb_file_from_handle(file);
    return f ? static_cast<ddq_handle>(f->dictionary) : short{QB_E_FILE_HANDLE};
}

short qbgetfilename(qb_file_handle file, char* buffer)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    // The caller's buffer must hold 300 bytes. A name that does not fit makes the conversion fail,
    // and the last byte is then set to zero so that the buffer still ends.
    int n = WideCharToMultiByte(CP_ACP, 0, f->file_name, -1, buffer, kNarrowNameBuffer, nullptr, nullptr);
    if (n <= 0)
        buffer[kNarrowNameBuffer - 1] = 0;
    return 0;
}

short qbgetfilenamew(qb_file_handle file, wchar_t* buffer)
{
    const qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    // All 260 characters of the buffer are written, because wcsncpy pads short names with zeros.
    // It adds no terminator to a name of 259 or more, hence the next line.
    wcsncpy(buffer, f->file_name, kWideNameBuffer - 1);
    buffer[kWideNameBuffer - 1] = 0;
    return 0;
}

short qbgetlasterror(qb_file_handle file)
{
    const qb_file* f = qb_file_from_handle(file);
    return f ? f->last_error : short{QB_E_FILE_HANDLE};
}

int32_t qbgetnrecs(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return -1;
    refreshHeader(f);
    return static_cast<int32_t>(f->header.record_count);
}

uint32_t qbgetuserversID(qb_file_handle file)
{
    const qb_file* f = qb_file_from_handle(file);
    return f ? f->header.user_version : 0;
}

int32_t qbgetupdatevernmb(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    refreshHeader(f);
    return static_cast<int32_t>(f->header.update_version);
}

short qbsetupdatevernmb(qb_file_handle file, uint32_t value)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (f->memory_held) {
        f->header.update_version = value;
        return 0;
    }
    // An open read bracket cannot be turned into an update one here, so the call is refused.
    if (f->open && f->open_mode == 0)
        return qb_fail(f, QB_E_READ_ONLY);
    short access = qb_begin_access(f, 1);
    if (access < 0)
        return access;
    uint8_t bytes[4];
    qb_put_u32(bytes, value);
    // The field is written by itself because the header write of a flush stops just before
    // update_version.
    bool ok = qb_write_at(f, offsetof(qb_file_header, update_version), bytes, sizeof bytes) == sizeof bytes;
    if (ok)
        f->header.update_version = value;
    // Opened for this write alone: closing commits it, or undoes a failed one.
    if (access == 0)
        qb_end_access(f, ok);
    if (!ok)
        return qb_fail(f, QB_E_IO);
    // Inside a bracket opened by the caller (access 1) the write is committed only when that
    // bracket is flushed or closed.
    return access == 0 ? f->last_error : short{0};
}

short qbgetfiletypew(const wchar_t* fileName)
{
    if (!fileName || !qb_file_exists(fileName))
        return QB_FILETYPE_OTHER;
    HANDLE h = qb_open_file_retry(fileName, false, qb_get_retry_policy().other_tries);
    if (h == INVALID_HANDLE_VALUE)
        return QB_FILETYPE_OTHER;
    uint8_t head[sizeof QB_STREAM_MAGIC] = {};
    DWORD got = 0;
    // A file shorter than the stream signature is classed as other, whatever it holds.
    bool read = ReadFile(h, head, sizeof head, &got, nullptr) && got == sizeof head;
    CloseHandle(h);
    if (!read)
        return QB_FILETYPE_OTHER;
    if (memcmp(head, QB_STREAM_MAGIC, sizeof QB_STREAM_MAGIC) == 0)
        return QB_FILETYPE_STREAM;
    // The wider tests come first: the signature, then the four-byte dictionary version, and last
    // the two-byte data file version, which has the least to tell files apart by.
    uint32_t version = qb_get_u32(head);
    if (version == DDQ_VERSION_OLD || version == DDQ_VERSION)
        return QB_FILETYPE_DDQ;
    return qb_get_u16(head) == QB_FILE_VERSION ? QB_FILETYPE_DATA : QB_FILETYPE_OTHER;
}

short qbgetfiletype(const char* fileName)
{
    // A name too long to convert is no file this engine can read.
    std::wstring name;
    if (qb_ansi_file_name(fileName, &name) < 0)
        return QB_FILETYPE_OTHER;
    return qbgetfiletypew(name.c_str());
}

short qbmergeuserdatainfo(qb_file_handle file, qb_file_handle other)
{
    qb_file* f = qb_file_from_handle(file);
    const qb_file* o = qb_file_from_handle(other);
    if (!f || !o)
        return QB_E_FILE_HANDLE;
    ddq_dictionary* d = qb_dictionary_from_handle(static_cast<ddq_handle>(f->dictionary));
    const ddq_dictionary* from = qb_dictionary_from_handle(static_cast<ddq_handle>(o->dictionary));
    if (!d || !from)
        return QB_E_FILE_HANDLE;
    bool added = false;
    // The |= does not short-circuit, so every type is offered even after one was added. Only a
    // result of 0 counts as added, and without one the table is not written.
    for (int i = 0; i < from->n_usertypes; ++i)
        added |= ddq_register_usertype(d, static_cast<short>(from->usertypes[i].id), from->usertypes[i].size) == 0;
    return added ? qb_write_usertype_table(f) : 0;
}

short qbupdateuserrecsizes(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    return f ? qb_write_usertype_table(f) : short{QB_E_FILE_HANDLE};
}
