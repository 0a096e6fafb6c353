// A Velda data file over its own in-memory dictionary for the engine's tests.
#include "velda_db_fixture.h"

#include <gtest/gtest.h>

#include "database/qb_record.h"
#include "database/velda_access.h"

namespace veldatest {

qb_file_handle setupTestFile(const std::wstring& name, const Layout& l)
{
    ddq_handle d = ddq_createdatabase("*.*", l.pageSize, l.keyType, l.keyKind, l.classIdLength, l.objectIdLength,
                                      l.userVersion);
    qb_file_handle h = qb_setup_file(d, name.empty() ? nullptr : name.c_str(), l.pageSize, l.keyType, l.keyKind,
                                     l.classIdLength, l.objectIdLength, 2, l.userVersion, true);
    // A failed set-up releases the dictionary here, because the caller receives just the negative
    // code and has no handle to release it with.
    if (h < 0)
        ddq_releasedatabase(d);
    return h;
}

namespace {

constexpr qb_attribute_id kTextAttribute = 1550;

} // namespace

std::string recordOf(qb_file_handle h, const std::string& id, size_t length, char fill)
{
    // The insertion takes the address of r and may put another record there, so the bytes are read
    // through r afterwards. The length must fit the 16-bit count.
    qb_record* r = qbcreaterec(h, "A", id.c_str());
    std::string text(length, fill);
    qbinsertatt(h, &r, kTextAttribute, text.data(), static_cast<uint16_t>(length));
    std::string bytes(reinterpret_cast<const char*>(r), qb_record_length(r));
    qbreleaseatt(r);
    return bytes;
}

std::vector<std::string> checkedRecords(qb_file_handle h)
{
    std::vector<std::string> records;
    char message[128] = {};
    // The index is checked before the records are walked. Each record is copied before its
    // release, and the limit ends the loop even if the records should follow one another in a
    // circle.
    EXPECT_EQ(qbcheckindex(h, message, sizeof message), 0) << message;
    qbbeginquickread(h);
    for (qb_record* r = qbfirstrec(h); r && records.size() < 100000;) {
        records.emplace_back(reinterpret_cast<const char*>(r), qb_record_length(r));
        qbreleaseatt(r);
        r = qbnextrec(h, nullptr);
    }
    // A null record ends the loop both at the end of the file and on an error; the last error
    // tells the two apart.
    EXPECT_EQ(qbgetlasterror(h), 0);
    qbendquick(h);
    return records;
}

std::vector<std::string> valuesOf(const std::map<std::string, std::string>& model)
{
    // The map iterates in key order, so the result compares directly with checkedRecords when the
    // model uses the index keys.
    std::vector<std::string> values;
    for (const auto& item : model)
        values.push_back(item.second);
    return values;
}

TestDb::TestDb(const std::wstring& name, const Layout& l) : handle_(setupTestFile(name, l))
{
    // After a failed set-up the negative handle is kept for the test to see, and neither creation
    // nor release is attempted.
    if (handle_ >= 0)
        qb_create_datafile(get());
}

TestDb::~TestDb()
{
    if (handle_ >= 0)
        qb_release_file(handle_);
}

} // namespace veldatest
