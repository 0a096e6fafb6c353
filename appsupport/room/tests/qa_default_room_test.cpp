// Tests of the default room against the registry of the test run's prefix.
// The room is cached once per process, so each case runs in a child process
// of this test executable (the child test below), under a branch of the
// test's own that the parent removes at the end.
#include "designdata/qa_designdata.h"
#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "room/qa_default_room.h"

#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parent and child processes must use the same branch name. The parent looks for the stored value
// under it and deletes it, while the child reads and writes there through the library.
constexpr char kBranch[] = "TavDefaultRoomTest";
constexpr char kCaseVariable[] = "TAV_DEFAULT_ROOM_CASE";

std::string userProfileKey()
{
    return std::string("SOFTWARE\\Arvela\\") + kBranch + "\\userProfile";
}

// Reads the registry directly instead of through qareg_get_default_room, so a test sees what was
// really written. It returns false when either the key or the value is absent, and without a key
// text stays as it was.
bool storedValue(std::string* text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, userProfileKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char value[1000] = "";
    DWORD size = sizeof value;
    const bool read = RegQueryValueExA(key, "defaultRoom", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                                       &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    *text = value;
    return read;
}

// Compares the whole record byte by byte. expected starts zeroed, so a field not set here, such as
// the code, the name or a text, must be zero in room as well.
void expectBuiltInRoom(const dsg_roomdatatype& room)
{
    dsg_roomdatatype expected{};
    expected.status = 1;
    expected.rle = 10;
    expected.rwi = 6;
    expected.rhe = 2.6f;
    expected.rhz = 1.8f;
    expected.rdz = 0.5f;
    expected.rts = 24;
    expected.rrs = 50;
    expected.rtw = 20;
    expected.rrw = 50;
    expected.rac = 2;
    const float classTwo[DSG_BANDS] = {0.25f, 0.23f, 0.17f, 0.20f, 0.24f, 0.29f, 0.34f, 0.34f};
    std::memcpy(expected.ra, classTwo, sizeof classTwo);
    EXPECT_EQ(std::memcmp(&room, &expected, sizeof room), 0);
}

// The room the "set" case stores.
dsg_roomdatatype storedRoom()
{
    // Status, code and name are filled on purpose: the "readback" case expects status 1 instead of
    // 3 and both texts gone, while the other fields must survive.
    dsg_roomdatatype room{};
    room.status = 3;
    std::strcpy(room.rcd, "101");
    std::strcpy(room.rnm, "Office");
    std::strcpy(room.rnt, "Corner room");
    room.rrt = 4;
    room.rle = 7.5f;
    room.rwi = 4.25f;
    room.rhe = 3;
    room.rts = 25;
    room.rds = 40;
    room.rcs = 2;
    room.rac = 5;
    const float user[DSG_BANDS] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    std::memcpy(room.ra, user, sizeof user);
    return room;
}

// What a child process does, by the case its parent names.
TEST(QaDefaultRoomChild, RunsTheCaseItsParentNames)
{
    // In an ordinary run the variable is unset and the test skips itself. Running a case there
    // would fill the one cache of the parent process.
    const char* which = std::getenv(kCaseVariable);
    if (!which)
        GTEST_SKIP() << "run by QaDefaultRoomTest in a process of its own";
    qareg_set_tav_branch_name(kBranch);
    const std::string name = which;
    dsg_roomdatatype room;
    // The fill pattern exposes a byte that qa_get_default_room leaves unwritten, because the later
    // memcmp would find 0x55 in it.
    std::memset(&room, 0x55, sizeof room);
    if (name == "builtin") {
        EXPECT_EQ(qa_get_default_room(&room), 0);
        expectBuiltInRoom(room);
        // The second call is answered from the cache. Clearing the room first proves that this
        // call fills it again.
        std::memset(&room, 0, sizeof room);
        EXPECT_EQ(qa_get_default_room(&room), 0);
        expectBuiltInRoom(room);
    } else if (name == "set") {
        const dsg_roomdatatype stored = storedRoom();
        EXPECT_EQ(qa_set_default_room(&stored), 0);
        // Still the process that set the room, so this checks the cache. The stored text is
        // checked by "readback" in a fresh process.
        EXPECT_EQ(qa_get_default_room(&room), 0);
        EXPECT_STREQ(room.rcd, "");
        EXPECT_STREQ(room.rnt, "Corner room");
        EXPECT_EQ(qa_set_default_room(nullptr), -1);
    } else if (name == "readback") {
        EXPECT_EQ(qa_get_default_room(&room), 0);
        dsg_roomdatatype expected = storedRoom();
        // The full arrays are cleared, not just their first characters, since memcmp also compares
        // what follows the terminating zero.
        std::memset(expected.rcd, 0, sizeof expected.rcd);
        std::memset(expected.rnm, 0, sizeof expected.rnm);
        expected.status = 1;
        EXPECT_EQ(std::memcmp(&room, &expected, sizeof room), 0);
    } else {
        ADD_FAILURE() << "unknown case " << name;
    }
}

// Runs one case in a child process: its exit code (0 when it passed). The
// child's report goes nowhere, so that only this run's verdict is read.
int runChild(const char* which)
{
    // Must be set before CreateProcessW, which passes a copy of this process's environment to the
    // child when its environment argument is null.
    SetEnvironmentVariableA(kCaseVariable, which);
    std::wstring command = L"\"" + tavtest::binPath() + L"\\tavapi_tests.exe\" --gtest_filter=QaDefaultRoomChild.*";
    // The NUL handle reaches the child only if it is inheritable itself and CreateProcessW is told
    // to inherit handles; both are needed.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nowhere;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    // Stays 1 when the process cannot be started, so a child that never ran counts as a failed
    // case.
    DWORD code = 1;
    if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(nowhere);
    SetEnvironmentVariableA(kCaseVariable, nullptr);
    return static_cast<int>(code);
}

class QaDefaultRoomTest : public ::testing::Test {
protected:
    // Clearing before the test as well removes what an interrupted earlier run left behind. The
    // result is ignored because the branch may not exist.
    void SetUp() override { removeBranch(); }
    void TearDown() override { removeBranch(); }
    static void removeBranch() { RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("SOFTWARE\\Arvela\\") + kBranch).c_str()); }
};

TEST_F(QaDefaultRoomTest, WithoutAStoredRoomTheBuiltInRoomAndNothingWritten)
{
    EXPECT_EQ(runChild("builtin"), 0);
    std::string text;
    // Falling back to the built-in room must not store it, so the value has to be absent after the
    // child has ended.
    EXPECT_FALSE(storedValue(&text)) << text;
}

TEST_F(QaDefaultRoomTest, ARoomSetInOneProcessReadsBackInTheNext)
{
    ASSERT_EQ(runChild("set"), 0);
    std::string text;
    ASSERT_TRUE(storedValue(&text));
    // rfind with position 0 tests for a prefix. The text starts at RNT because code and name are
    // left out, and 7.5 is written as 7.50.
    EXPECT_EQ(text.rfind("RNT=Corner room|RLE=7.50|", 0), 0u) << text;
    EXPECT_EQ(text.find("RCD="), std::string::npos);
    EXPECT_EQ(text.find("RNM="), std::string::npos);
    EXPECT_EQ(runChild("readback"), 0);
}

TEST_F(QaDefaultRoomTest, ADamagedValueGivesTheBuiltInRoom)
{
    // The first text holds readable items but not a complete room. The built-in room must then
    // come back whole, not with 12 and 8 mixed into it.
    for (const char* damaged : {"RLE=12.00|RWI=8.00", "garbage without items", ""}) {
        // Kept as a copy, because the branch name belongs to the whole process and must be put
        // back for the tests that follow.
        const std::string previous = qa_get_tav_branch_name();
        qareg_set_tav_branch_name(kBranch);
        EXPECT_EQ(qareg_set_default_room(damaged), 0);
        qareg_set_tav_branch_name(previous.c_str());
        EXPECT_EQ(runChild("builtin"), 0) << damaged;
    }
}

TEST_F(QaDefaultRoomTest, RoomTextIsStoredUpTo599Characters)
{
    const std::string previous = qa_get_tav_branch_name();
    qareg_set_tav_branch_name(kBranch);
    // 4 + 700 = 704 characters, of which the first 599 are kept.
    const std::string text = "RNT=" + std::string(700, 'n');
    EXPECT_EQ(qareg_set_default_room(text.c_str()), 0);
    char back[QA_DEFAULT_ROOM_TEXT_SIZE];
    EXPECT_EQ(qareg_get_default_room(back, sizeof back), 0);
    EXPECT_EQ(std::strlen(back), 599u);
    // The 599 stored characters do not fit 100 bytes. The read fails with an empty text instead of
    // returning the first part.
    EXPECT_EQ(qareg_get_default_room(back, 100), -1);
    EXPECT_STREQ(back, "");
    qareg_set_tav_branch_name(previous.c_str());
}

} // namespace
