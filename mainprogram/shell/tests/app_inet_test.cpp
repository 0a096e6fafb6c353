// The HTTP client against the loopback stand-in, the connection check and
// the once-a-day update check (connected state and clock through seams).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app_inet.h"
#include "app_settings.h"
#include "app_update.h"
#include "app_util.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"

namespace {

using shelltest::makeDate;

// Tests the HTTP client, the downloads and the update check against a local server, with the
// connected state and today's date supplied by the tests. The globals here are what the connection
// seam reports and counts, and SetUp resets them for each test. SetUp also builds a small program
// folder whose INI file names the local server, and TearDown removes it again. The update tests
// set a day, run the startup check and then judge it by the registry values, the requests the
// server saw and the dialogs shown.
DWORD g_flags = INTERNET_CONNECTION_LAN;
BOOL g_connected = TRUE;
int g_tests = 0;
BOOL connectedSeam(DWORD* flags)
{
    // Counted so that a test can tell how often the connected state was asked for, or that it was
    // not asked at all.
    ++g_tests;
    *flags = g_flags;
    return g_connected;
}
BOOL autodialFails()
{
    return FALSE;
}

class InetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.running());
        saved_ = app_settings();
        shelltest::clearProgramBranch();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "app_inet_test";
        // The root comes first because CreateDirectoryA makes only the last folder of a path;
        // TearDown removes them in the opposite order.
        for (const char* sub : {"", "\\Program", "\\INTERNET"})
            CreateDirectoryA((root_ + sub).c_str(), nullptr);
        app_settingstype& s = app_settings();
        app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, root_.c_str());
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, (root_ + "\\Program").c_str());
        g_flags = INTERNET_CONNECTION_LAN;
        g_connected = TRUE;
        g_tests = 0;
        inet_set_connection_seams(connectedSeam, autodialFails);
        setUrlPath(server_.url("/upd"));
    }
    void TearDown() override
    {
        // Taken out again so that the seams do not reach tests outside this fixture.
        inet_set_connection_seams(nullptr, nullptr);
        upd_set_today(nullptr);
        for (const char* file : {"\\INTERNET\\Ruvex.INI", "\\Program\\version.dat"})
            DeleteFileA((root_ + file).c_str());
        for (const char* sub : {"\\Program", "\\INTERNET", ""})
            RemoveDirectoryA((root_ + sub).c_str());
        app_settings() = saved_;
        shelltest::clearProgramBranch();
    }
    void setUrlPath(const std::string& path)
    {
        // The blanks after the path are deliberate: inet_home_address() must give the address
        // without them.
        shelltest::writeText(root_ + "\\INTERNET\\Ruvex.INI", "[SETTINGS]\r\nUrlPath=" + path + "   \r\n");
    }
    int toolsRequests() const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : server_.requests())
            n += r.target == "/upd/internet/version/tools.txt";
        return n;
    }
    tavtest::HttpStandin server_;
    std::string root_;
    app_settingstype saved_;
};

} // namespace

TEST_F(InetTest, OpenUrlMapsTheStatusAndSendsNoCredentialsOverHttp)
{
    server_.addFile("/ok", "fine");
    server_.requireBasic("/secret", "user", "pw");
    server_.addFile("/secret/a", "hidden");
    inet_sessiontype rec = {};
    ASSERT_EQ(inet_session_open(&rec, "Arvela TAV Design"), 0);
    HINTERNET h = nullptr;
    EXPECT_EQ(inet_open_url(&rec, server_.url("/ok").c_str(), nullptr, nullptr, &h), 0);
    ASSERT_NE(h, nullptr);
    InternetCloseHandle(h);
    // A 404 is reported as -9, and the handle, which still held the closed one, is set to null.
    EXPECT_EQ(inet_open_url(&rec, server_.url("/missing").c_str(), nullptr, nullptr, &h), -9);
    EXPECT_EQ(h, nullptr);
    // Credentials would travel in clear text over http: they are not sent.
    EXPECT_EQ(inet_open_url(&rec, server_.url("/secret/a").c_str(), "user", "pw", &h), -7);
    inet_session_release(&rec, false);
    EXPECT_EQ(rec.session, nullptr);
    const auto seen = server_.requests();
    // At least three, as a client may ask more than once for one address; the loop below then
    // holds for whatever was sent.
    ASSERT_GE(seen.size(), 3u);
    for (const auto& r : seen) {
        EXPECT_EQ(r.header("User-Agent"), "Arvela TAV Design");
        EXPECT_FALSE(r.hasHeader("Authorization")) << r.target;
    }
    EXPECT_NE(seen[0].header("Pragma").find("no-cache"), std::string::npos);
}

TEST_F(InetTest, ModemThatCannotDialFailsTheSession)
{
    // Not connected and on a modem makes the session try to dial, which the seam refuses. The open
    // then fails with -4 and leaves no session to release.
    g_connected = FALSE;
    g_flags = INTERNET_CONNECTION_MODEM;
    inet_sessiontype rec = {};
    EXPECT_EQ(inet_session_open(&rec, nullptr), -4);
    EXPECT_EQ(rec.session, nullptr);
}

TEST_F(InetTest, DownloadReadsWholeBodiesWithinTheCap)
{
    // 999,000 bytes still fit within the cap, while 1,000,001 bytes are over it.
    const std::string full(999 * 1000, 'x');
    const std::string over(1000 * 1000 + 1, 'y');
    server_.addFile("/full", full);
    server_.addFile("/over", over);
    server_.addFile("/empty", "");
    std::string body;
    EXPECT_EQ(inet_download(nullptr, server_.url("/full").c_str(), &body), 0);
    EXPECT_EQ(body, full) << "999 reads and the closing read are a success";
    EXPECT_EQ(inet_download(nullptr, server_.url("/empty").c_str(), &body), 0);
    EXPECT_EQ(body, "");
    // Made only now, because the downloads above must succeed without showing a dialog.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(inet_download(nullptr, server_.url("/over").c_str(), &body), -1);
    // What was read before the cap is dropped, so a caller does not get part of a file.
    EXPECT_EQ(body, "");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"* Cannot read web file *");
    EXPECT_EQ(inet_download(nullptr, server_.url("/missing").c_str(), &body), -1);
    EXPECT_EQ(harness.seen().size(), 1u) << "a missing file is not told";
}

TEST_F(InetTest, DownloadCutShortIsRefused)
{
    // The header promises 40 bytes but only the 7 of "[TAV]" and its line end follow before the
    // connection closes.
    server_.addRaw("/short", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n[TAV]\r\n");
    // Filled beforehand so that the clearing on failure can be seen.
    std::string body = "before";
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(inet_download(nullptr, server_.url("/short").c_str(), &body), -1);
    EXPECT_EQ(body, "");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"* Cannot read web file *");
}

TEST(UpdateToolsTest, ParsedFromTheBytes)
{
    char version[41], date[21];
    // The key under [OTHER] must be passed over, and the blanks around the key and the value
    // dropped.
    EXPECT_EQ(upd_parse_tools("[OTHER]\r\ncurrentVersion=9\r\n[TAV]\r\n currentVersion = 2027.01.15 \r\n"
                              "updateDate=15.01.2027\r\n",
                              version, date),
              0);
    EXPECT_STREQ(version, "2027.01.15");
    EXPECT_STREQ(date, "15.01.2027");
    EXPECT_EQ(upd_parse_tools("[OTHER]\ncurrentVersion=9\n", version, date), -1);
    EXPECT_EQ(upd_parse_tools("", version, date), -1);
    // The section name matches in either case, a missing updateDate is no failure, and 100 digits
    // are cut to the 40 that fit the buffer.
    EXPECT_EQ(upd_parse_tools("[tav]\ncurrentVersion=" + std::string(100, '7'), version, date), 0);
    EXPECT_EQ(std::string(version), std::string(40, '7'));
}

TEST_F(InetTest, StartupCheckReadsTheServerOnceADay)
{
    server_.addFile("/upd/internet/version/tools.txt", "[TAV]\r\ncurrentVersion=2027.01.15\r\nupdateDate=15.01.2027\r\n");
    const gwdate day1 = makeDate(10, 3, 2027);
    upd_set_today(&day1);
    {
        // The harness lasts only for this block, as the later checks are to ask nothing.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(upd_startup_check(), 1) << "no version.dat: any server version is newer";
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"There is Tav update avaible on net.\nShall we update tav?");
    }
    EXPECT_EQ(shelltest::regQuery("updateProfile")["serverChecked"], "10.03.2027");
    EXPECT_EQ(shelltest::regQuery("updateProfile")["nextDate"], "15.03.2027");
    // The same day again: serverChecked already holds it, so the server is not asked and the
    // request count stays at 1.
    EXPECT_EQ(upd_startup_check(), 0);
    EXPECT_EQ(toolsRequests(), 1);

    const gwdate day2 = makeDate(11, 3, 2027);
    upd_set_today(&day2);
    // The same version as the server's, so the new day brings a second request but no offer.
    shelltest::writeText(root_ + "\\Program\\version.dat", "[VERSION]\r\ncurrentVersion=2027.01.15\r\n");
    EXPECT_EQ(upd_startup_check(), 0) << "equal versions offer nothing";
    EXPECT_EQ(toolsRequests(), 2);
    EXPECT_EQ(shelltest::regQuery("updateProfile")["serverChecked"], "11.03.2027");
}

TEST_F(InetTest, StartupCheckFailuresLeaveTheDayUnchecked)
{
    const gwdate day = makeDate(10, 3, 2027);
    upd_set_today(&day);
    g_connected = FALSE;
    EXPECT_EQ(upd_startup_check(), 0);
    // While there is no connection the state is asked for four times before the check gives up.
    EXPECT_EQ(g_tests, 4) << "four tries";
    g_connected = TRUE;
    g_flags = INTERNET_CONNECTION_MODEM;
    EXPECT_EQ(upd_startup_check(), 0);
    g_flags = INTERNET_CONNECTION_LAN;
    EXPECT_EQ(upd_startup_check(), 0) << "tools.txt answers 404";
    // Only the third check got as far as a request: the first had no connection, and the second
    // was connected by modem, which the startup check does not use.
    EXPECT_EQ(toolsRequests(), 1);
    EXPECT_EQ(shelltest::regQuery("updateProfile").count("serverChecked"), 0u);
    // A server file without [TAV] is read but offers nothing.
    server_.addFile("/upd/internet/version/tools.txt", "[OTHER]\r\ncurrentVersion=9999\r\n");
    EXPECT_EQ(upd_startup_check(), 0);
    // The day counts as checked once the file has been read, even with nothing in it to offer.
    EXPECT_EQ(shelltest::regQuery("updateProfile")["serverChecked"], "10.03.2027");
}

TEST_F(InetTest, StartupCheckWithoutAServerNamedAsksNothing)
{
    const gwdate day = makeDate(10, 3, 2027);
    upd_set_today(&day);
    g_connected = FALSE;
    DeleteFileA((root_ + "\\INTERNET\\Ruvex.INI").c_str());
    EXPECT_EQ(upd_startup_check(), 0);
    // Zero although the state is set to not connected: the server's address is looked up before
    // the connection is tested.
    EXPECT_EQ(g_tests, 0) << "no connected state waited for";
    EXPECT_EQ(shelltest::regQuery("updateProfile").count("serverChecked"), 0u);
    setUrlPath("0");
    g_connected = TRUE;
    EXPECT_EQ(upd_startup_check(), 0) << "UrlPath 0 names no server";
    EXPECT_EQ(g_tests, 0);
    EXPECT_EQ(toolsRequests(), 0);
    EXPECT_EQ(shelltest::regQuery("updateProfile").count("serverChecked"), 0u);
}

TEST_F(InetTest, ConnectionCheckOffersOfflineModeWhenTheServerDoesNotAnswer)
{
    server_.addFile("/upd/", "home");
    EXPECT_EQ(inet_home_address(), server_.url("/upd/"));
    // The server answers, so no question is put and the result is IDNO, the same as for staying
    // online.
    EXPECT_EQ(app_check_connection(nullptr), IDNO);
    // Nothing is expected to listen on port 1, so the request fails quickly and without leaving
    // the machine.
    setUrlPath("http://127.0.0.1:1/nothing");
    tavtest::ModalUiHarness harness({IDYES});
    EXPECT_EQ(app_check_connection(nullptr), IDYES);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"offline mode"), std::wstring::npos);
    DeleteFileA((root_ + "\\INTERNET\\Ruvex.INI").c_str());
    EXPECT_EQ(inet_home_address(), "");
    EXPECT_EQ(app_check_connection(nullptr), IDNO) << "nothing named, nothing asked";
    // Still the one dialog from the server that did not answer.
    EXPECT_EQ(harness.seen().size(), 1u);
}
