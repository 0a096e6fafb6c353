// Access to the sample data set built into bin/data for the data tests: the
// databases, their records and attributes.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "database/velda_access.h"

namespace sampledata {

// Windows path of a file of the sample set (bin\data\name); a full path
// (with a drive) is taken as it is.
std::wstring dataPath(const wchar_t* name);

// The text sources of a folder of the sample set (its *.txt files, full
// paths), or the one file a relative path ending in ".txt" names.
std::vector<std::wstring> sampleTables(const wchar_t* relative);

// One database of the sample set, open for reading while the object lives.
class Database {
public:
    Database(const wchar_t* dictionary, const wchar_t* data);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool ok() const { return h_ >= 0; }
    qb_file_handle handle() const { return h_; }

private:
    qb_file_handle h_;
};

// The class and object ID text of every record of a database, in key order.
std::vector<std::pair<std::string, std::string>> recordKeys(const Database& db);

// A record found by its key (a long key given as its decimal text for long
// object IDs), released with the object.
class Record {
public:
    Record(const Database& db, const char* classId, const std::string& objectId);
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    bool found() const { return rec_ != nullptr; }
    // The values of an attribute as bytes (empty when absent) and their count.
    std::string bytes(short id, uint16_t* count = nullptr) const;
    // A text attribute as UTF-8, converted from the attribute's code page.
    std::string text(short id) const;

private:
    qb_file_handle h_;
    qb_record* rec_ = nullptr;
};

// Little-endian values at a byte offset.
float f32At(const std::string& bytes, size_t offset);
double f64At(const std::string& bytes, size_t offset);
int32_t i32At(const std::string& bytes, size_t offset);
int16_t i16At(const std::string& bytes, size_t offset);
uint8_t u8At(const std::string& bytes, size_t offset);

} // namespace sampledata
