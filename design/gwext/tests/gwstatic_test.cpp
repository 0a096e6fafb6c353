/*
 * Checks the framed static control inside a real dialog made from a test resource. The fixture
 * creates the dialog for each test and destroys it afterwards, which also ends the controls and
 * their records. Tests set colours and texts through the gwstatic functions or the window text,
 * then look at the record, the text read back or a captured picture. The GWSTATIC class must be
 * registered before the dialog is created.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "gwext/gwstatic.h"
#include "gwstate.h"
#include "tavdsg_test_ids.h"
#include "window_image.h"

namespace {

INT_PTR CALLBACK plainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    // FALSE leaves every message to the default dialog handling.
    return FALSE;
}

class GwStatic : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg_ = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(IDD_GWSTATIC_TEST), nullptr, plainDialogProc, 0);
        ASSERT_NE(dlg_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp failed, hence the test for null.
        if (dlg_ != nullptr)
            DestroyWindow(dlg_);
    }
    HWND dlg_ = nullptr;
};

// Pixels of a rectangle of the picture (client coordinates of the dialog)
// that are clearly red.
int redPixels(const tavtest::Image& image, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom && y < image.height; ++y)
        for (int x = r.left; x < r.right && x < image.width; ++x) {
            const uint32_t p = image.at(x, y);
            // Pixels are 0x00RRGGBB here. Pure red 0xFF0000 counts, while a smoothed edge pixel
            // with green or blue at 80 or more does not.
            if (((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80)
                ++n;
        }
    return n;
}

RECT itemRect(HWND dlg, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // Maps both corners from screen to dialog coordinates in one call, treating the rectangle as
    // two points.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST_F(GwStatic, ClassIsRecognisedAndPlainStaticsAreNot)
{
    EXPECT_NE(gwstatic_get_item(dlg_, IDC_GWSTATIC_A), nullptr);
    EXPECT_EQ(gwstatic_get(GetDlgItem(dlg_, IDC_PLAIN_STATIC)), nullptr);
    EXPECT_EQ(gwstatic_get_item(dlg_, 999), nullptr);
    gwstatictype* a = gwstatic_get_item(dlg_, IDC_GWSTATIC_A);
    EXPECT_EQ(a->color, 0u);
    EXPECT_EQ(a->font, nullptr);
    EXPECT_EQ(a->brush, nullptr);

    EXPECT_EQ(gwstatic_set_color(dlg_, IDC_PLAIN_STATIC, 255), nullptr);
    EXPECT_EQ(gwstatic_set_textw(dlg_, IDC_PLAIN_STATIC, L"x"), 0);
    EXPECT_EQ(gwstatic_set_textw(dlg_, 999, L"x"), 0);
    // The refused calls must leave the plain control's own text as it was.
    wchar_t plain[16] = L"";
    GetDlgItemTextW(dlg_, IDC_PLAIN_STATIC, plain, 16);
    EXPECT_STREQ(plain, L"plain");
    EXPECT_EQ(a->color, 0u);
}

TEST_F(GwStatic, TextsAreCutTo199Characters)
{
    std::wstring text;
    // The running alphabet makes a cut at the wrong place or a shifted copy show up.
    for (int i = 0; i < 250; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26);
    ASSERT_EQ(gwstatic_set_textw(dlg_, IDC_GWSTATIC_B, text.c_str()), 1);
    EXPECT_EQ(std::wstring(gwstatic_get_item(dlg_, IDC_GWSTATIC_B)->text), text.substr(0, 199));

    // The window text message takes ANSI text through the code page.
    const std::string ansi(250, 'q');
    // 250 characters fit the control's conversion buffer, so the cut to 199 happens when the
    // record is filled.
    SetDlgItemTextA(dlg_, IDC_GWSTATIC_C, ansi.c_str());
    EXPECT_EQ(std::wstring(gwstatic_get_item(dlg_, IDC_GWSTATIC_C)->text), std::wstring(199, L'q'));
}

// The window text is the text shown, whole or cut to the buffer, in either
// character width; an empty control reads as empty.
TEST_F(GwStatic, WindowTextReadsTheTextShown)
{
    HWND item = GetDlgItem(dlg_, IDC_GWSTATIC_A);
    EXPECT_EQ(GetWindowTextLengthW(item), 0);
    ASSERT_EQ(gwstatic_set_textw(dlg_, IDC_GWSTATIC_A, L"34 dB(A) \u00b0C"), 1);
    wchar_t wide[40] = L"";
    // The wide read passes through the ANSI window procedure and is converted back, so it needs a
    // code page that has the degree sign.
    EXPECT_EQ(GetWindowTextW(item, wide, 40), 11);
    EXPECT_STREQ(wide, L"34 dB(A) \u00b0C");
    char ansi[40] = "";
    EXPECT_EQ(GetWindowTextA(item, ansi, 40), 11);
    // The literal is split because "\xb0C" would be read as one longer hex number. The byte 0xb0
    // is the degree sign in the Western code page.
    EXPECT_STREQ(ansi, "34 dB(A) \xb0" "C");
    EXPECT_EQ(GetWindowTextLengthA(item), 11);
    char cut[4] = "xxx";
    EXPECT_EQ(GetWindowTextA(item, cut, 4), 3);
    EXPECT_STREQ(cut, "34 ");
    // With size 0 there is no room even for a terminator.
    EXPECT_EQ(GetWindowTextA(item, cut, 0), 0);
}

TEST_F(GwStatic, DialogWithThreeLinesLooksAsItsGoldenPicture)
{
    // A COLORREF has red in its lowest byte: 255 is pure red, and 16711680 (0xFF0000) below is
    // pure blue.
    ASSERT_NE(gwstatic_set_color(dlg_, IDC_GWSTATIC_A, 255), nullptr);
    gwstatic_set_textw(dlg_, IDC_GWSTATIC_A, L"Airflow out of operation range");
    gwstatic_set_color(dlg_, IDC_GWSTATIC_B, 16711680);
    std::wstring longText = L"Status: ";
    // Goes past the 199 characters and the width of the control, so the picture covers clipping as
    // well.
    while (longText.size() < 250)
        longText += L"chilled beam 1200 mm, ";
    gwstatic_set_textw(dlg_, IDC_GWSTATIC_B, longText.c_str());
    SetDlgItemTextA(dlg_, IDC_GWSTATIC_C, "Set through the window text");

    SetWindowPos(dlg_, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // RDW_UPDATENOW paints before the call returns; no message loop runs here that would do it
    // before the capture.
    RedrawWindow(dlg_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(dlg_);
    ASSERT_FALSE(image.empty());

    // Colour 255 paints the first line red and only it.
    EXPECT_GT(redPixels(image, itemRect(dlg_, IDC_GWSTATIC_A)), 20);
    EXPECT_EQ(redPixels(image, itemRect(dlg_, IDC_GWSTATIC_B)), 0);
    EXPECT_EQ(redPixels(image, itemRect(dlg_, IDC_GWSTATIC_C)), 0);
    // The sunken frame: shadow at the top-left corner, highlight at the bottom-right.
    const RECT a = itemRect(dlg_, IDC_GWSTATIC_A);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Swaps red and blue to match the picture's pixels: 0x000000FF becomes 0xFF0000.
    const auto rgb = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    EXPECT_EQ(image.at(a.left, a.top), rgb(shadow));
    // Right and bottom lie just outside the rectangle, so the last pixel is one less.
    EXPECT_EQ(image.at(a.right - 1, a.bottom - 1), rgb(light));

    const std::string difference =
        tavtest::compareWithGolden(image, L"design/tests/data/gwstatic_dialog.png", 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}
