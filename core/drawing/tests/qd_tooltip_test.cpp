// The tooltip template expanded into the numbers of the asking, as a table, without a window; and
// a tooltip window shown by the rest timer of a point asking.
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/pointask/qd_pointask.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/tooltip/qd_tooltip_expand.h"
#include "drawing/tooltip/qd_tooltip_show.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QdTooltipExpand, CodesGiveTheNumbersOfTheAsking)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    qd_pointask_state& a = h->pointAsk;
    // The step from base to current is (3, -2, 6), of length 7, which gives %L 7 and %d 14. The
    // normal has length 2 on purpose: %F must give 6, and would give 12 if the normal were not
    // brought to unit length.
    a.base = {1, 0, 0};
    a.current = {4, -2, 6};
    a.planeNormal = {0, 0, 2};
    struct Case {
        const wchar_t* templ;
        double angle;
        // Capitals keep the sign and small letters drop it: %2y is twice 2, so 4. A 2 before the
        // letter doubles the step, while a 2 behind it takes the coordinate of current. A percent
        // sign that starts no known code is dropped and the text after it stays, so "%q%%X" gives
        // "q3".
        const wchar_t* expected;
    } cases[] = {
        {L"no codes", 0, L"no codes"},
        {L"%X", 0, L"3"},
        {L"%2X", 0, L"6"},
        {L"%2y", 0, L"4"},
        {L"%x2 %Y2 %z2", 0, L"4 -2 6"},
        {L"dX=%X dY=%Y dZ=%Z", 0, L"dX=3 dY=-2 dZ=6"},
        {L"%L", 0, L"7"},
        {L"%d", 0, L"14"},
        {L"%F", 0, L"6"},
        {L"%f", 0, L"f"},
        {L"%RA", 1000, L"\u2191"},
        {L"%ra", -1000, L"\u2193"},
        {L"%RA", 44.6, L"45\u00b0"},
        {L"100%", 0, L"100"},
        {L"%q%%X", 0, L"q3"},
    };
    for (const Case& c : cases) {
        a.angle = c.angle;
        wchar_t out[400];
        qd_tooltip_expand(h, c.templ, out, 400);
        EXPECT_STREQ(out, c.expected) << std::wstring(c.templ).size();
    }
}

TEST(QdTooltipExpand, NumbersFollowScaleDecimalsLabelAndTheArcHeight)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    qd_pointask_state& a = h->pointAsk;
    // The three points lie on a circle of radius 10 around the origin, with the chord through its
    // centre, so the arc rises 10 above the chord.
    a.base = {-10, 0, 0};
    a.second = {10, 0, 0};
    a.current = {0, 10, 0};
    wchar_t out[64];
    qd_tooltip_expand(h, L"%AH", out, 64);
    EXPECT_STREQ(out, L"10");
    a.current = {0, 0, 0}; // on the chord: no circle, nothing printed
    qd_tooltip_expand(h, L"h=%AH", out, 64);
    EXPECT_STREQ(out, L"h=");
    a.current = {2.5, 0, 0};
    // The step is 2.5 - (-10) = 12.5, and scaled by 0.1 with two decimals it reads 1.25, followed
    // by the label.
    qd_ucs_scale_set(h, 0.1, 2, "cm");
    qd_tooltip_expand(h, L"%X", out, 64);
    EXPECT_STREQ(out, L"1.25 cm");
    // The size includes the terminator, so 3 leaves two characters, and the result counts what was
    // written.
    EXPECT_EQ(qd_tooltip_expand(h, L"%X", out, 3), 2);
    EXPECT_STREQ(out, L"1.");
}

TEST(QdTooltipWindow, TheRestTimerOfAnAskingShowsTheExpandedPrompt)
{
    qdhost::TestHost host(480, 360);
    qd_handle_type* h = host.addControl(0, 0, 400, 300);
    ASSERT_NE(h, nullptr);
    qdhost::TestHost::pixelView(h);
    qd_set_tooltip_timeout(h, 5);
    ASSERT_EQ(qd_point_ask_w(h, 0, L"Point|X=%X2"), 0);
    host.move(h, 100, 100);
    EXPECT_EQ(h->tooltipTimerRunning, 1);
    // The timer's message arrives only while messages are pumped, so the test sleeps and pumps in
    // turn, for about half a second at the least before it gives up.
    for (int i = 0; i < 50 && !h->tooltipWindow; ++i) {
        Sleep(10);
        host.pump();
    }
    // This must stop the test on failure, as the calls below need a real window.
    ASSERT_NE(h->tooltipWindow, nullptr);
    wchar_t name[32]{};
    GetClassNameW(h->tooltipWindow, name, 32);
    EXPECT_STREQ(name, L"QD_TOOLTIP");
    RECT r{};
    GetWindowRect(h->tooltipWindow, &r);
    EXPECT_GT(r.bottom - r.top, 20); // two lines
    // Escape must also take the tooltip away and clear the handle's pointer to it.
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(h->tooltipWindow, nullptr);
}

} // namespace
