// Whole update runs driven through ruvex_update against the loopback
// stand-in serving a server tree: the installation it leaves, the messages
// it shows and what it cleans away, for success and each failure.
#include "ruvex_update.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gwpacked_date.h"
#include "gwstate.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "ruvex_dialogs.h"
#include "ruvex_resource.h"
#include "ruvex_run.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "ruvex_window.h"

namespace {

const char kTools[] =
    "[TOOLS]\r\ntools=TAV,OFFLINE_FI,CALC\r\n"
    "[TAV]\r\nPublicName=TAV\r\ncurrentVersion=2026.12.01\r\ndifferenceList=tavdiff\r\n"
    "compositionListPrefix=tavcomp\r\nPath0=tav\r\nPath1=tav\\fi\r\niniFile=tav.ini\r\nexecutable=tavdesign.exe\r\n"
    "LanguageSet=English,Finnish\r\nLanguageMark=EN,FI\r\nnewsFileName=news.txt\r\n"
    "[OFFLINE_FI]\r\nPublicName=Offline FI\r\ncurrentVersion=2026.12.01\r\ndifferenceList=offdiff\r\n"
    "compositionListPrefix=offcomp\r\nPath0=offline\\fi\r\n"
    "[CALC]\r\nPublicName=Calc Tool\r\ncurrentVersion=2026.12.01\r\ndifferenceList=calcdiff\r\n"
    "compositionListPrefix=calccomp\r\nPath0=calc\r\nexecutable=calc.exe\r\n";

const char kHeader[] = "list\r\nof\r\nthe\r\nfiles\r\n";

class RuvexUpdateRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.running());
        gwinit(GetModuleHandleW(nullptr));
        ruvex_state_clear();
        lstrcpyA(ruvex_state()->title, "Arvela Update Manager");
        gwst.caption = ruvex_state()->title;
        install_ = std::make_unique<ruvextest::Installation>(server_.url("/Srv").c_str());
        ASSERT_EQ(ruvex_register_class(), 0);
        ASSERT_NE(ruvex_create_mainwindow(), nullptr);
        ruvex_program* p = ruvex_state();
        lstrcpyA(p->cmd.application, "TAV");
        lstrcpyA(p->cmd.window, "TAVDESIGN");
        lstrcpyA(p->cmd.exe, install_->path("tav\\tavdesign.exe").c_str());
        programLock_ = install_->internet() + "\\version.lck";
        ASSERT_EQ(gwlockfile_open_ansi(nullptr, &p->lock, programLock_.c_str(), "Update Manager", nullptr, 0), 0);
        // The installed TAV: English only, an older version.
        ASSERT_TRUE(install_->write("tav\\version.dat", "[VERSION]\r\ncurrentVersion=2026.11.01\r\nupdateDate=01.11.2026\r\n"));
        ASSERT_TRUE(install_->write("tav\\tav.ini", "; user settings\r\n\r\n[SETTINGS]\r\nLanguageSet=English\r\nColour=blue\r\n"));
        ASSERT_TRUE(CopyFileA((ruvextest::narrow(tavtest::binPath()) + "\\ruvex_lockholder.exe").c_str(),
                              p->cmd.exe, FALSE));
        // The server: TAV's program, one file in Finnish only, one older
        // file, the settings file; the offline set is not chosen.
        server_.addFile("/srv/internet/version/tools.txt", kTools);
        server_.addFile("/srv/internet/version/news.txt", "Prices change in January.");
        server_.addFile("/srv/internet/version/tavdiff.txt",
                        std::string(kHeader) + "2026.12.01,0,tavdesign.exe,1,2048,0,*,0\r\n"
                                               "2026.10.01,1,fi_texts.dat,1,100,0,FI,0\r\n"
                                               "2026.10.01,0,old.dll,1,100,0,*,0\r\n"
                                               "2026.12.01,0,tav.ini,1,10,0,*,0\r\n");
        newProgram_ = ruvextest::readShared(ruvextest::narrow(tavtest::binPath()) + "\\ruvex_lockholder.exe") + "new";
        server_.addFile("/srv/tav/tavdesign_exe.cab", ruvextest::cabinet("tavdesign.exe", newProgram_));
        server_.addFile("/srv/tav/fi/fi_texts_dat.cab", ruvextest::cabinet("fi_texts.dat", "FI texts"));
        server_.addFile("/srv/tav/tav_ini.cab", ruvextest::cabinet("tav.ini", "[SETTINGS]\r\nLanguageSet=English\r\n"));
    }
    void TearDown() override
    {
        if (dummy_.hProcess) {
            TerminateProcess(dummy_.hProcess, 9);
            CloseHandle(dummy_.hProcess);
            CloseHandle(dummy_.hThread);
        }
        ruvextest::closeMainWindow();
        ruvex_state_clear();
    }
    // Starts the installed main program with its window.
    void startDummy()
    {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "TAVDESIGN_ready");
        std::string command = "\"" + std::string(ruvex_state()->cmd.exe) + "\" window TAVDESIGN";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &dummy_));
        ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
        CloseHandle(ready);
    }
    // Runs command 0, answering dialog 103 with every language selected.
    std::vector<tavtest::ModalSeen> run(std::vector<int> answers, int16_t command = 0)
    {
        tavtest::ModalUiHarness harness(std::move(answers));
        harness.setOnShow([this](HWND dlg) {
            if (GetDlgItem(dlg, RUVEX_IDC_LANG_PROGRAM)) {
                SendDlgItemMessageA(dlg, RUVEX_IDC_LANG_LIST, LB_SETSEL, TRUE, -1);
                ++languageDialogs_;
            }
            if (GetDlgItem(dlg, RUVEX_IDC_INFO_NEWS)) {
                char text[256];
                GetDlgItemTextA(dlg, RUVEX_IDC_INFO_STATUS, text, sizeof text);
                infoStatus_ = text;
                GetDlgItemTextA(dlg, RUVEX_IDC_INFO_NEWS, text, sizeof text);
                infoNews_ = text;
            }
        });
        ruvex_update(ruvex_state()->mainwnd, command);
        return harness.seen();
    }
    std::string read(const char* relative) const { return ruvextest::readShared(install_->path(relative)); }
    int requestsFor(const std::string& path) const
    {
        int n = 0;
        for (const auto& r : server_.requests())
            n += r.target == path ? 1 : 0;
        return n;
    }
    void expectCleanedAway() const
    {
        EXPECT_FALSE(ruvextest::fileExists(install_->path("internet\\update")));
        EXPECT_FALSE(ruvextest::fileExists(programLock_));
        EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\version.lck")));
    }
    void expectUnchanged() const
    {
        EXPECT_EQ(ruvextest::readShared(install_->path("tav\\version.dat")),
                  "[VERSION]\r\ncurrentVersion=2026.11.01\r\nupdateDate=01.11.2026\r\n");
        EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\fi\\fi_texts.dat")));
        EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tav.ini")),
                  "; user settings\r\n\r\n[SETTINGS]\r\nLanguageSet=English\r\nColour=blue\r\n");
    }

    tavtest::HttpStandin server_;
    std::unique_ptr<ruvextest::Installation> install_;
    std::string programLock_;
    std::string newProgram_;  // a program that still runs, with bytes of its own after it
    PROCESS_INFORMATION dummy_{};
    int languageDialogs_ = 0;
    std::string infoStatus_, infoNews_;
};

TEST_F(RuvexUpdateRun, Command0InstallsTheChangedFilesAndRecordsTheVersion)
{
    startDummy();
    const auto seen = run({IDOK, IDOK, IDOK});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(languageDialogs_, 1);
    EXPECT_EQ(infoStatus_, " TAV is not up-to-date.\n\r 2 kb needs to be transferred.");
    EXPECT_EQ(infoNews_, "Prices change in January.");
    EXPECT_EQ(seen[2].text, L"TAV is up-to-date.");
    // The main program was closed before its file was replaced.
    ASSERT_NE(dummy_.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(dummy_.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(read("tav\\tavdesign.exe") == newProgram_);
    // Finnish was only added: its file comes whatever its stamp.
    EXPECT_EQ(read("tav\\fi\\fi_texts.dat"), "FI texts");
    EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\old.dll")));
    // The settings file present is kept, only its language line rewritten.
    EXPECT_EQ(read("tav\\tav.ini"), "; user settings\r\n\r\n[SETTINGS]\r\nLanguageSet=English,Finnish\r\nColour=blue\r\n");
    gwpacked_date today;
    gwpacked_date_today(&today);
    char date[20];
    gwpacked_date_to_str(&today, date, sizeof date);
    EXPECT_EQ(read("tav\\version.dat"),
              std::string("[VERSION]\r\ncurrentVersion=2026.12.01\r\nupdateDate=") + date + "\r\n");
    expectCleanedAway();
    EXPECT_EQ(requestsFor("/srv/internet/version/tools.txt"), 1);
    EXPECT_EQ(requestsFor("/srv/tav/tavdesign_exe.cab"), 1);
    EXPECT_EQ(requestsFor("/srv/tav/tav_ini.cab"), 1);
    EXPECT_EQ(requestsFor("/srv/offline/fi/offdiff.txt"), 0);
    for (const auto& r : server_.requests())
        EXPECT_FALSE(r.hasHeader("Authorization")) << r.target;
    // The main program is started again afterwards.
    EXPECT_EQ(ruvex_state()->restart, 1);
    EXPECT_EQ(ruvex_restart_program(), 0);
    const std::string marker = install_->path("tav\\started.txt");
    for (int i = 0; i < 100 && !ruvextest::fileExists(marker); ++i)
        Sleep(100);
    EXPECT_TRUE(ruvextest::fileExists(marker));
}

TEST_F(RuvexUpdateRun, WithoutASettingsFileTheLanguagesCannotBeOffered)
{
    DeleteFileA(install_->path("tav\\tav.ini").c_str());
    const auto seen = run({IDOK, IDOK, IDOK, IDOK});
    // Without a settings file the languages cannot be offered.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"Unable to read language information from applications ini-file");
    expectCleanedAway();
}

TEST_F(RuvexUpdateRun, FailuresTellTheirMessageAndInstallNothing)
{
    std::string damaged = ruvextest::cabinet("fi_texts.dat", std::string(3000, 'x'));
    damaged.resize(damaged.size() - 1000);
    const struct {
        const char* name;
        std::function<void(tavtest::HttpStandin&)> serve;
        const wchar_t* message;
    } cases[] = {
        {"404", [](tavtest::HttpStandin& s) {
             s.addRaw("/srv/tav/fi/fi_texts_dat.cab",
                      "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
         },
         L"Transfer failure at file fi_texts_dat.cab (-2, -13, 404)\r\nAborting update"},
        {"short", [](tavtest::HttpStandin& s) {
             s.addRaw("/srv/tav/fi/fi_texts_dat.cab", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nConnection: close\r\n\r\nabc");
         },
         L"Transfer failure at file fi_texts_dat.cab (-2, -15, short read)\r\nAborting update"},
        {"nolength", [](tavtest::HttpStandin& s) {
             s.addRaw("/srv/tav/fi/fi_texts_dat.cab", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc");
         },
         L"Transfer failure at file fi_texts_dat.cab (-2, -14, query content length failed)\r\nAborting update"},
        {"damaged", [&](tavtest::HttpStandin& s) { s.addFile("/srv/tav/fi/fi_texts_dat.cab", damaged); },
         L"Finalizing error. Aborting update."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server_);
        // Each run ends by releasing the program lock: the next takes it again.
        if (ruvex_state()->lock.handle == INVALID_HANDLE_VALUE) {
            ASSERT_EQ(gwlockfile_open_ansi(nullptr, &ruvex_state()->lock, programLock_.c_str(), "Update Manager",
                                           nullptr, 0),
                      0);
        }
        const int before = requestsFor("/srv/tav/fi/fi_texts_dat.cab");
        const auto seen = run({IDOK, IDOK, IDOK});
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[2].text, c.message);
        EXPECT_EQ(requestsFor("/srv/tav/fi/fi_texts_dat.cab") - before, std::string(c.name) == "damaged" ? 1 : 10);
        EXPECT_EQ(read("tav\\tavdesign.exe").substr(0, 2), "MZ");
        expectUnchanged();
        expectCleanedAway();
    }
}

TEST_F(RuvexUpdateRun, AuthorisationWithAGivenUserNameFailsAtOnce)
{
    server_.requireBasic("/srv/tav/", "Aladdin", "open sesame");
    lstrcpyA(ruvex_state()->cmd.user, "Aladdin");
    lstrcpyA(ruvex_state()->cmd.password, "wrong");
    const auto seen = run({IDOK, IDOK, IDOK});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].text, L"Transfer failure at file tavdesign_exe.cab (-2, -401, no username)\r\nAborting update");
    EXPECT_EQ(requestsFor("/srv/tav/tavdesign_exe.cab"), 1);
    expectUnchanged();
    expectCleanedAway();
}

TEST_F(RuvexUpdateRun, AuthorisationAskedOnceThenSentWithEveryFile)
{
    server_.requireBasic("/srv/", "Aladdin", "open sesame");
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK});
    harness.setOnShow([](HWND dlg) {
        if (GetDlgItem(dlg, RUVEX_IDC_AUTH_PASSWORD) && !GetDlgItem(dlg, RUVEX_IDC_LANG_PROGRAM)) {
            SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_USER, "Aladdin");
            SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_PASSWORD, "open sesame");
        }
        if (GetDlgItem(dlg, RUVEX_IDC_LANG_PROGRAM))
            SendDlgItemMessageA(dlg, RUVEX_IDC_LANG_LIST, LB_SETSEL, TRUE, -1);
    });
    ruvex_update(ruvex_state()->mainwnd, 0);
    ASSERT_EQ(harness.seen().size(), 4u);
    EXPECT_EQ(harness.seen()[3].text, L"TAV is up-to-date.");
    EXPECT_TRUE(read("tav\\tavdesign.exe") == newProgram_);
    const auto requests = server_.requests();
    ASSERT_GT(requests.size(), 2u);
    EXPECT_FALSE(requests[0].hasHeader("Authorization"));
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].header("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==") << requests[i].target;
    expectCleanedAway();
}

TEST_F(RuvexUpdateRun, CancelDuringASlowCabinetStopsTheRun)
{
    server_.addTrickle("/srv/tav/tavdesign_exe.cab", ruvextest::cabinet("tavdesign.exe", std::string(20000, 'n')), 256, 50);
    std::atomic<bool> done{false};
    HWND wnd = ruvex_state()->mainwnd;
    // The window's lines while the cabinet comes, read from the other thread.
    auto lineOf = [wnd](int id) {
        char text[128] = "";
        DWORD_PTR got = 0;
        SendMessageTimeoutA(GetDlgItem(wnd, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 5000, &got);
        return std::string(text);
    };
    std::string phase, files;
    std::thread presser([&] {
        while (!done && requestsFor("/srv/tav/tavdesign_exe.cab") == 0)
            Sleep(20);
        phase = lineOf(RUVEX_IDC_PHASE);
        files = lineOf(RUVEX_IDC_FILES);
        PostMessageA(wnd, WM_COMMAND, RUVEX_CMD_CANCEL, 0);
    });
    const auto seen = run({IDOK, IDOK, IDOK, IDOK});
    done = true;
    presser.join();
    // The window's end posts the quit message, which ends every later box at
    // once: the user sees the abort only.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].text, L"Updating aborted.");
    EXPECT_EQ(phase, "Updating TAV.");
    EXPECT_EQ(files, "Transferring file: 1/3");  // the first of the three cabinets
    EXPECT_EQ(requestsFor("/srv/tav/tavdesign_exe.cab"), 1);
    EXPECT_FALSE(IsWindow(wnd));
    expectUnchanged();
    expectCleanedAway();
}

TEST_F(RuvexUpdateRun, NothingToTransferEndsUpToDateWithoutTheInformation)
{
    server_.addFile("/srv/internet/version/tavdiff.txt", std::string(kHeader) + "2026.10.01,0,old.dll,1,100,0,*,0\r\n");
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    ruvex_update(ruvex_state()->mainwnd, 0);  // the installed languages stay selected
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"TAV is up-to-date.");
    expectUnchanged();
    expectCleanedAway();
    EXPECT_EQ(ruvex_state()->restart, 0);
}

TEST_F(RuvexUpdateRun, OnlyTheLanguagesChangedAreRecordedWithoutATransfer)
{
    server_.addFile("/srv/internet/version/tavdiff.txt", std::string(kHeader) + "2026.10.01,0,old.dll,1,100,0,*,0\r\n");
    const auto seen = run({IDOK, IDOK});  // Finnish added in dialog 103
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, L"TAV is up-to-date.");
    EXPECT_EQ(read("tav\\tav.ini"), "; user settings\r\n\r\n[SETTINGS]\r\nLanguageSet=English,Finnish\r\nColour=blue\r\n");
    EXPECT_NE(read("tav\\version.dat").find("currentVersion=2026.12.01"), std::string::npos);
    EXPECT_EQ(ruvex_state()->restart, 1);
    EXPECT_EQ(requestsFor("/srv/tav/tavdesign_exe.cab"), 0);
    expectCleanedAway();
}

TEST_F(RuvexUpdateRun, CancelInTheInformationChangesNothing)
{
    const auto seen = run({IDOK, IDCANCEL, IDOK});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].text, L"Updating cancelled");
    expectUnchanged();
    expectCleanedAway();
    EXPECT_EQ(requestsFor("/srv/tav/tavdesign_exe.cab"), 0);
}

TEST_F(RuvexUpdateRun, BadServerDataEndsWithItsMessage)
{
    const struct {
        const char* tools;
        const wchar_t* message;
    } cases[] = {
        {nullptr, L"Unable to get verify data from server. Aborting update."},
        {"[TOOLS]\r\ntools=TAV\r\n[TAV]\r\nPublicName=TAV\r\nPath0=tav\r\n",
         L"Non compatible data from server"},
    };
    for (const auto& c : cases) {
        if (c.tools)
            server_.addFile("/srv/internet/version/tools.txt", c.tools);
        else
            server_.addRaw("/srv/internet/version/tools.txt", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        if (ruvex_state()->lock.handle == INVALID_HANDLE_VALUE) {
            ASSERT_EQ(gwlockfile_open_ansi(nullptr, &ruvex_state()->lock, programLock_.c_str(), "Update Manager",
                                           nullptr, 0),
                      0);
        }
        const auto seen = run({IDOK});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, c.message);
        expectUnchanged();
        expectCleanedAway();
    }
}

TEST_F(RuvexUpdateRun, UnknownCommand)
{
    const auto seen = run({IDOK}, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"Unknown update command.");
    expectCleanedAway();
}

TEST(RuvexUpdateUnits, OfferedLanguagesAndSizeTexts)
{
    auto app = std::make_unique<ruvex_appsection>();
    std::strcpy(app->LanguageSet, "Swedish, english ,Finnish,Danish");
    std::strcpy(app->LanguageMark, "SV,EN,FI");
    ruvex_offered offered[RUVEX_MAX_OFFERED];
    ASSERT_EQ(ruvex_offered_languages(app.get(), "ENGLISH, Swe dish", offered), 3);
    EXPECT_STREQ(offered[0].name, "english");
    EXPECT_EQ(offered[0].previous, 1);
    EXPECT_STREQ(offered[1].name, "Swedish");
    EXPECT_STREQ(offered[2].name, "Finnish");
    EXPECT_STREQ(offered[2].mark, "FI");
    EXPECT_EQ(offered[2].previous, 0);
    const struct {
        uint64_t bytes;
        const char* text;
    } sizes[] = {{0, "0 kb"}, {999, "0 kb"}, {999999, "999 kb"}, {1000000, "1 Mb"}, {25500000, "25 Mb"}};
    for (const auto& s : sizes) {
        char text[32];
        ruvex_size_text(s.bytes, text);
        EXPECT_STREQ(text, s.text);
    }
}

} // namespace
