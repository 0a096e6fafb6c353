// Tests of the registry layer against the registry of the test run's prefix:
// every test uses a branch of its own and deletes it at the end.
#include "env/qa_appenv.h"
#include "env/qareg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Sets a branch name of the test's own and removes its registry key and the
// branch setting when it goes.
class RegistryBranch {
public:
    // Both members are filled before the body runs, so previous_ holds the old name when the
    // setter replaces it. The key is deleted first because values left by an interrupted run would
    // break the "no key yet" checks.
    explicit RegistryBranch(const char* branch) : branch_(branch), previous_(qa_get_tav_branch_name())
    {
        deleteKey();
        qareg_set_tav_branch_name(branch);
    }
    // Works from the stored names, not the current setting, so nested objects unwind in reverse
    // order and each one puts back the name it found.
    ~RegistryBranch()
    {
        deleteKey();
        qareg_set_tav_branch_name(previous_.c_str());
    }
    // A copy would delete the same key and restore the name a second time.
    RegistryBranch(const RegistryBranch&) = delete;
    RegistryBranch& operator=(const RegistryBranch&) = delete;

    std::string key() const { return "SOFTWARE\\Arvela\\" + branch_ + "\\userProfile"; }
    // Writes a raw value of any type under the branch's userProfile key.
    void writeRaw(const char* name, DWORD type, const void* data, DWORD size) const
    {
        HKEY key = nullptr;
        // Creates the key or opens it when it exists, so several values can be written in turn. A
        // failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, this->key().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        // EXPECT rather than ASSERT, so that a failed write still reaches RegCloseKey.
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

private:
    // Removes the branch with its subkeys. The result is ignored because the key need not exist.
    void deleteKey() const { RegDeleteTreeA(HKEY_CURRENT_USER, ("SOFTWARE\\Arvela\\" + branch_).c_str()); }
    std::string branch_;
    std::string previous_;
};

// The record carries the branch name current at the call, so a test must create its RegistryBranch
// first.
qareg_location userProfile(const char* value)
{
    qareg_location record;
    qareg_userprofile_location(value, &record);
    return record;
}

TEST(QaregTest, InitBuildsTheKeyPathAndZeroFillsTheRecord)
{
    qareg_location record;
    // The filler shows that the zeros checked below come from qareg_init and not from fresh
    // memory.
    std::memset(&record, 'x', sizeof record);
    qareg_init("Arvela", "Tav", "userProfile", "VeldaPath", &record);
    EXPECT_STREQ(record.key, "SOFTWARE\\Arvela\\Tav\\userProfile");
    EXPECT_STREQ(record.value, "VeldaPath");
    EXPECT_EQ(record.key[QAREG_TEXT_SIZE - 1], '\0');
    EXPECT_EQ(record.value[QAREG_TEXT_SIZE - 1], '\0');

    // With 400 characters both fields are expected full up to the last byte, which holds the zero.
    // The null part of the path is accepted.
    const std::string longName(400, 'n');
    qareg_init("Arvela", longName.c_str(), nullptr, longName.c_str(), &record);
    EXPECT_EQ(std::strlen(record.key), size_t(QAREG_TEXT_SIZE - 1));
    EXPECT_EQ(std::strlen(record.value), size_t(QAREG_TEXT_SIZE - 1));
}

TEST(QaregTest, FixedValuesAreWrittenAndReadBack)
{
    RegistryBranch branch("TavTestQaregFixed");
    // The old text shows that a failed read empties the buffer instead of leaving it alone.
    char out[QA_PATH_SIZE] = "old";
    EXPECT_EQ(qareg_get_velda_path(out, sizeof out), -1) << "no key yet";
    EXPECT_STREQ(out, "");

    ASSERT_EQ(qareg_set_velda_path("C:\\Velda\\data"), 0);
    EXPECT_EQ(qareg_get_velda_path(out, sizeof out), 0);
    EXPECT_STREQ(out, "C:\\Velda\\data");

    // Written through the general setter with a record built here, which shows that the fixed
    // reader looks under the same key and value name.
    const qareg_location units = userProfile("unitSystem");
    ASSERT_EQ(qareg_set_data(HKEY_CURRENT_USER, &units, "EUROSPE"), 0);
    EXPECT_EQ(qareg_get_userprofile_unitsystem(out, sizeof out), 0);
    EXPECT_STREQ(out, "EUROSPE");
}

TEST(QaregTest, ReadResultsAsATable)
{
    RegistryBranch branch("TavTestQaregTable");
    const uint32_t number = 3;
    branch.writeRaw("dword", REG_DWORD, &number, sizeof number);
    // Size 6 counts the five digits and their zero. The next value stores five bytes without a
    // zero, so the reader has to add one.
    branch.writeRaw("text", REG_SZ, "12345", 6);
    branch.writeRaw("unterminated", REG_SZ, "12345", 5);
    branch.writeRaw("empty", REG_SZ, "", 1);

    // The size is what the reader is told; the real buffer has 100 bytes in every row.
    struct Case {
        const char* value;
        int32_t size;
        int result;
        const char* out;
    };
    // Since the key exists, a value that is missing, too long or not a string gives -2 and an
    // empty buffer. A size of zero or less gives -1 and leaves the buffer untouched.
    const Case cases[] = {
        {"text", 6, 0, "12345"},        // exactly fits with its zero
        {"text", 100, 0, "12345"},
        {"text", 5, -2, ""},            // needs one more byte
        {"text", 1, -2, ""},
        {"unterminated", 6, 0, "12345"}, // terminated within the size
        {"unterminated", 5, -2, ""},    // no byte left for the zero
        {"empty", 1, 0, ""},
        {"dword", 100, -2, ""},         // not a string
        {"missing", 100, -2, ""},
        {"text", 0, -1, "old"},         // nothing may be written
        {"text", -6, -1, "old"},
    };
    for (const Case& c : cases) {
        // Set afresh for each row, so an untouched buffer can be told from an emptied one.
        char out[100] = "old";
        const qareg_location record = userProfile(c.value);
        EXPECT_EQ(qareg_get_data(HKEY_CURRENT_USER, &record, c.size, out), c.result) << c.value << " " << c.size;
        EXPECT_STREQ(out, c.out) << c.value << " " << c.size;
    }
}

TEST(QaregTest, FixedReadersFoldEveryFailureIntoMinusOne)
{
    RegistryBranch branch("TavTestQaregFold");
    const uint32_t number = 3;
    branch.writeRaw("unitSystem", REG_DWORD, &number, sizeof number);
    // 23 characters and a zero need 24 bytes, far more than the 8 of the buffer below. The general
    // reader would answer -2 here; the fixed one gives -1.
    ASSERT_EQ(qareg_set_velda_path("C:\\a\\rather\\long\\folder"), 0);

    char out[8] = "old";
    EXPECT_EQ(qareg_get_userprofile_unitsystem(out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "old");
    EXPECT_EQ(qareg_get_velda_path(out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qareg_get_velda_path(nullptr, 10), -1);
}

TEST(QaregTest, MissingKeyGivesMinusOne)
{
    // The record names its branch directly, so the current branch setting plays no part. A missing
    // key gives -1, unlike a missing value in an existing key, but the buffer is emptied too.
    qareg_location record;
    qareg_init("Arvela", "TavTestQaregNoSuchBranch", "userProfile", "VeldaPath", &record);
    char out[10] = "old";
    EXPECT_EQ(qareg_get_data(HKEY_CURRENT_USER, &record, sizeof out, out), -1);
    EXPECT_STREQ(out, "");
}

TEST(QaregTest, BranchNameChangesTheKeyUsed)
{
    RegistryBranch first("TavTestQaregFirst");
    ASSERT_EQ(qareg_set_velda_path("first"), 0);
    {
        // Takes over the branch setting until the inner block ends, when its destructor makes the
        // first branch current again.
        RegistryBranch second("TavTestQaregSecond");
        EXPECT_STREQ(userProfile("VeldaPath").key, "SOFTWARE\\Arvela\\TavTestQaregSecond\\userProfile");
        char out[20] = "";
        // The value written under the first branch must not be visible here.
        EXPECT_EQ(qareg_get_velda_path(out, sizeof out), -1);
        ASSERT_EQ(qareg_set_velda_path("second"), 0);
        EXPECT_EQ(qareg_get_velda_path(out, sizeof out), 0);
        EXPECT_STREQ(out, "second");
    }
    char out[20] = "";
    // Finding "first" again proves that the inner object restored the name and deleted only its
    // own key.
    EXPECT_EQ(qareg_get_velda_path(out, sizeof out), 0);
    EXPECT_STREQ(out, "first");
}

TEST(QaregTest, SetDataWritesNullAsEmptyAndRefusesNullRecord)
{
    RegistryBranch branch("TavTestQaregNull");
    const qareg_location record = userProfile("VeldaPath");
    EXPECT_EQ(qareg_set_data(HKEY_CURRENT_USER, nullptr, "x"), -1);
    // Null is stored as an existing empty string, so the read below succeeds with 0 instead of
    // giving -2.
    ASSERT_EQ(qareg_set_data(HKEY_CURRENT_USER, &record, nullptr), 0);
    char out[4] = "old";
    EXPECT_EQ(qareg_get_data(HKEY_CURRENT_USER, &record, sizeof out, out), 0);
    EXPECT_STREQ(out, "");
}

TEST(QaregTest, LongBranchNameIsCutToItsField)
{
    // Copied into a string before the setting changes. No registry key is written here, so the
    // name alone is saved and restored, without a RegistryBranch.
    const std::string previous = qa_get_tav_branch_name();
    const std::string longName(150, 'b');
    qareg_set_tav_branch_name(longName.c_str());
    EXPECT_EQ(std::string(qa_get_tav_branch_name()), longName.substr(0, QA_BRANCH_SIZE - 1));
    qareg_set_tav_branch_name(nullptr);
    EXPECT_STREQ(qa_get_tav_branch_name(), "");
    qareg_set_tav_branch_name(previous.c_str());
}

} // namespace
