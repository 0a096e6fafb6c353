// Access to the sample data set for the data tests.
#include "sample_data_fixture.h"

#include <string.h>

#include <windows.h>

#include "tav_test_support.h"

namespace sampledata {

std::wstring dataPath(const wchar_t* name)
{
    // The first character is tested before the second, so an empty name is not read past its end.
    // Only a drive colon marks a full path: "C:\x\BAD.DUV" comes back unchanged, while
    // "..\TAVTAV.DDQ" is put behind the data folder and so leads to the folder above it.
    if (name[0] && name[1] == L':')
        return name;
    return tavtest::binPath() + L"\\data\\" + name;
}

std::vector<std::wstring> sampleTables(const wchar_t* relative)
{
    std::wstring path = tavtest::sourcePath(relative);
    // The length test keeps the unsigned subtraction from wrapping on short paths. The comparison
    // is case-sensitive, and the file is not checked for existence here.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, L".txt") == 0)
        return {path};
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*.txt").c_str(), &found);
    // A missing folder or one without a match gives an empty list, with no search handle to close.
    if (search == INVALID_HANDLE_VALUE)
        return out;
    do {
        out.push_back(path + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return out;
}

Database::Database(const wchar_t* dictionary, const wchar_t* data)
    : h_(qbopendatabasew(dataPath(dictionary).c_str(), dataPath(data).c_str(), 0))
{
    // An opened database that refuses the read phase is closed at once and marked -1, so ok()
    // reports the failure and the destructor does not close it a second time.
    if (h_ >= 0 && qbbeginquickread(h_) != 0) {
        qbclosedatabase(h_);
        h_ = -1;
    }
}

Database::~Database()
{
    if (h_ >= 0) {
        qbendquick(h_);
        qbclosedatabase(h_);
    }
}

std::vector<std::pair<std::string, std::string>> recordKeys(const Database& db)
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (qb_record* rec = db.ok() ? qbfirstrec(db.handle()) : nullptr; rec;) {
        char classId[8] = {}, objectId[64] = {}, text[64] = {};
        qbgetID(db.handle(), rec, classId, objectId);
        qbobjIDtosz(db.handle(), objectId, text);
        keys.emplace_back(classId, text);
        // The next record is looked up from the current one, so this must happen before the
        // current one is released.
        qb_record* next = qbnextrec(db.handle(), rec);
        qbreleaseatt(rec);
        rec = next;
    }
    return keys;
}

Record::Record(const Database& db, const char* classId, const std::string& objectId) : h_(db.handle())
{
    if (!db.ok())
        return;
    char key[64] = {};
    // Key type -4 stores object IDs as 4-byte integers: the text "850" becomes the number 850 in
    // the first four bytes of the key. Other types take the text itself, cut to 63 characters so
    // that the zeroed buffer stays terminated.
    if (qbgetIDtype(h_) == -4) {
        int32_t n = static_cast<int32_t>(strtol(objectId.c_str(), nullptr, 10));
        memcpy(key, &n, sizeof n);
    } else {
        strncpy(key, objectId.c_str(), sizeof key - 1);
    }
    rec_ = qbfindrec(h_, classId, key, 0);
}

Record::~Record()
{
    qbreleaseatt(rec_);
}

std::string Record::bytes(short id, uint16_t* count) const
{
    uint16_t n = 0;
    std::string out;
    void* block = rec_ ? qbcopyatt(h_, rec_, id, &n, nullptr, 0) : nullptr;
    if (block) {
        // The count is in items, so the byte length is count times item size; three items of 56
        // bytes give 168. A size that is not positive counts as one byte.
        short size = ddq_attitemsize(qbgetddq(h_), id);
        out.assign(static_cast<const char*>(block), static_cast<size_t>(n) * static_cast<size_t>(size > 0 ? size : 1));
        qbreleaseatt(block);
    }
    if (count)
        *count = block ? n : 0;
    return out;
}

std::string Record::text(short id) const
{
    wchar_t* wide = rec_ ? qbcopywsz(h_, rec_, id, nullptr, 0, -1) : nullptr;
    if (!wide)
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The measured length n includes the terminator, so the string gets n - 1 characters. A result
    // of 0 (failed) or 1 (empty text) leaves it empty and skips the second conversion.
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], n, nullptr, nullptr);
    qbreleaseatt(wide);
    return out;
}

// A value of type T at a byte offset; 0 when the bytes end before it.
template <typename T>
T sampleValueAt(const std::string& bytes, size_t offset)
{
    // Copying the bytes allows offsets that are not aligned for T, such as a float at byte 6. In a
    // 10-byte string that float is read whole; at byte 7 the result is 0.
    T v = 0;
    if (offset + sizeof v <= bytes.size())
        memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

float f32At(const std::string& bytes, size_t offset)
{
    return sampleValueAt<float>(bytes, offset);
}

double f64At(const std::string& bytes, size_t offset)
{
    return sampleValueAt<double>(bytes, offset);
}

int32_t i32At(const std::string& bytes, size_t offset)
{
    return sampleValueAt<int32_t>(bytes, offset);
}

int16_t i16At(const std::string& bytes, size_t offset)
{
    return sampleValueAt<int16_t>(bytes, offset);
}

uint8_t u8At(const std::string& bytes, size_t offset)
{
    return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

} // namespace sampledata
