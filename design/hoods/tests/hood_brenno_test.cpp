/*
 * Tests the callback behind the drawing's popup menu: message 106 shows the menu and message 101
 * runs the chosen command. The first test swaps the control calls for recorders, which write to
 * one shared record, and compares what arrived there. The second leaves the default calls in place
 * and looks at the state of a real drawing handle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "hoods/hood_brenno.h"
#include "hoods/hood_group.h"

namespace {

struct Recorded {
    std::vector<std::string> calls;
    std::vector<std::wstring> items;
    std::vector<UINT> ids;
    // Returned by the three command recorders; 0 stands for success, and the test sets -1 to play
    // a failing call.
    int answer = 0;
};

// The recorders are plain functions without a context argument, so they reach the test's record
// through this pointer. It is set only while a Recorder lives.
Recorded* recorded = nullptr;

int recordPan(qd_handle_type*)
{
    recorded->calls.push_back("pan");
    return recorded->answer;
}

int recordZoomAll(qd_handle_type*)
{
    recorded->calls.push_back("zoom all");
    return recorded->answer;
}

int recordZoomWindow(qd_handle_type*)
{
    recorded->calls.push_back("zoom window");
    return recorded->answer;
}

// Reads the menu instead of showing it, so the test needs no user. A separator is recorded as an
// empty text.
void recordTrack(HMENU menu, POINT, HWND)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = L"";
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        recorded->items.push_back(text);
        recorded->ids.push_back(GetMenuItemID(menu, i));
    }
}

// The control calls replaced by recorders while it lives.
struct Recorder {
    Recorder()
    {
        recorded = &r;
        hood_brenno_calls = {recordPan, recordZoomAll, recordZoomWindow, recordTrack};
    }
    ~Recorder()
    {
        // Puts the real calls back, which the next test relies on.
        hood_brenno_calls = hood_brenno_defaults();
        recorded = nullptr;
    }
    Recorded r;
};

} // namespace

TEST(HoodBrenno, PopupAndCommands)
{
    Recorder rec;
    EXPECT_EQ(hood_brenno_cb(nullptr, 106, 0, 0), 1);
    EXPECT_EQ(rec.r.items, (std::vector<std::wstring>{L"Move", L"", L"Zoom all", L"Zoom window"}));
    // Index 1 is the separator, so its id is not compared.
    EXPECT_EQ(rec.r.ids[0], 801u);
    EXPECT_EQ(rec.r.ids[2], 802u);
    EXPECT_EQ(rec.r.ids[3], 803u);

    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 801, 0), 1);
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 802, 0), 1);
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 803, 0), 1);
    EXPECT_EQ(rec.r.calls, (std::vector<std::string>{"pan", "zoom all", "zoom window"}));
    // Neither an unknown command (804) nor another message (102) is claimed, and the count below
    // shows that no call was made.
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 804, 0), 0);
    EXPECT_EQ(hood_brenno_cb(nullptr, 102, 801, 0), 0);
    EXPECT_EQ(rec.r.calls.size(), 3u);
    // A control call that fails is not claimed as handled.
    rec.r.answer = -1;
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 802, 0), 0);
}

TEST(HoodBrenno, MoveAndZoomWindowStartTheControlsOwnModes)
{
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 400, 300);
    ASSERT_NE(qd, nullptr);
    EXPECT_EQ(qd->pan.state, 0);
    EXPECT_EQ(hood_brenno_cb(qd, 101, 801, 0), 1);
    EXPECT_NE(qd->pan.state, 0) << "Move waits for the press that starts panning";
    EXPECT_EQ(qd->zoomWindow.state, 0);
    EXPECT_EQ(hood_brenno_cb(qd, 101, 803, 0), 1);
    EXPECT_NE(qd->zoomWindow.state, 0) << "Zoom window waits for its first corner";
    qd_release(qd);
    // Without a drawing the control refuses, and the command is not claimed.
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 801, 0), 0);
    EXPECT_EQ(hood_brenno_cb(nullptr, 101, 803, 0), 0);
}
