// The rules for links and for the local files the control reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "link_rules.h"
#include "local_files.h"
#include "local_files_support.h"
#include "tav_test_support.h"

namespace {

namespace l = zorbrowser_links;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

// One case a rule: where the link is, what it names, what the control does.
TEST(LinkRules, EachRuleDecidesItsLinks)
{
    const std::wstring local = L"file:///C:/pages/product/a.html";
    const std::wstring web = L"http://127.0.0.1:8080/site/a.html";
    const std::vector<std::wstring> trusted = {L"C:\\prog\\Offline", L"C:\\prog\\Data"};
    struct Case {
        const wchar_t* href;
        const std::wstring* page;
        l::LinkAction action;
        const wchar_t* target;  // nullptr: not checked
    };
    const Case cases[] = {
        {L"#part", &local, l::LinkAction::Anchor, L""},
        // Web pages open in the control, from anywhere.
        {L"http://example.org/x.html", &local, l::LinkAction::Load, L"http://example.org/x.html"},
        {L"HTTPS://example.org/", &web, l::LinkAction::Load, L"HTTPS://example.org/"},
        {L"b.html", &web, l::LinkAction::Load, L"b.html"},
        // Local files from a local page: inside its folder, the program's data
        // and offline folders only.
        {L"second.html", &local, l::LinkAction::Load, L"file:///C:/pages/product/second.html"},
        {L"sub/c.html#top", &local, l::LinkAction::Load, L"file:///C:/pages/product/sub/c.html#top"},
        {L"file:///C:/pages/product/d.html", &local, l::LinkAction::Load, L"file:///C:/pages/product/d.html"},
        {L"C:\\prog\\Offline\\JEN_1_UK.html", &local, l::LinkAction::Load, L"file:///C:/prog/Offline/JEN_1_UK.html"},
        {L"file:///C:/prog/Data/pages/x.html", &local, l::LinkAction::Load, L"file:///C:/prog/Data/pages/x.html"},
        {L"../other.html", &local, l::LinkAction::Refuse, nullptr},
        {L"sub/../../other.html", &local, l::LinkAction::Refuse, nullptr},
        {L"C:\\windows\\win.ini", &local, l::LinkAction::Refuse, nullptr},
        {L"file:///C:/windows/system32/drivers/etc/hosts", &local, l::LinkAction::Refuse, nullptr},
        {L"C:\\pages\\product2\\x.html", &local, l::LinkAction::Refuse, nullptr},
        {L"C:\\prog\\Offline\\..\\TavDesign.exe", &local, l::LinkAction::Refuse, nullptr},
        {L"\\\\server\\share\\x.html", &local, l::LinkAction::Refuse, nullptr},
        // Decided on the address made plain: blanks, escapes, other slashes.
        {L" file:///C:/windows/win.ini", &local, l::LinkAction::Refuse, nullptr},
        {L"\tfile:///C:/windows/win.ini\n", &local, l::LinkAction::Refuse, nullptr},
        {L" second.html ", &local, l::LinkAction::Load, L"file:///C:/pages/product/second.html"},
        {L"%2e%2e/other.html", &local, l::LinkAction::Refuse, nullptr},
        {L"..%5cother.html", &local, l::LinkAction::Refuse, nullptr},
        {L"C%3a/windows/win.ini", &local, l::LinkAction::Refuse, nullptr},
        {L"file:///C:/pages/product/%20file:/C:/windows/win.ini", &local, l::LinkAction::Refuse, nullptr},
        {L"file://127.0.0.1/c$/x.html", &local, l::LinkAction::Refuse, nullptr},
        {L"//127.0.0.1/c$/x.html", &local, l::LinkAction::Refuse, nullptr},
        {L"file:///C:/pages/product/second.html::$DATA", &local, l::LinkAction::Refuse, nullptr},
        {L"COM1.html", &local, l::LinkAction::Refuse, nullptr},
        // Never a local file from a page that came over the network.
        {L"file:///C:/pages/product/d.html", &web, l::LinkAction::Refuse, nullptr},
        {L"C:\\prog\\Offline\\JEN_1_UK.html", &web, l::LinkAction::Refuse, nullptr},
        {L"\\\\server\\share\\x.html", &web, l::LinkAction::Refuse, nullptr},
        {L" file:///C:/windows/win.ini", &web, l::LinkAction::Refuse, nullptr},
        {L"C:/windows/win.ini", &web, l::LinkAction::Refuse, nullptr},
        // Other schemes go to the shell once the user agrees.
        {L"mailto:sales@example.com", &local, l::LinkAction::AskShell, L"mailto:sales@example.com"},
        {L"calc:", &web, l::LinkAction::AskShell, L"calc:"},
        {L"ftp://example.org/x", &local, l::LinkAction::AskShell, L"ftp://example.org/x"},
        // Scripts and the system's own schemes never.
        {L"javascript:alert(1)", &local, l::LinkAction::Refuse, nullptr},
        {L"VBScript:msgbox(1)", &local, l::LinkAction::Refuse, nullptr},
        {L"ms-msdt:/id PCWDiagnostic", &web, l::LinkAction::Refuse, nullptr},
        {L"ms-settings:", &local, l::LinkAction::Refuse, nullptr},
        {L"search-ms:query=x", &web, l::LinkAction::Refuse, nullptr},
        {L"shell:startup", &local, l::LinkAction::Refuse, nullptr},
        {L"mk:@MSITStore:C:\\x.chm::/a.htm", &local, l::LinkAction::Refuse, nullptr},
        {L"its:C:\\x.chm::/a.htm", &local, l::LinkAction::Refuse, nullptr},
        {L"res://shell32.dll/1", &local, l::LinkAction::Refuse, nullptr},
        {L"data:text/html,<b>x</b>", &local, l::LinkAction::Refuse, nullptr},
        {L"vnd.ms-office.x:y", &local, l::LinkAction::Refuse, nullptr},
    };
    for (const Case& c : cases) {
        std::wstring target = L"unchanged";
        EXPECT_EQ(l::linkAction(c.href, *c.page, trusted, &target), c.action) << narrow(c.href);
        if (c.target) {
            EXPECT_EQ(target, c.target) << narrow(c.href);
        }
    }
}

TEST(LocalFiles, DeviceNamesInAnyFolderWithAnyExtension)
{
    struct Case {
        const wchar_t* path;
        bool device;
    };
    const Case cases[] = {
        {L"COM1", true},          {L"aux", true},           {L"C:\\pages\\NUL.html", true},
        {L"C:/x/com1 .txt", true}, {L"LPT9:", true},         {L"conout$", true},
        {L"prn.gif", true},       {L"COM\u00b9", true},     {L"COM10", false},
        {L"console.html", false}, {L"C:\\con\\page.html", false}, {L"auxiliary.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zorbrowser_local::namesDevice(c.path), c.device) << narrow(c.path);
}

TEST(LocalFiles, OnlyPlainFilesAreRead)
{
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"page.html"), "<p>x</p>"));
    EXPECT_TRUE(zorbrowser_local::isPlainFile(dir.file(L"page.html")));
    for (const std::wstring& path : {dir.path(), dir.file(L"missing.html"), std::wstring(L"NUL"),
                                     std::wstring(L"\\\\.\\COM1"), dir.file(L"AUX.html"), std::wstring()})
        EXPECT_FALSE(zorbrowser_local::isPlainFile(path)) << narrow(path);
}

// Addresses made plain: what each form of an address names as a local path
// (empty for none), relative ones in the folder given.
TEST(LocalFiles, AddressesAreMadePlain)
{
    const std::wstring folder = L"C:\\pages\\";
    struct Case {
        const wchar_t* address;
        const wchar_t* folder;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"C:\\pages\\a.png", L"", L"C:\\pages\\a.png"},
        {L"C:/pages/a.png", L"", L"C:\\pages\\a.png"},
        {L"file:///C:/pages/a.png", L"", L"C:\\pages\\a.png"},
        {L"FILE:/C:/pages/a.png", L"", L"C:\\pages\\a.png"},
        {L"file://localhost/C:/pages/a.png", L"", L"C:\\pages\\a.png"},
        {L"file:///C|/pages/a.png", L"", L"C:\\pages\\a.png"},
        {L"file:\\\\\\C:\\pages\\a.png", L"", L"C:\\pages\\a.png"},
        {L" file:///C:/windows/win.ini", L"", L"C:\\windows\\win.ini"},
        {L"\tfile:///C:/pa\nges/a.png \x01", L"", L"C:\\pages\\a.png"},
        {L"file:///C:/pages/a.png#part", L"", L"C:\\pages\\a.png"},
        {L"file:///C:/pages/a.png?x=1", L"", L"C:\\pages\\a.png"},
        {L"\\\\?\\C:\\pages\\a.png", L"", L"C:\\pages\\a.png"},
        {L"a.png", L"C:\\pages\\", L"C:\\pages\\a.png"},
        {L"a.png", L"C:\\pages", L"C:\\pages\\a.png"},
        {L"a.png", L"file:///C:/pages/", L"C:\\pages\\a.png"},
        {L"sub/../a.png#x", L"C:\\pages\\", L"C:\\pages\\a.png"},
        {L"../outside/x.png", L"C:\\pages\\", L"C:\\outside\\x.png"},
        {L"%2e%2e/outside/x.png", L"C:\\pages\\", L"C:\\outside\\x.png"},
        {L"..%5coutside%5cx.png", L"C:\\pages\\", L"C:\\outside\\x.png"},
        {L"file:///C:/pages/%2E%2E/outside/x.png", L"", L"C:\\outside\\x.png"},
        {L"a%20b.png", L"C:\\pages\\", L"C:\\pages\\a b.png"},
        {L"%C3%A4.png", L"C:\\pages\\", L"C:\\pages\\\u00e4.png"},
        {L"a%2523.png", L"C:\\pages\\", L"C:\\pages\\a%23.png"},
        // No plain local path: relative without a folder, shares, devices,
        // streams, drives without their root, other schemes, controls.
        {L"a.png", L"", L""},
        {L"file://127.0.0.1/c$/x.png", L"", L""},
        {L"file:////127.0.0.1/c$/x.png", L"", L""},
        {L"\\\\127.0.0.1\\c$\\x.png", L"", L""},
        {L"//127.0.0.1/c$/x.png", L"C:\\pages\\", L""},
        {L"%5c%5c127.0.0.1%5cc$%5cx.png", L"C:\\pages\\", L""},
        {L"\\\\?\\UNC\\server\\share\\x.png", L"", L""},
        {L"\\\\.\\C:\\x.png", L"", L""},
        {L"\\\\.\\COM1", L"", L""},
        {L"C:\\pages\\COM1.png", L"", L""},
        {L"C:\\pages\\con\\a.png", L"", L""},
        {L"lpt1", L"C:\\pages\\", L""},
        {L"C:\\pages\\a.png:secret", L"", L""},
        {L"a.png::$DATA", L"C:\\pages\\", L""},
        {L"C:a.png", L"", L""},
        {L"\\windows\\win.ini", L"C:\\pages\\", L""},
        {L"a%00.png", L"C:\\pages\\", L""},
        {L"a%0a.png", L"C:\\pages\\", L""},
        {L"a*.png", L"C:\\pages\\", L""},
        {L"http://example.org/a.png", L"", L""},
        {L"mk:@MSITStore:C:\\x.chm::/a.png", L"", L""},
        {L"a.png", L"http://example.org/pages/", L""},
        {L"", L"C:\\pages\\", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zorbrowser_local::plainLocalPath(c.address, c.folder), c.path) << narrow(c.address);
    // Longer than any address a page may give.
    EXPECT_EQ(zorbrowser_local::plainLocalPath(L"C:\\" + std::wstring(100000, L'a') + L".png", L""), L"");
}

// A short name is read as its long one.
TEST(LocalFiles, ShortNamesAreMadeLong)
{
    tavtest::TempDir dir;
    const std::wstring folder = dir.file(L"a long folder name");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(tavtest::writeFileBytes(folder + L"\\picture.png", "x"));
    wchar_t shortName[MAX_PATH] = L"";
    const DWORD n = GetShortPathNameW((folder + L"\\picture.png").c_str(), shortName, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::wstring longName = zorbrowser_local::plainLocalPath(folder + L"\\picture.png", L"");
    EXPECT_EQ(zorbrowser_local::plainLocalPath(shortName, L""), longName) << narrow(shortName);
}

// The pictures a page may show: web pictures, and for a local page plain
// files of picture types in its folder and the program's folders only. The
// addresses are as wx asks for them: the page's folder before a relative
// address, then the address alone.
TEST(LinkRules, PicturesComeOnlyFromTheirFolders)
{
    const std::wstring local = L"file:///C:/pages/product/";
    const std::wstring web = L"http://127.0.0.1:8080/site/";
    const std::vector<std::wstring> trusted = {L"C:\\prog\\Offline", L"C:\\prog\\Data"};
    struct Case {
        const wchar_t* address;
        const std::wstring* page;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"file:///C:/pages/product/a.png", &local, L"C:\\pages\\product\\a.png"},
        {L"file:///C:/pages/product/sub/b.JPG", &local, L"C:\\pages\\product\\sub\\b.JPG"},
        {L"file:///C:/pages/product/c.gif#x", &local, L"C:\\pages\\product\\c.gif"},
        {L"C:/prog/Offline/pictures/d.bmp", &local, L"C:\\prog\\Offline\\pictures\\d.bmp"},
        {L"file:///C:/prog/Data/e.jpeg", &local, L"C:\\prog\\Data\\e.jpeg"},
        // Outside the folders, by any spelling.
        {L"file:///C:/pages/outside/x.png", &local, L""},
        {L"file:///C:/pages/product/%2e%2e/x.png", &local, L""},
        {L"file:///C:/pages/product/..%5cx.png", &local, L""},
        {L"C:/windows/x.png", &local, L""},
        {L"file:///C:/windows/x.png", &local, L""},
        {L"file://127.0.0.1/c$/pages/product/a.png", &local, L""},
        {L"//127.0.0.1/c$/pages/product/a.png", &local, L""},
        {L"file:///C:/prog/Offline/../TavDesign.png", &local, L""},
        // Not pictures, even inside.
        {L"C:/windows/notepad.exe", &local, L""},
        {L"file:///C:/pages/product/cmd.exe", &local, L""},
        {L"file:///C:/pages/product/page.html", &local, L""},
        {L"file:///C:/pages/product/a.png:stream", &local, L""},
        {L"file:///C:/pages/product/COM1.png", &local, L""},
        // A relative address alone (wx's second try) is nothing of the page's.
        {L"a.png", &local, L""},
        // Nothing local for a page from the web.
        {L"file:///C:/pages/product/a.png", &web, L""},
        {L"C:/prog/Offline/d.bmp", &web, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l::picturePath(c.address, *c.page, trusted), c.path) << narrow(c.address);
}

// The file opened is held to the folders held from the page's load: what
// lies inside opens, what lies outside is refused as such.
TEST(LinkRules, TheFileOpenedIsHeldToItsFolders)
{
    namespace local = zorbrowser_local;
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"site\\sub").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\a.html"), "<p>a</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\sub\\b.html"), "<p>b</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\p.gif"), "GIF89a"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\q.html"), "<p>q</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\secret.htm"), "<p>s</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\secret.gif"), "GIF89a"));
    const std::wstring folder = L"file:///" + dir.file(L"site\\");
    const std::vector<local::HeldFolder> site = {local::HeldFolder::open(dir.file(L"site"))};
    ASSERT_TRUE(site[0].isOpen());
    const std::wstring sitePath = local::plainLocalPath(dir.file(L"site\\"), L"");

    bool refused = false;
    local::HeldFolder parent;
    const local::LocalFile inside = l::openLink(sitePath + L"a.html", site, &refused, &parent);
    EXPECT_TRUE(inside.isOpen());
    EXPECT_FALSE(refused);
    EXPECT_EQ(parent.path(), sitePath);
    EXPECT_TRUE(l::openLink(sitePath + L"sub\\b.html", site, &refused, &parent).isOpen());
    EXPECT_EQ(parent.path(), sitePath + L"sub\\");
    EXPECT_FALSE(refused);
    EXPECT_EQ(l::openLink(sitePath + L"missing.html", site, &refused).isOpen(), false);
    EXPECT_FALSE(refused) << "a missing file is no refusal";
    const std::wstring secret = local::plainLocalPath(dir.file(L"outside\\secret.htm"), L"");
    EXPECT_FALSE(l::openLink(secret, site, &refused).isOpen());
    EXPECT_TRUE(refused);
    refused = false;
    const std::vector<local::HeldFolder> trusted = {site[0], local::HeldFolder::open(dir.file(L"outside"))};
    EXPECT_TRUE(l::openLink(secret, trusted, &refused).isOpen()) << "a trusted folder";
    EXPECT_TRUE(l::openPicture(folder + L"p.gif", folder, site).isOpen());
    EXPECT_FALSE(l::openPicture(folder + L"q.html", folder, site).isOpen()) << "no picture";
    EXPECT_FALSE(l::openPicture(folder + L"../outside/secret.gif", folder, site).isOpen());
    // The path the system reports is read, the spelling opened is not.
    EXPECT_EQ(l::openLink(sitePath + L"A.HTML", site, &refused).finalPath(), inside.finalPath());
}

// A name in the page's folder swapped between a file inside and a link to a
// file outside while it is opened again and again, as a link and as a
// picture: what is read is never the file outside.
TEST(LinkRules, ANameSwappedWithALinkNeverReadsOutside)
{
    namespace local = zorbrowser_local;
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\real.gif"), "INSIDE"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\x.gif"), "INSIDE"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\sec.gif"), "OUTSIDE"));
    const std::vector<local::HeldFolder> site = {local::HeldFolder::open(dir.file(L"site"))};
    const std::wstring x = local::plainLocalPath(dir.file(L"site\\x.gif"), L"");
    const std::wstring folder = L"file:///" + dir.file(L"site\\");
    zorbrowser_test::NameSwapper swapper(dir.file(L"site"), L"x.gif", L"real.gif", dir.file(L"outside\\sec.gif"));
    ASSERT_TRUE(swapper.running());
    const DWORD start = GetTickCount();
    for (int i = 0; i < 2000 && GetTickCount() - start < 2000; ++i) {
        bool refused = false;
        local::LocalFile file = i % 2 ? l::openLink(x, site, &refused) : l::openPicture(folder + L"x.gif", folder, site);
        if (file.isOpen())
            ASSERT_NE(zorbrowser_test::contentOf(file), "OUTSIDE") << i;
    }
    EXPECT_TRUE(swapper.readsOutside()) << "the swap went on all along";
}

// A link or junction inside an allowed folder is refused before anything it
// leads to is opened: a file behind it that cannot be opened at all (held
// by another) is refused as lying outside, not missed as one not there.
TEST(LinkRules, AFolderLinkIsRefusedBeforeItsTargetIsOpened)
{
    namespace local = zorbrowser_local;
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\secret.htm"), "<p>s</p>"));
    const std::string link = zorbrowser_test::hostPath(dir.file(L"site\\lnk"));
    if (!CreateSymbolicLinkW(dir.file(L"site\\lnk").c_str(), dir.file(L"outside").c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(dir.file(L"site\\lnk\\secret.htm").c_str()) == INVALID_FILE_ATTRIBUTES) {
        RemoveDirectoryW(dir.file(L"site\\lnk").c_str());
        ASSERT_FALSE(link.empty()) << "no link can be made here";
        const std::string outside = zorbrowser_test::hostPath(dir.file(L"outside"));
        std::wstring command = L"ln -s \"" + std::wstring(outside.begin(), outside.end()) + L"\" \"" +
                  std::wstring(link.begin(), link.end()) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        for (int tries = 0;
             tries < 6000 && GetFileAttributesW(dir.file(L"site\\lnk\\secret.htm").c_str()) == INVALID_FILE_ATTRIBUTES;
             ++tries)
            Sleep(10);
    }
    HANDLE held = CreateFileW(dir.file(L"outside\\secret.htm").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::vector<local::HeldFolder> site = {local::HeldFolder::open(dir.file(L"site"))};
    bool refused = false;
    EXPECT_FALSE(l::openLink(local::plainLocalPath(dir.file(L"site\\lnk\\secret.htm"), L""), site, &refused).isOpen());
    EXPECT_TRUE(refused);
    CloseHandle(held);
}
