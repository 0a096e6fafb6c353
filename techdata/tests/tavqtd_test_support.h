// Helpers of the technical data library's tests: the sample technical
// database and small fixture databases built from tables of the technical
// dictionary.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recset/qpdrecset.h"
#include "tav_test_support.h"

namespace qtdtest {

// Windows path of a file of the sample data set (bin\data\name).
std::wstring samplePath(const wchar_t* name);
// The path in the system code page, for the library's narrow interface.
std::string narrow(const std::wstring& path);

// A database open (not held open for quick reading) while the object lives.
class Database {
public:
    // The sample technical database.
    Database();
    // A data file of the technical dictionary built from table text (the
    // format of the data writer) in a scratch folder.
    explicit Database(const std::string& table);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool ok() const { return handle_ >= 0; }
    int16_t handle() const { return handle_; }
    // The writer's message when the table was refused.
    const std::string& message() const { return message_; }

private:
    tavtest::TempDir dir_;
    int16_t handle_ = -1;
    std::string message_;
};

// The whole text of a file of the source tree.
std::string sourceText(const std::wstring& relative);

// Ids of the set's matched records, in their order.
std::vector<std::string> matchedIds(const qpdrecsettype& set);

// A record set, released when it goes.
struct RecordSet {
    RecordSet() { qpdrecset_init(&set); }
    ~RecordSet() { qpdrecset_release(&set); }
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    qpdrecsettype set;
};

// A test suite whose tests share one fixture database built from Table
// (an array of namespace scope holding table text).
template <const char* Table>
class TableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new Database(Table); }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(db_->ok()) << db_->message(); }
    static int16_t handle() { return db_->handle(); }

    static Database* db_;
};

template <const char* Table>
Database* TableTest<Table>::db_ = nullptr;

// A test suite whose tests share the sample technical database.
class SampleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sample_ = new Database(); }
    static void TearDownTestSuite()
    {
        delete sample_;
        sample_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sample_->ok()); }
    static int16_t sampleHandle() { return sample_->handle(); }

    inline static Database* sample_ = nullptr;
};

} // namespace qtdtest
