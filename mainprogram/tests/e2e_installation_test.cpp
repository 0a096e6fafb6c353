// The installation as the README tells a Windows user to make it: the
// build's bin\ and Offline\ folders copied side by side into a fresh folder,
// the program started from there. Its product pages come from the offline
// folder; bin\ copied alone still runs, and a page it cannot find is named.
#include "e2e_web_page.h"

#include <string>

#include "tav_test_support.h"

namespace installation_test {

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
    // bin\ (and Offline\ beside it when asked) copied into the fresh
    // folder; the program started from its bin\ and JEN found: the text of
    // the product page it shows.
    std::wstring jenPageOfInstallation(bool withOffline, const wchar_t* step)
    {
        const std::wstring bin = tavtest::binPath();
        // Without the build's bin\ named, nothing is copied.
        const DWORD program =
            bin.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW((bin + L"\\TavDesign.exe").c_str());
        EXPECT_NE(program, INVALID_FILE_ATTRIBUTES) << "TAV_BIN_DIR names the build's bin folder";
        if (program == INVALID_FILE_ATTRIBUTES)
            return L"(no program folder)";
        copyInstalledFolder(bin, fresh_.file(L"bin"));
        if (withOffline)
            copyInstalledFolder(bin + L"\\..\\Offline", fresh_.file(L"Offline"));
        program_ = std::make_unique<progrun::RunningProgram>(fresh_.file(L"bin\\TavDesign.exe"), L"",
                                                             fresh_.file(L"bin"));
        EXPECT_TRUE(program_->started());
        main_ = program_->waitForWindow(L"TAVDESIGN", e2e::kStartWait);
        EXPECT_NE(main_, nullptr) << "the main window";
        if (!main_ || !progrun::waitIdle(main_))
            return L"(no main window)";
        EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message at the start";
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
};

TEST_F(InstallationTest, BinAndOfflineSideBySideShowTheProductPage)
{
    const std::wstring text = jenPageOfInstallation(true, L"90_installed_jen_page");
    EXPECT_NE(text.find(L"Two-way active chilled beam"), std::wstring::npos) << progrun::narrow(text);
    EXPECT_EQ(text.find(L"This page cannot be shown."), std::wstring::npos) << progrun::narrow(text);
    closeProgram();
}

TEST_F(InstallationTest, BinAloneNamesTheProductPageItCannotFind)
{
    const std::wstring text = jenPageOfInstallation(false, L"91_bin_alone_jen_page");
    EXPECT_NE(text.find(L"This page cannot be shown."), std::wstring::npos) << progrun::narrow(text);
    EXPECT_NE(text.find(L"JEN_1_UK.html"), std::wstring::npos) << "the page asked for: " << progrun::narrow(text);
    EXPECT_EQ(text.find(L"res:"), std::wstring::npos) << "no internal address: " << progrun::narrow(text);
    closeProgram();
}

} // namespace installation_test
