// A Velda data file over its own in-memory dictionary for the engine's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database/qb_file.h"

namespace veldatest {

struct Layout {
    uint16_t pageSize = 1024;
    int16_t keyType = 10;
    uint16_t keyKind = 1;
    uint16_t classIdLength = 1;
    uint16_t objectIdLength = 10;
    uint32_t userVersion = 0;
};

// Sets up a file (empty name: memory-held) over its own dictionary without
// creating it; the handle, or a negative code.
qb_file_handle setupTestFile(const std::wstring& name, const Layout& l);

// Bytes of a record of class "A" whose body is one text attribute of length
// fill bytes.
std::string recordOf(qb_file_handle h, const std::string& id, size_t length, char fill);
// Every record of the file in key order, read in a quick read after the
// index checker (expected to pass).
std::vector<std::string> checkedRecords(qb_file_handle h);
// The records of a model by key, in key order.
std::vector<std::string> valuesOf(const std::map<std::string, std::string>& model);

// Sets up a file (empty name: memory-held) and creates it; released with the object.
class TestDb {
public:
    explicit TestDb(const std::wstring& name = std::wstring(), const Layout& l = Layout());
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    qb_file_handle handle() const { return handle_; }
    qb_file* get() const { return qb_file_from_handle_silent(handle_); }

private:
    qb_file_handle handle_;
};

} // namespace veldatest
