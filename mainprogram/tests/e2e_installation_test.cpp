// The installation as the README tells a Windows user to make it: the
// build's bin\, Offline\ and INTERNET\ folders copied side by side into a
// fresh folder, the program started from there. Its product pages come from
// the offline folder, and Internet > "Tav update..." starts the update
// manager of the INTERNET folder; bin\ copied alone still runs, and a page
// it cannot find is named.
#include "e2e_web_page.h"

#include <string>

#include "http_standin.h"
#include "tav_test_support.h"

namespace installation_test {

// Internet > "Tav update..." as its menu item sends it.
const WPARAM kTavUpdateCommand = 151;

// Copies a folder with its files and subfolders; the checked tree's test
// executables and test output folders, which a shipped bin\ does not
// have, are left out.
void copyInstalledFolder(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const auto endsWith = [&name](const std::wstring& end) {
            return name.size() >= end.size() && _wcsicmp(name.c_str() + name.size() - end.size(), end.c_str()) == 0;
        };
        if (name == L"." || name == L".." || endsWith(folder ? L"-out" : L"_tests.exe"))
            continue;
        if (folder)
            copyInstalledFolder(from + L"\\" + name, to + L"\\" + name);
        else
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

class InstallationTest : public e2e::WebPageTest {
protected:
    // bin\ and, when asked, Offline\ and INTERNET\ beside it copied into the
    // fresh folder; the update server the copy names is the stand-in, so
    // that the start's update check stays on this machine. The program
    // started from its bin\: false when it did not come up without a message.
    bool startInstalled(bool withOffline, bool withInternet)
    {
        const std::wstring bin = tavtest::binPath();
        // Without the build's bin\ named, nothing is copied.
        const DWORD program =
            bin.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW((bin + L"\\TavDesign.exe").c_str());
        EXPECT_NE(program, INVALID_FILE_ATTRIBUTES) << "TAV_BIN_DIR names the build's bin folder";
        if (program == INVALID_FILE_ATTRIBUTES)
            return false;
        copyInstalledFolder(bin, fresh_.file(L"bin"));
        if (withOffline)
            copyInstalledFolder(bin + L"\\..\\Offline", fresh_.file(L"Offline"));
        if (withInternet) {
            copyInstalledFolder(bin + L"\\..\\INTERNET", fresh_.file(L"INTERNET"));
            EXPECT_TRUE(WritePrivateProfileStringA("SETTINGS", "UrlPath", server_.url("/updates").c_str(),
                                                   progrun::narrow(fresh_.file(L"INTERNET\\Ruvex.INI")).c_str()));
        }
        program_ = std::make_unique<progrun::RunningProgram>(fresh_.file(L"bin\\TavDesign.exe"), L"",
                                                             fresh_.file(L"bin"));
        EXPECT_TRUE(program_->started());
        main_ = program_->waitForWindow(L"TAVDESIGN", e2e::kStartWait);
        EXPECT_NE(main_, nullptr) << "the main window";
        if (!main_ || !progrun::waitIdle(main_))
            return false;
        EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message at the start";
        return true;
    }

    // The installation started and JEN found: the text of the product page
    // it shows.
    std::wstring jenPageOfInstallation(bool withOffline, bool withInternet, const wchar_t* step)
    {
        if (!startInstalled(withOffline, withInternet))
            return L"(no main window)";
        showSearchView();
        findProduct(L"jen");
        expectProductView(step, L"JEN/A-100-1200", 3);
        std::wstring text;
        progrun::waitFor(
            [&] {
                text = copiedPage();
                return text.find(L"JEN") != std::wstring::npos || text.find(L"cannot be shown") != std::wstring::npos;
            },
            e2e::kStepWait);
        shootPage(step);
        return text;
    }

    tavtest::TempDir fresh_;
    tavtest::HttpStandin server_;
};

TEST_F(InstallationTest, BinAndOfflineSideBySideShowTheProductPage)
{
    const std::wstring text = jenPageOfInstallation(true, true, L"90_installed_jen_page");
    EXPECT_NE(text.find(L"Two-way active chilled beam"), std::wstring::npos) << progrun::narrow(text);
    EXPECT_EQ(text.find(L"This page cannot be shown."), std::wstring::npos) << progrun::narrow(text);
    closeProgram();
}

TEST_F(InstallationTest, BinAloneNamesTheProductPageItCannotFind)
{
    const std::wstring text = jenPageOfInstallation(false, false, L"91_bin_alone_jen_page");
    EXPECT_NE(text.find(L"This page cannot be shown."), std::wstring::npos) << progrun::narrow(text);
    EXPECT_NE(text.find(L"JEN_1_UK.html"), std::wstring::npos) << "the page asked for: " << progrun::narrow(text);
    EXPECT_EQ(text.find(L"res:"), std::wstring::npos) << "no internal address: " << progrun::narrow(text);
    closeProgram();
}

// Internet > "Tav update..." of the installation starts the update manager
// of its INTERNET folder, which takes the folder above as the installation:
// it holds its lock there and asks the update server its settings name (the
// stand-in) for the versions. It is ended from here: there is no update.
TEST_F(InstallationTest, TavUpdateStartsTheUpdateManagerOfTheInstallation)
{
    ASSERT_TRUE(server_.running());
    ASSERT_TRUE(startInstalled(true, true));
    const auto managerAsked = [this] {
        for (const tavtest::HttpRequestSeen& r : server_.requests())
            if (r.header("User-Agent") == "Arvela Update Manager")
                return true;
        return false;
    };
    EXPECT_FALSE(managerAsked());
    PostMessageW(main_, WM_COMMAND, kTavUpdateCommand, 0);
    HWND status = nullptr;
    progrun::waitFor([&] { return (status = FindWindowW(L"Ruvex", nullptr)) != nullptr; }, e2e::kStartWait);
    if (program_->waitForWindow(L"#32770", 0))
        ADD_FAILURE() << "a message of the program: " << progrun::narrow(answerBox(L"92_installed_update_message"));
    ASSERT_NE(status, nullptr) << "the update manager's status window";
    shoot(status, L"92_installed_update_manager");
    DWORD pid = 0;
    GetWindowThreadProcessId(status, &pid);
    HANDLE manager = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    ASSERT_NE(manager, nullptr);
    wchar_t image[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    QueryFullProcessImageNameW(manager, 0, image, &size);
    EXPECT_EQ(_wcsicmp(image, fresh_.file(L"INTERNET\\Ruvex.exe").c_str()), 0) << progrun::narrow(image);
    EXPECT_NE(GetFileAttributesW(fresh_.file(L"INTERNET\\version.lck").c_str()), INVALID_FILE_ATTRIBUTES)
        << "its lock in its own folder";
    EXPECT_TRUE(progrun::waitFor(managerAsked, e2e::kStartWait)) << "the update server named in its settings asked";
    TerminateProcess(manager, 0);
    EXPECT_EQ(WaitForSingleObject(manager, e2e::kStepWait), WAIT_OBJECT_0);
    CloseHandle(manager);
    closeProgram();
}

} // namespace installation_test
