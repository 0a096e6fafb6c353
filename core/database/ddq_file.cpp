// DDQ dictionary files: loading versions 11 and 12 and saving version 12.
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

#include <windows.h>

#include "base/file_handle.h"
#include "base/file_replace.h"
#include "database/ddq_dictionary.h"
#include "database/qb_open.h"

namespace {

// Turns a DDQ file into a ddq_dictionary and back. Loading takes the whole file into memory,
// parses the 64-byte header, reads the attribute, class and charset tables in that order and
// derives the user-type sizes from the attributes; a load for reading then gives up the attribute
// and class tables. Saving builds the complete image in memory before any file is touched. The
// header offsets and table order in serialize must agree with parseHeader and ddq_load_file, so a
// layout change has to be made on both sides.
constexpr int kTablesOffset = 64;
// Counts are 16-bit: no honest DDQ file comes near this.
constexpr DWORD kMaxFileSize = 4u << 20;

// An empty file counts as read and leaves bytes empty; the version check of the caller then turns
// it away. The size cap also keeps the casts to size_t and DWORD lossless.
bool readWhole(HANDLE h, std::vector<uint8_t>& bytes)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || size.QuadPart > kMaxFileSize)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    return bytes.empty() || (ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                             got == bytes.size());
}

// Bounds-checked reader of the file image.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Copies up to n bytes at pos (the rest stays as it was); false when short.
    bool copy(size_t pos, void* dest, size_t n) const
    {
        // Tested before the subtraction below, which would wrap around for a position past the
        // end.
        if (pos >= bytes_.size())
            return n == 0;
        size_t avail = bytes_.size() - pos;
        memcpy(dest, bytes_.data() + pos, n < avail ? n : avail);
        return avail >= n;
    }
    // Moves pos past the count only when both bytes were there. Counts are signed, so 0x8000 and
    // above come out negative and are refused.
    bool count(size_t& pos, int16_t& n) const
    {
        uint8_t raw[2] = {};
        if (!copy(pos, raw, 2))
            return false;
        n = static_cast<int16_t>(qb_get_u16(raw));
        pos += 2;
        return n >= 0;
    }

private:
    const std::vector<uint8_t>& bytes_;
};

// Reads count and entries of one table; -1 damaged, -2 out of memory.
template <typename Entry>
short readTable(const Reader& in, size_t& pos, int16_t& n, Entry*& table, bool optional)
{
    int16_t count = 0;
    // An optional table that is missing leaves n and table as they were and is no error, so a file
    // may end right after its classes.
    if (!in.count(pos, count))
        return optional ? 0 : -1;
    // At most 32767 entries of 26 bytes, 851942 bytes, so the cast to int below cannot overflow.
    size_t bytes = sizeof(Entry) * static_cast<size_t>(count);
    if (count > 0) {
        table = static_cast<Entry*>(qb_alloc_mem(static_cast<int>(bytes)));
        if (!table)
            return QB_E_NOMEM;
        // A table cut short by the end of the file is dropped whole, and the pointer is cleared so
        // that the record keeps no reference to freed memory.
        if (!in.copy(pos, table, bytes)) {
            qb_free_mem(table);
            table = nullptr;
            return -1;
        }
    }
    n = count;
    pos += bytes;
    return 0;
}

// h starts at file offset 4, so h + 14 is file offset 18, where serialize puts the key type.
// Version 11 supplies only 28 bytes of it; its key kind is derived from the key type.
void parseHeader(const Reader& in, uint32_t version, ddq_dictionary* d)
{
    in.copy(4, d->file_mask, sizeof d->file_mask);
    // The file may fill all 14 bytes, so the terminator is forced.
    d->file_mask[sizeof d->file_mask - 1] = 0;
    uint8_t h[40] = {};
    in.copy(4, h, version == DDQ_VERSION ? 40 : 28);
    d->key_type = static_cast<int16_t>(qb_get_u16(h + 14));
    d->class_id_length = qb_get_u16(h + 16);
    d->object_id_length = qb_get_u16(h + 18);
    d->reserved = qb_get_u16(h + 20);
    d->page_size = qb_get_u16(h + 22);
    d->user_version = qb_get_u32(h + 24);
    if (version == DDQ_VERSION) {
        d->key_kind = qb_get_u16(h + 28);
        memcpy(d->password, h + 30, sizeof d->password);
        uint8_t update[4] = {};
        in.copy(44, update, 4);
        d->update_version = qb_get_u32(update);
    } else {
        d->key_kind = d->key_type == DDQ_KEY_TYPE_LONG ? 2 : 1;
    }
}

// Registers the user types described by the attribute table; compound
// types get the sum of their members. 0, or the failing registration's code.
short registerUserTypes(ddq_dictionary* d, uint32_t version)
{
    for (int i = 0; i < d->n_attributes; ++i) {
        ddq_attribute& a = d->attributes[i];
        if (!ddq_is_usertype_id(a.id))
            continue;
        // Version 11 entries lose both fields, so each of its user types is sized as a compound.
        if (version == DDQ_VERSION_OLD)
            a.length = a.decimals = 0;
        if (a.decimals == 1) {
            short rc = ddq_register_usertype(d, static_cast<short>(a.id), a.length);
            if (rc < 0)
                return rc;
            continue;
        }
        a.length = a.decimals = 0;
        int sum = 0;
        int j = i + 1;
        // Members are the entries with ids below 999 that directly follow their compound. A fixed
        // text member counts with its own length, others with their type's size: a fixed text of
        // 20 and a long give 24.
        for (; j < d->n_attributes && d->attributes[j].id < 999; ++j) {
            const ddq_attribute& m = d->attributes[j];
            sum += m.id == QB_TYPE_FIXED_TEXT ? m.length : ddq_type_size(d, m.id);
        }
        // The table holds sizes in 16 bits; a larger sum is treated as a damaged file instead of
        // being cut off.
        if (sum > UINT16_MAX)
            return -1;
        short rc = ddq_register_usertype(d, static_cast<short>(a.id), static_cast<uint16_t>(sum));
        // A repeated id with the same size returns 1 and passes; only a conflicting size or lack
        // of memory stops the load.
        if (rc < 0)
            return rc;
        // The loop's own increment then lands on the first entry after the members.
        i = j - 1;
    }
    return 0;
}

// User types and charsets stay, so item sizes and text charsets can still be looked up in a
// dictionary loaded for reading.
void dropSymbols(ddq_dictionary* d)
{
    qb_free_mem(d->attributes);
    qb_free_mem(d->classes);
    d->attributes = nullptr;
    d->classes = nullptr;
    d->n_attributes = d->n_classes = 0;
}

// The file image of a version-12 dictionary.
std::vector<uint8_t> serialize(const ddq_dictionary* d)
{
    // Bytes 48 to 63 are not assigned below and stay zero.
    std::vector<uint8_t> out(kTablesOffset, 0);
    qb_put_u32(out.data(), DDQ_VERSION);
    memcpy(out.data() + 4, d->file_mask, sizeof d->file_mask);
    qb_put_u16(out.data() + 18, static_cast<uint16_t>(d->key_type));
    qb_put_u16(out.data() + 20, d->class_id_length);
    qb_put_u16(out.data() + 22, d->object_id_length);
    qb_put_u16(out.data() + 24, d->reserved);
    qb_put_u16(out.data() + 26, d->page_size);
    qb_put_u32(out.data() + 28, d->user_version);
    qb_put_u16(out.data() + 32, d->key_kind);
    memcpy(out.data() + 34, d->password, sizeof d->password);
    qb_put_u32(out.data() + 44, d->update_version);
    // The count is written even for an empty table, because the reader finds each table by walking
    // over the one before it. User types are not written; loading works them out again from the
    // attributes.
    auto table = [&out](int16_t n, const void* entries, size_t size) {
        uint8_t count[2];
        qb_put_u16(count, static_cast<uint16_t>(n));
        out.insert(out.end(), count, count + 2);
        auto* p = static_cast<const uint8_t*>(entries);
        if (n > 0)
            out.insert(out.end(), p, p + size * static_cast<size_t>(n));
    };
    table(d->n_attributes, d->attributes, sizeof(ddq_attribute));
    table(d->n_classes, d->classes, sizeof(ddq_class));
    table(d->n_charsets, d->charsets, sizeof(ddq_charset));
    return out;
}

// Writes bytes to a new file and puts it in place of fileName only when every
// write succeeded, so a failed save leaves the old file as it was.
bool replaceFile(const wchar_t* fileName, const std::vector<uint8_t>& bytes)
{
    CFileReplace file(fileName);
    return file.write(bytes.data(), static_cast<unsigned long>(bytes.size())) && file.commit();
}

} // namespace

// Returns a handle, or a negative code. The handle is taken only after the file was read and its
// version accepted; from then on each failing path must release it.
ddq_handle ddq_load_file(const wchar_t* fileName, int loadMode, const char* password)
{
    if (!fileName || !qb_file_exists(fileName))
        return qb_report_error(QB_E_NOT_FOUND, fileName);
    std::vector<uint8_t> bytes;
    {
        // The block ends the life of the file handle before parsing starts, which needs only the
        // bytes.
        FileHandle h(qb_open_file_retry(fileName, false, qb_get_retry_policy().other_tries));
        if (!h.valid() || !readWhole(h.get(), bytes))
            return QB_E_IO;
    }
    Reader in(bytes);
    // Zeroed first, since a file under 4 bytes fills only part of it; an empty file gives version
    // 0.
    uint8_t raw[4] = {};
    in.copy(0, raw, 4);
    uint32_t version = qb_get_u32(raw);
    if (version != DDQ_VERSION && version != DDQ_VERSION_OLD) {
        qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
        return QB_E_IO;
    }
    ddq_dictionary* d = nullptr;
    ddq_handle handle = qb_new_dictionary_handle(&d);
    if (handle < 0)
        return QB_E_DB_HANDLE;
    // Longer names are cut at QB_MAX_PATH characters; the array has one more element, which this
    // copy never touches.
    wcsncpy(d->file_name, fileName, QB_MAX_PATH);
    parseHeader(in, version, d);

    // Every editing load checks the password: no mode skips it.
    if (loadMode != DDQ_LOAD_READ && ddq_has_password(d) && !ddq_password_matches(d, password)) {
        qb_release_dictionary_handle(handle);
        return QB_E_IO;
    }

    // pos runs on through the three tables. With 3 attributes the count is at 64, the entries at
    // 66 to 143 and the class count at 144.
    size_t pos = kTablesOffset;
    short rc = readTable(in, pos, d->n_attributes, d->attributes, false);
    if (rc == 0)
        rc = readTable(in, pos, d->n_classes, d->classes, false);
    if (rc == 0)
        rc = readTable(in, pos, d->n_charsets, d->charsets, true);
    // Has to come before dropSymbols, as the sizes are computed from the attribute table.
    if (rc == 0)
        rc = registerUserTypes(d, version);
    if (rc < 0) {
        qb_release_dictionary_handle(handle);
        // Everything except lack of memory, a user-type size conflict included, reaches the caller
        // as QB_E_IO.
        return rc == QB_E_NOMEM ? qb_report_error(QB_E_NOMEM, nullptr) : static_cast<short>(QB_E_IO);
    }
    // Symbols come from the file as raw 22-byte fields; later users read them as zero-terminated
    // strings.
    for (int i = 0; i < d->n_attributes; ++i)
        d->attributes[i].symbol[sizeof d->attributes[i].symbol - 1] = 0;
    for (int i = 0; i < d->n_classes; ++i)
        d->classes[i].symbol[sizeof d->classes[i].symbol - 1] = 0;

    if (loadMode != DDQ_LOAD_READ)
        d->load_mode = static_cast<uint16_t>(loadMode);
    else
        dropSymbols(d);
    return handle;
}

ddq_handle ddq_opendatabasew(const wchar_t* fileName, int loadMode, const char* password)
{
    return ddq_load_file(fileName, loadMode, password);
}

ddq_handle ddq_opendatabase(const char* fileName, int loadMode, const char* password)
{
    std::wstring wide;
    if (qb_ansi_file_name(fileName, &wide) < 0)
        return QB_E_FILENAME;
    return ddq_load_file(wide.c_str(), loadMode, password);
}

short ddq_savedatabasew(ddq_handle dictionary, const wchar_t* fileName)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d || !fileName)
        return -1;
    // A dictionary loaded for reading has lost its attribute and class tables, so saving it would
    // write a file without them.
    if (d->load_mode == DDQ_LOAD_READ) {
        qb_warn(QB_W_DDQ_READ_ONLY, "Cannot save DDQ in binary mode!!");
        return -1;
    }
    if (!replaceFile(fileName, serialize(d))) {
        qb_warn(QB_W_IO, "IO-error !?!");
        return -1;
    }
    return 0;
}

short ddq_savedatabase(ddq_handle dictionary, const char* fileName)
{
    if (!fileName)
        return -1;
    std::wstring wide;
    if (qb_ansi_file_name(fileName, &wide) < 0)
        return QB_E_FILENAME;
    return ddq_savedatabasew(dictionary, wide.c_str());
}
