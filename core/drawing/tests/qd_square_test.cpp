// The square rule of rectangle askings and the rubber band that follows it while Shift is held.
#include "qd_test_support.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/pointask/qd_square.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Holds a key down in this thread's keyboard state (what GetKeyState reads) while it lives.
class HeldKey {
public:
    explicit HeldKey(int key)
    {
        GetKeyboardState(saved_);
        BYTE keys[256];
        std::copy(saved_, saved_ + 256, keys);
        keys[key] = 0x80;
        SetKeyboardState(keys);
    }
    ~HeldKey() { SetKeyboardState(saved_); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    BYTE saved_[256];
};

void expectPoint(const gm_point& got, const gm_point& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// The corner points of the rendered rubber band of the running rectangle asking.
std::vector<gm_point> bandPoints(qd_handle_type* h)
{
    qd_feedback_paint(h, 1);
    const qd_object* o = qd_object_lookup(h, 3, 3, QD_FEEDBACK_BAND, 0);
    std::vector<gm_point> out;
    if (o)
        for (int i = 0; i < o->picture.count; ++i)
            out.push_back(gm_node_point(o->picture.nodes[i]));
    return out;
}

} // namespace

TEST(QdSquareConstraint, LongerEdgeInTheCursorsQuadrant)
{
    struct Case {
        const char* what;
        gm_point base, dir1, dir2, point, want;
        int result;
    };
    const Case cases[] = {
        {"wide", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {30, 10, 0}, {30, 30, 0}, 0},
        {"tall", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, -40, 0}, {40, -40, 0}, 0},
        {"third quadrant", {5, 5, 2}, {1, 0, 0}, {0, 1, 0}, {-15, -1, 2}, {-15, -15, 2}, 0},
        {"long directions", {0, 0, 0}, {7, 0, 0}, {0, 0.5, 0}, {-8, 3, 0}, {-8, 8, 0}, 0},
        {"point off the plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {20, 10, 9}, {20, 20, 0}, 0},
        {"on an edge line", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {12, 0, 0}, {12, 12, 0}, 0},
        {"on the base", {3, 4, 0}, {1, 0, 0}, {0, 1, 0}, {3, 4, 0}, {3, 4, 0}, 0},
        {"rotated edges", {0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 10, 0}, {0, 10, 0}, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {30, 10, 0}, {30, 10, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm_point p = c.point;
        EXPECT_EQ(qd_square_constraint(&c.base, &c.dir1, &c.dir2, &p), c.result);
        expectPoint(p, c.want);
    }
}

// Oblique edges give a rhombus: both edges from the base as long as the longer projection.
TEST(QdSquareConstraint, ObliqueEdgesAreEquallyLong)
{
    const gm_point base{1, 2, 0}, dir1{1, 0, 0}, dir2{1, 1, 0};
    gm_point p{21, 7, 0};
    ASSERT_EQ(qd_square_constraint(&base, &dir1, &dir2, &p), 0);
    const double l = 20.0; // the projection on dir1 (20) is longer than the one on dir2 (12.5 sqrt 2)
    expectPoint(p, {1 + l + l / std::sqrt(2.0), 2 + l / std::sqrt(2.0), 0});
}

// A rectangle band becomes a square only with Shift held and the asking's square flag; the
// centred rectangle squares about its centre.
TEST(QdFeedback, ShiftSquaresTheRectangleBand)
{
    auto h = qdtest::windowless(200, 200);
    h->picMode = 1;
    qd_pointask_state& a = h->pointAsk;
    a.base = {10, 10, 0};
    a.current = {40, 20, 0};
    a.dir1 = {1, 0, 0};
    a.dir2 = {0, 1, 0};
    struct Case {
        const char* what;
        uint16_t kind, flags;
        bool shift;
        std::vector<gm_point> want;
    };
    const std::vector<gm_point> rectangle = {{10, 10, 0}, {40, 10, 0}, {40, 20, 0}, {10, 20, 0}, {10, 10, 0}};
    const std::vector<gm_point> square = {{10, 10, 0}, {40, 10, 0}, {40, 40, 0}, {10, 40, 0}, {10, 10, 0}};
    const Case cases[] = {
        {"no shift", 4, 0x40, false, rectangle},
        {"shift without the flag", 4, 0x3F, true, rectangle},
        {"shift and flag", 4, 0x40, true, square},
        {"centred", 13, 0x40, true, {{-20, -20, 0}, {40, -20, 0}, {40, 40, 0}, {-20, 40, 0}, {-20, -20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.kind = c.kind;
        a.flags = c.flags;
        std::vector<gm_point> got;
        if (c.shift) {
            HeldKey shift(VK_SHIFT);
            ASSERT_LT(GetKeyState(VK_SHIFT), 0);
            got = bandPoints(h.get());
        } else {
            got = bandPoints(h.get());
        }
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i)
            expectPoint(got[i], c.want[i]);
    }
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}
