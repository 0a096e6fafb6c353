// Catalogue records read into the library's fixed fields.
#include "database/duv_records.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "common/duv_text.h"
#include "database/duv_database.h"

namespace duv {

namespace {

// Longest key and class ID of any catalogue the engine can hold.
constexpr int kIdSize = 256;

} // namespace

// Keeps the answer of the begin, because only a begin that succeeded was counted and may be ended
// by the destructor.
ReadBracket::ReadBracket() : handle_(duv_beginread())
{
}

ReadBracket::~ReadBracket()
{
    if (handle_ >= 0)
        duv_endread();
}

Record findRecord(qb_file_handle db, const char* classId, const std::string& key)
{
    return Record(qbfindrec(db, classId, key.c_str(), 0));
}

// A walk through records normally ends with "not found", so that code counts as success; any other
// error means the walk broke off before the last record.
bool walkEndedCleanly(qb_file_handle db)
{
    const short error = qbgetlasterror(db);
    return error == QB_OK || error == QB_E_NOT_FOUND;
}

// Goes from the record to its object ID and from there to the text; a failure of either step gives
// an empty key.
std::string keyOf(qb_file_handle db, const qb_record* record)
{
    char objectId[kIdSize] = {};
    char text[kIdSize] = {};
    if (qbgetID(db, record, nullptr, objectId) != 0 || qbobjIDtosz(db, objectId, text) != 0)
        return {};
    return text;
}

char classOf(qb_file_handle db, const qb_record* record)
{
    char classId[kIdSize] = {};
    char objectId[kIdSize] = {};
    // Only the first character of the class ID is returned, and 0 when the engine gives no ID.
    return qbgetID(db, record, classId, objectId) == 0 ? classId[0] : 0;
}

std::string textAttribute(qb_file_handle db, const qb_record* record, short id)
{
    std::string text;
    // The result is dropped, so a missing attribute and an empty text look the same here; callers
    // that must tell them apart use readText.
    readText(db, record, id, &text);
    return text;
}

bool readText(qb_file_handle db, const qb_record* record, short id, std::string* text)
{
    text->clear();
    uint16_t n = 0;
    // Without a buffer the engine returns a block of its own, which the pointer frees on each way
    // out; n receives the length.
    std::unique_ptr<char, EngineBlockFree> block(static_cast<char*>(qbcopyatt(db, record, id, &n, nullptr, 0)));
    if (!block)
        return false;
    text->assign(block.get(), n);
    // A text holds no zero byte; stored bytes after one are not part of it.
    text->resize(std::strlen(text->c_str()));
    return true;
}

bool copyText(qb_file_handle db, const qb_record* record, short id, char* out, int size)
{
    if (size < 1)
        return false;
    // Emptied before anything can fail, so the caller has a terminated text even when the result
    // is false.
    out[0] = 0;
    if (!record)
        return false;
    // The engine takes the size as a short; 32000 keeps a larger buffer from turning negative in
    // the cast.
    return qbcopyatt(db, record, id, nullptr, out, static_cast<short>(std::min(size, 32000))) != nullptr;
}

bool copyWide(qb_file_handle db, const qb_record* record, short id, wchar_t* out, int size)
{
    if (size < 1)
        return false;
    out[0] = 0;
    if (!record)
        return false;
    // Fetched whole into an engine block first, then cut to the caller's size by the bounded copy.
    std::unique_ptr<wchar_t, EngineBlockFree> text(qbcopywsz(db, record, id, nullptr, 0, -1));
    if (!text)
        return false;
    copyBounded(out, size, text.get());
    return true;
}

int16_t shortAttribute(qb_file_handle db, const qb_record* record, short id)
{
    int16_t value = 0;
    if (record && !qbcopyatt(db, record, id, nullptr, &value, static_cast<short>(sizeof value)))
        value = 0;
    return value;
}

int copyItems(qb_file_handle db, const qb_record* record, short id, void* out, int itemSize, int maxItems)
{
    if (!out || itemSize < 1 || maxItems < 1)
        return 0;
    // Keeps the byte count within one record. Only this many items are zeroed and filled; with a
    // larger maxItems the rest of the caller's array is left untouched.
    maxItems = std::min(maxItems, QB_MAX_RECORD / itemSize);
    std::memset(out, 0, static_cast<size_t>(itemSize) * static_cast<size_t>(maxItems));
    // Items of another size than the caller's struct would put its fields out of step, so none are
    // copied.
    if (!record || ddq_attitemsize(qbgetddq(db), id) != itemSize)
        return 0;
    uint16_t n = 0;
    if (!qbcopyatt(db, record, id, &n, out, static_cast<short>(itemSize * maxItems)))
        return 0;
    // The count is held to maxItems, so a caller looping over the result stays within its array.
    return std::min(static_cast<int>(n), maxItems);
}

} // namespace duv
