// Silhouette arcs: which pieces of the circle are written for the angles of
// the start and end points.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_silhouette.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kO{0, 0, 0}, kZ{0, 0, 1}, kAxis{1, 0, 0};
// Start and end on the unit circle; the silhouette points are (1,0,0) (P) and (-1,0,0) (Q).
const gm_point kStart{0, 1, 0}, kEnd{0, -1, 0};
const gm_point kP{1, 0, 0}, kQ{-1, 0, 0};

struct SilhouetteCase {
    double a, b;
    std::vector<gm_point> starts; // start point of every arc written, in order
};

} // namespace

TEST(GmSilhouette, PiecesFollowTheAngles)
{
    const double deg = 3.14159265358979 / 180.0;
    const SilhouetteCase cases[] = {
        {200 * deg, 300 * deg, {kStart}},     // b beyond a: one arc start -> end
        {200 * deg, 100 * deg, {kStart}},     // start -> P only
        {200 * deg, 190 * deg, {kStart, kQ}}, // start -> P, then Q -> end (b past 181 degrees)
        {359.5 * deg, 100 * deg, {}},         // a full turn round: nothing from the start
        {100 * deg, 50 * deg, {kQ}},          // a below half a turn and above b: Q -> P
        {50 * deg, 100 * deg, {}},            // a below b, b before 181 degrees: nothing
        {50 * deg, 270 * deg, {kQ}},          // Q -> end
    };
    for (const SilhouetteCase& c : cases) {
        TestModel m;
        gm_emit_silhouette_arcs(&m.m, &kO, &kZ, 1.0, &kStart, &kEnd, c.a, c.b, &kAxis, 5);
        ASSERT_EQ(m.m.count, static_cast<int>(4 * c.starts.size())) << "a " << c.a / deg << ", b " << c.b / deg;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(m.at(static_cast<int>(4 * i)).type, GMNODE_ARC_CENTER);
            EXPECT_TRUE(pointExact(m.pointAt(static_cast<int>(4 * i + 2)), c.starts[i]))
                << "arc " << i << " for a " << c.a / deg << ", b " << c.b / deg;
        }
    }
}
