// Opening Velda databases by dictionary and data file name, file handles over
// loaded dictionaries, switching the data file, closing, and quick mode.
#include <wchar.h>

#include <string>
#include <vector>

#include "database/qb_file.h"
#include "database/velda_access.h"

namespace {

// Ties a dictionary, loaded from its own file or rebuilt from page 0 of the data file, to a data
// file and hands out a file handle for the pair. qbopendatabasew marks the new handle as owner of
// the dictionary it obtained, while ddq_initfilew leaves the dictionary with its caller. An
// existing file is opened once to check its header and take over its user types, then closed
// again, so later operations open it themselves or run inside a quick-mode bracket. The
// narrow-name functions convert the name and pass on to the wide ones.
constexpr int kMaxUserTypes = 2000;

struct ScopedHandle {
    HANDLE h;
    ~ScopedHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

bool readAt(HANDLE h, LONGLONG offset, void* dest, DWORD n)
{
    // A short read counts as failure, so a file that ends inside the wanted range is turned down
    // without the callers comparing byte counts.
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD got = 0;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ReadFile(h, dest, n, &got, nullptr) && got == n;
}

// A dictionary made from the key layout in page 0 of a data file.
ddq_handle dictionaryFromDataFile(const wchar_t* name)
{
    ScopedHandle file{qb_open_file_retry(name, false, qb_get_retry_policy().other_tries)};
    if (file.h == INVALID_HANDLE_VALUE)
        return QB_E_IO;
    uint8_t head[QB_HDR_USERTYPE_COUNT] = {};
    // The two version bytes are read on their own first, so that a very short or foreign file is
    // refused before its layout fields are looked at.
    if (!readAt(file.h, 0, head, 2) || qb_get_u16(head) != QB_FILE_VERSION)
        return qb_report_error(QB_E_NOT_VELDA, name);
    if (!readAt(file.h, 0, head, sizeof head)) {
        qb_report_error(QB_E_NOT_VELDA, name);
        return QB_E_IO;
    }
    int pageSize = qb_get_u16(head + 10);
    // The cast restores the sign: stored bytes 0xFFFC become -4 here, not 65532.
    int keyOffset = static_cast<int16_t>(qb_get_u16(head + 12));
    int keyLength = static_cast<int16_t>(qb_get_u16(head + 14));
    int classIdLength = static_cast<int16_t>(qb_get_u16(head + QB_HDR_CLASS_ID_LENGTH));
    int objectIdLength = static_cast<int16_t>(qb_get_u16(head + QB_HDR_OBJECT_ID_LENGTH));
    // Without both id lengths the key cannot be divided into class id and object id, so only a
    // real dictionary can describe this file.
    if (classIdLength < 1 || objectIdLength < 1)
        return qb_report_error(QB_E_NEEDS_DICTIONARY, name);
    if ((keyLength > 50 && keyLength != DDQ_KEY_TYPE_LONG) || pageSize < 512)
        return qb_report_error(QB_E_DAMAGED, name);
    // Offset 2 puts the key right behind the record's two length bytes, so it begins with the
    // class id (kind 1). With a class id of 2 bytes, kind 2 files store offset 4, where the object
    // id starts. qb_setup_file writes the offset by the same rule.
    return ddq_createdatabase("*.*", static_cast<uint16_t>(pageSize), static_cast<short>(keyLength),
                              keyOffset == 2 ? 1 : 2, static_cast<uint16_t>(classIdLength),
                              static_cast<uint16_t>(objectIdLength), 0);
}

// The dictionary name as given, or beside the data file; empty when neither exists.
std::wstring findDictionary(const wchar_t* dictionaryName, const wchar_t* dataName)
{
    if (qb_file_exists(dictionaryName))
        return dictionaryName;
    if (!dataName || !*dataName)
        return std::wstring();
    std::wstring data(dataName);
    size_t slash = data.rfind(L'\\');
    // Everything up to the last backslash is kept: data\a.dat and b.ddq give data\b.ddq.
    std::wstring beside = (slash == std::wstring::npos ? std::wstring() : data.substr(0, slash)) + L"\\" + dictionaryName;
    return qb_file_exists(beside.c_str()) ? beside : std::wstring();
}

// Registers the user types of page 0 in the file's dictionary.
void registerUserTypes(qb_file* f)
{
    std::vector<ddq_usertype> types(kMaxUserTypes);
    short n = qb_read_usertype_table(f, types.data(), kMaxUserTypes);
    ddq_dictionary* d = qb_dictionary_from_handle(static_cast<ddq_handle>(f->dictionary));
    if (!d)
        return;
    bool failed = false;
    for (int i = 0; i < n; ++i) {
        short rc = ddq_register_usertype(d, static_cast<short>(types[i].id), types[i].size);
        if (rc < 0) {
            qb_report_error(rc, f->file_name);
            failed = true;
        }
    }
    // When the dictionary knows more types than the table in the file, the table is due for
    // rewriting. The flag survives the read-only close that follows in qbopendatabasew and is
    // acted on by the next flush in update mode.
    if (!failed && d->n_usertypes > n)
        f->usertypes_dirty = 1;
}

qb_file_handle setupOver(ddq_handle dictionary, const wchar_t* dataName, int cache, bool owns)
{
    const ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return QB_E_IO;
    // Page size, key layout and user version all come from the dictionary; for an existing file
    // the header check later compares the key length and user version with these.
    return qb_setup_file(dictionary, dataName, d->page_size, d->key_type, d->key_kind, d->class_id_length,
                         d->object_id_length, cache, d->user_version, owns);
}

} // namespace

qb_file_handle qbopendatabasew(const wchar_t* dictionaryName, const wchar_t* dataName, int create)
{
    const bool named = dataName && *dataName;
    // A database without a data name never counts as existing, so it can only be had with create
    // set.
    const bool exists = named && qb_file_exists(dataName);
    if (!exists && !create)
        return qb_report_error(QB_E_NOT_FOUND, dataName);
    ddq_handle dictionary;
    if (!dictionaryName || !*dictionaryName) {
        // With no dictionary named, page 0 of the data file is the only source of the key layout,
        // so the file must exist even when create is set.
        if (!exists)
            return qb_report_error(QB_E_NOT_FOUND, dataName);
        dictionary = dictionaryFromDataFile(dataName);
    } else {
        std::wstring found = findDictionary(dictionaryName, dataName);
        if (found.empty())
            return qb_report_error(QB_E_NOT_FOUND, dictionaryName);
        dictionary = ddq_load_file(found.c_str(), DDQ_LOAD_READ, "");
    }
    if (dictionary < 0)
        return dictionary;
    // An empty name is passed as null, which makes the database memory-held. The cache request of
    // 2 gives 7 slots: 3 for index pages and 4 for data.
    qb_file_handle handle = setupOver(dictionary, named ? dataName : nullptr, 2, true);
    if (handle < 0) {
        // qb_setup_file records ownership only on success, so after a failure the dictionary still
        // has to be released here.
        ddq_releasedatabase(dictionary);
        return handle;
    }
    qb_file* f = qb_file_from_handle_silent(handle);
    short rc = 0;
    if (exists) {
        rc = qb_read_file_header(f, 0);
        if (rc == 0) {
            registerUserTypes(f);
            // The handle is returned with the file closed; otherwise every new database would
            // start out in quick mode.
            qb_close_file(f);
        }
    } else {
        rc = qb_create_datafile(f);
    }
    if (rc < 0) {
        // The dictionary is not released separately here, because this handle is already marked as
        // its owner.
        qb_release_file(handle);
        return rc;
    }
    return handle;
}

qb_file_handle qbopendatabase(const char* dictionaryName, const char* dataName, int create)
{
    std::wstring d, n;
    if (qb_ansi_file_name(dictionaryName, &d) < 0 || qb_ansi_file_name(dataName, &n) < 0)
        return QB_E_FILENAME;
    return qbopendatabasew(d.c_str(), n.c_str(), create);
}

qb_file_handle ddq_initfilew(ddq_handle dictionary, const wchar_t* dataName, int cacheSize)
{
    return setupOver(dictionary, dataName, cacheSize, false);
}

qb_file_handle ddq_initfile(ddq_handle dictionary, const char* dataName, int cacheSize, int)
{
    // Null must stay null, since it asks for a memory-held database.
    if (!dataName)
        return ddq_initfilew(dictionary, nullptr, cacheSize);
    std::wstring n;
    if (qb_ansi_file_name(dataName, &n) < 0)
        return QB_E_FILENAME;
    return ddq_initfilew(dictionary, n.c_str(), cacheSize);
}

short qbcreatefile(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    return f ? qb_create_datafile(f) : short{QB_E_FILE_HANDLE};
}

short qbclosedatabase(qb_file_handle file)
{
    if (!qb_file_from_handle(file))
        return QB_E_FILE_HANDLE;
    qb_release_file(file);
    return 0;
}

short qbreleasefile(qb_file_handle file)
{
    return qbclosedatabase(file);
}

short qbswitchfilew(qb_file_handle file, const wchar_t* dataName)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (!dataName || wcslen(dataName) > static_cast<size_t>(QB_MAX_PATH))
        return qb_report_error(QB_E_FILENAME, dataName);
    // Closing comes before the name changes, so that pending pages go to the old file.
    qb_close_file(f);
    wcscpy(f->file_name, dataName);
    f->position_valid = 0;
    return 0;
}

short qbswitchfile(qb_file_handle file, const char* dataName)
{
    std::wstring n;
    if (qb_ansi_file_name(dataName, &n) < 0)
        return QB_E_FILENAME;
    return qbswitchfilew(file, dataName ? n.c_str() : nullptr);
}

short qbopenfile(qb_file_handle file, int mode)
{
    qb_file* f = qb_file_from_handle(file);
    // Mode 1 opens for update and any other value for reading. A bracket that is already open is
    // closed first, which flushes it if it was an update.
    return f ? qb_read_file_header(f, mode == 1 ? 1 : 0) : short{QB_E_FILE_HANDLE};
}

short qbbeginquickread(qb_file_handle file)
{
    return qbopenfile(file, 0);
}

short qbbeginquickupdate(qb_file_handle file)
{
    // Until qbendquick, operations find the file open and leave it so, which saves opening and
    // flushing around each one.
    return qbopenfile(file, 1);
}

short qbendquick(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    if (!f)
        return QB_E_FILE_HANDLE;
    if (!f->memory_held && f->open) {
        // Closing after a read does not touch last_error, so without this an earlier operation's
        // error would be returned as the result of closing.
        f->last_error = 0;
        qb_close_file(f);
    }
    return f->last_error;
}

short qbclosefile(qb_file_handle file)
{
    return qbendquick(file);
}

short qbfileisopen(qb_file_handle file)
{
    const qb_file* f = qb_file_from_handle_silent(file);
    // A memory-held database answers 0, although operations on it need no opening.
    return f && f->open && !f->memory_held ? 1 : 0;
}

short qbflush(qb_file_handle file)
{
    qb_file* f = qb_file_from_handle(file);
    return f ? qb_flush_file(f) : short{QB_E_FILE_HANDLE};
}
