// The rules for links and for the local files the control reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "link_rules.h"
#include "local_files.h"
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
        // Never a local file from a page that came over the network.
        {L"file:///C:/pages/product/d.html", &web, l::LinkAction::Refuse, nullptr},
        {L"C:\\prog\\Offline\\JEN_1_UK.html", &web, l::LinkAction::Refuse, nullptr},
        {L"\\\\server\\share\\x.html", &web, l::LinkAction::Refuse, nullptr},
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
