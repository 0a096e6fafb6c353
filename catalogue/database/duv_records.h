// Reading catalogue records inside the library: a read bracket, owners of
// the blocks the engine hands out, keys, and attributes copied into the
// fixed fields of the library's records. Not exported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "database/velda_access.h"

namespace duv {

// A nested read of the catalogue for the life of the object.
class ReadBracket {
public:
    ReadBracket();
    ~ReadBracket();
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

    bool ok() const { return handle_ >= 0; }
    qb_file_handle handle() const { return handle_; }

private:
    qb_file_handle handle_;
};

struct EngineBlockFree {
    void operator()(void* block) const { qbreleaseatt(block); }
};
// A record or attribute block handed out by the engine.
using Record = std::unique_ptr<qb_record, EngineBlockFree>;

// The record of the class with exactly that key; null when absent.
Record findRecord(qb_file_handle db, const char* classId, const std::string& key);
// True when the last walk or find on the file ended without a failure of the
// engine (reaching the end, or finding nothing, is no failure). A walk that
// stops on a damaged page must not pass for the end of the records.
bool walkEndedCleanly(qb_file_handle db);
// The record's object ID as text (trailing blanks cut) and its class letter.
std::string keyOf(qb_file_handle db, const qb_record* record);
char classOf(qb_file_handle db, const qb_record* record);

// A whole text attribute; empty when absent.
std::string textAttribute(qb_file_handle db, const qb_record* record, short id);
// The same into text; true when the attribute exists.
bool readText(qb_file_handle db, const qb_record* record, short id, std::string* text);
// A text attribute into out (size bytes), cut to size-1 characters; empty
// when absent. True when the attribute exists.
bool copyText(qb_file_handle db, const qb_record* record, short id, char* out, int size);
// A text attribute converted from its code page into out (size
// characters), cut to size-1 characters; empty when absent.
bool copyWide(qb_file_handle db, const qb_record* record, short id, wchar_t* out, int size);
// A 16-bit attribute; 0 when absent.
int16_t shortAttribute(qb_file_handle db, const qb_record* record, short id);
// Copies at most maxItems items of an attribute whose items are itemSize
// bytes into out (zeroed first, maxItems items); the number copied. 0 when
// the attribute is absent or the dictionary gives its items another size.
int copyItems(qb_file_handle db, const qb_record* record, short id, void* out, int itemSize, int maxItems);

} // namespace duv
