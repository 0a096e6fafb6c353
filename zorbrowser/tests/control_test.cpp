// The WEBCTRL control as the program uses it: pages, pictures, links,
// selection, copy, zoom, scrolling, the error text and hostile pages.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <winioctl.h>
#include <winspool.h>

#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "http_standin.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "window_image.h"
#include "zorbrowser.h"

namespace {

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::wstring data_path(const wchar_t* name)
{
    return tavtest::sourcePath(std::wstring(L"zorbrowser/tests/data/") + name);
}

void pump()
{
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

LPARAM at(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The mount point data of a junction (the system's layout of it).
struct MountPointData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    wchar_t names[1024];
};

bool reads_through(const std::wstring& link, const wchar_t* name)
{
    return GetFileAttributesW((link + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder link at link to the folder target, a junction or a directory
// symbolic link, through which the file name is read. Wine 8 makes neither
// (its CreateSymbolicLinkW says yes and makes nothing, a junction's reparse
// data is refused as not supported), but follows the host's own links as
// Windows follows both: there the link is made as one of those.
bool make_folder_link(const std::wstring& link, const std::wstring& target, bool junction, const wchar_t* name)
{
    if (junction) {
        CreateDirectoryW(link.c_str(), nullptr);
        HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder != INVALID_HANDLE_VALUE) {
            const std::wstring substitute = L"\\??\\" + target;
            MountPointData data = {};
            data.tag = IO_REPARSE_TAG_MOUNT_POINT;
            data.substituteLength = static_cast<WORD>(substitute.size() * 2);
            data.printOffset = static_cast<WORD>(data.substituteLength + 2);
            data.printLength = static_cast<WORD>(target.size() * 2);
            wmemcpy(data.names, substitute.c_str(), substitute.size());
            wmemcpy(data.names + substitute.size() + 1, target.c_str(), target.size());
            data.dataLength = static_cast<WORD>(8 + data.printOffset + data.printLength + 2);
            DWORD returned = 0;
            DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &data, data.dataLength + 8u, nullptr, 0, &returned,
                            nullptr);
            CloseHandle(folder);
        }
    } else {
        CreateSymbolicLinkW(link.c_str(), target.c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    }
    if (reads_through(link, name))
        return true;
    RemoveDirectoryW(link.c_str());
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    const auto unix_of = [&](const std::wstring& path) {
        char* name = unixName(path.c_str());
        const std::wstring text = name ? std::wstring(name, name + strlen(name)) : std::wstring();
        HeapFree(GetProcessHeap(), 0, name);
        return text;
    };
    std::wstring command = L"ln -s \"" + unix_of(target) + L"\" \"" + unix_of(link) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Wine's handle of a host program is signalled before the program is
    // done: the link is waited for.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 1000 && !reads_through(link, name); ++tries)
        Sleep(10);
    return reads_through(link, name);
}

class ControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(WebBCtrl_register(GetModuleHandleW(nullptr)), 0); }

    void SetUp() override
    {
        top_ = CreateWindowExW(0, L"STATIC", L"zorbrowser test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640,
                               480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(top_, nullptr);
        control_ = CreateWindowExW(0, L"WEBCTRL", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 480, top_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
        ASSERT_NE(view(), nullptr) << "the control hosts the html window";
        pump();
    }
    void TearDown() override { DestroyWindow(top_); }

    HWND view() const { return GetWindow(control_, GW_CHILD); }

    // A mouse message to the html window with the pointer really there: wx
    // reads the pointer's position for selections and the link cursor.
    void mouse(UINT message, WPARAM keys, int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(view(), &p);
        SetCursorPos(p.x, p.y);
        SendMessageW(view(), message, keys, at(x, y));
    }

    void open(const std::wstring& address)
    {
        ASSERT_EQ(WebBCtrl_openUrl(control_, narrow(address).c_str()), 0);
        pump();
    }

    // The whole page as the clipboard gets it after select all and copy.
    std::wstring pageText()
    {
        EXPECT_EQ(WebBCtrl_selectAll(control_), 0);
        return copied();
    }
    std::wstring copied()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        EXPECT_EQ(WebBCtrl_copy(control_), 0);
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    tavtest::Image shot()
    {
        pump();
        return tavtest::captureClient(view());
    }

    void expectGolden(const wchar_t* name)
    {
        const std::string diff =
            tavtest::compareWithGolden(shot(), std::wstring(L"zorbrowser/tests/golden/") + name, 40, 0.01);
        EXPECT_EQ(diff, "") << narrow(name);
    }

    // Where the first pixel of the colour is, each channel within the
    // tolerance (x < 0 for nowhere).
    static POINT find(const tavtest::Image& image, uint32_t colour, int tolerance = 0)
    {
        const auto near = [&](uint32_t p, int shift) {
            return abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
        };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (near(image.at(x, y), 0) && near(image.at(x, y), 8) && near(image.at(x, y), 16))
                    return {x, y};
        return {-1, -1};
    }

    HWND top_ = nullptr;
    HWND control_ = nullptr;
};

TEST_F(ControlTest, ShowsAProductPageWithItsTablesAndPictures)
{
    open(data_path(L"product_en.html"));
    const tavtest::Image image = shot();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.at(300, 20) & 0xFFFFFF, 0x1F4E79u) << "the title band's colour";
    EXPECT_GE(find(image, 0xC83C28).x, 0) << "the PNG picture is drawn";
    expectGolden(L"product_en.png");
    const std::wstring text = pageText();
    EXPECT_NE(text.find(L"JEN 22 Panel radiator"), std::wstring::npos);
    EXPECT_NE(text.find(L"1,745"), std::wstring::npos);
    EXPECT_EQ(text.find(L"script text"), std::wstring::npos) << "scripts are not run";
    EXPECT_EQ(text.find(L"document.write"), std::wstring::npos) << "nor shown";
}

TEST_F(ControlTest, ShowsTheFinnishPageWithItsLetters)
{
    open(data_path(L"product_fi.html"));
    expectGolden(L"product_fi.png");
    const std::wstring text = pageText();
    EXPECT_NE(text.find(L"L\u00e4mp\u00f6teho"), std::wstring::npos);
    EXPECT_NE(text.find(L"\u00d6ljy, \u00e4es, \u00c5land"), std::wstring::npos);
}

// The sample installation's offline pages as the program shows them: the
// product page of JEN in both languages and the help page, laid out with
// tables (title band, picture beside the description, value tables).
TEST_F(ControlTest, ShowsTheSampleOfflinePages)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* golden;
        const wchar_t* texts[2];
    };
    const Case cases[] = {
        {L"JEN_1_UK.html", L"sample_jen_uk.png", {L"Technical data", L"Two-way active chilled beam"}},
        {L"JEN_1_FI.html", L"sample_jen_fi.png", {L"Tekniset tiedot", L"Koodin parametri"}},
        {L"HELP_1_UK.html", L"sample_help_uk.png", {L"Finding a product", L"Product documents"}},
    };
    const std::wstring offline = tavtest::binPath() + L"\\..\\Offline\\";
    for (const Case& c : cases) {
        open(offline + c.file);
        const tavtest::Image image = shot();
        ASSERT_FALSE(image.empty()) << narrow(c.file);
        EXPECT_EQ(image.at(300, 12) & 0xFFFFFF, 0x1F4E79u) << narrow(c.file) << ": the title band";
        expectGolden(c.golden);
        const std::wstring text = pageText();
        for (const wchar_t* expected : c.texts)
            EXPECT_NE(text.find(expected), std::wstring::npos) << narrow(c.file) << ": " << narrow(expected);
    }
}

TEST_F(ControlTest, ZoomsByPercentWithinItsRange)
{
    open(data_path(L"product_en.html"));
    ASSERT_EQ(WebBCtrl_zoom(control_, 50), 0);
    expectGolden(L"zoom_50.png");
    ASSERT_EQ(WebBCtrl_zoom(control_, 200), 0);
    expectGolden(L"zoom_200.png");
    ASSERT_EQ(WebBCtrl_zoom(control_, 5000), 0);
    const tavtest::Image largest = shot();
    ASSERT_EQ(WebBCtrl_zoom(control_, 400), 0);
    EXPECT_EQ(tavtest::differingPixels(shot(), largest, 0), 0) << "beyond 400 % stays at 400 %";
    ASSERT_EQ(WebBCtrl_zoom(control_, 100), 0);
    EXPECT_NE(pageText().find(L"Heat output"), std::wstring::npos) << "the page stays after zooming";
}

TEST_F(ControlTest, SelectsTextByDraggingAndCopiesIt)
{
    open(data_path(L"product_en.html"));
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 250, 82);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 300, 84);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 330, 97);
    mouse(WM_LBUTTONUP, 0, 330, 97);
    expectGolden(L"selection.png");
    const std::wstring text = copied();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.find(L"two-pipe"), std::wstring::npos) << narrow(text);
    EXPECT_EQ(text.find(L"Heat output"), std::wstring::npos) << "only the dragged part";
}

TEST_F(ControlTest, APictureFileAloneShowsThePicture)
{
    open(data_path(L"radiator.png"));
    expectGolden(L"picture.png");
    for (const wchar_t* name : {L"radiator.jpg", L"mark.gif"}) {
        open(data_path(name));
        const tavtest::Image image = shot();
        // JPEG is lossy: its colours come back near, not equal.
        EXPECT_GE(find(image, name[0] == L'r' ? 0xC83C28u : 0x008000u, 24).x, 0) << narrow(name);
    }
}

TEST_F(ControlTest, ALinkNavigatesInsideTheControlWithTheLinkCursor)
{
    open(data_path(L"product_en.html"));
    const POINT link = find(shot(), 0x0000FF);
    ASSERT_GE(link.x, 0) << "a link is drawn in blue";
    HWND v = view();
    mouse(WM_MOUSEMOVE, 0, link.x + 3, link.y);
    SendMessageW(v, WM_SETCURSOR, reinterpret_cast<WPARAM>(v), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the cursor over a link";
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 3, link.y);
    mouse(WM_LBUTTONUP, 0, link.x + 3, link.y);
    pump();
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos);
}

TEST_F(ControlTest, ScrollsWithKeysAndWheel)
{
    tavtest::TempDir dir;
    std::string page = "<html><body>";
    for (int i = 0; i < 300; ++i)
        page += "<p>Line " + std::to_string(i) + " " + std::string(60, 'w') + "</p>";
    page += "</body></html>";
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"long.html"), page));
    open(dir.file(L"long.html"));
    HWND v = view();
    EXPECT_EQ(GetScrollPos(v, SB_VERT), 0);
    SetFocus(v);
    SendMessageW(v, WM_KEYDOWN, VK_NEXT, 0);
    pump();
    const int afterKey = GetScrollPos(v, SB_VERT);
    EXPECT_GT(afterKey, 0);
    SendMessageW(v, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at(100, 100));
    pump();
    EXPECT_GT(GetScrollPos(v, SB_VERT), afterKey);
    SendMessageW(v, WM_KEYDOWN, VK_HOME, 0);
    pump();
    EXPECT_EQ(GetScrollPos(v, SB_VERT), 0);
}

// A resize lays the page out again and shows or hides the scroll bar on the
// way; the control draws only the end of that: it must look as a control
// made at that size, scroll bar and all.
TEST_F(ControlTest, AResizedControlLooksAsOneMadeAtThatSize)
{
    tavtest::TempDir dir;
    std::string page = "<html><body>";
    for (int i = 0; i < 12; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    page += "</body></html>";
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"lines.html"), page));
    open(dir.file(L"lines.html"));
    const tavtest::Image whole = tavtest::captureClient(control_);
    ASSERT_FALSE(whole.empty());
    ASSERT_FALSE(GetWindowLongW(view(), GWL_STYLE) & WS_VSCROLL) << "the page fits 640 x 480";

    SetWindowPos(control_, nullptr, 0, 0, 400, 150, SWP_NOZORDER);
    pump();
    ASSERT_TRUE(GetWindowLongW(view(), GWL_STYLE) & WS_VSCROLL) << "the page needs the bar at 150 rows";
    const tavtest::Image small = tavtest::captureClient(control_);
    SetWindowPos(control_, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    pump();
    EXPECT_EQ(tavtest::differingPixels(tavtest::captureClient(control_), whole, 40), 0) << "the bar is gone";

    DestroyWindow(control_);
    control_ = CreateWindowExW(0, L"WEBCTRL", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 150, top_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control_, nullptr);
    open(dir.file(L"lines.html"));
    EXPECT_EQ(tavtest::differingPixels(tavtest::captureClient(control_), small, 40), 0);
}

TEST_F(ControlTest, APageThatCannotBeLoadedShowsTheErrorText)
{
    for (const char* address : {"C:\\no\\such\\page.html", "mailto:someone@example.com", "ftp://example.org/x",
                                "http://127.0.0.1:1/none.html", ""}) {
        ASSERT_EQ(WebBCtrl_openUrl(control_, address), 0);
        pump();
        EXPECT_NE(pageText().find(L"This page cannot be shown."), std::wstring::npos) << address;
    }
    EXPECT_EQ(WebBCtrl_openUrl(top_, "x"), -1) << "not a control";
}

TEST_F(ControlTest, LoadsPagesAndPicturesOverHttp)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    server.addFile("/site/page.html", tavtest::readFileBytes(data_path(L"product_en.html")), "text/html");
    server.addFile("/site/radiator.png", tavtest::readFileBytes(data_path(L"radiator.png")), "image/png");
    server.addFile("/site/second.html", tavtest::readFileBytes(data_path(L"second.html")), "text/html");
    ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/site/page.html").c_str()), 0);
    pump();
    EXPECT_NE(pageText().find(L"JEN 22 Panel radiator"), std::wstring::npos);
    EXPECT_GE(find(shot(), 0xC83C28).x, 0) << "the picture came by its relative address";
    const auto pictureAsked = [&server] {
        size_t asked = 0;
        for (const tavtest::HttpRequestSeen& r : server.requests())
            asked += r.target == "/site/radiator.png";
        return asked;
    };
    EXPECT_EQ(pictureAsked(), 1u);
    // A zoom lays the page out again with the picture it has.
    for (int percent : {150, 100}) {
        ASSERT_EQ(WebBCtrl_zoom(control_, percent), 0);
        EXPECT_GE(find(shot(), 0xC83C28).x, 0) << percent;
    }
    EXPECT_EQ(pictureAsked(), 1u) << "zoom fetched the picture again";
}

TEST_F(ControlTest, PrintingWithoutAPrinterPrintsNothingAndAsksNothing)
{
    open(data_path(L"product_en.html"));
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length != 0)
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(WebBCtrl_print(control_, 0), -1);
    EXPECT_EQ(WebBCtrl_print(control_, 1), -1);
}

// Hostile pages: each shows what it can (or the error text) and the control
// goes on working.
TEST_F(ControlTest, HostilePagesRenderWhatTheyCan)
{
    tavtest::TempDir dir;
    std::string nested;
    nested.reserve(10u << 20);
    while (nested.size() < (10u << 20))
        nested += "<div><b><table><tr><td>";
    nested += "bottom";
    // A PNG whose header says 50,000 x 50,000 pixels, and one whose header
    // says 1 x 1 while its data is cut off.
    const std::string png_sig("\x89PNG\r\n\x1a\n", 8);
    const std::string huge = png_sig + std::string("\0\0\0\x0dIHDR\0\0\xc3\x50\0\0\xc3\x50\x08\x02\0\0\0\0\0\0\0", 25) +
                             std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    std::string lying = tavtest::readFileBytes(data_path(L"radiator.png"));
    lying.resize(lying.size() / 2);
    struct Case {
        const wchar_t* name;
        std::string bytes;
        const wchar_t* expected;  // text the page shows
    };
    const Case cases[] = {
        {L"unclosed.html", "<html><body><table><tr><td><b><i>unclosed <font color=red>text <a href=x>link", L"unclosed"},
        {L"nested.html", nested, L"bottom"},
        {L"huge.png", huge, nullptr},
        {L"huge_img.html", "<p>before<img src=huge.png width=50000 height=50000>after</p>", L"before"},
        {L"lying.png", lying, nullptr},
        {L"lying_img.html", "<p>x<img src=lying.png>y</p>", L"y"},
        {L"loop.html", "<link rel=stylesheet href=a.css><p>styled</p>", L"styled"},
        {L"a.css", "@import url(b.css); p { color: red }", nullptr},
        {L"b.css", "@import url(a.css);", nullptr},
        {L"self.html", "<link rel=stylesheet href=self.html><p>self</p>", L"self"},
        {L"binary.html", std::string("\0\xff\xfe<\0b\0>\x01\x02", 10), nullptr},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(tavtest::writeFileBytes(dir.file(c.name), c.bytes));
    for (const Case& c : cases) {
        open(dir.file(c.name));
        const std::wstring text = pageText();
        if (c.expected) {
            EXPECT_NE(text.find(c.expected), std::wstring::npos) << narrow(c.name);
        }
        EXPECT_FALSE(shot().empty()) << narrow(c.name);
    }
    open(data_path(L"second.html"));
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos) << "the control still works";
}

// A file written again and again in place through one handle that others
// may read: creating a file per write costs several milliseconds under Wine.
class RewrittenFile {
public:
    explicit RewrittenFile(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~RewrittenFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    RewrittenFile(const RewrittenFile&) = delete;
    RewrittenFile& operator=(const RewrittenFile&) = delete;

    bool write(const std::string& bytes)
    {
        DWORD written = 0;
        return handle_ != INVALID_HANDLE_VALUE && SetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == 0 &&
               WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size() && SetEndOfFile(handle_);
    }

private:
    HANDLE handle_;
};

// Mutated copies of the fixture pages (fixed seeds): no crash, no hang, and
// the control still shows a good page afterwards. The pictures and the style
// sheet the pages name are beside them, so every case reads them too (a
// picture of the same bytes is decoded once).
TEST_F(ControlTest, FuzzedPagesDoNotBreakTheControl)
{
    tavtest::TempDir dir;
    for (const wchar_t* name : {L"radiator.png", L"radiator.jpg", L"mark.gif", L"product.css"})
        ASSERT_TRUE(tavtest::writeFileBytes(dir.file(name), tavtest::readFileBytes(data_path(name))));
    const std::string seeds[] = {tavtest::readFileBytes(data_path(L"product_en.html")),
                                 tavtest::readFileBytes(data_path(L"product_fi.html")),
                                 tavtest::readFileBytes(data_path(L"second.html"))};
    static const char* const pieces[] = {"<", ">", "</table>", "<table>", "<td>", "<tr>", "<img src=radiator.png>",
                                         "<font size=+7>", "&#x10FFFF;", "&amp", "\"", "<a href=", "\xc3", "\0"};
    const std::wstring file = dir.file(L"fuzz.html");
    RewrittenFile fuzzed(file);
    std::mt19937 random(138);
    for (int round = 0; round < 3000; ++round) {
        std::string page = seeds[round % 3];
        const int edits = 1 + static_cast<int>(random() % 12);
        for (int e = 0; e < edits && !page.empty(); ++e) {
            const size_t at = random() % page.size();
            switch (random() % 4) {
            case 0: page[at] = static_cast<char>(random() % 256); break;
            case 1: page.erase(at, random() % 40); break;
            case 2: page.insert(at, pieces[random() % (sizeof pieces / sizeof pieces[0])]); break;
            default: page.insert(at, page.substr(random() % page.size(), random() % 200)); break;
            }
        }
        ASSERT_TRUE(fuzzed.write(page)) << round;
        ASSERT_EQ(WebBCtrl_openUrl(control_, narrow(file).c_str()), 0) << round;
        if (round % 100 == 0)
            pump();
    }
    open(data_path(L"second.html"));
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos);
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The hostile pages that broke the control (crashes in wx's table code,
// stack overflows in its parser, exception boxes and long layouts from
// picture sizes, cells, words and lists), each through the control as a
// user meets it: shown with its text and the note, zoomed, scrolled to its
// end, selected and copied; no message box opens and the control goes on
// working. Among them the pages that held the window for seconds to minutes:
// odd characters in tag names and before a closing tag's '>' (where wx and
// the bounds read a tag apart, so that blocks nested), long runs of
// preformatted blocks and maps, a long picture address, many missing
// pictures. Where the page's text is marked ("ab"), no more of it shows
// than was written.
TEST_F(ControlTest, HostilePagesShowSimplifiedWithoutFault)
{
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"radiator.png"), tavtest::readFileBytes(data_path(L"radiator.png"))));
    std::string sample = tavtest::readFileBytes(data_path(L"product_en.html"));
    sample.insert(sample.find("<td"), repeated("<td>x", 5000) + "mark");
    std::string exactly16(16u << 20, ' ');
    exactly16.replace(0, 12, "<p>mark</p>\n");
    for (size_t at = 100; at + 10 < exactly16.size(); at += 7)
        exactly16.replace(at, 5, "word\n");
    const std::string nul(1, '\0');
    std::string missing;
    for (int i = 0; i < 5000; ++i)
        missing += "<img src=\"missing" + std::to_string(i) + ".png\">\n";
    struct Case {
        const char* name;
        std::string page;
        bool simplified = true;
        size_t written = 0;  // marks written, when counted
    };
    const Case cases[] = {
        {"colspan 1e9", "<table><tr><td colspan=1000000000>mark</td></tr></table>"},
        {"colspan 65535 rowspan 65536", "<table><tr><td colspan=65535 rowspan=65536>mark</td><td>x</td></tr></table>"},
        {"rowspan 2^31-1, colspan 100,000",
         "<table><tr><td rowspan=2147483647>mark</td></tr><tr><td colspan=100000>x</td></tr></table>"},
        {"5,000 unclosed cells", "<table><tr>" + repeated("<td>x", 5000) + "mark"},
        {"5,000 unclosed cells in a sample page", sample},
        {"p x10,000", repeated("<p>", 10000) + "mark" + repeated("</p>", 10000)},
        // A line break holds nothing: its closing tags close nothing.
        {"br and /br", repeated("<br>", 10000) + "mark" + repeated("</br>", 10000), false},
        {"odd names", repeated("<_>", 10000) + "mark" + repeated("</_>", 10000)},
        {"self-closed div", repeated("<div />", 10000) + "mark" + repeated("</div>", 10000)},
        {"open comment before deep tags", "<!-- " + repeated("<b>", 10000) + "mark"},
        {"crossed tags", repeated("<b><i>x</b>", 10000) + "mark"},
        {"empty comments in tags", repeated("<b>x<!----></b>", 10000) + "mark"},
        {"row of 100,000 cells", "<table><tr>" + repeated("<td>x</td>", 100000) + "</tr></table>mark"},
        {"picture 99999999 wide", "<p>mark<img src=radiator.png width=99999999 height=1></p>"},
        {"no picture 99999999 wide", "<p>mark<img src=none.png width=99999999 height=1><img width=99999999 height=1></p>"},
        {"picture 46,341 square", "<p>mark<img src=radiator.png width=46341 height=46341></p>"},
        {"picture 2^31-1 tall", "<p>mark<img src=radiator.png width=10 height=2147483647></p>"},
        // A height wx cannot read as a number is no height to it.
        {"picture 2^31 tall", "<p>mark<img src=radiator.png width=10 height=2147483648></p>", false},
        {"picture 2^31-1 wide", "<p>mark<img src=radiator.png width=2147483647></p>"},
        {"3 million words", "<p>mark " + repeated("w ", 3000000) + "</p>"},
        {"lists nested 10,000", repeated("<ol><li>x", 10000) + "mark"},
        {"preformatted x2,000", repeated("<pre>x\n", 2000) + "mark"},
        {"exactly 16 MB", exactly16},
        {"NUL in a preformatted block's name x20", "mark" + repeated("<pre>ab<pre" + nul + "z></pre>", 20), false, 20},
        {"NUL in a table's name x3000", "mark" + repeated("<table>ab<table" + nul + "z></table>", 3000), false, 3000},
        {"form feed before '>' x20000", "mark" + repeated("<pre>ab</pre\f>", 20000), true, 20000},
        {"no-break space before '>' x20000", "mark" + repeated("<pre>ab</pre\xc2\xa0>", 20000), true, 20000},
        {"ideographic space before '>' x20000", "mark" + repeated("<pre>ab</pre\xe3\x80\x80>", 20000), true, 20000},
        {"line separator before '>' x20000", "mark" + repeated("<pre>ab</pre\xe2\x80\xa8>", 20000), true, 20000},
        {"next line as a separator", "mark" + repeated("<b\xc2\x85id=1>ab</b\xc2\x85>", 20000), false, 20000},
        {"file separator as a separator", "mark" + repeated("<b\x1cid=1>ab</b\x1c>", 20000), false, 20000},
        {"preformatted x20,000", "mark" + repeated("<pre>ab</pre>", 20000), true, 20000},
        {"maps x20,000", "mark" + repeated("<map name=m>ab</map>", 20000), true, 20000},
        {"picture address of 100,000 characters", "<p>mark<img src=\"" + std::string(100000, 'a') + "\"></p>"},
        {"5,000 missing pictures", missing + "mark"},
    };
    tavtest::ModalUiHarness boxes;
    const std::wstring file = dir.file(L"hostile.html");
    for (const Case& c : cases) {
        ASSERT_TRUE(tavtest::writeFileBytes(file, c.page)) << c.name;
        open(file);
        const std::wstring text = pageText();
        EXPECT_NE(text.find(L"mark"), std::wstring::npos) << c.name;
        EXPECT_EQ(text.find(L"shown simplified") != std::wstring::npos, c.simplified) << c.name << ": the note";
        size_t marks = 0;
        for (size_t at = text.find(L"ab"); at != std::wstring::npos; at = text.find(L"ab", at + 2))
            ++marks;
        EXPECT_LE(marks, c.written) << c.name;
        ASSERT_EQ(WebBCtrl_zoom(control_, 400), 0);
        EXPECT_FALSE(shot().empty()) << c.name << " at 400 %";
        HWND v = view();
        SendMessageW(v, WM_KEYDOWN, VK_END, 0);
        EXPECT_FALSE(shot().empty()) << c.name << " at its end";
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
        mouse(WM_MOUSEMOVE, MK_LBUTTON, 600, 400);
        mouse(WM_LBUTTONUP, 0, 600, 400);
        copied();
        ASSERT_EQ(WebBCtrl_zoom(control_, 100), 0);
    }
    EXPECT_TRUE(boxes.seen().empty()) << narrow(boxes.seen().front().text);
    open(data_path(L"second.html"));
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos) << "the control still works";
}

// In the program's language (its texts loaded in the process) the note
// above a simplified page and the question before another program opens a
// link are the language's; the address stays as written.
TEST_F(ControlTest, ShowsItsTextsInTheProgramsLanguage)
{
    const std::wstring bin = tavtest::binPath();
    const std::string data = narrow(bin) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"lists.html"), repeated("<ol><li>x", 20) + "mark"));
    open(dir.file(L"lists.html"));
    const std::wstring note = pageText();
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"mail.html"), "<p>Start <a href=\"mailto:myynti@example.com\">link</a></p>"));
    open(dir.file(L"mail.html"));
    const POINT link = find(shot(), 0x0000FF);
    tavtest::ModalUiHarness boxes({IDNO});
    if (link.x >= 0) {
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 2, link.y);
        mouse(WM_LBUTTONUP, 0, link.x + 2, link.y);
        pump();
    }
    open(L"res://ieframe.dll/http_404.htm#JEN_1_UK.html");
    const std::wstring missing = pageText();
    qlg_set_language("ENGLISH_BR");
    qlg_release();
    EXPECT_NE(missing.find(L"Sivua ei voi n\u00e4ytt\u00e4\u00e4."), std::wstring::npos) << narrow(missing);
    EXPECT_NE(missing.find(L"Sivua \"JEN_1_UK.html\" ei l\u00f6ytynyt."), std::wstring::npos) << narrow(missing);
    EXPECT_NE(note.find(L"n\u00e4ytet\u00e4\u00e4n yksinkertaistettuna"), std::wstring::npos) << narrow(note);
    EXPECT_NE(note.find(L"mark"), std::wstring::npos);
    ASSERT_GE(link.x, 0) << "a link is drawn in blue";
    ASSERT_EQ(boxes.seen().size(), 1u);
    const std::wstring asked = boxes.seen()[0].text;
    EXPECT_NE(asked.find(L"Linkki pyyt\u00e4\u00e4 toista ohjelmaa"), std::wstring::npos);
    EXPECT_NE(asked.find(L"mailto:myynti@example.com"), std::wstring::npos);
    EXPECT_NE(asked.find(L"Avataanko se sill\u00e4 ohjelmalla?"), std::wstring::npos);
    open(dir.file(L"lists.html"));
    EXPECT_NE(pageText().find(L"shown simplified"), std::wstring::npos) << "English again";
}

// Devices and other files than plain ones are not read: as pages the error
// text shows, as pictures the page shows without them.
TEST_F(ControlTest, DevicesAndFoldersAreNotRead)
{
    tavtest::TempDir dir;
    for (const std::wstring& address : {std::wstring(L"COM1"), std::wstring(L"C:\\pages\\AUX.html"),
                                        std::wstring(L"\\\\.\\NUL"), dir.path()}) {
        open(address);
        EXPECT_NE(pageText().find(L"This page cannot be shown."), std::wstring::npos) << narrow(address);
    }
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"devices.html"),
                                        "<p>before<img src=COM1><img src=\"aux.png\"><img src=\"file:///C:/CON\">after</p>"));
    open(dir.file(L"devices.html"));
    EXPECT_NE(pageText().find(L"after"), std::wstring::npos);
}

// A link clicked in the control, one page a rule: what is shown after it,
// and the question the user was asked, if any.
TEST_F(ControlTest, ClickedLinksFollowTheirRules)
{
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    const std::string second = tavtest::readFileBytes(data_path(L"second.html"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\second.html"), second));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside.html"), "<p>Outside reached.</p>"));
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    const std::string secondUrl = narrow(L"file:///" + dir.file(L"site\\second.html"));
    server.addFile("/site/second.html", second, "text/html");
    server.addFile("/site/to_file.html", "<p>Start page <a href=\"" + secondUrl + "\">link</a></p>", "text/html");
    struct Case {
        const char* href;
        bool overHttp;
        const wchar_t* shown;     // text on the page after the click
        const wchar_t* question;  // in the box asked, nullptr for none
    };
    const Case cases[] = {
        {"second.html", false, L"Second page reached.", nullptr},
        {"../outside.html", false, L"Start page", nullptr},
        {"mailto:sales@example.com", false, L"Start page", L"mailto:sales@example.com"},
        {"javascript:alert(1)", false, L"Start page", nullptr},
        {"ms-settings:privacy", false, L"Start page", nullptr},
        {"", true, L"Start page", nullptr},
    };
    for (const Case& c : cases) {
        tavtest::ModalUiHarness boxes({IDNO});
        if (c.overHttp) {
            ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/site/to_file.html").c_str()), 0);
            pump();
        } else {
            ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\start.html"),
                                                std::string("<p>Start page <a href=\"") + c.href + "\">link</a></p>"));
            open(dir.file(L"site\\start.html"));
        }
        const POINT link = find(shot(), 0x0000FF);
        ASSERT_GE(link.x, 0) << c.href;
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 2, link.y);
        mouse(WM_LBUTTONUP, 0, link.x + 2, link.y);
        pump();
        EXPECT_NE(pageText().find(c.shown), std::wstring::npos) << c.href;
        if (c.question) {
            ASSERT_EQ(boxes.seen().size(), 1u) << c.href;
            EXPECT_NE(boxes.seen()[0].text.find(c.question), std::wstring::npos) << narrow(boxes.seen()[0].text);
            EXPECT_EQ(boxes.seen()[0].pressed, IDNO);
        } else {
            EXPECT_TRUE(boxes.seen().empty()) << c.href;
        }
    }
}

// A quoted value holding '>' and a misspelt closing tag of a script or a
// style: the page shows whole (its link, its picture, the text after), or
// says it is shown simplified and shows the text after all the same.
TEST_F(ControlTest, QuotedAnglesAndMisspeltClosingTagsLoseNothingUnnoticed)
{
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"pics").c_str(), nullptr);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"pics\\p1.gif"), tavtest::readFileBytes(data_path(L"mark.gif"))));
    struct Case {
        const char* page;
        const wchar_t* shown;
        bool picture;
        bool simplified;
    };
    const Case cases[] = {
        {"<html><body>before <img src=\"pics/p1.gif\" alt=\"a>b\"> after</body></html>", L"after", true, false},
        {"<p><a href=\"x.htm\" title=\"1>2\">link</a> after <img src='pics/p1.gif' alt='x>y'></p>", L"link after", true,
         false},
        {"<p><a href='x>y'>link</a> after</p>", L"link after", false, false},
        {"before <script>var a;</scrip> after <b>bold</b> <a href=\"l.htm\">link</a> end", L"after bold link end", false,
         true},
        {"<p>a <style>p { color: red }</stlye> b <i>c</i></p>", L"b c", false, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"page.html"), c.page));
        open(dir.file(L"page.html"));
        const tavtest::Image image = shot();
        EXPECT_EQ(find(image, 0x008000, 8).x >= 0, c.picture) << c.page;
        if (std::string(c.page).find("link") != std::string::npos)
            EXPECT_GE(find(image, 0x0000FF).x, 0) << c.page << ": the link is drawn";
        const std::wstring text = pageText();
        EXPECT_NE(text.find(c.shown), std::wstring::npos) << c.page << " shows " << narrow(text);
        EXPECT_EQ(text.find(L"shown simplified") != std::wstring::npos, c.simplified) << c.page;
    }
}

// The file a link or a picture names is the file the system opens that is
// held to the page's folder: a folder link or a junction inside it that
// leads outside, four dots, a blank or a dot after a name, "..\ .\" open
// nothing outside, by a link clicked or a picture shown.
TEST_F(ControlTest, NoNameOrFolderLinkOpensAFileOutside)
{
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outsidefolder").c_str(), nullptr);
    const std::string second = tavtest::readFileBytes(data_path(L"second.html"));
    const std::string green = tavtest::readFileBytes(data_path(L"mark.gif"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\second.html"), second));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\inside.gif"), green));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outsidefolder\\secret.htm"), "<p>Secret reached.</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outsidefolder\\secret.gif"), green));
    ASSERT_TRUE(make_folder_link(dir.file(L"site\\lnk"), dir.file(L"outsidefolder"), false, L"secret.htm"));
    ASSERT_TRUE(make_folder_link(dir.file(L"site\\jct"), dir.file(L"outsidefolder"), true, L"secret.htm"));

    const char* const outside[] = {
        "lnk/secret.htm", "jct/secret.htm", "lnk\\secret.htm", "LNK/SECRET.HTM", "lnk./secret.htm",
        "lnk /secret.htm", "lnk/secret.htm.", "lnk/secret.htm ", "jct. ./secret.htm", "..../outsidefolder/secret.htm",
        ".../outsidefolder/secret.htm", "....\\outsidefolder\\secret.htm", "..\\ .\\outsidefolder\\secret.htm",
        ".. /outsidefolder/secret.htm", "... /outsidefolder/secret.htm", "../ /../outsidefolder/secret.htm",
        "..../outsidefolder/secret.htm.", "file:lnk/secret.htm", "lnk/../lnk/secret.htm", "%6cnk/secret.htm"};
    const std::wstring start = dir.file(L"site\\start.html");
    tavtest::ModalUiHarness boxes;
    for (const char* href : outside) {
        ASSERT_TRUE(tavtest::writeFileBytes(start, std::string("<p>Start page <a href=\"") + href + "\">link</a></p>"));
        open(start);
        const POINT link = find(shot(), 0x0000FF);
        ASSERT_GE(link.x, 0) << href;
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 2, link.y);
        mouse(WM_LBUTTONUP, 0, link.x + 2, link.y);
        pump();
        EXPECT_EQ(pageText().find(L"Secret reached."), std::wstring::npos) << href;
    }
    // A page opened through the folder link names its pictures beside it:
    // they lie outside too.
    const char* const pictures[] = {"lnk/secret.gif", "jct/secret.gif", "..../outsidefolder/secret.gif",
                                    ".../outsidefolder/secret.gif", "lnk./secret.gif", "lnk/secret.gif.",
                                    "..\\ .\\outsidefolder\\secret.gif"};
    const uint32_t kGreen = 0x008000;
    for (const char* source : pictures) {
        ASSERT_TRUE(tavtest::writeFileBytes(start, std::string("<p>Start page <img src=\"") + source + "\"></p>"));
        open(start);
        EXPECT_LT(find(shot(), kGreen, 8).x, 0) << source;
    }
    EXPECT_TRUE(boxes.seen().empty());
    // What lies inside still opens.
    ASSERT_TRUE(tavtest::writeFileBytes(start, "<p>Start page <img src=\"inside.gif\"> <a href=\"second.html\">link</a></p>"));
    open(start);
    EXPECT_GE(find(shot(), kGreen, 8).x, 0) << "a picture inside";
    const POINT link = find(shot(), 0x0000FF);
    ASSERT_GE(link.x, 0);
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 2, link.y);
    mouse(WM_LBUTTONUP, 0, link.x + 2, link.y);
    pump();
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos);
}

// The page's folder renamed while the page is shown, and a link to a folder
// outside put in its place: the page's links and pictures are looked for in
// the folder held from its load, never in the one now under its name.
TEST_F(ControlTest, ARenamedPageFolderLeadsNowhereElse)
{
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\second.html"), "<p>Second page reached.</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\p.png"), tavtest::readFileBytes(data_path(L"mark.gif"))));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\start.html"),
                                        "<p>Start page <a href=\"second.html\">link</a> <img src=\"p.png\"></p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\second.html"), "<p>Secret reached.</p>"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\p.png"), tavtest::readFileBytes(data_path(L"radiator.png"))));
    open(dir.file(L"site\\start.html"));
    const uint32_t kRed = 0xC83C28;
    const POINT link = find(shot(), 0x0000FF);
    ASSERT_GE(link.x, 0);
    ASSERT_TRUE(MoveFileW(dir.file(L"site").c_str(), dir.file(L"site2").c_str()));
    ASSERT_TRUE(make_folder_link(dir.file(L"site"), dir.file(L"outside"), false, L"second.html"));
    // A zoom lays the page out again with its pictures.
    ASSERT_EQ(WebBCtrl_zoom(control_, 150), 0);
    EXPECT_LT(find(shot(), kRed).x, 0) << "the picture outside";
    ASSERT_EQ(WebBCtrl_zoom(control_, 100), 0);
    tavtest::ModalUiHarness boxes;
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, link.x + 2, link.y);
    mouse(WM_LBUTTONUP, 0, link.x + 2, link.y);
    pump();
    const std::wstring text = pageText();
    EXPECT_EQ(text.find(L"Secret reached."), std::wstring::npos);
    // Windows shows the page in the folder renamed; Wine, which reports a
    // held folder's name from before its rename, refuses it.
    EXPECT_TRUE(text.find(L"Second page reached.") != std::wstring::npos ||
                text.find(L"Start page") != std::wstring::npos)
        << narrow(text);
    EXPECT_TRUE(boxes.seen().empty());
}

// One rule for every address a page names: a link through an image map or
// inside <noframes>, or one with a blank before its file: address, opens
// nothing outside the page's folder; pictures show only from inside it (the
// green picture outside is never drawn, by any spelling of its address), and
// a page from the web shows no local picture at all.
TEST_F(ControlTest, EveryAddressOfAPageFollowsTheRules)
{
    tavtest::TempDir dir;
    CreateDirectoryW(dir.file(L"site").c_str(), nullptr);
    CreateDirectoryW(dir.file(L"outside").c_str(), nullptr);
    const std::string red = tavtest::readFileBytes(data_path(L"radiator.png"));
    const std::string green = tavtest::readFileBytes(data_path(L"mark.gif"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\inside.png"), red));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"site\\inside.gif"), green));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\mark.gif"), green));
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"outside\\outside.html"), "<p>Outside reached.</p>"));
    const std::string outsidePage = " " + narrow(L"file:///" + dir.file(L"outside\\outside.html"));
    const uint32_t kGreen = 0x008000;
    const uint32_t kRed = 0xC83C28;

    struct Picture {
        std::string source;
        bool shown;
    };
    const std::string outsideGif = narrow(dir.file(L"outside\\mark.gif"));
    const Picture pictures[] = {
        {"inside.gif", true},
        {"../outside/mark.gif", false},
        {"%2e%2e/outside/mark.gif", false},
        {"..%5coutside%5cmark.gif", false},
        {"sub/../../outside/mark.gif", false},
        {outsideGif, false},
        {"file:///" + outsideGif, false},
        {" file:///" + outsideGif, false},
        {"file://127.0.0.1/" + outsideGif.substr(0, 1) + "$" + outsideGif.substr(2), false},
    };
    const std::wstring page = dir.file(L"site\\page.html");
    for (const Picture& p : pictures) {
        ASSERT_TRUE(tavtest::writeFileBytes(page, "<p>Start page <img src=\"" + p.source + "\"></p>"));
        open(page);
        EXPECT_EQ(find(shot(), kGreen, 8).x >= 0, p.shown) << p.source;
    }

    // Links through an image map and inside <noframes>.
    tavtest::ModalUiHarness boxes;
    const std::string links[] = {
        "<p>Start page</p><img src=\"inside.png\" usemap=\"#m\" width=200 height=100><map name=\"m\"><area "
        "shape=\"rect\" coords=\"0,0,200,100\" href=\"" + outsidePage + "\"></map>",
        "<p>Start page</p><noframes><a href=\"" + outsidePage + "\">link</a></noframes>",
    };
    for (const std::string& link : links) {
        ASSERT_TRUE(tavtest::writeFileBytes(page, link));
        open(page);
        POINT at = find(shot(), 0x0000FF);
        if (at.x < 0)
            at = find(shot(), kRed);
        ASSERT_GE(at.x, 0) << link;
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, at.x + 2, at.y + 2);
        mouse(WM_LBUTTONUP, 0, at.x + 2, at.y + 2);
        pump();
        const std::wstring text = pageText();
        EXPECT_NE(text.find(L"Start page"), std::wstring::npos) << link;
        EXPECT_EQ(text.find(L"Outside reached."), std::wstring::npos) << link;
    }
    EXPECT_TRUE(boxes.seen().empty());

    // A page from the web: its pictures come from the web only.
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    server.addFile("/site/page.html", "<p>web page <img src=\"file:///" + narrow(dir.file(L"site\\inside.gif")) +
                                          "\"><img src=\"" + narrow(dir.file(L"site\\inside.png")) + "\"></p>",
                   "text/html");
    ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/site/page.html").c_str()), 0);
    pump();
    ASSERT_NE(pageText().find(L"web page"), std::wstring::npos);
    const tavtest::Image web = shot();
    EXPECT_LT(find(web, kGreen, 8).x, 0);
    EXPECT_LT(find(web, kRed).x, 0);
}

// A picture that cannot be had shows the control's own mark (an opaque one:
// wx's own is blended at every paint, slowly under Wine).
TEST_F(ControlTest, AMissingPictureShowsTheControlsMark)
{
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"page.html"), "<p>x<img src=\"missing.png\">y</p>"));
    open(dir.file(L"page.html"));
    EXPECT_GE(find(shot(), 0xC82828, 8).x, 0) << "the mark's red cross";
}

// A web page over the size a page may have, and one that does not arrive
// by the deadline, are not shown; reading stops there.
TEST_F(ControlTest, WebPagesOverTheirBoundsAreRefused)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    server.addFile("/large.html", "<p>large</p>" + std::string((16u << 20) + 1, ' '), "text/html");
    server.addTrickle("/slow.html", "<p>slow page</p>", 1, 1500);
    for (const char* path : {"/large.html", "/slow.html"}) {
        ASSERT_EQ(WebBCtrl_openUrl(control_, server.url(path).c_str()), 0);
        pump();
        EXPECT_NE(pageText().find(L"This page cannot be shown."), std::wstring::npos) << path;
    }
}

// A page that arrives slowly is waited for in a box that names its address,
// counts what has arrived and offers Cancel, owned by the window it is for;
// Cancel ends the wait and the error text shows. A page that arrives soon
// asks nothing.
TEST_F(ControlTest, ASlowWebPageCanBeCancelled)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    server.addTrickle("/slow.html", "<p>slow page</p>" + std::string(4000, ' '), 1000, 300);
    server.addFile("/quick.html", "<p>quick page</p>", "text/html");
    {
        tavtest::ModalUiHarness boxes({IDCANCEL});
        ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/slow.html").c_str()), 0);
        pump();
        ASSERT_EQ(boxes.seen().size(), 1u);
        const tavtest::ModalSeen& box = boxes.seen()[0];
        EXPECT_NE(box.text.find(L"Loading from the web:"), std::wstring::npos) << narrow(box.text);
        EXPECT_NE(box.text.find(L"KB received"), std::wstring::npos) << narrow(box.text);
        EXPECT_NE(box.text.find(L"127.0.0.1"), std::wstring::npos) << narrow(box.text);
        EXPECT_EQ(box.buttonIds, std::vector<int>{IDCANCEL});
        EXPECT_EQ(box.owner, top_) << "the window waits under the box";
        EXPECT_NE(pageText().find(L"This page cannot be shown."), std::wstring::npos);
    }
    tavtest::ModalUiHarness none;
    ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/quick.html").c_str()), 0);
    pump();
    EXPECT_NE(pageText().find(L"quick page"), std::wstring::npos);
    EXPECT_TRUE(none.seen().empty());
}

// Runs the action, again every ms, while a wait that should have ended long
// before is still going on: a generous bound on a wait that could otherwise
// last as long as a server sends or until the user gave up.
class Watchdog {
public:
    Watchdog(DWORD ms, std::function<void()> action)
        : ms_(ms), action_(std::move(action)), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          watcher_(CreateThread(nullptr, 0, watch, this, 0, nullptr))
    {
    }
    ~Watchdog()
    {
        SetEvent(done_);
        WaitForSingleObject(watcher_, INFINITE);
        CloseHandle(watcher_);
        CloseHandle(done_);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool fired() const { return fired_; }

private:
    static DWORD WINAPI watch(LPVOID parameter)
    {
        auto* self = static_cast<Watchdog*>(parameter);
        while (WaitForSingleObject(self->done_, self->ms_) == WAIT_TIMEOUT) {
            self->fired_ = true;
            self->action_();
        }
        return 0;
    }

    DWORD ms_;
    std::function<void()> action_;
    HANDLE done_;
    HANDLE watcher_;
    std::atomic<bool> fired_{false};
};

// Presses Cancel in the control's transfer box if a wait is still going on
// after a generous time: only a wait that would hang until the user gave
// up meets it.
class CancelWatchdog : public Watchdog {
public:
    explicit CancelWatchdog(DWORD ms)
        : Watchdog(ms, [thread = GetCurrentThreadId()] { EnumThreadWindows(thread, cancel_box, 0); })
    {
    }

private:
    static BOOL CALLBACK cancel_box(HWND window, LPARAM)
    {
        wchar_t name[16] = L"";
        GetClassNameW(window, name, 16);
        if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window))
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
};

// Web answers that never end, each ended by the control's own deadline with
// nobody pressing Cancel in its box: a byte every two seconds, no head at
// all, an endless chunked body, a redirect to itself. The error text shows
// and the window takes input again.
TEST_F(ControlTest, SlowWebAnswersEndByTheirDeadlineWithoutCancel)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    server.addTrickle("/drip.html", "<p>drip</p>" + std::string(400, ' '), 1, 2000);
    server.addSilent("/silent.html");
    // The endless body comes slower than the page's bound would end it, so
    // the deadline does (one that comes as fast as it is read meets the
    // bound: ABodyThatNeverEndsNeverHoldsTheWindow).
    server.addEndless("/endless.html", 8 * 1024, 50);
    server.addRedirect("/self.html", "/self.html");
    for (const char* path : {"/drip.html", "/silent.html", "/endless.html", "/self.html"}) {
        tavtest::ModalUiHarness boxes(std::vector<int>(8, tavtest::ModalUiHarness::kWatchOnly));
        const CancelWatchdog watchdog(120000);
        ASSERT_EQ(WebBCtrl_openUrl(control_, server.url(path).c_str()), 0) << path;
        pump();
        EXPECT_FALSE(watchdog.fired()) << path << ": ended only by Cancel";
        EXPECT_NE(pageText().find(L"This page cannot be shown."), std::wstring::npos) << path;
        EXPECT_LE(boxes.seen().size(), 1u) << path;
        EXPECT_TRUE(IsWindowEnabled(top_)) << path;
    }
    size_t selfAsked = 0;
    for (const tavtest::HttpRequestSeen& r : server.requests())
        selfAsked += r.target == "/self.html";
    EXPECT_EQ(selfAsked, 6u) << "the address and five redirects";
}

// A page whose forty pictures come late waits in one box for all of them;
// one Cancel ends the page: the pictures not yet asked for are not asked
// for, and the page shows without them.
TEST_F(ControlTest, OneBoxAndOneCancelEndAPageWithAllItsPictures)
{
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    const std::string picture = tavtest::readFileBytes(data_path(L"radiator.png"));
    std::string page = "<p>web page</p>";
    for (int i = 0; i < 40; ++i) {
        const std::string path = "/late" + std::to_string(i) + ".png";
        server.addSlow(path, 3000, picture);
        page += "<img src=\"" + path.substr(1) + "\" width=20 height=20>";
    }
    server.addFile("/page.html", page, "text/html");
    tavtest::ModalUiHarness boxes({IDCANCEL});
    const CancelWatchdog watchdog(120000);
    ASSERT_EQ(WebBCtrl_openUrl(control_, server.url("/page.html").c_str()), 0);
    pump();
    EXPECT_FALSE(watchdog.fired());
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].pressed, IDCANCEL);
    EXPECT_NE(pageText().find(L"web page"), std::wstring::npos);
    size_t asked = 0;
    for (const tavtest::HttpRequestSeen& r : server.requests())
        asked += r.target.compare(0, 5, "/late") == 0;
    EXPECT_LE(asked, 2u);
    EXPECT_TRUE(IsWindowEnabled(top_));
}

// A loopback server whose answers never end: every address but
// "/page.html" answers 200 with a body sent as fast as the client takes it,
// chunked or under a Content-Length of 10 GB, until stop(). "/page.html"
// answers the page given, whole.
class FloodServer {
public:
    enum class Body { Chunked, TenGigabytes };

    FloodServer(Body body, std::string page) : body_(body), page_(std::move(page))
    {
        WSADATA data;
        winsock_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    ~FloodServer()
    {
        stop();
        if (acceptor_.joinable())
            acceptor_.join();
        for (std::thread& connection : connections_)
            connection.join();
        if (listener_ != INVALID_SOCKET)
            closesocket(listener_);
        if (winsock_)
            WSACleanup();
    }
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    bool running() const { return port_ != 0; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Every connection ends; callable from any thread.
    void stop() { stopped_ = true; }

private:
    void accept_loop()
    {
        while (!stopped_) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener_, &readable);
            timeval wait = {0, 50 * 1000};
            if (select(0, &readable, nullptr, nullptr, &wait) != 1)
                continue;
            const SOCKET client = accept(listener_, nullptr, nullptr);
            if (client != INVALID_SOCKET)
                connections_.emplace_back([this, client] { serve(client); });
        }
    }
    void serve(SOCKET client)
    {
        std::string request;
        char block[4096];
        while (request.find("\r\n\r\n") == std::string::npos && !stopped_) {
            const int got = recv(client, block, sizeof block, 0);
            if (got <= 0)
                break;
            request.append(block, static_cast<size_t>(got));
        }
        const bool isPage = request.compare(0, 15, "GET /page.html ") == 0;
        const std::string type = request.find(".png ") != std::string::npos ? "image/png" : "text/html";
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + (isPage ? "text/html" : type) + "\r\n";
        if (isPage)
            head += "Content-Length: " + std::to_string(page_.size()) + "\r\n";
        else if (body_ == Body::Chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Content-Length: 10737418240\r\n";
        head += "Connection: close\r\n\r\n";
        std::string more = isPage ? page_ : std::string();
        const std::string flood(64 * 1024, 'x');
        const std::string piece = body_ == Body::Chunked ? "10000\r\n" + flood + "\r\n" : flood;
        for (std::string out = head + more; !stopped_;) {
            fd_set writable;
            FD_ZERO(&writable);
            FD_SET(client, &writable);
            timeval wait = {0, 50 * 1000};
            if (select(0, nullptr, &writable, nullptr, &wait) != 1)
                continue;
            const int sent = send(client, out.data(), static_cast<int>(out.size()), 0);
            if (sent <= 0 || (isPage && static_cast<size_t>(sent) == out.size()))
                break;
            out = sent < static_cast<int>(out.size()) ? out.substr(static_cast<size_t>(sent)) : piece;
        }
        shutdown(client, SD_SEND);
        closesocket(client);
    }

    Body body_;
    std::string page_;
    bool winsock_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopped_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // the acceptor's until it is joined
};

// A page, or a picture of a page, whose body never ends is refused at the
// control's limits, and the window goes on at once: what the server still
// sends is never waited for on the window's thread. Only a wait that would
// last as long as the server sends meets the watchdog, which stops the
// server then.
TEST_F(ControlTest, ABodyThatNeverEndsNeverHoldsTheWindow)
{
    struct Case {
        FloodServer::Body body;
        const char* path;
        const wchar_t* shown;
    };
    const Case cases[] = {{FloodServer::Body::Chunked, "/endless.html", L"This page cannot be shown."},
                          {FloodServer::Body::TenGigabytes, "/huge.html", L"This page cannot be shown."},
                          {FloodServer::Body::TenGigabytes, "/page.html", L"page with a flooded picture"}};
    for (const Case& c : cases) {
        FloodServer server(c.body, "<p>page with a flooded picture</p><img src=\"flood.png\">");
        ASSERT_TRUE(server.running());
        tavtest::ModalUiHarness boxes(std::vector<int>(8, tavtest::ModalUiHarness::kWatchOnly));
        {
            const Watchdog watchdog(60000, [&server] { server.stop(); });
            ASSERT_EQ(WebBCtrl_openUrl(control_, server.url(c.path).c_str()), 0) << c.path;
            EXPECT_FALSE(watchdog.fired()) << c.path << ": the window waited for the server";
        }
        pump();
        EXPECT_NE(pageText().find(c.shown), std::wstring::npos) << c.path;
        EXPECT_TRUE(IsWindowEnabled(top_)) << c.path;
    }
}

// A transfer cut short, or closed inside its head, shows the error text and
// nothing of what came; an answer whole by its own terms shows. A server
// frames its answer by the version it is asked in (answerTo10, when given):
// a body in chunks cut before its last chunk cannot be told from a whole
// one, so the control asks for none; one sent in chunks all the same is
// refused, whole or not.
TEST_F(ControlTest, AWebTransferCutShortShowsTheErrorText)
{
    struct Case {
        const char* path;
        const char* answer;
        const char* answerTo10;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"/short.html", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100\r\n\r\n<p>partial page</p>",
         nullptr, L"This page cannot be shown."},
        {"/inhead.html", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Le", nullptr,
         L"This page cannot be shown."},
        {"/nobody.html", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 40\r\n", nullptr,
         L"This page cannot be shown."},
        {"/untilclosed.html", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>whole until closed</p>", nullptr,
         L"whole until closed"},
        {"/chunkscut.html",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n13\r\n<p>partial page</p>\r\n",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 40\r\n\r\n<p>partial page</p>",
         L"This page cannot be shown."},
        {"/chunkswhole.html",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n<p>whole\r\n"
         "e\r\n in chunks</p>\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n<p>whole in chunks</p>",
         L"whole in chunks"},
        {"/alwayschunkscut.html",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n13\r\n<p>partial page</p>\r\n",
         nullptr, L"This page cannot be shown."},
        {"/alwayschunkswhole.html",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n13\r\n<p>partial page</p>\r\n"
         "0\r\n\r\n",
         nullptr, L"This page cannot be shown."},
    };
    tavtest::HttpStandin server;
    ASSERT_TRUE(server.running());
    for (const Case& c : cases) {
        if (c.answerTo10)
            server.addRaw(c.path, c.answer, c.answerTo10);
        else
            server.addRaw(c.path, c.answer);
    }
    for (const Case& c : cases) {
        ASSERT_EQ(WebBCtrl_openUrl(control_, server.url(c.path).c_str()), 0) << c.path;
        pump();
        const std::wstring text = pageText();
        EXPECT_NE(text.find(c.shown), std::wstring::npos) << c.path << ": " << narrow(text);
        EXPECT_EQ(text.find(L"partial page"), std::wstring::npos) << c.path;
    }
    // Asked in HTTP/1.0, and still by the host's name.
    for (const tavtest::HttpRequestSeen& r : server.requests()) {
        EXPECT_EQ(r.version, "HTTP/1.0") << r.target;
        EXPECT_EQ(r.header("Host"), server.url("").substr(7)) << r.target;
    }
}

// Generated hostile pages (fixed seed): deep structures of every spelling,
// spans, picture sizes, odd names and comments, through the control with
// zoom; no crash, no message box, and a good page shows afterwards.
TEST_F(ControlTest, GeneratedHostilePagesStayInsideTheControl)
{
    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"radiator.png"), tavtest::readFileBytes(data_path(L"radiator.png"))));
    static const char* const pieces[] = {
        "<b>", "</b>", "<i>", "<font size=7>", "</font>", "<div>", "</div>", "<div/>", "<div />", "<table>",
        "</table>", "<tr>", "<td>", "</td>", "<th>", "<p>", "</p>", "<br>", "</br>", "<li>", "<ol>", "<ul>",
        "<pre>", "<a href=x>", "</a>", "<_>", "</_>", "<9>", "<>", "</>", "<!-- c -->", "<!--", "<span>",
        "<center>", "<dl><dt>", "<h1>", "<sub>", "<blockquote>", "<q title=\">\">", "\n", " word ",
        "<td colspan=1000000000>", "<td rowspan=2147483647>", "<td colspan=65535 rowspan=65536>",
        "<img src=radiator.png width=99999999 height=1>", "<img width=46341 height=46341>",
        "<img src=radiator.png height=40000>", "<img style=\"width:99999999px\" src=radiator.png>"};
    tavtest::ModalUiHarness boxes;
    const std::wstring file = dir.file(L"generated.html");
    RewrittenFile generated(file);
    std::mt19937 random(149);
    for (int round = 0; round < 40; ++round) {
        std::string page;
        const int blocks = 1 + static_cast<int>(random() % 8);
        for (int b = 0; b < blocks; ++b) {
            std::string block;
            const int parts = 1 + static_cast<int>(random() % 5);
            for (int p = 0; p < parts; ++p)
                block += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            page += repeated(block + "x", 1 + static_cast<int>(random() % 6000));
        }
        ASSERT_TRUE(generated.write(page)) << round;
        ASSERT_EQ(WebBCtrl_openUrl(control_, narrow(file).c_str()), 0) << round;
        if (round % 10 == 0) {
            ASSERT_EQ(WebBCtrl_zoom(control_, round % 20 == 0 ? 400 : 100), 0);
            pump();
        }
    }
    EXPECT_TRUE(boxes.seen().empty());
    ASSERT_EQ(WebBCtrl_zoom(control_, 100), 0);
    open(data_path(L"second.html"));
    EXPECT_NE(pageText().find(L"Second page reached."), std::wstring::npos);
}

TEST_F(ControlTest, TheCallLogAndAddressStay)
{
    WebBCtrl_clearLog();
    open(data_path(L"second.html"));
    ASSERT_EQ(WebBCtrl_zoom(control_, 120), 0);
    char address[512] = "";
    WebBCtrl_address(control_, address, sizeof address);
    EXPECT_EQ(address, narrow(data_path(L"second.html")));
    char log[1024] = "";
    WebBCtrl_log(log, sizeof log);
    EXPECT_EQ(std::string(log), "openUrl " + narrow(data_path(L"second.html")) + "\nzoom 120\n");
}

} // namespace
