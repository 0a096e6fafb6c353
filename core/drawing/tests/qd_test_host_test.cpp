// The test host program and its scripts.
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "tav_test_support.h"

#include <gtest/gtest.h>

namespace {

// The first click lies on the line, which runs at y 100 from x 50 to 250; the second is 60 units
// away from it. Text after a # is a remark, also behind a command.
constexpr const char* kScript = R"(# one control, one line, a click on it and on empty space
control 0 0 400 300
line 50 100 250 100
click 150 100
expect-selected 1
refuse 105
click 150 40      # the host takes the press: the selection stays
expect-selected 1
key 27
)";

TEST(QdTestHost, ScriptRecordsEveryCallback)
{
    // The first click gives 105, 162 and 171. In the second, 105 is refused, so 162 does not come
    // and the selection stays at one. Key 27 adds the closing 161.
    EXPECT_EQ(qdhost::runScript(kScript), "call 0 105 0 0\ncall 0 162 0 0\ncall 0 171 0 0\n"
                                          "call 0 105 0 0\ncall 0 171 0 0\ncall 0 161 0 0\n");
}

TEST(QdTestHost, ScriptErrorsAndFailedExpectations)
{
    EXPECT_EQ(qdhost::runScript("control 0 0 400 300\nexpect-selected 3\n"), "failed: expect-selected\n");
    EXPECT_EQ(qdhost::runScript("click 1 2\n"), "error: line 1\n");
    EXPECT_EQ(qdhost::runScript("control 0 0 400 300\nfly 1\nkey 27\n"), "error: line 2\n");
    // A window-less control takes no click, but the escape command below still reaches it.
    EXPECT_EQ(qdhost::runScript("windowless 100 100\nclick 1 2\n"), "error: line 2\n");
    EXPECT_EQ(qdhost::runScript("windowless 100 100\nescape\n"), "call 0 161 0 0\n");
}

TEST(QdTestHost, TheProgramRunsAScriptFile)
{
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"click.txt"), kScript));
    const std::wstring out = dir.file(L"out.txt");
    // The exit code tells the outcomes apart: 0 for a script that passed, 1 for a failed
    // expectation and 2 for a script file that cannot be read. The paths are quoted because a
    // temporary folder may contain spaces.
    EXPECT_EQ(tavtest::runProgram(L"qd_testhost.exe", L"\"" + dir.file(L"click.txt") + L"\" \"" + out + L"\""), 0);
    EXPECT_EQ(tavtest::readFileBytes(out), qdhost::runScript(kScript));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"bad.txt"), "control 0 0 400 300\nexpect-selected 9\n"));
    EXPECT_EQ(tavtest::runProgram(L"qd_testhost.exe", L"\"" + dir.file(L"bad.txt") + L"\" \"" + out + L"\""), 1);
    EXPECT_EQ(tavtest::runProgram(L"qd_testhost.exe", L"\"" + dir.file(L"missing.txt") + L"\""), 2);
}

} // namespace
