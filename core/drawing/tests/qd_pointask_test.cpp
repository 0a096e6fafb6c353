// Asking the user for points through the real window: start, refusal, accept and cancel, the
// direction asking's angle steps, the refusal during an edit mode, and the settings.
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/editmode/qd_edit_move.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/pointask/qd_pointask_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using qdhost::TestHost;
using Codes = std::vector<int32_t>;

class QdPointAsk : public ::testing::Test {
protected:
    TestHost host{480, 360};
    qd_handle_type* h = nullptr;
    int32_t line = 0; // from pixel (50, 100) to (250, 100)

    void SetUp() override
    {
        h = host.addControl(0, 0, 400, 300);
        ASSERT_NE(h, nullptr);
        TestHost::pixelView(h);
        qd_snap_set_step(h, 1.0);
        line = TestHost::addLine(h, 50, 100, 250, 100);
        host.pump();
        host.clearCalls();
    }
};

TEST_F(QdPointAsk, AClickAcceptsTheSnappedPointAndEscapeCancels)
{
    ASSERT_EQ(qd_point_ask_w(h, 0, L"Pick"), 0);
    EXPECT_EQ(h->interactionMode, 5);
    host.move(h, 120, 80);
    host.leftClick(h, 120, 80);
    EXPECT_EQ(host.codes(), (Codes{131, 107, 132}));
    EXPECT_EQ(h->interactionMode, 0);
    gm_point p{};
    qd_point_get_last(h, &p);
    const gm_point expected = TestHost::worldAt(h, 120, 80);
    EXPECT_DOUBLE_EQ(p.x, expected.x);
    EXPECT_DOUBLE_EQ(p.y, expected.y);

    host.clearCalls();
    ASSERT_EQ(qd_point_ask_w(h, 1, nullptr), 0);
    host.move(h, 60, 60);
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(host.codes(), (Codes{131, 107, 133}));
    EXPECT_EQ(h->interactionMode, 0);
}

TEST_F(QdPointAsk, AHostThatRefusesTheStartGetsMinusOne)
{
    host.answer(131, 1);
    EXPECT_EQ(qd_point_ask_w(h, 0, L""), -1);
    EXPECT_EQ(h->interactionMode, 0);
    EXPECT_EQ(host.codes(), (Codes{131}));
}

TEST_F(QdPointAsk, AskingDuringAnEditModeIsRefusedAndTheModeEndsCleanly)
{
    host.leftClick(h, 150, 100);
    ASSERT_EQ(qd_selset_move(h), 0);
    host.settle();
    host.clearCalls();
    EXPECT_EQ(qd_point_ask_w(h, 0, L""), -1);
    EXPECT_EQ(h->interactionMode, 1);
    EXPECT_TRUE(host.codes().empty());
    const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->flags & QD_OBJ_HIDDEN);
    host.keyDown(h, VK_ESCAPE);
    // Releasing the mouse may bring a mouse move (107) after the cancel code.
    ASSERT_FALSE(host.codes().empty());
    EXPECT_EQ(host.codes().front(), 113);
    o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    EXPECT_FALSE(o->flags & QD_OBJ_HIDDEN);
    EXPECT_EQ(h->objectLists[3].count, 0);
}

// Directions about the base at the pixel's centre; the cursor 30 degrees above the zero direction.
TEST_F(QdPointAsk, DirectionAskingSnapsToItsStepAndOrthoMakesSmallStepsFortyFive)
{
    const gm_point base = TestHost::worldAt(h, 200, 150);
    const gm_point zero{1, 0, 0};
    struct Case {
        int ortho;
        double step, expected;
    } cases[] = {{0, 5.0, 30.0}, {1, 5.0, 45.0}, {1, 20.0, 20.0}, {0, 20.0, 20.0}};
    for (const Case& c : cases) {
        qd_ortho_set_mode(h, c.ortho);
        qd_selset_rotate_set_fiistep(h, c.step);
        ASSERT_EQ(qd_point_ask_dir_w(h, 0, &base, &zero, L""), 0);
        host.move(h, 200 + 87, 150 - 50);
        EXPECT_NEAR(qd_point_ask_angle_get(h), c.expected, 1e-9) << c.ortho << " " << c.step;
        gm_point p{};
        qd_point_get_last(h, &p);
        const double turned = std::atan2(p.y - base.y, p.x - base.x) * 57.29577951308238;
        EXPECT_NEAR(turned, c.expected, 1e-6);
        host.keyDown(h, VK_ESCAPE);
    }
}

TEST(QdAngleSnap, RoundsToTheNearestStepOnEitherSide)
{
    const gm_point base{10, 10, 0}, zero{1, 0, 0};
    struct Case {
        double degrees, step, expected;
    } cases[] = {{0, 5, 0}, {31, 5, 30}, {-31, 5, -30}, {22.4, 45, 0}, {22.6, 45, 45}, {-100, 90, -90}, {179, 10, 180}};
    for (const Case& c : cases) {
        const double r = c.degrees * 0.017453292519943278;
        const gm_point p{base.x + 5 * std::cos(r), base.y + 5 * std::sin(r), 0};
        gm_point dir{};
        EXPECT_NEAR(qd_angle_snap(&base, &p, &zero, c.step, &dir), c.expected, 1e-9) << c.degrees;
        const double e = c.expected * 0.017453292519943278;
        EXPECT_NEAR(dir.x, std::cos(e), 1e-9);
        EXPECT_NEAR(dir.y, std::sin(e), 1e-9);
    }
    gm_point dir{};
    EXPECT_EQ(qd_angle_snap(&base, &base, &zero, 5, &dir), 0.0);
    EXPECT_EQ(dir.x, 1.0);
}

TEST(QdPointAskSettings, RefusedValuesKeepTheOldSetting)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    qd_ortho_set_mode(h, 2);
    qd_ortho_set_mode(h, 2);
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    EXPECT_EQ(qd_ortho_set_mode(h, 5), 0);
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    EXPECT_EQ(qd_dragallowedmode_set(h, 1), 0);
    EXPECT_EQ(qd_dragallowedmode_set(h, 3), -3);
    EXPECT_EQ(qd_dragallowedmode_get(h), 1);
    qd_ucs_set_unitsystem(h, 1);
    EXPECT_EQ(qd_ucs_set_unitsystem(h, 2), 0);
    EXPECT_EQ(h->unitSystem, 1);
    double dz = 5;
    EXPECT_EQ(qd_curpos_get_zmove_dz(h, &dz), -1);
    EXPECT_EQ(dz, 0.0);
    EXPECT_EQ(qd_snap_get_step(nullptr), -1.0);
}

TEST(QdPointAskSettings, CursorTextsCarryScaleDecimalsAndLabel)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    h->cursorPoint = {1234.5, -20, 0};
    qd_ucs_scale_set(h, 0.001, 2, "m");
    wchar_t x[32], y[32];
    ASSERT_EQ(qd_curpos_get_ucs(h, x, y, 32), 0);
    EXPECT_STREQ(x, L"X=1.23 m");
    EXPECT_STREQ(y, L"Y=-0.02 m");
    EXPECT_EQ(qd_curpos_get_ucs(h, x, y, 5), -1);
    qd_ucs_scale_set(h, 1, 0, "a label much longer than thirty-nine chars");
    EXPECT_EQ(h->unitLabel[0], 0);
}

} // namespace
