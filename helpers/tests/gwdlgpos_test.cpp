// Tests of resizable dialog positions on a real resizable dialog: limits,
// controls that follow the edges, and reopening at the last rectangle.
#include "gwdlgpos.h"
#include "gwmem.h"
#include "gwstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These ids, with IDOK and IDCANCEL, name controls in dialog resource 111 and have to match it.
enum { POS_EDIT = 201, FIXED = 202, SIDE = 203 };
enum { FIRST_WIDTH = 400, FIRST_HEIGHT = 300 };

// The dialog's record, kept across openings as a program keeps it.
gwdlgpos position;
// The size the dialog gives itself before it is measured.
SIZE firstSize{FIRST_WIDTH, FIRST_HEIGHT};

// WM_INITDIALOG goes to gwdlgpos_initdialog, which measures the dialog on its first opening and
// restores the stored rectangle on later ones. Other messages go to gwdlgpos_msg, and FALSE lets
// the default dialog handling continue with them.
INT_PTR CALLBACK resizableProc(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // A first size in pixels, so the expectations read as pixels; before
        // the first measuring the record ignores the resulting messages.
        if (position.width == 0)
            SetWindowPos(dlg, nullptr, 30, 40, firstSize.cx, firstSize.cy, SWP_NOZORDER);
        gwdlgpos_initdialog(&position, dlg);
        return TRUE;
    }
    gwdlgpos_msg(&position, dlg, msg, lp);
    return FALSE;
}

RECT windowRect(HWND wnd)
{
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
}

// A control's rectangle in its dialog's client coordinates.
RECT itemRect(HWND dlg, int id)
{
    RECT r = windowRect(GetDlgItem(dlg, id));
    // The rectangle is converted as two points, its top left and bottom right corners; a null
    // source window means screen coordinates.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::string> posReports;

// Serves as the library's error hook and joins code and text, so one string comparison checks
// both.
void recordPosReport(int32_t code, const char* text)
{
    posReports.push_back(std::to_string(code) + " " + text);
}

class GwDlgPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        firstSize = SIZE{FIRST_WIDTH, FIRST_HEIGHT};
        // Sets the width back to 0, which makes resizableProc treat the next opening as the first.
        // The limits are percentages, minimum before maximum: 100 and 200 give 400 to 800 pixels
        // across and 300 to 600 down.
        gwdlgpos_init(&position, 100, 200, 100, 200);
        // The order of registration is the order in the record, so POS_EDIT is the controls[0]
        // that a test below reads.
        ASSERT_EQ(gwdlgpos_init_ctl(&position, POS_EDIT, GW_DLGPOS_GROW_X | GW_DLGPOS_GROW_Y), 0);
        ASSERT_EQ(gwdlgpos_init_ctl(&position, IDOK, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y), 0);
        ASSERT_EQ(gwdlgpos_init_ctl(&position, IDCANCEL, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y), 0);
        ASSERT_EQ(gwdlgpos_init_ctl(&position, SIDE, GW_DLGPOS_MOVE_X | GW_DLGPOS_GROW_Y), 0);
        ASSERT_EQ(gwdlgpos_init_ctl(&position, FIXED, 0), 0);
    }
    void TearDown() override
    {
        if (dlg)
            DestroyWindow(dlg);
        // The hook is global state, so it is removed here to keep reports of later tests out of
        // posReports.
        gwst.errorhook = nullptr;
        gwlib_release();
    }
    // Closes the dialog of an earlier call but leaves the record alone, so a second call in a test
    // is a reopening. WM_INITDIALOG is handled inside CreateDialogParamW, which means measuring or
    // restoring is done before the dialog is shown.
    HWND open()
    {
        if (dlg)
            DestroyWindow(dlg);
        dlg = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(111), nullptr, resizableProc, 0);
        EXPECT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOWNA);
        return dlg;
    }
    void resize(int width, int height)
    {
        SetWindowPos(dlg, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND dlg = nullptr;
};

TEST_F(GwDlgPos, FirstShowingMeasuresLimitsAndControls)
{
    open();
    const RECT r = windowRect(dlg);
    EXPECT_EQ(position.x, r.left);
    EXPECT_EQ(position.y, r.top);
    EXPECT_EQ(position.width, FIRST_WIDTH);
    EXPECT_EQ(position.height, FIRST_HEIGHT);
    EXPECT_EQ(position.mintrackwidth, 400);
    EXPECT_EQ(position.maxtrackwidth, 800);
    EXPECT_EQ(position.mintrackheight, 300);
    EXPECT_EQ(position.maxtrackheight, 600);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. They
    // differ from the window size by the frame and caption.
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(position.firstclientwidth, client.right);
    EXPECT_EQ(position.firstclientheight, client.bottom);
    const RECT edit = itemRect(dlg, POS_EDIT);
    EXPECT_EQ(position.controls[0].x, edit.left);
    EXPECT_EQ(position.controls[0].y, edit.top);
    EXPECT_EQ(position.controls[0].width, edit.right - edit.left);
    EXPECT_EQ(position.controls[0].height, edit.bottom - edit.top);
}

TEST_F(GwDlgPos, LimitsAreRoundedPercentagesOfTheFirstSize)
{
    struct Case {
        SIZE first;
        int16_t minimum, maximum;
        int32_t minWidth, maxWidth, minHeight, maxHeight;
    };
    const Case cases[] = {
        {{400, 300}, 100, 200, 400, 800, 300, 600},
        {{405, 333}, 50, 101, 203, 409, 167, 336},  // 202.5 and 166.5 round up; 409.05, 336.33 down
        {{405, 333}, 33, 150, 134, 608, 110, 500},  // 133.65, 607.5, 109.89, 499.5
    };
    for (const Case& c : cases) {
        firstSize = c.first;
        // Besides setting the percentages, this clears the earlier measurement; without it the
        // next case would reopen at the size of the one before.
        gwdlgpos_init(&position, c.minimum, c.maximum, c.minimum, c.maximum);
        open();
        EXPECT_EQ(position.width, c.first.cx);
        EXPECT_EQ(position.mintrackwidth, c.minWidth) << c.first.cx << " " << c.minimum;
        EXPECT_EQ(position.maxtrackwidth, c.maxWidth) << c.first.cx << " " << c.maximum;
        EXPECT_EQ(position.mintrackheight, c.minHeight) << c.first.cy << " " << c.minimum;
        EXPECT_EQ(position.maxtrackheight, c.maxHeight) << c.first.cy << " " << c.maximum;
    }
}

TEST_F(GwDlgPos, ControlsFollowTheEdgesAsFlagged)
{
    open();
    const RECT edit = itemRect(dlg, POS_EDIT), ok = itemRect(dlg, IDOK), side = itemRect(dlg, SIDE),
               fixed = itemRect(dlg, FIXED);
    // The new size, 450 by 330, lies within the limits, so the controls see the full gain of 50
    // and 30.
    resize(FIRST_WIDTH + 50, FIRST_HEIGHT + 30);
    const RECT edit2 = itemRect(dlg, POS_EDIT), ok2 = itemRect(dlg, IDOK), side2 = itemRect(dlg, SIDE),
               fixed2 = itemRect(dlg, FIXED);
    // Grows in both directions from a fixed corner.
    EXPECT_EQ(edit2.left, edit.left);
    EXPECT_EQ(edit2.top, edit.top);
    EXPECT_EQ(edit2.right, edit.right + 50);
    EXPECT_EQ(edit2.bottom, edit.bottom + 30);
    // Keeps its distances to the right and bottom edges.
    EXPECT_EQ(ok2.left, ok.left + 50);
    EXPECT_EQ(ok2.top, ok.top + 30);
    EXPECT_EQ(ok2.right - ok2.left, ok.right - ok.left);
    EXPECT_EQ(ok2.bottom - ok2.top, ok.bottom - ok.top);
    // Flags 1 + 8: moves right by the width gain and grows by the height
    // gain; its width and top stay.
    EXPECT_EQ(side2.left, side.left + 50);
    EXPECT_EQ(side2.top, side.top);
    EXPECT_EQ(side2.right - side2.left, side.right - side.left);
    EXPECT_EQ(side2.bottom, side.bottom + 30);
    EXPECT_TRUE(EqualRect(&fixed2, &fixed)) << "flags 0 never change";

    // Always measured from the first layout, so shrinking back restores it.
    resize(FIRST_WIDTH, FIRST_HEIGHT);
    const RECT ok3 = itemRect(dlg, IDOK);
    EXPECT_TRUE(EqualRect(&ok3, &ok));
    EXPECT_EQ(position.width, FIRST_WIDTH) << "a size change stores the rectangle";
}

TEST_F(GwDlgPos, SizeStaysWithinTheLimits)
{
    open();
    // The system asks a resizable window for its limits even when a program sets the size, so both
    // requests are corrected: 100 by 100 up to 400 by 300, and 5000 by 5000 down to 800 by 600.
    resize(100, 100);
    RECT r = windowRect(dlg);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    resize(5000, 5000);
    r = windowRect(dlg);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);

    MINMAXINFO info{};
    // The message is also sent by hand with an empty structure, which shows that the record fills
    // in all four limits.
    gwdlgpos_msg(&position, dlg, WM_GETMINMAXINFO, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 400);
    EXPECT_EQ(info.ptMinTrackSize.y, 300);
    EXPECT_EQ(info.ptMaxTrackSize.x, 800);
    EXPECT_EQ(info.ptMaxTrackSize.y, 600);
}

TEST_F(GwDlgPos, ReopensWhereTheUserLeftIt)
{
    open();
    const RECT ok = itemRect(dlg, IDOK);
    SetWindowPos(dlg, nullptr, 70, 90, FIRST_WIDTH + 50, FIRST_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    DestroyWindow(dlg);
    // Clearing the handle keeps open() and TearDown from destroying the same window again.
    dlg = nullptr;
    EXPECT_EQ(position.x, 70) << "the record stays after closing";
    EXPECT_EQ(position.width, FIRST_WIDTH + 50);

    open();
    const RECT r = windowRect(dlg);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, FIRST_WIDTH + 50);
    EXPECT_EQ(r.bottom - r.top, FIRST_HEIGHT);
    const RECT ok2 = itemRect(dlg, IDOK);
    // The gain is measured against the first layout, 450 - 400 = 50, and not against the size at
    // reopening. The height was left at 300, so the top stays.
    EXPECT_EQ(ok2.left, ok.left + 50) << "flagged controls are already moved";
    EXPECT_EQ(ok2.top, ok.top);
    EXPECT_EQ(position.mintrackwidth, 400) << "the limits stay those of the first size";
}

TEST_F(GwDlgPos, MovingStoresTheRectangle)
{
    open();
    // SWP_NOSIZE makes the system ignore the two zeros, so this is a pure move and the stored
    // width must not change.
    SetWindowPos(dlg, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(position.x, 123);
    EXPECT_EQ(position.y, 77);
    EXPECT_EQ(position.width, FIRST_WIDTH);
}

TEST_F(GwDlgPos, NothingHappensBeforeTheFirstMeasuring)
{
    gwdlgpos fresh;
    gwdlgpos_init(&fresh, 100, 200, 100, 200);
    MINMAXINFO info{};
    // The values stand in for the system's own limits. Overwriting them with the zeros of an
    // unmeasured record would leave the dialog no room to have a size.
    info.ptMaxTrackSize = POINT{1000, 900};
    gwdlgpos_msg(&fresh, nullptr, WM_GETMINMAXINFO, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 1000) << "no zero limits before the dialog was measured";
    EXPECT_EQ(info.ptMaxTrackSize.y, 900);
}

TEST_F(GwDlgPos, AtMostTwentyControls)
{
    posReports.clear();
    gwst.errorhook = recordPosReport;
    // Registering controls needs no window, so a separate record that belongs to no dialog is
    // enough here.
    gwdlgpos many;
    gwdlgpos_init(&many, 100, 100, 100, 100);
    for (int i = 0; i < GW_DLGPOS_MAX_CONTROLS; ++i)
        ASSERT_EQ(gwdlgpos_init_ctl(&many, 300 + i, GW_DLGPOS_MOVE_X), 0);
    // The 21st control is refused with -99 and reported once through the hook. The count stays at
    // 20, and the last entry is still the one with id 300 + 19 = 319.
    EXPECT_EQ(gwdlgpos_init_ctl(&many, 400, GW_DLGPOS_MOVE_X), -99);
    EXPECT_EQ(many.ncontrols, 20);
    EXPECT_EQ(many.controls[19].id, 319);
    ASSERT_EQ(posReports.size(), 1u);
    EXPECT_EQ(posReports[0], "-99 Application error: Too many dialog control in gwdlgpos_init_ctl()");
}

} // namespace
