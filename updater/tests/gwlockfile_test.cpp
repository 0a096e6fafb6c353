// The lock file: its bytes, and exclusion between two processes.
#include "gwlockfile.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "modal_ui_harness.h"
#include "ruvex_test_files.h"

namespace {

using ruvextest::narrow;

// Checks the lock file through its bytes on disk, the return codes and the holder names reported
// to a second opener. Each test gets its own folder and one record, lock_, which SetUp empties so
// that TearDown can close it whether or not the test opened anything. Where two processes are
// needed, a LockHolder keeps the file open while the test tries to take it. A return of 0 means
// locked, -2 held by another, -1 not creatable.
class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override { gwlockfile_init(&lock_); }
    void TearDown() override { gwlockfile_close(&lock_); }

    std::string name(const char* file = "version.lck") const { return narrow(dir_.path()) + "\\" + file; }

    // Leaves a copy of the lock file with the holder it must name for the
    // host-side check.
    static void keepForHostCheck(const std::string& file, const std::string& copyName, const std::string& holder)
    {
        const std::wstring out = tavtest::binPath() + L"\\ruvex-out";
        // The result is not looked at, since the folder may exist from an earlier test.
        CreateDirectoryW(out.c_str(), nullptr);
        const std::string base = narrow(out) + "\\" + copyName;
        // A shared read, because the lock is still held while the copy is made.
        ASSERT_TRUE(ruvextest::writeText(base + ".lck", ruvextest::readShared(file)));
        ASSERT_TRUE(ruvextest::writeText(base + ".expect", holder));
    }

    tavtest::TempDir dir_;
    gwlockfile lock_;
};

TEST_F(LockFileTest, FileIs200BytesOfUtf16HolderThenStars)
{
    const std::string file = name();
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Update Manager", nullptr, 0), 0);
    const std::string bytes = ruvextest::readShared(file);
    ASSERT_EQ(bytes.size(), 200u);
    // 200 bytes are 100 UTF-16 units: 14 for "Update Manager" and 86 stars, with no terminator.
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), 100);
    EXPECT_EQ(text, u"Update Manager" + std::u16string(86, u'*'));
    // The low byte comes first, so 'U' is followed by a zero byte.
    EXPECT_EQ(bytes[0], 'U');
    EXPECT_EQ(bytes[1], 0);
    // Has to come before the close, which deletes the file.
    keepForHostCheck(file, "update_manager", "Update Manager");
    // Held: nobody may delete it; closing does.
    EXPECT_FALSE(DeleteFileA(file.c_str()));
    gwlockfile_close(&lock_);
    EXPECT_FALSE(ruvextest::fileExists(file));
    EXPECT_EQ(lock_.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(lock_.name[0], L'\0');
}

TEST_F(LockFileTest, HolderOf100CharactersOrMoreLeavesNoStar)
{
    // 100 characters fill the file exactly; 109 would need 218 bytes, so the last nine are dropped
    // and the size stays 200.
    for (size_t length : {100u, 109u}) {
        const std::string holder(length, 'H');
        const std::string file = name(length == 100 ? "h100.lck" : "h109.lck");
        ASSERT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), holder.c_str(), nullptr, 0), 0);
        const std::string bytes = ruvextest::readShared(file);
        ASSERT_EQ(bytes.size(), 200u);
        EXPECT_EQ(bytes.find('*'), std::string::npos) << length;
        keepForHostCheck(file, "holder" + std::to_string(length), holder.substr(0, 100));
        gwlockfile_close(&lock_);
    }
}

TEST_F(LockFileTest, SecondProcessGetsMinus2AndTheHolder)
{
    const std::string file = name();
    ruvextest::LockHolder other(file, "Update Manager");
    ASSERT_EQ(other.opened(), 0);
    // Preset with another text, so the check below shows that the call really filled it.
    char holder[GW_LOCKFILE_HOLDER_SIZE] = "x";
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Test", holder, 0), -2);
    EXPECT_STREQ(holder, "Update Manager");
    wchar_t wholder[GW_LOCKFILE_HOLDER_SIZE];
    // The wide form must report the same code and holder as the ANSI form, with the padding stars
    // removed.
    EXPECT_EQ(gwlockfile_open(nullptr, &lock_, ruvextest::widen(file).c_str(), L"Test", wholder, 0), -2);
    EXPECT_STREQ(wholder, L"Update Manager");
    EXPECT_EQ(lock_.handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileA(file.c_str()));
    // The holder's close deletes the file, and the lock is free again.
    EXPECT_EQ(other.release(), 0);
    EXPECT_FALSE(ruvextest::fileExists(file));
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Test", holder, 0), 0);
}

TEST_F(LockFileTest, MessagesNameTheHolderOnlyWhenAsked)
{
    const std::string file = name();
    ruvextest::LockHolder other(file, "Update Manager");
    ASSERT_EQ(other.opened(), 0);
    tavtest::ModalUiHarness harness({IDOK});
    // The last argument is 0, so the refusal shows no message box; with 1 exactly one appears,
    // which the harness answers with OK.
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Test", nullptr, 0), -2);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Test", nullptr, 1), -2);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"File is in use by\r\nUpdate Manager");
    EXPECT_EQ(harness.seen()[0].caption, L"");
}

TEST_F(LockFileTest, LockOfAKilledHolderIsTakenOver)
{
    const std::string file = name();
    {
        ruvextest::LockHolder crashed(file, "Somebody Else");
        ASSERT_EQ(crashed.opened(), 0);
        // The process ends without gwlockfile_close, so the file stays behind while Windows closes
        // its handle. The file's existence alone therefore does not count as a lock.
        crashed.kill();
    }
    ASSERT_TRUE(ruvextest::fileExists(file));
    char holder[GW_LOCKFILE_HOLDER_SIZE];
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Update Manager", holder, 0), 0);
    const std::string bytes = ruvextest::readShared(file);
    ASSERT_EQ(bytes.size(), 200u);
    // The length 4 is given because the text contains zero bytes; the old holder's name began with
    // 'S'.
    EXPECT_EQ(bytes.substr(0, 4), std::string("U\0p\0", 4));
}

TEST_F(LockFileTest, TakingOverALongerFileKeepsItsTail)
{
    const std::string file = name();
    // Longer than the 200 bytes a lock writes, to show that taking over overwrites the start
    // without shortening the file.
    ASSERT_TRUE(ruvextest::writeText(file, std::string(300, 'z')));
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &lock_, file.c_str(), "Update Manager", nullptr, 0), 0);
    // The handle is closed directly because gwlockfile_close would delete the file before it is
    // read. Emptying lock_ keeps TearDown from closing the same handle again.
    gwlockfile copy = lock_;
    gwlockfile_init(&lock_);
    CloseHandle(copy.handle);
    const std::string bytes = ruvextest::readShared(file);
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_EQ(bytes.substr(200), std::string(100, 'z'));
    // Bytes 198 and 199 are the last star, so the lock's own text ends right where the old tail
    // begins.
    EXPECT_EQ(bytes.substr(198, 2), std::string("*\0", 2));
    // No gwlockfile_close has removed the file, so the test does it.
    DeleteFileA(file.c_str());
}

TEST_F(LockFileTest, ClosingAnEmptyRecordDoesNothing)
{
    const std::string file = name();
    ASSERT_TRUE(ruvextest::writeText(file, "left"));
    gwlockfile empty;
    gwlockfile_init(&empty);
    gwlockfile_close(&empty);
    // A name without a handle holds nothing either.
    wcscpy(empty.name, ruvextest::widen(file).c_str());
    gwlockfile_close(&empty);
    EXPECT_TRUE(ruvextest::fileExists(file));
    // The name is kept too, whereas closing a held lock clears it.
    EXPECT_STREQ(empty.name, ruvextest::widen(file).c_str());
}

TEST_F(LockFileTest, UncreatableOrOverlongNamesGiveMinus1)
{
    const std::string missing = narrow(dir_.path()) + "\\no such folder\\version.lck";
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, missing.c_str(), "Update Manager", nullptr, 0), -1);
    // 260 characters for the file name alone already exceed MAX_PATH, which counts the terminator.
    const std::string tooLong = narrow(dir_.path()) + "\\" + std::string(260, 'a');
    EXPECT_EQ(gwlockfile_open_ansi(nullptr, &lock_, tooLong.c_str(), "Update Manager", nullptr, 0), -1);
    // Both failures leave the record empty, so TearDown has nothing to close.
    EXPECT_EQ(lock_.handle, INVALID_HANDLE_VALUE);
}

} // namespace
