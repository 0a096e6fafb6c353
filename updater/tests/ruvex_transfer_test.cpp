// Downloads from the update server: Basic authorisation, chunks, progress,
// retries, Cancel and the bodies a download must refuse, against the
// loopback stand-in under Wine's WinINet.
#include "ruvex_transfer.h"

#include <wininet.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gwmem.h"
#include "gwstate.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "ruvex_base64.h"
#include "ruvex_difflist.h"
#include "ruvex_paths.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "ruvex_window.h"

namespace {

TEST(RuvexBase64, Rfc4648VectorsAndTheBasicExample)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
                 {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}, {"\xff\xfe", "//4="}};
    for (const auto& c : cases)
        EXPECT_EQ(ruvex_base64(c.in, std::strlen(c.in)), c.out) << c.in;
}

TEST(RuvexTransferUnits, CabinetNames)
{
    const struct {
        const char* file;
        const char* cab;
    } cases[] = {{"tavdesign.exe", "tavdesign_exe.cab"}, {"readme", "readme_.cab"}, {"a.b.dll", "a_dll.cab"},
                 {" ..Hidden.TXT", "hidden_txt.cab"},    {"FI_Texts.Dat", "fi_texts_dat.cab"}};
    for (const auto& c : cases) {
        char out[RUVEX_ITEM_NAME_SIZE];
        EXPECT_EQ(ruvex_cab_name(c.file, out), 0);
        EXPECT_STREQ(out, c.cab) << c.file;
    }
}

TEST(RuvexTransferUnits, ChunksAndProgress)
{
    EXPECT_EQ(ruvex_chunk_size(3), 1u);
    EXPECT_EQ(ruvex_chunk_size(600), 100u);
    EXPECT_EQ(ruvex_chunk_size(1023), 170u);
    EXPECT_EQ(ruvex_chunk_size(1024), 1024u);
    EXPECT_EQ(ruvex_chunk_size(1 << 20), 1024u);
    const struct {
        uint32_t running, total;
        int value;
    } cases[] = {{0, 0, 0}, {500, 0, 0}, {0, 1000, 0}, {505, 1000, 500}, {1000, 1000, 1000},
                 {3, 7, 428}, {2000000, 3000000, 660}};
    for (const auto& c : cases)
        EXPECT_EQ(ruvex_progress_value(c.running, c.total), c.value) << c.running << "/" << c.total;
}

TEST(RuvexTransferUnits, CredentialsOnlyOverHttpsOrToTheLoopbackHost)
{
    const struct {
        const char* url;
        int allowed;
    } cases[] = {{"https://updates.example/x", 1}, {"HTTPS://updates.example", 1},
                 {"http://127.0.0.1:8080/x", 1},   {"http://localhost/x", 1},
                 {"http://[::1]:80/x", 1},         {"http://updates.example/x", 0},
                 {"http://127.evil.example/x", 0}, {"http://127.0.0.1.example/x", 0},
                 {"http://user@2130706433/x", 0},  {"ftp://127.0.0.1/x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ruvex_auth_allowed(c.url), c.allowed) << c.url;
}

class RuvexTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.running());
        gwinit(GetModuleHandleW(nullptr));
        ruvex_state_clear();
        lstrcpyA(ruvex_state()->title, "Arvela Update Manager");
        gwst.caption = ruvex_state()->title;
        install_ = std::make_unique<ruvextest::Installation>(server_.url("/Base").c_str());
        ruvex_conn_init(&conn_, "", "");
        ASSERT_EQ(ruvex_conn_open(nullptr, &conn_), 0);
        ASSERT_EQ(ruvex_make_download_folder(), 0);
    }
    void TearDown() override
    {
        ruvex_conn_close(&conn_);
        ruvex_clear_download_folder();
        ruvextest::closeMainWindow();
        ruvex_state_clear();
    }
    std::string download(const char* name) const { return install_->path(std::string("internet\\update\\") + name); }
    int requestsFor(const std::string& path) const
    {
        int n = 0;
        for (const auto& r : server_.requests())
            n += r.target == path ? 1 : 0;
        return n;
    }
    // A one-item list fetched from the version folder.
    ruvex_transfer_item fetchOne(const char* name)
    {
        char folderurl[RUVEX_URL_SIZE], local[RUVEX_PATH_SIZE];
        EXPECT_EQ(ruvex_url(RUVEX_INDEX_INTERNET, nullptr, nullptr, folderurl), 0);
        EXPECT_EQ(ruvex_localpath(RUVEX_INDEX_DOWNLOAD, nullptr, nullptr, local), 0);
        ruvex_transfer_item item{};
        EXPECT_EQ(ruvex_transfer_paths(&item, folderurl, local, name), 0);
        gwarray items;
        gwarray_init(&items, sizeof item);
        gwarray_append(&items, &item);
        result_ = ruvex_fetch_list(&conn_, &items);
        gwarray_get(&items, 0, &item);
        gwarray_release(&items);
        return item;
    }

    tavtest::HttpStandin server_;
    std::unique_ptr<ruvextest::Installation> install_;
    ruvex_conn conn_{};
    int result_ = 0;
};

TEST_F(RuvexTransferTest, ToolsFileArrivesUnderTheSlashForm)
{
    server_.addFile("/base/internet/version/tools.txt", "[TOOLS]\r\ntools=TAV\r\n");
    char local[RUVEX_ITEM_PATH_SIZE];
    ASSERT_EQ(ruvex_get_tools_file(&conn_, local), 0);
    EXPECT_EQ(ruvextest::readShared(local), "[TOOLS]\r\ntools=TAV\r\n");
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/base/internet/version/tools.txt");
    EXPECT_FALSE(seen[0].hasHeader("Authorization"));
    EXPECT_EQ(conn_.error, 0);
}

TEST_F(RuvexTransferTest, ThreeByteBodyReadInOneByteChunks)
{
    server_.addFile("/base/internet/version/abc.txt", "abc");
    uint32_t count = 0, running = 5;
    char url[RUVEX_URL_SIZE];
    ASSERT_EQ(ruvex_url(RUVEX_INDEX_INTERNET, nullptr, "abc.txt", url), 0);
    char* block = ruvex_http_download(&conn_, url, 0, 3, &count, &running);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, count), "abc");
    EXPECT_EQ(running, 8u);
    gwGfree(block);
}

TEST_F(RuvexTransferTest, NotFoundFailsAfterTenTries)
{
    const ruvex_transfer_item item = fetchOne("x_y.cab");
    EXPECT_EQ(result_, -1);
    EXPECT_EQ(item.status, RUVEX_ITEM_FAILED);
    EXPECT_EQ(conn_.error, RUVEX_ERR_STATUS);
    EXPECT_STREQ(conn_.errortext, "404");
    EXPECT_EQ(requestsFor("/base/internet/version/x_y.cab"), 10);
    EXPECT_FALSE(ruvextest::fileExists(download("x_y.cab")));
}

TEST_F(RuvexTransferTest, RefusedBodiesWriteNothing)
{
    server_.addRaw("/base/internet/version/short.cab",
                   "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nabcde");
    server_.addRaw("/base/internet/version/nolength.cab", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabcde");
    server_.addRaw("/base/internet/version/empty.cab",
                   "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const struct {
        const char* name;
        int error;
        const char* text;
    } cases[] = {{"short.cab", RUVEX_ERR_READ, "short read"},
                 {"nolength.cab", RUVEX_ERR_LENGTH, "query content length failed"},
                 {"empty.cab", 0, ""}};
    for (const auto& c : cases) {
        conn_.error = 0;
        conn_.errortext[0] = '\0';
        const ruvex_transfer_item item = fetchOne(c.name);
        EXPECT_EQ(item.status, RUVEX_ITEM_FAILED) << c.name;
        EXPECT_EQ(conn_.error, c.error) << c.name;
        EXPECT_STREQ(conn_.errortext, c.text) << c.name;
        EXPECT_FALSE(ruvextest::fileExists(download(c.name))) << c.name;
        EXPECT_EQ(requestsFor(std::string("/base/internet/version/") + c.name), 10) << c.name;
    }
}

TEST_F(RuvexTransferTest, GivenUserNameRefusedAtOnce)
{
    server_.requireBasic("/base/", "Aladdin", "open sesame");
    ruvex_conn_init(&conn_, "Aladdin", "wrong");
    ASSERT_EQ(ruvex_conn_open(nullptr, &conn_), 0);
    tavtest::ModalUiHarness harness({IDCANCEL});
    const ruvex_transfer_item item = fetchOne("tools.txt");
    EXPECT_EQ(item.status, RUVEX_ITEM_FAILED);
    EXPECT_EQ(conn_.error, RUVEX_ERR_AUTH);
    EXPECT_STREQ(conn_.errortext, "no username");
    EXPECT_TRUE(harness.seen().empty());
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("Authorization"), "Basic QWxhZGRpbjp3cm9uZw==");
}

TEST_F(RuvexTransferTest, DialogAskedOnceThenEveryRequestAuthorised)
{
    server_.requireBasic("/base/", "Aladdin", "open sesame");
    server_.addFile("/base/internet/version/tools.txt", "tools");
    server_.addFile("/base/internet/version/news.txt", "news");
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dlg) {
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_USER, "Aladdin  ");
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_PASSWORD, "open sesame");
    });
    EXPECT_EQ(fetchOne("tools.txt").status, RUVEX_ITEM_DONE);
    EXPECT_EQ(fetchOne("news.txt").status, RUVEX_ITEM_DONE);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela Update Manager");
    EXPECT_STREQ(ruvex_state()->cmd.user, "Aladdin");
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].hasHeader("Authorization"));
    EXPECT_EQ(seen[1].header("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(seen[2].header("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(conn_.error, 0);
}

TEST_F(RuvexTransferTest, DialogCancelRefuses)
{
    server_.requireBasic("/base/", "Aladdin", "open sesame");
    tavtest::ModalUiHarness harness({IDCANCEL});
    EXPECT_EQ(fetchOne("tools.txt").status, RUVEX_ITEM_FAILED);
    EXPECT_EQ(conn_.error, RUVEX_ERR_AUTH);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(RuvexTransferTest, LongestNamesFitTheBuffers)
{
    server_.requireBasic("/base/", std::string(78, 'u'), std::string(78, 'p'));
    server_.addFile("/base/internet/version/tools.txt", "tools");
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dlg) {
        // The edits take 78 characters; more typed are cut there.
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_USER, std::string(90, 'u').c_str());
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_PASSWORD, std::string(78, 'p').c_str());
    });
    const ruvex_transfer_item item = fetchOne("tools.txt");
    EXPECT_EQ(std::strlen(ruvex_state()->cmd.user), 79u);
    // 79 u's do not match the 78 the server wants: refused, nothing overrun.
    EXPECT_EQ(item.status, RUVEX_ITEM_FAILED);
    EXPECT_EQ(conn_.error, RUVEX_ERR_AUTH);
}

TEST_F(RuvexTransferTest, PlainHttpRemoteServerGetsNoCredentials)
{
    server_.requireBasic("/base/", "Aladdin", "open sesame");
    // The loopback address in one decimal number: the same server, a host
    // that is not recognisably loopback.
    std::string url = server_.url("/base/internet/version/tools.txt");
    url.replace(url.find("127.0.0.1"), 9, "2130706433");
    ruvex_conn_init(&conn_, "Aladdin", "open sesame");
    ASSERT_EQ(ruvex_conn_open(nullptr, &conn_), 0);
    tavtest::ModalUiHarness harness({IDOK});
    void* request = nullptr;
    const int result = ruvex_http_request(&conn_, url.c_str(), &request);
    if (server_.requests().empty())
        GTEST_SKIP() << "this platform does not reach a host given as one number";
    EXPECT_EQ(result, RUVEX_ERR_AUTH);
    EXPECT_STREQ(conn_.errortext, "https needed for authorisation");
    EXPECT_TRUE(harness.seen().empty());
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_FALSE(server_.requests()[0].hasHeader("Authorization"));
}

TEST_F(RuvexTransferTest, CancelDuringASlowBodyStopsAtOnce)
{
    ASSERT_EQ(ruvex_register_class(), 0);
    HWND wnd = ruvex_create_mainwindow();
    ASSERT_NE(wnd, nullptr);
    const std::string lockfile = install_->internet() + "\\version.lck";
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &ruvex_state()->lock, lockfile.c_str(), "Update Manager", nullptr, 0), 0);
    server_.addTrickle("/base/internet/version/slow.cab", std::string(4096, 's'), 512, 100);
    tavtest::ModalUiHarness harness({IDOK});
    PostMessageA(wnd, WM_COMMAND, RUVEX_CMD_CANCEL, 0);
    const ruvex_transfer_item item = fetchOne("slow.cab");
    EXPECT_EQ(item.status, RUVEX_ITEM_CANCELLED);
    EXPECT_EQ(conn_.error, RUVEX_ERR_CANCEL);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Updating aborted.");
    EXPECT_FALSE(ruvextest::fileExists(lockfile));
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(requestsFor("/base/internet/version/slow.cab"), 1);
    EXPECT_FALSE(ruvextest::fileExists(download("slow.cab")));
}

TEST_F(RuvexTransferTest, NewsOfTheNamedApplication)
{
    server_.addFile("/base/internet/version/news.txt", "New prices.");
    gwarray apps;
    gwarray_init(&apps, sizeof(ruvex_appsection));
    auto app = std::make_unique<ruvex_appsection>();
    std::strcpy(app->section, "TAV");
    std::strcpy(app->newsFileName, "news.txt");
    gwarray_append(&apps, app.get());
    char* none = ruvex_get_news(&conn_, &apps, "OTHER");
    EXPECT_EQ(none, nullptr);
    char* news = ruvex_get_news(&conn_, &apps, " t a v ");
    ASSERT_NE(news, nullptr);
    EXPECT_STREQ(news, "New prices.");
    gwGfree(news);
    gwarray_release(&apps);
}

TEST_F(RuvexTransferTest, ApplicationFilesByCabinetNameWithTheCounter)
{
    server_.addFile("/base/tav/tavdesign_exe.cab", "EXE");
    server_.addFile("/base/tav/fi/fi_texts_dat.cab", "FI");
    auto app = std::make_unique<ruvex_appsection>();
    std::strcpy(app->section, "TAV");
    std::strcpy(app->Path[0], "TAV");
    std::strcpy(app->Path[1], "TAV\\FI");
    gwarray entries;
    gwarray_init(&entries, sizeof(ruvex_difflist));
    ruvex_difflist e{};
    std::strcpy(e.file, "tavdesign.exe");
    gwarray_append(&entries, &e);
    e.pathindex = 7;  // no such folder: skipped
    gwarray_append(&entries, &e);
    e.pathindex = 1;
    std::strcpy(e.file, "fi_texts.dat");
    gwarray_append(&entries, &e);
    char fail[RUVEX_ITEM_NAME_SIZE];
    uint32_t running = 0;
    EXPECT_EQ(ruvex_transfer_files(nullptr, &conn_, app.get(), 4, 5, 2, &running, &entries, fail), 0);
    EXPECT_EQ(running, 5u);
    EXPECT_EQ(ruvextest::readShared(download("tavdesign_exe.cab")), "EXE");
    EXPECT_EQ(ruvextest::readShared(download("fi_texts_dat.cab")), "FI");
    gwarray_get(&entries, 0, &e);
    EXPECT_EQ(e.status, RUVEX_ENTRY_TRANSFERRED);
    gwarray_get(&entries, 1, &e);
    EXPECT_EQ(e.status, 0);
    // A missing file: 10 tries, its cabinet name out, the entry marked.
    server_.addFile("/base/tav/tavdesign_exe.cab", "");
    gwarray_get(&entries, 2, &e);
    std::strcpy(e.file, "gone.dll");
    gwarray_set(&entries, 2, &e);
    EXPECT_EQ(ruvex_transfer_files(nullptr, &conn_, app.get(), -1, 0, 0, &running, &entries, fail), RUVEX_ITEM_FAILED);
    EXPECT_STREQ(fail, "tavdesign_exe.cab");
    gwarray_get(&entries, 0, &e);
    EXPECT_EQ(e.status, RUVEX_ENTRY_NOT_TRANSFERRED);
    gwarray_release(&entries);
}

TEST_F(RuvexTransferTest, DownloadFolderClearedAndRemoved)
{
    ASSERT_TRUE(ruvextest::writeText(download("a.cab"), "a"));
    ASSERT_TRUE(ruvextest::writeText(download("b.cab"), "b"));
    EXPECT_EQ(ruvex_clear_download_folder(), 0);
    EXPECT_FALSE(ruvextest::fileExists(install_->path("internet\\update")));
    EXPECT_EQ(ruvex_make_download_folder(), 0);
    EXPECT_EQ(ruvex_make_download_folder(), 0);
}

} // namespace

namespace {

// A connected-state query that says "modem, not connected", a dial-up that
// succeeds when told, and a hang-up that counts.
struct ModemNet {
    static bool dialOk;
    static int dials;
    static int hangups;
    static BOOL WINAPI connected(DWORD* flags, DWORD)
    {
        *flags = INTERNET_CONNECTION_MODEM;
        return FALSE;
    }
    static BOOL WINAPI dial(DWORD, HWND)
    {
        ++dials;
        return dialOk ? TRUE : FALSE;
    }
    static BOOL WINAPI hangup(DWORD)
    {
        ++hangups;
        return TRUE;
    }
};
bool ModemNet::dialOk = false;
int ModemNet::dials = 0;
int ModemNet::hangups = 0;

TEST(RuvexConnection, AModemIsDialledAndHungUp)
{
    gwinit(GetModuleHandleW(nullptr));
    const ruvex_netfuncs modem{ModemNet::connected, ModemNet::dial, ModemNet::hangup};
    ruvex_set_netfuncs(&modem);
    ruvex_conn conn;
    {
        ModemNet::dialOk = false;
        tavtest::ModalUiHarness harness({IDOK});
        ruvex_conn_init(&conn, "user", "secret");
        EXPECT_EQ(ruvex_conn_open(nullptr, &conn), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Unable to get internet connection. Aborting update.");
        ruvex_conn_close(&conn);
        EXPECT_EQ(ModemNet::hangups, 0);
    }
    ModemNet::dialOk = true;
    ruvex_conn_init(&conn, "user", "secret");
    EXPECT_EQ(ruvex_conn_open(nullptr, &conn), 0);
    EXPECT_EQ(conn.connected, 0);
    EXPECT_NE(conn.session, nullptr);
    ruvex_conn_close(&conn);
    EXPECT_EQ(ModemNet::dials, 2);
    EXPECT_EQ(ModemNet::hangups, 1);
    EXPECT_EQ(conn.session, nullptr);
    // The authorisation data does not outlive the connection.
    EXPECT_STREQ(conn.user, "");
    EXPECT_STREQ(conn.password, "");
    ruvex_set_netfuncs(nullptr);
}

} // namespace
