/*
 * Drives the web window through posted menu commands and keys, then reads back what the program
 * made of them, as clipboard text or as pixels. Pictures of the page are cut out of a shot of the
 * whole main window, and the share of non-white pixels in them tells a drawn page from a blank
 * one. Posted messages return at once, so results are read only after an idle wait or a poll.
 */
#include "e2e_web_page.h"

namespace e2e {

namespace {

// Edit > Copy and Edit > Select all of the main window.
const int kEditCopy = 122, kEditSelectAll = 123;

} // namespace

std::wstring WebPageTest::copiedPage()
{
    // Text left from an earlier copy would satisfy the wait below at once and be returned as the
    // page's.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    PostMessageW(main_, WM_COMMAND, kEditSelectAll, 0);
    PostMessageW(main_, WM_COMMAND, kEditCopy, 0);
    progrun::waitIdle(main_);
    // The clipboard is opened only once the text is there: while the test
    // holds it open the program's copy could not open it.
    std::wstring text;
    if (!progrun::waitFor([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }, kStepWait))
        return text;
    progrun::waitFor(
        [&] {
            // Another process may hold the clipboard for a moment: false makes waitFor try again.
            if (!OpenClipboard(nullptr))
                return false;
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
            return true;
        },
        kStepWait);
    return text;
}

double WebPageTest::inkShare(const tavtest::Image& image)
{
    if (image.empty())
        return 0.0;
    // The strips are left out whether or not bars show: with 17-pixel bars a 617-pixel-wide image
    // counts columns 0 to 599.
    const int w = image.width - GetSystemMetrics(SM_CXVSCROLL);
    const int h = image.height - GetSystemMetrics(SM_CYHSCROLL);
    long ink = 0, all = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++all)
            ink += (image.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return all > 0 ? static_cast<double>(ink) / static_cast<double>(all) : 0.0;
}

tavtest::Image WebPageTest::pageEnd(const wchar_t* step)
{
    HWND web = webWindow();
    HWND view = web ? GetWindow(web, GW_CHILD) : nullptr;
    if (view) {
        PostMessageW(view, WM_KEYDOWN, VK_END, 1);
        // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat
        // count.
        PostMessageW(view, WM_KEYUP, VK_END, 0xC0000001);
    }
    return shootPage(step);
}

tavtest::Image WebPageTest::shootPage(const wchar_t* step)
{
    HWND web = webWindow();
    EXPECT_NE(web, nullptr) << "the web window";
    if (!web)
        return tavtest::Image();
    progrun::waitIdle(main_);
    HWND view = GetWindow(web, GW_CHILD);
    const tavtest::Image shot = shoot(main_, step);
    RECT frame{}, client{};
    POINT at{};
    GetWindowRect(main_, &frame);
    GetClientRect(view ? view : web, &client);
    ClientToScreen(view ? view : web, &at);
    // The shot starts at the window's outer corner, so screen positions are made relative to the
    // frame, not the client area.
    const int left = at.x - frame.left, top = at.y - frame.top;
    tavtest::Image page;
    if (left < 0 || top < 0 || left + client.right > shot.width || top + client.bottom > shot.height)
        return page;
    page.width = client.right;
    page.height = client.bottom;
    for (int y = top; y < top + page.height; ++y)
        for (int x = left; x < left + page.width; ++x)
            page.pixels.push_back(shot.at(x, y));
    return page;
}

} // namespace e2e
