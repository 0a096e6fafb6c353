// A Velda data file over its own in-memory dictionary for the engine's tests.
#pragma once

#include <string>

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
