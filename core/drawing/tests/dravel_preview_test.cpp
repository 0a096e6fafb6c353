// The preview dialog under a real display: pages and zoom, paper sizes, the
// UI texts, scrolling, the copy menu, damaged files and the screen picture.
#include "drawing/preview/dravel.h"

#include "dravel_test_doc.h"
#include "dravel_test_preview.h"
#include "window_image.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using dravtest::runPreview;

// The page area in tenths of a millimetre: 210 x 297 mm gives 2100 x 2970. Positions and page
// sizes from viewInfo use the same unit.
const RECT kA4Page{0, 0, 2100, 2970};

// Lets unique_ptr own a metafile handle, so a test that stops at a failed ASSERT still releases
// it.
struct EmfDeleter {
    void operator()(HENHMETAFILE__* emf) const { DeleteEnhMetaFile(emf); }
};
using Emf = std::unique_ptr<HENHMETAFILE__, EmfDeleter>;

// Each test gets a new parent window and a new three-page metafile. The preview borrows the
// metafile unless DRAVEL_OPT_DELETE is given, so doc stays the fixture's to release.
class DravelPreview : public ::testing::Test {
protected:
    dravtest::ParentWindow parent;
    Emf doc{dravtest::makeDocument(3)};

    // Opens the preview on doc and runs `inside` while the dialog is up. What a test wants from
    // the open window has to be copied out there, because viewInfo describes the live preview.
    // Paper 4 is A4.
    dravtest::PreviewRun show(uint32_t options, const std::function<void(HWND)>& inside = {}, int paper = 4)
    {
        return runPreview(
            [&] { return dravelEmf(parent.get(), "Quotation 17", "", doc.get(), options, paper, &kA4Page); }, inside);
    }
};

// The zoom at which a page fills the width of the page view, less 10 pixels. A client area 1060
// pixels wide and a page of 2100 give 1050 / 2100 = 0.5 pixels per unit.
float pageWidthZoom(const dravel_view_info& info)
{
    RECT client{};
    GetClientRect(info.pageView, &client);
    return static_cast<float>(client.right - 10) / static_cast<float>(info.pageWidth);
}

TEST_F(DravelPreview, ThreePagesOpenAtPageWidthAndTheTrackbarZooms)
{
    float pageWidth = 0, zoomAt200 = 0, zoomAfterPageWidth = 0;
    LRESULT barAfterPageWidth = 0;
    const dravtest::PreviewRun run = show(0, [&](HWND dialog) {
        // Read before the trackbar moves, so this is the zoom that the opening state should have.
        pageWidth = pageWidthZoom(dravtest::viewInfo());
        dravtest::dragZoomTo(dialog, 200);
        zoomAt200 = dravtest::viewInfo().zoom;
        // Command 303 is the "Page width" button. It has to bring back both the zoom and the
        // trackbar, which would otherwise still stand at 200.
        SendMessageW(dialog, WM_COMMAND, 303, 0);
        zoomAfterPageWidth = dravtest::viewInfo().zoom;
        barAfterPageWidth = SendDlgItemMessageW(dialog, 310, TBM_GETPOS, 0, 0);
    });
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.result, DRAVEL_OK);
    EXPECT_EQ(run.info.pageCount, 3);
    EXPECT_EQ(run.info.firstPage, 1);
    // Pages lie below one another with a gap of 100 between them and none after the last: 3 * 3070
    // - 100 = 9110.
    EXPECT_EQ(run.info.maxY, 3 * (2970 + 100) - 100);
    EXPECT_EQ(run.info.maxX, 2100);
    EXPECT_FLOAT_EQ(run.info.zoom, pageWidth);
    EXPECT_FLOAT_EQ(run.info.baseZoom, run.info.zoom);
    // The trackbar counts in percent of baseZoom, the page-width zoom, and not of the paper's true
    // size.
    EXPECT_FLOAT_EQ(zoomAt200, 2 * run.info.baseZoom);
    EXPECT_FLOAT_EQ(zoomAfterPageWidth, run.info.baseZoom);
    EXPECT_EQ(barAfterPageWidth, 100);
    EXPECT_TRUE(run.boxes.empty());
}

TEST_F(DravelPreview, PaperCodeAndOrientationGiveThePageSize)
{
    struct Case {
        int paper;
        uint32_t options;
        int width, height;
    };
    // Landscape swaps the two sides of the paper. Code 11 is 2160 x 2790 upright, so it is
    // expected as 2790 x 2160, and three such pages reach 3 * 2260 - 100 = 6680.
    const Case cases[] = {{4, 0, 2100, 2970},
                          {4, DRAVEL_OPT_LANDSCAPE, 2970, 2100},
                          {5, 0, 2100, 2970}, // an unknown code gives A4
                          {1, 0, 5940, 8410},
                          {11, DRAVEL_OPT_LANDSCAPE, 2790, 2160}};
    for (const Case& c : cases) {
        const dravtest::PreviewRun run = show(c.options, {}, c.paper);
        ASSERT_TRUE(run.shown) << c.paper;
        EXPECT_EQ(run.info.pageWidth, c.width) << c.paper;
        EXPECT_EQ(run.info.pageHeight, c.height) << c.paper;
        EXPECT_EQ(run.info.maxY, 3 * (c.height + 100) - 100) << c.paper;
    }
}

TEST_F(DravelPreview, PlayingRectangleFromTheCallerTheBoundsOrTheMargins)
{
    // The caller's rectangle was given in the other tests; without one, the
    // metafile's bounds; without bounds, 150 in from each edge.
    ENHMETAHEADER header{};
    // The expected rectangle comes from the metafile's own header, so the test holds whatever size
    // makeDocument draws.
    GetEnhMetaFileHeader(doc.get(), sizeof header, &header);
    dravtest::PreviewRun run = runPreview([&] { return dravelEmf(parent.get(), "T", "", doc.get(), 0, 4, nullptr); });
    EXPECT_EQ(run.info.playRect.right, header.rclBounds.right);
    EXPECT_EQ(run.info.playRect.bottom, header.rclBounds.bottom);
    // A metafile built this way has no bounds to fall back on, which leads to the margins: 150 to
    // 1950 across and 150 to 2820 down on A4.
    Emf empty(dravtest::makeDocument(0, false));
    run = runPreview([&] { return dravelEmf(parent.get(), "T", "", empty.get(), 0, 4, nullptr); });
    EXPECT_EQ(run.info.playRect.left, 150);
    EXPECT_EQ(run.info.playRect.top, 150);
    EXPECT_EQ(run.info.playRect.right, 2100 - 150);
    EXPECT_EQ(run.info.playRect.bottom, 2970 - 150);
}

// A metafile without page breaks is no failure: the result is DRAVEL_OK, though no page is
// counted. The height is a fixed 100 here, where the formula for several pages would give 0 * 3070
// - 100 = -100.
TEST_F(DravelPreview, DocumentWithoutPageBreaksShowsOneEmptyPage)
{
    Emf plain(dravtest::makeDocument(0, false));
    const dravtest::PreviewRun run =
        runPreview([&] { return dravelEmf(parent.get(), "T", "", plain.get(), 0, 4, &kA4Page); });
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.result, DRAVEL_OK);
    EXPECT_EQ(run.info.pageCount, 0);
    EXPECT_EQ(run.info.firstPage, 1);
    EXPECT_EQ(run.info.maxY, 100);
}

TEST_F(DravelPreview, KeysWheelAndScrollBarMoveThroughThePages)
{
    struct Step {
        UINT msg;
        WPARAM wp;
        // The position and the first page expected after the message, not before it. The steps
        // build on one another, so inserting one shifts the ones that follow.
        int posY, firstPage;
    };
    // Page Down 1000, Down 100, the wheel 100 a notch, all within 0 .. 9110.
    const Step steps[] = {
        {WM_KEYDOWN, VK_NEXT, 1000, 1},
        {WM_KEYDOWN, VK_NEXT, 2000, 1},
        {WM_KEYDOWN, VK_NEXT, 3000, 1},
        {WM_KEYDOWN, VK_DOWN, 3100, 2},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 3100, 2}, // half a notch waits
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 3200, 2},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 3000, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 4000, 2},
        {WM_KEYDOWN, VK_NEXT, 5000, 2},
        {WM_KEYDOWN, VK_NEXT, 6000, 2},
        {WM_KEYDOWN, VK_NEXT, 7000, 3},
        {WM_KEYDOWN, VK_NEXT, 8000, 3},
        {WM_KEYDOWN, VK_NEXT, 9000, 3},
        {WM_KEYDOWN, VK_NEXT, 9110, 3},
        {WM_KEYDOWN, VK_RIGHT, 9110, 3},
        {WM_KEYDOWN, VK_PRIOR, 8110, 3},
    };
    // Filled while the dialog is open and compared with the table after it has closed.
    std::vector<std::pair<int, int>> seen;
    int posX = -1;
    const dravtest::PreviewRun run = show(0, [&](HWND) {
        const HWND view = dravtest::viewInfo().pageView;
        for (const Step& s : steps) {
            // The messages go to the page view itself, not to the dialog. SendMessage returns once
            // they are handled, so the new position can be read on the next line.
            SendMessageW(view, s.msg, s.wp, 0);
            seen.emplace_back(dravtest::viewInfo().posY, dravtest::viewInfo().firstPage);
        }
        posX = dravtest::viewInfo().posX;
    });
    ASSERT_TRUE(run.shown);
    // Guards the indexing below: the two lists must match one to one. Page 2 begins at 3070 and
    // page 3 at 6140, which is why firstPage changes between 3000 and 3100 and between 6000 and
    // 7000.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, steps[i].posY) << "step " << i;
        EXPECT_EQ(seen[i].second, steps[i].firstPage) << "step " << i;
    }
    // The single VK_RIGHT in the table moves the view 100 sideways and leaves posY at 9110.
    EXPECT_EQ(posX, 100);
}

// Three previews in a row: one without options, one large, and one centred that is then dragged
// and resized. The order inside the last matters, as the drag has to be measured before the resize
// changes the view.
TEST_F(DravelPreview, PlacementCentringResizingAndDragging)
{
    RECT overParent{}, large{}, view{}, client{};
    const dravel_view_info plain = show(0, [&](HWND dialog) { GetWindowRect(dialog, &overParent); }).info;
    EXPECT_EQ(overParent.left, 0);
    EXPECT_EQ(overParent.top, 0);
    EXPECT_EQ(overParent.right, 800);
    EXPECT_EQ(overParent.bottom, 600);
    EXPECT_EQ(plain.posX, 0);
    EXPECT_EQ(plain.posY, 0);

    show(DRAVEL_OPT_LARGE, [&](HWND dialog) { GetWindowRect(dialog, &large); });
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The large dialog leaves a tenth of the screen free on each side. On a screen of 1920 x 1080
    // it starts at 192, 108 and measures 1536 x 864.
    EXPECT_EQ(large.left, cx / 10);
    EXPECT_EQ(large.top, cy / 10);
    EXPECT_EQ(large.right - large.left, cx * 8 / 10);
    EXPECT_EQ(large.bottom - large.top, cy * 8 / 10);

    int centredY = 0, afterDragX = 0, afterDragY = 0;
    const dravtest::PreviewRun centred = show(DRAVEL_OPT_CENTRED, [&](HWND dialog) {
        const dravel_view_info info = dravtest::viewInfo();
        GetClientRect(info.pageView, &client);
        // Half the view's height in page units: pixels divided by the zoom. With a client height
        // of 510 and a zoom of 0.25 this is 500 * 0.5 / 0.25 = 1000.
        centredY = static_cast<int>(static_cast<float>(client.bottom - 10) * 0.5f / info.zoom);
        // Dragging up by 50 pixels and left by 20 moves the view down and right.
        SendMessageW(info.pageView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
        // The pointer goes from (300, 300) to (280, 250) with the button held, so the view should
        // shift by 20 and 50 pixels.
        SendMessageW(info.pageView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(280, 250));
        SendMessageW(info.pageView, WM_LBUTTONUP, 0, MAKELPARAM(280, 250));
        afterDragX = dravtest::viewInfo().posX;
        afterDragY = dravtest::viewInfo().posY;
        // The page view follows the dialog's size with equal margins.
        SetWindowPos(dialog, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE);
        RECT dlgClient{};
        GetClientRect(dialog, &dlgClient);
        GetWindowRect(info.pageView, &view);
        // Treats the rectangle as two points and turns screen coordinates into the dialog's client
        // coordinates. Without this the margins below would include the dialog's place on the
        // screen.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&view), 2);
        // From here on `client` is the dialog's client area and no longer the page view's, as the
        // margin checks after the run need it.
        client = dlgClient;
    });
    // Half of the page width of 2100. run.info has to hold the view as it was before `inside`
    // dragged it, since the drag alone moves posX away from 1050.
    EXPECT_EQ(centred.info.posX, 1050);
    EXPECT_EQ(centred.info.posY, centredY);
    // Pixels become page units through the zoom: at 0.25, a drag of 20 pixels moves the view by 80
    // units.
    EXPECT_EQ(afterDragX, 1050 + static_cast<int>(std::lround(20 / centred.info.zoom)));
    EXPECT_EQ(afterDragY, centredY + static_cast<int>(std::lround(50 / centred.info.zoom)));
    EXPECT_EQ(client.right - view.right, view.left);
    EXPECT_EQ(client.bottom - view.bottom, view.left);
}

// Reads a control's text, cut to 99 characters. An id without a control gives an empty string, as
// the buffer starts zeroed.
std::wstring itemText(HWND dialog, int id)
{
    wchar_t text[100] = {};
    GetDlgItemTextW(dialog, id, text, 100);
    return text;
}

std::wstring windowText(HWND wnd)
{
    wchar_t text[200] = {};
    GetWindowTextW(wnd, text, 200);
    return text;
}

// Puts the default texts back, as other tests expect them.
struct DefaultTexts {
    // The texts outlive the dialog that shows them, so a test that changes them has to put them
    // back on every way out, a failed ASSERT included. Text numbers start at 1, hence i + 1.
    ~DefaultTexts()
    {
        const wchar_t* texts[] = {L"Print preview", L"Print...", L"Zoom:", L"Page width", L"Close",
                                  L"Print...",      L"&Cancel",  L"Copy page", L"to clipboard"};
        for (int i = 0; i < 9; ++i)
            dravelEmf_init_stringw(i + 1, texts[i]);
    }
};

TEST_F(DravelPreview, TextsNameTheCaptionAndTheControls)
{
    DefaultTexts restore;
    std::wstring caption, print, zoom, pageWidth, close;
    // Runs inside each preview and copies the texts out before the dialog goes away. The ids are
    // 301 print, 309 zoom label, 303 page width and 304 close.
    auto look = [&](HWND dialog) {
        caption = windowText(dialog);
        print = itemText(dialog, 301);
        zoom = itemText(dialog, 309);
        pageWidth = itemText(dialog, 303);
        close = itemText(dialog, 304);
    };
    show(0, look);
    EXPECT_EQ(caption, L"Quotation 17 - Print preview");
    EXPECT_EQ(print, L"Print...");
    EXPECT_EQ(zoom, L"Zoom:");
    EXPECT_EQ(pageWidth, L"Page width");
    EXPECT_EQ(close, L"Close");

    // Trailing blanks are dropped: the caption below ends in "Esikatselu" without them.
    EXPECT_NE(dravelEmf_init_stringw(1, L"Esikatselu   "), 0);
    EXPECT_NE(dravelEmf_init_string(2, "Tulosta..."), 0);
    EXPECT_NE(dravelEmf_init_stringw(4, L""), 0); // the dialog keeps its own text
    // Longer than a text may be: 70 characters go in and 60 come out on the Close button.
    const std::wstring seventy(70, L'x');
    EXPECT_NE(dravelEmf_init_stringw(5, seventy.c_str()), 0);
    // Numbers outside 1 to 9 also return nonzero, so the return value does not tell whether a text
    // was taken.
    EXPECT_NE(dravelEmf_init_stringw(10, L"Nowhere"), 0);
    EXPECT_NE(dravelEmf_init_stringw(0, L"Nowhere"), 0);
    show(0, look);
    EXPECT_EQ(caption, L"Quotation 17 - Esikatselu");
    EXPECT_EQ(print, L"Tulosta...");
    EXPECT_EQ(zoom, L"Zoom:");
    EXPECT_EQ(pageWidth, L"Page width");
    EXPECT_EQ(close, std::wstring(60, L'x'));

    // With this caption text the title stands alone, and the " - " between the two disappears as
    // well.
    dravelEmf_init_stringw(1, L"");
    show(0, look);
    EXPECT_EQ(caption, L"Quotation 17");
}

// Chooses the first item of the popup menu that opens next, noting its text.
struct MenuChooser {
    // Static because a timer callback gets no pointer to an object. Clear it before each use, or
    // an earlier menu's text could pass for a new one.
    static std::wstring text;
    static void CALLBACK choose(HWND, UINT, UINT_PTR id, DWORD)
    {
        // "#32768" is the window class that Windows gives to popup menus. While no menu is visible
        // the callback returns with the timer still running, and the next tick looks again.
        HWND menuWnd = FindWindowW(L"#32768", nullptr);
        if (!menuWnd || !IsWindowVisible(menuWnd))
            return;
        // Stops the timer before choosing, so that a later tick cannot press the keys a second
        // time.
        KillTimer(nullptr, id);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
        wchar_t buf[200] = {};
        GetMenuStringW(menu, 0, buf, 200, MF_BYPOSITION);
        text = buf;
        // Down highlights the first item and Return chooses it. The keys are posted, so they wait
        // in the queue for the menu's own message loop.
        PostMessageW(menuWnd, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menuWnd, WM_KEYDOWN, VK_RETURN, 0);
    }
};
std::wstring MenuChooser::text;

// Handles the thread's messages for the dialog, for at least `ms` milliseconds
// and until none is waiting.
void pumpMessages(HWND dialog, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageW dispatches the messages it takes, so only those it refuses are
            // translated and dispatched here.
            if (!IsDialogMessageW(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32. The time is checked after the queue is drained, so ms = 0 still handles what
        // is waiting.
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            return;
        // Sleeps until a message arrives or the rest of the time is over. The check above keeps ms
        // - spent from going below zero.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
    }
}

TEST_F(DravelPreview, CopyMenuPutsTheChosenPageOnTheClipboard)
{
    // Empties the clipboard first, so a page left by an earlier run cannot be taken for this copy.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    MenuChooser::text.clear();
    const dravtest::PreviewRun run = show(DRAVEL_OPT_COPYMENU, [&](HWND dialog) {
        // Small enough that the top of page 2 lies inside the view, where the click has to land.
        dravtest::dragZoomTo(dialog, 25);
        const dravel_view_info info = dravtest::viewInfo();
        // Below the first page and its half gap: the second page.
        const int y = static_cast<int>((info.pageHeight + 50) * info.zoom) + 20;
        // Has to run before the click, because the chooser must act while the menu is open.
        // Without a window, SetTimer makes up the id itself, and the returned one is needed to
        // stop it.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, MenuChooser::choose);
        SendMessageW(info.pageView, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, y));
        // Stops the timer if no menu appeared. When the chooser has already stopped it, this does
        // nothing.
        KillTimer(nullptr, timer);
        // The menu posts its command: let the dialog take it.
        pumpMessages(dialog, 0);
    });
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(MenuChooser::text, L"Copy page 2 to clipboard");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HENHMETAFILE copied = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(copied, nullptr);
    // The handle from GetClipboardData belongs to the clipboard, so the test keeps a copy of its
    // own before closing it.
    Emf page(CopyEnhMetaFileW(copied, nullptr));
    CloseClipboard();
    // Splits the texts at the page-break comments 'F'. One group means that no break was copied,
    // and its single text shows that nothing came from pages 1 or 3.
    const auto texts = dravtest::textsBetween(page.get(), 'F');
    ASSERT_EQ(texts.size(), 1u) << "the copy holds no page breaks";
    ASSERT_EQ(texts[0].size(), 1u);
    EXPECT_EQ(texts[0][0], L"Page 2");
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(page.get(), sizeof header, &header);
    // rclFrame counts in hundredths of a millimetre, ten to one page unit: 2100 becomes 21000.
    EXPECT_EQ(header.rclFrame.right, 21000);
    EXPECT_EQ(header.rclFrame.bottom, 29700);
}

TEST_F(DravelPreview, DamagedOrMissingFileGivesAFailureCodeAndOneEmptyPage)
{
    tavtest::TempDir dir;
    const std::vector<uint8_t> good = dravtest::bytesOf(doc.get());
    // Only the first 200 bytes are written, so the file exists but its records are cut off.
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"cut.emf"), std::string(good.begin(), good.begin() + 200)));
    for (const wchar_t* name : {L"cut.emf", L"missing.emf"}) {
        char path[MAX_PATH] = {};
        // dravelEmf_file takes a narrow path, so the wide one is converted to the system's ANSI
        // code page.
        WideCharToMultiByte(CP_ACP, 0, dir.file(name).c_str(), -1, path, MAX_PATH, nullptr, nullptr);
        const dravtest::PreviewRun run =
            runPreview([&] { return dravelEmf_file(parent.get(), "Quotation", path, 0, 4, nullptr); });
        EXPECT_EQ(run.result, DRAVEL_ERR_DOCUMENT) << name;
        ASSERT_EQ(run.boxes.size(), 1u) << name;
        EXPECT_EQ(run.boxes[0].text, L"Cannot open document");
        EXPECT_EQ(run.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_TRUE(run.shown);
        EXPECT_EQ(run.info.pageCount, 0) << name;
    }
    // Called without runPreview: a missing or empty path has to return at once, as nothing here
    // would close a dialog.
    EXPECT_EQ(dravelEmf_file(parent.get(), "Quotation", nullptr, 0, 4, nullptr), DRAVEL_ERR_ARGUMENT);
    EXPECT_EQ(dravelEmf_file(parent.get(), "Quotation", "", 0, 4, nullptr), DRAVEL_ERR_ARGUMENT);
}

TEST_F(DravelPreview, FileIsReadAndDeletedOnlyWhenAsked)
{
    tavtest::TempDir dir;
    const std::vector<uint8_t> good = dravtest::bytesOf(doc.get());
    const std::wstring file = dir.file(L"print.emf");
    char path[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, file.c_str(), -1, path, MAX_PATH, nullptr, nullptr);
    for (uint32_t options : {0u, static_cast<uint32_t>(DRAVEL_OPT_DELETE)}) {
        // Written anew for each option, so that the second run starts with a file whatever the
        // first did to it.
        ASSERT_TRUE(tavtest::writeFileBytes(file, std::string(good.begin(), good.end())));
        const dravtest::PreviewRun run =
            runPreview([&] { return dravelEmf_file(parent.get(), "Quotation", path, options, 4, nullptr); });
        EXPECT_EQ(run.result, DRAVEL_OK);
        EXPECT_EQ(run.info.pageCount, 3);
        // True on both sides or false on both: the file must remain with options 0 and be gone
        // with DRAVEL_OPT_DELETE.
        EXPECT_EQ(GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES, options == 0) << options;
    }
}

TEST_F(DravelPreview, MetafileIsDeletedWhenAsked)
{
    // Raw handles instead of Emf, as the option decides who deletes the metafile. An Emf around
    // `given` would delete it a second time.
    HENHMETAFILE kept = dravtest::makeDocument(1);
    runPreview([&] { return dravelEmf(parent.get(), "T", "", kept, 0, 4, nullptr); });
    // With no buffer, GetEnhMetaFileBits returns the size of the metafile, or 0 when the handle is
    // no longer valid. That tells a kept metafile from a deleted one.
    EXPECT_NE(GetEnhMetaFileBits(kept, 0, nullptr), 0u);
    DeleteEnhMetaFile(kept);
    HENHMETAFILE given = dravtest::makeDocument(1);
    runPreview([&] { return dravelEmf(parent.get(), "T", "", given, DRAVEL_OPT_DELETE, 4, nullptr); });
    EXPECT_EQ(GetEnhMetaFileBits(given, 0, nullptr), 0u);
}

TEST_F(DravelPreview, OnlyOnePreviewAtATime)
{
    int second = 0;
    int pagesAfter = 0;
    Emf other(dravtest::makeDocument(1));
    show(0, [&](HWND) {
        // Called from inside the first preview, so that one is still open. The refused document
        // has one page; a count of 3 afterwards shows that the first preview kept its state.
        second = dravelEmf(parent.get(), "Second", "", other.get(), 0, 4, nullptr);
        pagesAfter = dravtest::viewInfo().pageCount;
    });
    EXPECT_EQ(second, DRAVEL_ERR_DIALOG);
    EXPECT_EQ(pagesAfter, 3);
}

TEST_F(DravelPreview, ScreenPictureMatchesTheGolden)
{
    tavtest::Image shot;
    show(0, [&](HWND dialog) {
        // At 30 % page 1 shows whole, and page 2 down to its red line.
        dravtest::dragZoomTo(dialog, 30);
        // The dialog loop shows the dialog once it runs out of messages, which
        // may be after the harness looks.
        ShowWindow(dialog, SW_SHOWNORMAL);
        // Paints at once, with the controls and the frame, instead of leaving it to later paint
        // messages.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        // The window's pixels reach the screen while the thread waits for messages.
        pumpMessages(dialog, 300);
        // The client area only: the frame is the system's, drawn active or
        // not as other windows come and go, and left to the window manager
        // where there is one. The caption's text has a test of its own.
        shot = tavtest::captureClient(dialog);
    });
    ASSERT_GT(shot.width, 0);
    CreateDirectoryW((tavtest::binPath() + L"\\dravel-out").c_str(), nullptr);
    ASSERT_TRUE(tavtest::savePng(shot, tavtest::binPath() + L"\\dravel-out\\preview.png"));
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // Checked after the picture is saved, so a display with fewer colours still leaves its picture
    // to look at.
    if (depth < 24) {
        GTEST_SKIP() << "the golden picture was taken on a 24-bit display; this one has " << depth << " bits";
    }
    // Font rendering may differ by a few pixels between machines.
    EXPECT_EQ(tavtest::compareWithGolden(shot, L"core/drawing/tests/data/dravel_preview.png", 24, 0.002), "");
}

} // namespace
