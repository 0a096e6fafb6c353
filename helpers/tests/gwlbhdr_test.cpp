// Tests of the list-box header: column layout and font fitting as tables,
// text fitting, painting of titles and items read back from the screen, and
// a dialog with a header compared with its golden picture.
#include "gwlbhdr.h"
#include "gwdlg.h"
#include "gwmem.h"
#include "gwstate.h"

#include "layout_check.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Control ids of the two child windows. Most tests address the header by id through the host
// window, and pass HDR_LIST where a control of another window class is wanted.
enum { HDR_LIST = 101, HEADER = 102 };
// Where the host window puts the header and the list box under it; the list
// box's client area starts one border pixel inside, right below the header.
const POINT headerAt{21, 20};
// The header covers rows 20 to 59, the list box's window starts at (20, 60), and its border moves
// the client area to (21, 61). Header x and list x are therefore the same number in a picture.
const POINT listClientAt{21, 61};
enum { HEADER_WIDTH = 400, HEADER_HEIGHT = 40, ITEM_HEIGHT = 36 };

// Shared by the error hook and the tests. It outlives a single test, so SetUp empties it before
// anything can report.
std::vector<std::string> headerReports;

// Joins code and text into one string, so that a test can compare a whole report at once, such as
// "-99 Too many listboxheadercolumns in gwLBheader_init_ext()".
void recordHeaderReport(int32_t code, const char* text)
{
    headerReports.push_back(std::to_string(code) + " " + text);
}

// Stands in for a program's window procedure: it forwards the owner-draw message to the module,
// which does the drawing that the pictures are read for.
LRESULT CALLBACK hostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // A list box with LBS_OWNERDRAWFIXED asks for its item height once, while it is being created,
    // so this must already answer during SetUp. Without it the items would not be ITEM_HEIGHT rows
    // apart and the computed item positions would miss them.
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = ITEM_HEIGHT;
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        gwLBheader_drawitem(wnd, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

// A pixel of text: the titles and items are drawn in black, the frames and
// separators in lighter system colours.
bool isInk(uint32_t pixel)
{
    // Each of the three colour bytes must be below 80, so a strongly coloured pixel does not count
    // as text. The top byte of the pixel is ignored.
    return (pixel & 0xFF) < 80 && (pixel >> 8 & 0xFF) < 80 && (pixel >> 16 & 0xFF) < 80;
}

// Rows of ink inside a rectangle of the picture, grouped into bands of
// consecutive rows: one band a line of text.
struct Ink {
    // The limits start inside out, so the first ink pixel replaces all four. Without ink, right
    // stays -1, which is what any() tests; the two centres mean something only when any() is true.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int bands = 0;
    bool any() const { return right >= 0; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

// Scans x0 to x1 - 1 and y0 to y1 - 1. Ink in rows 5 to 9 and 14 to 18 gives top 5, bottom 18 and
// two bands. One row without ink is enough to end a band.
Ink inkIn(const tavtest::Image& image, int x0, int y0, int x1, int y1)
{
    Ink ink;
    bool previous = false;
    for (int y = y0; y < y1; ++y) {
        bool row = false;
        for (int x = x0; x < x1; ++x) {
            if (!isInk(image.at(x, y)))
                continue;
            row = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
        // A band is counted at its first row only, when the row above had no ink.
        if (row && !previous)
            ++ink.bands;
        previous = row;
    }
    return ink;
}

// The picture has red in bits 16 to 23, while a COLORREF has it in the lowest byte, so red and
// blue change places: 0xFF8000 becomes RGB(255, 128, 0), which is 0x0080FF.
COLORREF asColorref(uint32_t pixel)
{
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

// A shown host window with an owner-drawn list box and a header above it,
// placed so that header and list coordinates agree.
class GwLbHeader : public ::testing::Test {
protected:
    // The order matters: gwinit comes before gwst.instance is used, and the header's class is
    // registered before a window of it is created. The final checks stop a test whose windows are
    // missing.
    void SetUp() override
    {
        headerReports.clear();
        gwinit(GetModuleHandleW(nullptr));
        gwst.errorhook = recordHeaderReport;
        ASSERT_EQ(gwLBheader_registerclass(), 0);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = gwst.instance;
        // A system colour used as a class brush is given as its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = L"GwLbHeaderTestHost";
        // The result is not checked, because the class stays registered for the process and a
        // second call fails. The window creation below shows whether the class is there.
        RegisterClassW(&wc);
        // A popup without a frame has a client area as large as the window, so the child positions
        // given here are also pixel positions in the captured picture.
        host = CreateWindowExW(0, L"GwLbHeaderTestHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 460, 360, nullptr, nullptr,
                               gwst.instance, nullptr);
        ASSERT_NE(host, nullptr);
        // One pixel back to the left and up, and two more in width, make room for the border and
        // leave a client area exactly HEADER_WIDTH wide. LBS_NOINTEGRALHEIGHT keeps the system
        // from shrinking the height of 250 to whole items.
        list = CreateWindowExW(0, L"LISTBOX", L"",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                   LBS_NOINTEGRALHEIGHT,
                               listClientAt.x - 1, listClientAt.y - 1, HEADER_WIDTH + 2, 250, host,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(HDR_LIST)), gwst.instance, nullptr);
        header = CreateWindowExW(0, L"GWLBHDR", L"", WS_CHILD | WS_VISIBLE, headerAt.x, headerAt.y, HEADER_WIDTH,
                                 HEADER_HEIGHT, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(HEADER)),
                                 gwst.instance, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(header, nullptr);
    }
    // Destroying the host destroys the list box and the header with it, while the library is still
    // set up. The forced allocation failure and the hook are switched off so that they do not
    // reach the next test.
    void TearDown() override
    {
        DestroyWindow(host);
        gwmem_fail_at(0);
        gwst.errorhook = nullptr;
        gwlib_release();
    }
    // Sets up the fixture's header with one column for each weight. The weights are a copy that
    // lives only for this call, so later checks see what the module stored itself.
    int init(const wchar_t* title, std::vector<uint8_t> weights, int guifont = 0, int wide = 1)
    {
        return gwLBheader_init_ext(host, HEADER, title, weights.data(), static_cast<int32_t>(weights.size()),
                                   guifont, wide);
    }
    tavtest::Image shown()
    {
        // RDW_UPDATENOW paints host, list box and header before the call returns, so the capture
        // does not depend on a message loop.
        RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return tavtest::captureClient(host);
    }
    // Gives a reference to the header's own record, so a test that holds it sees the values change
    // after a refit. It needs a window of the header class: for another window gwLBheader_record
    // returns null.
    const gwlbheader& record() { return *gwLBheader_record(header); }

    HWND host = nullptr, list = nullptr, header = nullptr;
};

TEST_F(GwLbHeader, ColumnsFollowTheirWeights)
{
    // unit = (width - 4 x columns) / total weight; each column ends at the
    // running sum of weight x unit + 4, rounded; fractions refit the columns.
    struct Case {
        int width;
        std::vector<uint8_t> weights;
        std::vector<int32_t> positions;
        std::vector<float> fractions;
        int refitWidth;
        std::vector<int32_t> refitted;
    };
    // First case: unit = (400 - 12) / 40 = 9.7, so column 1 starts at 10 x 9.7 + 4 = 101 and
    // column 2 at 101 + 20 x 9.7 + 4 = 299. As fractions of 400 these are 0.2525 and 0.7475, which
    // at width 800 give 202 and 598. In the third case the position is 34.33 before rounding, and
    // the fraction is taken from that: 34 / 103 would be 0.3301, outside the tolerance.
    const Case cases[] = {
        {400, {10, 20, 10}, {0, 101, 299}, {0, 0.2525f, 0.7475f}, 800, {0, 202, 598}},
        {300, {5, 5}, {0, 150}, {0, 0.5f}, 100, {0, 50}},
        {103, {1, 1, 1}, {0, 34, 69}, {0, 1.0f / 3, 2.0f / 3}, 50, {0, 17, 33}},
        {200, {7}, {0}, {0}, 90, {0}},
    };
    for (const Case& c : cases) {
        // The set-up takes the width from the header window, so the window is resized first.
        SetWindowPos(header, nullptr, 0, 0, c.width, HEADER_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_EQ(init(L"", c.weights), 0) << c.width;
        // The reference is kept across the refit below, where the same record is read again.
        const gwlbheader& h = record();
        ASSERT_EQ(h.ncolumns, static_cast<int32_t>(c.weights.size()));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(h.positions[i], c.positions[i]) << c.width << " column " << i;
            EXPECT_NEAR(h.fractions[i], c.fractions[i], 1e-5) << c.width << " column " << i;
        }
        // The new width travels in the message and the window keeps its size, so the refitted
        // positions can only come from the stored fractions and the width given here.
        SendMessageW(header, GW_LBHDR_REFIT, static_cast<WPARAM>(c.refitWidth), 0);
        for (size_t i = 0; i < c.refitted.size(); ++i)
            EXPECT_EQ(h.positions[i], c.refitted[i]) << c.width << " refitted to " << c.refitWidth << " column " << i;
    }
}

TEST_F(GwLbHeader, FittedFontIsOneWeightUnitWideAndTwiceAsHigh)
{
    // The width of the dialog base unit depends on the machine's system font. It is read here, so
    // the expected widths hold whether that unit or the weight unit is the smaller one.
    int baseUnit = 0;
    gwdlg_baseunits(&baseUnit, nullptr);
    ASSERT_EQ(init(L"", {10, 20, 10}), 0);
    HFONT font = nullptr;
    ASSERT_EQ(gwLBheader_getinfo(host, HEADER, nullptr, nullptr, &font, nullptr), 0);
    // The caller is handed the record's own font handle and not a copy.
    ASSERT_EQ(font, record().font);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWidth, std::min(baseUnit, 9)) << "(400 - 12) / 40 = 9.7 pixels a unit";
    // The height follows from the width already rounded down, 2 x 9 = 18 for a unit of 9.7, and
    // not from 2 x 9.7.
    EXPECT_EQ(lf.lfHeight, 2 * lf.lfWidth);
    EXPECT_STREQ(lf.lfFaceName, L"Courier New");

    SendMessageW(header, GW_LBHDR_REFIT, 212, 0);
    // The font is asked for again after the refit. A GDI font cannot be changed once created, so
    // another width means another handle and the earlier one may be gone.
    ASSERT_EQ(gwLBheader_getinfo(host, HEADER, nullptr, nullptr, &font, nullptr), 0);
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWidth, std::min(baseUnit, 5)) << "refitted to (212 - 12) / 40";

    // Repeating the set-up with the GUI font must also drop the font fitted before: the record
    // holds none, and gwLBheader_getinfo hands out the stock font instead.
    ASSERT_EQ(init(L"", {10, 20, 10}, 1), 0);
    EXPECT_EQ(record().font, nullptr) << "the GUI font needs no fitted font";
    ASSERT_EQ(gwLBheader_getinfo(host, HEADER, nullptr, nullptr, &font, nullptr), 0);
    EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(GwLbHeader, CharacterWidthIsTheSmallerOfBaseUnitAndWeightUnit)
{
    int baseUnit = 0;
    gwdlg_baseunits(&baseUnit, nullptr);
    struct Case {
        int32_t width, columns;
        int16_t totalweight;
        int expected;
    };
    // With 4 pixels taken off for each column: (400 - 12) / 40 = 9.7 gives 9, and (53 - 12) / 10 =
    // 4.1 gives 4. The second case has 9996 pixels a unit, so the base unit limits it. The fourth
    // has 0 pixels left and still gets 1. The last has no weight to divide by and falls back to
    // the base unit.
    const Case cases[] = {
        {400, 3, 40, std::min(baseUnit, 9)},
        {10000, 1, 1, baseUnit},
        {53, 3, 10, std::min(baseUnit, 4)},
        {12, 3, 40, 1},  // narrower than its separators: the smallest font
        {400, 0, 0, baseUnit},
    };
    for (const Case& c : cases) {
        // A record on the stack is enough, as the function is given the width as an argument and
        // here needs only the column count and the total weight.
        gwlbheader h{};
        h.ncolumns = c.columns;
        h.totalweight = c.totalweight;
        EXPECT_EQ(gwLBheader_charwidth(&h, c.width), c.expected) << c.width << " / " << c.totalweight;
    }
}

TEST_F(GwLbHeader, SetUpRefusesTooManyColumnsAndOtherControls)
{
    // 30 columns is the largest number accepted; 31 is the first refused.
    EXPECT_EQ(init(L"", std::vector<uint8_t>(30, 1)), 0);
    EXPECT_EQ(init(L"", std::vector<uint8_t>(31, 1)), -1);
    EXPECT_EQ(record().ncolumns, 30) << "a refused set-up changes nothing";
    const uint8_t weights[] = {1, 2};
    // Two kinds of wrong control: id 999 does not exist, and HDR_LIST exists but is a list box.
    // Both are refused, but only the second is reported.
    EXPECT_EQ(gwLBheader_init(host, 999, L"", weights, 2), -1);
    EXPECT_EQ(gwLBheader_init(host, HDR_LIST, L"", weights, 2), -1);
    // The two reports come from the 31 columns and from the list box, in that order. The second
    // names gwLBheader_init_ext although the test called gwLBheader_init.
    ASSERT_EQ(headerReports.size(), 2u) << "a missing control is no report";
    EXPECT_EQ(headerReports[0], "-99 Too many listboxheadercolumns in gwLBheader_init_ext()");
    EXPECT_EQ(headerReports[1], "-99 Non-compatible listboxheaderclass in gwLBheader_init_ext()");

    int32_t positions[GW_LBHDR_MAX_COLUMNS];
    // The outputs start with values that are neither zero nor null, so the checks after the failed
    // call show that gwLBheader_getinfo cleared them and did not just leave them alone.
    std::fill(positions, positions + GW_LBHDR_MAX_COLUMNS, 7);
    int32_t count = 7, wide = 7;
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(gwLBheader_getinfo(host, HDR_LIST, positions, &count, &font, &wide), -1);
    EXPECT_EQ(headerReports.back(), "-99 Non-compatible listboxheaderclass in gwLBheader_getinfo()");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(wide, 0);
    EXPECT_EQ(font, nullptr);
    // Counts the zeros over the whole array: a failed call clears all GW_LBHDR_MAX_COLUMNS
    // entries, not only those of columns in use.
    EXPECT_EQ(std::count(positions, positions + GW_LBHDR_MAX_COLUMNS, 0), GW_LBHDR_MAX_COLUMNS);
    EXPECT_EQ(gwLBheader_getinfo(host, 999, positions, &count, &font, &wide), -1);
    EXPECT_EQ(gwLBheader_record(list), nullptr);
}

TEST_F(GwLbHeader, LongTitlesAreCutAndSetUpCanBeRepeated)
{
    const std::wstring title(1000, L'T');
    ASSERT_EQ(init(title.c_str(), {1}), 0);
    // The stored title has GW_LBHDR_TITLE_SIZE characters with its terminator, so one fewer of the
    // 1000 letters is kept.
    EXPECT_EQ(std::wstring(record().title), title.substr(0, GW_LBHDR_TITLE_SIZE - 1));
    // The second set-up replaces title, column count, total weight (3 + 1 = 4) and wide flag of
    // the same record; nothing is added to the old values.
    ASSERT_EQ(init(L"A|B", {3, 1}, 0, 0), 0);
    EXPECT_STREQ(record().title, L"A|B");
    EXPECT_EQ(record().ncolumns, 2);
    EXPECT_EQ(record().totalweight, 4);
    EXPECT_EQ(record().widetext, 0);
}

TEST_F(GwLbHeader, CreationFailsWithoutMemoryForTheRecord)
{
    // Set only now, after SetUp has made its own header, so that the failing allocation is the one
    // for this window's record. The window is then not created at all. TearDown switches the
    // failure off.
    gwmem_fail_at(1);
    EXPECT_EQ(CreateWindowExW(0, L"GWLBHDR", L"", WS_CHILD, 0, 0, 10, 10, host, nullptr, gwst.instance, nullptr),
              nullptr);
}

TEST_F(GwLbHeader, PositionsAreGivenInListBoxCoordinates)
{
    ASSERT_EQ(init(L"", {10, 20, 10}, 1, 0), 0);
    // The list box's client area starts one border pixel right of its window.
    struct Case {
        int headerLeft, shift;
    };
    // The shift is the header's left edge minus the list's client edge at 21: 30 - 21 = 9 and 15 -
    // 21 = -6. Column 1, at 101 in the header, is thus given as 110 or 95.
    for (const Case c : {Case{headerAt.x, 0}, Case{30, 9}, Case{15, -6}}) {
        // The header is moved without a new set-up, so the shift has to be worked out when
        // gwLBheader_getinfo is called.
        SetWindowPos(header, nullptr, c.headerLeft, headerAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        int32_t positions[GW_LBHDR_MAX_COLUMNS];
        // The starting values differ from the expected 3 and 0, so a call that wrote nothing would
        // be noticed.
        int32_t count = 0, wide = 1;
        HFONT font = nullptr;
        ASSERT_EQ(gwLBheader_getinfo(host, HEADER, positions, &count, &font, &wide), 0);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(wide, 0);
        // The first column is not shifted with the others: it stays 0 even where the header starts
        // 9 pixels further right.
        EXPECT_EQ(positions[0], 0) << "the first column starts at the list's edge";
        EXPECT_EQ(positions[1], 101 + c.shift) << c.headerLeft;
        EXPECT_EQ(positions[2], 299 + c.shift) << c.headerLeft;
    }
}

TEST_F(GwLbHeader, TextsAreFittedWithAClosingMark)
{
    // A memory DC is enough here, as the texts are only measured and not drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(16, 8, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE one{};
    // The font has a fixed pitch, so one measured letter stands for the width of any other.
    // Measuring is needed because the font mapper may not give exactly the 8 pixels asked for.
    GetTextExtentPoint32W(dc, L"Q", 1, &one);
    const int w = one.cx;
    ASSERT_GT(w, 0);
    struct Case {
        const wchar_t* text;
        int width;
        const wchar_t* fitted;
    };
    // The text must be narrower than the room. At 4.5 widths four characters fit, three letters
    // and the mark; at exactly 4 widths only three do. With a room of 1 pixel, three letters are
    // cut to one letter and the mark, and a text of two characters is left as it is.
    const Case cases[] = {
        {L"QRSTUVW", 4 * w + w / 2, L"QRS>"},  // room for four characters
        {L"QRSTUVW", 4 * w, L"QR>"},           // a text exactly as wide as the room is cut too
        {L"QRSTUVW", 7 * w + 1, L"QRSTUVW"},
        {L"QRS", 1, L"Q>"},                    // never below two characters
        {L"QR", 1, L"QR"},                     // short texts stay
        {L"", 1, L""},
    };
    for (const Case& c : cases) {
        // gwtext_fit changes the text in place, so each literal is copied into an array that can
        // be written to. The longest has 7 characters.
        wchar_t text[16];
        wcscpy(text, c.text);
        gwtext_fit(dc, text, c.width);
        EXPECT_STREQ(text, c.fitted) << c.text << " in " << c.width;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST_F(GwLbHeader, PaintsTitlesBetweenRaisedSeparators)
{
    // In the title string '|' separates the columns and a backslash separates the lines within a
    // title.
    ASSERT_EQ(init(L"Code|Flow\\m3/h|Size", {10, 20, 10}), 0);
    const tavtest::Image image = shown();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Takes coordinates inside the header, so the numbers below match the column positions 101 and
    // 299.
    auto at = [&](int x, int y) { return asColorref(image.at(headerAt.x + x, headerAt.y + y)); };
    // A separator is three pixels wide around the column position: shadow at x - 1 and x,
    // highlight at x + 1. The lighter line on the right makes it look raised.
    for (int x : {101, 299}) {
        EXPECT_EQ(at(x - 1, 10), shadow) << x;
        EXPECT_EQ(at(x, 10), shadow) << x;
        EXPECT_EQ(at(x + 1, 10), highlight) << x;
    }
    EXPECT_EQ(at(0, 20), highlight) << "left edge";
    EXPECT_EQ(at(50, 0), highlight) << "top edge";
    EXPECT_EQ(at(HEADER_WIDTH - 1, 20), shadow) << "right edge";
    EXPECT_EQ(at(50, HEADER_HEIGHT - 1), shadow) << "bottom edge";

    const int middle = headerAt.y + HEADER_HEIGHT / 2;
    const int top = headerAt.y + 1, bottom = headerAt.y + HEADER_HEIGHT - 1;
    // The rectangles leave out the header's edges and the separator pixels: the one at 101 covers
    // 100 to 102, so the first scan stops at 98 and the second starts at 103. Only the titles can
    // then be found as ink.
    const Ink code = inkIn(image, headerAt.x + 2, top, headerAt.x + 99, bottom);
    const Ink flow = inkIn(image, headerAt.x + 103, top, headerAt.x + 297, bottom);
    const Ink size = inkIn(image, headerAt.x + 301, top, headerAt.x + HEADER_WIDTH - 1, bottom);
    ASSERT_TRUE(code.any() && flow.any() && size.any());
    EXPECT_EQ(code.bands, 1);
    EXPECT_NEAR(code.centreY(), middle, 4) << "one line centred on the middle";
    EXPECT_NEAR(code.centreX(), headerAt.x + 50, 3);
    EXPECT_EQ(flow.bands, 2) << "'Flow' over 'm3/h'";
    EXPECT_LT(flow.top, middle);
    EXPECT_GT(flow.bottom, middle);
    EXPECT_NEAR(flow.centreX(), headerAt.x + 200, 3);
    // (299 + 400) / 2 = 349: the last column has no separator after it and is centred up to the
    // header's right edge.
    EXPECT_NEAR(size.centreX(), headerAt.x + (299 + HEADER_WIDTH) / 2, 3) << "the last column ends at the edge";
}

TEST_F(GwLbHeader, DrawsItemsInTheHeaderColumns)
{
    ASSERT_EQ(init(L"A|B|C", {10, 20, 10}), 0);
    // \x01 ends a field and \x02 starts the second line within a field. The literal is split
    // before "def" because a hexadecimal escape takes in as many hex digits as follow it, and d, e
    // and f are such digits.
    const std::wstring items[] = {
        L"P\x01Q\x02R",                                // two lines: 'Q' over 'R' in column 1
        L"abc\x01" L"def",                             // one line in two columns
        std::wstring(60, L'W') + L"\x01\x01" L"x",     // column 0 cut at its separator, column 1 empty
    };
    for (const std::wstring& item : items)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    const tavtest::Image image = shown();
    auto itemTop = [](int i) { return listClientAt.y + ITEM_HEIGHT * i; };
    // Finds the ink of one item between two x positions of the list. The scan starts one row below
    // the item's top, where the line along the item runs.
    auto column = [&](int i, int x0, int x1) {
        return inkIn(image, listClientAt.x + x0, itemTop(i) + 1, listClientAt.x + x1, itemTop(i) + ITEM_HEIGHT);
    };

    const Ink p = column(0, 2, 100), qr = column(0, 103, 298);
    EXPECT_EQ(p.bands, 1);
    // A field with one line still sits in the upper half here, because another field of the same
    // item has two lines. In the next item no field has a second line, and the text is centred.
    EXPECT_LT(p.centreY(), itemTop(0) + ITEM_HEIGHT / 2) << "a first line in the upper half";
    EXPECT_EQ(qr.bands, 2);
    EXPECT_LT(qr.top, itemTop(0) + ITEM_HEIGHT / 2);
    EXPECT_GT(qr.bottom, itemTop(0) + ITEM_HEIGHT / 2);

    const Ink abc = column(1, 2, 100), def = column(1, 103, 298);
    EXPECT_EQ(abc.bands, 1);
    EXPECT_NEAR(abc.centreY(), itemTop(1) + ITEM_HEIGHT / 2, 4) << "one line in the middle";
    EXPECT_NEAR(def.centreY(), abc.centreY(), 1);
    EXPECT_NEAR(def.left, listClientAt.x + 101 + 2, 2) << "text starts 2 pixels right of the column";

    // Column 1 of the third item is empty on purpose: if the 60 letters ran past their column,
    // they would show up as ink there. The last column shows that an empty field still counts and
    // 'x' is not moved up.
    const Ink cut = column(2, 0, 101), empty = column(2, 101, 299), last = column(2, 299, HEADER_WIDTH);
    ASSERT_TRUE(cut.any());
    EXPECT_LT(cut.right, listClientAt.x + 101) << "a long field stops before the next column";
    EXPECT_FALSE(empty.any());
    EXPECT_TRUE(last.any());

    const COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
    auto at = [&](int x, int y) { return asColorref(image.at(listClientAt.x + x, y)); };
    // Three rows below the item's top is clear of the line that runs along it, so the colour found
    // at 101 and 299 belongs to the separators. At 350 the same row shows the plain window colour.
    EXPECT_EQ(at(101, itemTop(1) + 3), face) << "column separator";
    EXPECT_EQ(at(299, itemTop(1) + 3), face);
    EXPECT_EQ(at(350, itemTop(1)), face) << "line along the item's top";
    EXPECT_EQ(at(350, itemTop(1) + 3), window);
}

TEST_F(GwLbHeader, SelectedItemIsInvertedInsideItsEdges)
{
    ASSERT_EQ(init(L"A|B", {1, 1}), 0);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a\x01" L"b"));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"c\x01" L"d"));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    // A focus rectangle would change pixels along the item's edges, which are what this test looks
    // at.
    ASSERT_NE(GetFocus(), list) << "no focus rectangle in the way";
    const tavtest::Image image = shown();
    const int top = listClientAt.y + ITEM_HEIGHT;
    auto at = [&](int x, int y) { return asColorref(image.at(listClientAt.x + x, y)); };
    // Inverting flips each colour bit, so a white window colour turns black.
    const COLORREF inverted = GetSysColor(COLOR_WINDOW) ^ 0xFFFFFF;
    // x = 350 is well to the right of the short text in the second column, which starts at 200.
    // With 36 rows to an item, rows 2 to 34 are inverted while rows 0, 1 and 35 keep their colour.
    EXPECT_EQ(at(350, top + ITEM_HEIGHT / 2), inverted);
    EXPECT_EQ(at(350, top + 2), inverted);
    EXPECT_EQ(at(350, top + 1), GetSysColor(COLOR_WINDOW)) << "two rows at the top stay";
    EXPECT_EQ(at(350, top + ITEM_HEIGHT - 1), GetSysColor(COLOR_WINDOW)) << "one row at the bottom stays";
    EXPECT_EQ(at(0, top + ITEM_HEIGHT / 2), GetSysColor(COLOR_WINDOW)) << "one column at the left stays";
    EXPECT_EQ(at(350, ITEM_HEIGHT / 2 + listClientAt.y), GetSysColor(COLOR_WINDOW)) << "the other item";
}

TEST_F(GwLbHeader, TheWideFlagChoosesHowItemsAreRead)
{
    // The same Latin text reads alike both ways; Greek survives only the
    // wide read, as the ANSI code page has no Greek letters.
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Abc\x01" L"\u00e4\u00f6"));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"\u03a9\u03bc\u03ad\u03b3\u03b1"));
    ASSERT_EQ(GetACP(), 1252u) << "the expectation below holds for the Western code page";
    ASSERT_EQ(init(L"A|B", {1, 1}, 0, 1), 0);
    const tavtest::Image wide = shown();
    // The items stay in the list; only the flag changes between the two pictures, so a difference
    // in an item comes from how its text was read.
    ASSERT_EQ(init(L"A|B", {1, 1}, 0, 0), 0);
    const tavtest::Image ansi = shown();
    // Collects the pixels of one item over the full header width, so that two pictures can be
    // compared item by item.
    auto item = [](const tavtest::Image& image, int i) {
        std::vector<uint32_t> pixels;
        for (int y = listClientAt.y + ITEM_HEIGHT * i; y < listClientAt.y + ITEM_HEIGHT * (i + 1); ++y)
            for (int x = listClientAt.x; x < listClientAt.x + HEADER_WIDTH; ++x)
                pixels.push_back(image.at(x, y));
        return pixels;
    };
    // Makes sure that the first item was drawn at all; two blank items would also be equal.
    EXPECT_TRUE(inkIn(wide, listClientAt.x, listClientAt.y, listClientAt.x + 100, listClientAt.y + ITEM_HEIGHT).any());
    EXPECT_EQ(item(wide, 0), item(ansi, 0));
    EXPECT_NE(item(wide, 1), item(ansi, 1));
}

// The dialog of a column list as a program shows it.
INT_PTR CALLBACK columnDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    // The controls are created before WM_INITDIALOG arrives, so the list box has already asked for
    // its item height by the time the header is set up and the items are added.
    switch (msg) {
    case WM_INITDIALOG: {
        const uint8_t weights[] = {5, 7, 20};
        gwLBheader_init_ext(dlg, HEADER, L"Code|Flow\\l/s|Description", weights, 3, 0, 1);
        // The first item has two lines in its last column, and the third has a text meant to be
        // long for that column, so the picture holds both forms beside the plain one. The literals
        // are split after the escapes because a following digit or a letter from A to F would be
        // read as part of them.
        for (const wchar_t* item : {L"P1\x01" L"12.5\x01" L"Chilled beam\x02" L"Open office, north side",
                                    L"P2\x01" L"8.0\x01" L"Diffuser",
                                    L"P3\x01" L"140.25\x01" L"Radiant panel with a very long description"})
            SendDlgItemMessageW(dlg, HDR_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Selecting the second item puts an inverted row into the picture.
        SendDlgItemMessageW(dlg, HDR_LIST, LB_SETCURSEL, 1, 0);
        // FALSE keeps the system from giving a control the default focus.
        return FALSE;
    }
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 34;
        return TRUE;
    case WM_DRAWITEM:
        gwLBheader_drawitem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    default:
        return FALSE;
    }
}

// The layout check measures the titles and every item's fields in the
// header's font: a title or a field the header would cut is a fault.
TEST_F(GwLbHeader, LayoutCheckFindsTitlesAndItemsWiderThanTheirColumns)
{
    ASSERT_EQ(init(L"Code|Name\\of the room", {6, 30}, 1), 0);
    // Spelled out character by character so that the separator constant itself is used and not a
    // copy of its value.
    const wchar_t fit[] = {L'P', L'1', GW_LBHDR_FIELD_SEP, L'O', L'f', L'f', L'i', L'c', L'e', 0};
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fit));
    // First the case without a fault: texts that fit must give an empty list, or the two faults
    // counted further down would prove little.
    std::vector<tavtest::LayoutFault> faults = tavtest::layoutCheckChildren(host);
    EXPECT_TRUE(faults.empty()) << tavtest::describe(faults);

    const std::wstring wide(60, L'W');
    // The first line, "Room", fits and the second does not, so the fault has to name the second
    // line alone.
    const std::wstring cut = L"P2" + std::wstring(1, GW_LBHDR_FIELD_SEP) + L"Room" + std::wstring(1, GW_LBHDR_LINE_SEP) + wide;
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cut.c_str()));
    // The set-up is repeated so that the title also gets a second line that is too wide. The item
    // added first still fits and adds no fault.
    ASSERT_EQ(init((L"Code|Name\\" + wide).c_str(), {6, 30}, 1), 0);
    faults = tavtest::layoutCheckChildren(host);
    ASSERT_EQ(faults.size(), 2u) << tavtest::describe(faults);
    EXPECT_EQ(faults[0].kind, L"header");
    EXPECT_EQ(faults[0].text, wide);
    // Title faults come before item faults, and items are counted from 0, so "item 1" is the
    // second one.
    EXPECT_EQ(faults[1].kind, L"cell");
    EXPECT_EQ(faults[1].text, L"item 1: " + wide) << "the second line of the second item";
}

TEST_F(GwLbHeader, DialogWithAHeaderLooksAsItsGoldenPicture)
{
    // A modeless dialog returns at once, so the test can place, paint and capture it without
    // running a message loop.
    HWND dlg = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(110), nullptr, columnDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    SetWindowPos(dlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The picture is taken before the dialog is destroyed, and an empty picture ends the test
    // before the comparison.
    const tavtest::Image image = tavtest::captureClient(dlg);
    DestroyWindow(dlg);
    ASSERT_FALSE(image.empty());
    // Font rendering may differ a little between machines: a pixel may be
    // off by 48 levels, and 0.5% of the pixels may differ.
    const std::string difference =
        tavtest::compareWithGolden(image, L"helpers/tests/data/gwlbhdr_dialog.png", 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}

} // namespace
