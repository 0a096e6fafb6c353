// The product view's "Attachments" side tab: the document chosen in its
// pop-up is shown in the page's place, and the configuration panel keeps
// its painted labels.
#include "e2e_web_page.h"

#include <algorithm>
#include <string>

#include "tav_test_support.h"

namespace attachments_test {

// The product view's fourth side tab, MIJ's "Attachments".
const POINT kAttachmentsSideTab = {887, 159};

class AttachmentsTest : public e2e::WebPageTest {
protected:
    // The panel's painted labels: what the client area shows between the
    // code line and the last drop-down, left of the command buttons, with
    // every child control left out (white there).
    tavtest::Image panelLabels(int parameters)
    {
        progrun::waitIdle(main_);
        tavtest::Image labels = tavtest::captureClient(main_);
        const RECT title = placeOf(GetDlgItem(main_, e2e::kPanelTitleId));
        const RECT last = placeOf(GetDlgItem(main_, e2e::kFirstComboId + parameters - 1));
        const RECT buttons = placeOf(GetDlgItem(main_, e2e::kAddToProjectId));
        if (labels.empty() || title.bottom <= 0 || last.top <= title.bottom || buttons.left <= 0)
            return tavtest::Image();
        for (HWND child = GetWindow(main_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child))
                continue;
            const RECT r = placeOf(child);
            for (int y = std::max(0L, r.top); y < std::min<LONG>(labels.height, r.bottom); ++y)
                for (int x = std::max(0L, r.left); x < std::min<LONG>(labels.width, r.right); ++x)
                    labels.pixels[static_cast<size_t>(y) * labels.width + x] = 0xFFFFFFFF;
        }
        tavtest::Image part;
        part.width = buttons.left;
        part.height = last.top - title.bottom;
        for (int y = title.bottom; y < last.top; ++y)
            for (int x = 0; x < part.width; ++x)
                part.pixels.push_back(labels.at(x, y));
        return part;
    }
    // The pixels dark enough to be text.
    static long darkPixels(const tavtest::Image& image)
    {
        long dark = 0;
        for (uint32_t p : image.pixels)
            dark += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        return dark;
    }
    // A child window's rectangle in the main window's client coordinates.
    RECT placeOf(HWND child) const
    {
        RECT r = {};
        if (child) {
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&r), 2);
        }
        return r;
    }
};

TEST_F(AttachmentsTest, TheTechnicalDataSheetShowsInThePagesPlaceAndThePanelKeepsItsLabels)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"mij", L"80_mij_product_view", L"MIJ/", 4));
    const tavtest::Image before = panelLabels(4);
    ASSERT_FALSE(before.empty()) << "the panel's label column";
    ASSERT_GT(darkPixels(before), 100) << "the labels are drawn";

    click(main_, kAttachmentsSideTab);
    HWND menu = program_->waitForWindow(L"#32768", e2e::kStepWait);
    ASSERT_NE(menu, nullptr) << "the pop-up of attachments";
    shoot(main_, L"81_mij_attachments");
    ASSERT_TRUE(menuKey(VK_DOWN));
    ASSERT_TRUE(menuKey(VK_RETURN));
    progrun::waitIdle(main_);

    std::wstring text;
    progrun::waitFor(
        [&] {
            text = copiedPage();
            return text.find(L"Technical data sheet") != std::wstring::npos;
        },
        e2e::kStepWait);
    shootPage(L"82_mij_data_sheet");
    EXPECT_NE(text.find(L"MIJ ceiling diffuser - Technical data sheet"), std::wstring::npos)
        << "the web window shows the sheet: " << progrun::narrow(text);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message";

    const tavtest::Image after = panelLabels(4);
    ASSERT_EQ(after.width, before.width) << "the drop-downs stay where they were";
    ASSERT_EQ(after.height, before.height);
    EXPECT_GT(darkPixels(after), darkPixels(before) * 9 / 10) << "the labels are still drawn";
    EXPECT_LE(tavtest::differingPixels(after, before, 8), after.width * after.height / 100)
        << "the panel's labels stay as they were";
    closeProgram();
}

// A side tab lights up under the pointer; its pop-up menu takes the mouse
// while it is open, so the window hears of no move. Closed with Esc while
// the pointer rests elsewhere in the window, the tab is drawn as before the
// pointer came to it.
TEST_F(AttachmentsTest, TheSideTabLosesItsHoverFaceWhenItsMenuClosesAwayFromIt)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"mij", L"83_mij_product_view", L"MIJ/", 4));
    // Bare client area right of the page, where the window itself has the pointer.
    const POINT away = {900, 450};
    POINT screen = away;
    ClientToScreen(main_, &screen);
    ASSERT_TRUE(SetCursorPos(screen.x, screen.y));
    ASSERT_EQ(WindowFromPoint(screen), main_) << "the resting place is not the main window's own";
    const auto tabFace = [this] {
        progrun::waitIdle(main_);
        const tavtest::Image client = tavtest::captureClient(main_);
        tavtest::Image face;
        face.width = 80;
        face.height = 14;
        for (int y = kAttachmentsSideTab.y - 7; y < kAttachmentsSideTab.y + 7 && !client.empty(); ++y)
            for (int x = kAttachmentsSideTab.x - 40; x < kAttachmentsSideTab.x + 40; ++x)
                face.pixels.push_back(client.at(x, y));
        return face;
    };
    PostMessageW(main_, WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y));
    const tavtest::Image plain = tabFace();
    ASSERT_FALSE(plain.empty());
    PostMessageW(main_, WM_MOUSEMOVE, 0, MAKELPARAM(kAttachmentsSideTab.x, kAttachmentsSideTab.y));
    ASSERT_GT(tavtest::differingPixels(tabFace(), plain, 24), 100) << "the tab does not light up under the pointer";

    click(main_, kAttachmentsSideTab);
    ASSERT_NE(program_->waitForWindow(L"#32768", e2e::kStepWait), nullptr) << "the pop-up of attachments";
    ASSERT_TRUE(menuKey(VK_ESCAPE));
    ASSERT_TRUE(progrun::waitFor([this] { return program_->waitForWindow(L"#32768", 0) == nullptr; }, e2e::kStepWait));
    shoot(main_, L"84_mij_attachments_closed");
    EXPECT_LE(tavtest::differingPixels(tabFace(), plain, 24), 10) << "the tab keeps its hover face";
    closeProgram();
}

} // namespace attachments_test
