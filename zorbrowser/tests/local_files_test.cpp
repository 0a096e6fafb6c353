// The local files a shown page reaches, raced: what the control draws or
// shows is never a file outside the page's folder, whatever a name in it
// leads to while the page loads.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>

#include <string>

#include "local_files.h"
#include "local_files_support.h"
#include "tav_test_support.h"
#include "window_image.h"
#include "zorbrowser.h"

namespace {

std::wstring data_path(const wchar_t* name)
{
    return tavtest::sourcePath(std::wstring(L"zorbrowser/tests/data/") + name);
}

// A 24-bit bitmap file of 8 by 8 pixels, all of the colour.
std::string solid_bitmap(uint32_t colour)
{
    constexpr int kSide = 8, kRow = kSide * 3;
    std::string bytes(54 + kRow * kSide, '\0');
    const auto put = [&bytes](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kSide, 4);
    put(22, kSide, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (size_t at = 54; at < bytes.size(); at += 3)
        put(at, colour, 3);  // blue, green, red in the file: the colour's own order
    return bytes;
}

// Where the colour is first drawn (x < 0 for nowhere).
POINT where(const tavtest::Image& image, uint32_t colour)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xFFFFFF) == colour)
                return {x, y};
    return {-1, -1};
}

// One control in a window of its own, shared by the cases of the suite.
class RacedFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(WebBCtrl_register(GetModuleHandleW(nullptr)), 0);
        top_ = CreateWindowExW(0, L"STATIC", L"raced files", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        control_ = CreateWindowExW(0, L"WEBCTRL", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, top_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    static void TearDownTestSuite() { DestroyWindow(top_); }

    static void pump()
    {
        MSG msg;
        for (int round = 0; round < 2; ++round) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(5);
        }
    }
    static HWND view() { return GetWindow(control_, GW_CHILD); }
    static tavtest::Image open(const std::wstring& path)
    {
        const std::wstring text = path;
        EXPECT_EQ(WebBCtrl_openUrl(control_, std::string(text.begin(), text.end()).c_str()), 0);
        pump();
        return tavtest::captureClient(view());
    }
    // A click on the page's link (drawn in the link colour); the page shown
    // after it.
    static tavtest::Image follow(const tavtest::Image& page)
    {
        const POINT link = where(page, kLink);
        if (link.x < 0)
            return page;
        POINT screen = {link.x + 1, link.y};
        ClientToScreen(view(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(view(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link.x + 1, link.y));
        SendMessageW(view(), WM_LBUTTONUP, 0, MAKELPARAM(link.x + 1, link.y));
        pump();
        return tavtest::captureClient(view());
    }

    static constexpr uint32_t kLink = 0x0000FF;
    static constexpr uint32_t kOutside = 0xC83C28;
    static HWND top_;
    static HWND control_;
};

HWND RacedFilesTest::top_ = nullptr;
HWND RacedFilesTest::control_ = nullptr;

// A name in the page's folder swapped between a file inside and a link to a
// file outside while the page loads again and again: the picture it names
// is never drawn from outside, and the page a link names is never shown
// from outside (the outside picture and page are red, the inside ones not),
// and each load is done within two seconds.
TEST_F(RacedFilesTest, ANameSwappedWhileThePageLoadsNeverShowsOutside)
{
    const std::string red = solid_bitmap(kOutside);
    const std::string green = tavtest::readFileBytes(data_path(L"mark.gif"));
    // The name opened many times a load (each address is a picture of its
    // own): a swap has many opens to fall between.
    std::string pictures = "<p>Start";
    for (int i = 0; i < 96; ++i)
        pictures += " <img src=\"x.gif?" + std::to_string(i) + "\">";
    pictures += "</p>";
    struct Case {
        const wchar_t* name;
        const wchar_t* real;
        std::string inside;
        std::string outside;
        std::string page;
        bool click;
    };
    const Case cases[] = {
        {L"x.gif", L"real.gif", green, red, pictures, false},
        {L"x.html", L"real.html", "<body bgcolor=\"#008000\"><p>Inside</p></body>",
         "<body bgcolor=\"#C83C28\"><p>Outside</p></body>", "<p>Start <a href=\"x.html\">link</a></p>", true},
    };
    for (const Case& c : cases) {
        tavtest::TempDir dir;
        const std::wstring site = dir.file(L"site");
        CreateDirectoryW(site.c_str(), nullptr);
        CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
        const std::wstring start = site + L"\\start.html";
        ASSERT_TRUE(tavtest::writeFileBytes(start, c.page));
        ASSERT_TRUE(tavtest::writeFileBytes(site + L"\\" + c.real, c.inside));
        ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\secret"), c.outside));
        // The outside file, were it inside, would be seen.
        ASSERT_TRUE(tavtest::writeFileBytes(site + L"\\" + c.name, c.outside));
        tavtest::Image shown = open(start);
        if (c.click)
            shown = follow(shown);
        ASSERT_GE(where(shown, kOutside).x, 0) << "the outside file is seen as such";
        ASSERT_TRUE(DeleteFileW((site + L"\\" + c.name).c_str()));

        zorbrowser_test::NameSwapper swapper(site, c.name, c.real, dir.file(L"outside\\secret"));
        ASSERT_TRUE(swapper.running());
        const DWORD began = GetTickCount();
        for (int i = 0; i < 12 && GetTickCount() - began < 2000; ++i) {
            const DWORD loading = GetTickCount();
            shown = open(start);
            if (c.click)
                shown = follow(shown);
            const char* what = c.click ? "the page linked" : "the pictures";
            ASSERT_LT(where(shown, kOutside).x, 0) << what << ", load " << i;
            // A folder that keeps changing is not waited on for each file.
            EXPECT_LT(GetTickCount() - loading, 2000u) << what << ", load " << i;
        }
        EXPECT_TRUE(swapper.readsOutside()) << "the swap went on all along";
    }
}

// A page's folder holding a.htm, beside a folder outside it, both fresh.
class HeldFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryW(site_.c_str(), nullptr);
        CreateDirectoryW(dir_.file(L"outside").c_str(), nullptr);
        ASSERT_TRUE(tavtest::writeFileBytes(site_ + L"\\a.htm", "INSIDE"));
    }
    // The file at the site's name, opened through the folder held.
    zorbrowser_local::LocalFile open(const zorbrowser_local::HeldFolder& held, const wchar_t* name, bool* refused)
    {
        *refused = false;
        return held.openFile(zorbrowser_local::plainLocalPath(site_ + L"\\" + name, L""), refused);
    }

    tavtest::TempDir dir_;
    const std::wstring site_ = dir_.file(L"site");
};

// A link to a file outside, lying in the page's folder, is refused as such,
// not read: Windows lists it as a link and it is refused before its target
// is opened; Wine hides a host's link to a file from every listing, and the
// path it reports for the opened handle is the target's.
TEST_F(HeldFolders, ALinkToAFileOutsideIsRefused)
{
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"outside\\secret.htm"), "OUTSIDE"));
    ASSERT_TRUE(zorbrowser_test::makeLink(site_ + L"\\lnk.htm", dir_.file(L"outside\\secret.htm"), false));
    const zorbrowser_local::HeldFolder held = zorbrowser_local::HeldFolder::open(site_);
    bool refused = false;
    zorbrowser_local::LocalFile inside = open(held, L"a.htm", &refused);
    EXPECT_EQ(zorbrowser_test::contentOf(inside), "INSIDE");
    EXPECT_FALSE(refused);
    zorbrowser_local::LocalFile link = open(held, L"lnk.htm", &refused);
    EXPECT_FALSE(link.isOpen()) << zorbrowser_test::contentOf(link);
    EXPECT_TRUE(refused);
}

// The page's folder renamed after its load and a link to a folder outside
// put in its place: a file of the folder is the held folder's (Windows) or
// refused (Wine, which opens through the folder's name), never the one
// outside under the same name.
TEST_F(HeldFolders, ARenamedFolderWithALinkInItsPlaceLeadsNowhereElse)
{
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"outside\\a.htm"), "OUTSIDE"));
    const zorbrowser_local::HeldFolder held = zorbrowser_local::HeldFolder::open(site_);
    ASSERT_TRUE(MoveFileW(site_.c_str(), dir_.file(L"site2").c_str()));
    ASSERT_TRUE(zorbrowser_test::makeLink(site_, dir_.file(L"outside"), true));
    ASSERT_EQ(tavtest::readFileBytes(site_ + L"\\a.htm"), "OUTSIDE") << "the link leads outside";
    bool refused = false;
    zorbrowser_local::LocalFile file = open(held, L"a.htm", &refused);
    if (file.isOpen()) {
        EXPECT_EQ(zorbrowser_test::contentOf(file), "INSIDE");
    } else {
        EXPECT_TRUE(refused);
    }
}

} // namespace
