// Skin edge pictures: profile lines, silhouette seams, hiding faces, self-hiding against the skin's own
// faces, and the pictures of a skin and a path skin from fixed eyes.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/primitives/gm_pathskin.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/primitives/tests/gm_skin_fixture.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

constexpr uint16_t kSkinPen = 3;

// Two parallel circles of radius 5, the lower one (pen 1) at z = 0, the upper one (pen 2) at z = 10.
void addTube(TestModel& m, uint16_t flags)
{
    ASSERT_EQ(0, gm_skin(&m.m, 2, 0, kSkinPen, flags));
    addCircle(m, 0, 5, 1);
    addCircle(m, 10, 5, 2);
}

struct Line {
    uint16_t pen;
    gm_point a, b;
};

// The lines (2-point polylines) of a picture.
std::vector<Line> linesOf(const TestModel& m)
{
    std::vector<Line> lines;
    for (int i = 0; i + 1 < m.m.count; ++i) {
        if (m.type(i) == GMNODE_PLINE_STARTPOINT && m.type(i + 1) == GMNODE_PLINE_ENDPOINT) {
            lines.push_back({m.pen(i), m.pointAt(i), m.pointAt(i + 1)});
        }
    }
    return lines;
}

// The skin seen from a circle round the tube's transition (a circle below, a square above) and a path skin.
void addTransition(TestModel& m)
{
    ASSERT_EQ(0, gm_skin(&m.m, 2, 0, kSkinPen,
                         GM_SKIN_PROFILE_SILHOUETTES | GM_SKIN_SEAM_SILHOUETTES | GM_SKIN_INNER_SEAMS_SOFT |
                             GM_SKIN_CORNER_SEAMS | GM_SKIN_QUADRILATERALS));
    addCircle(m, 0, 5, 1);
    addPolyline(m, squarePoints(0, 0, 12, 8), 2);
}

void addBend(TestModel& m)
{
    ASSERT_EQ(0, gm_skin_with_path(&m.m, gm_vector_t(0, 1, 0), kSkinPen,
                                   GM_SKIN_PROFILE_SILHOUETTES | GM_SKIN_SEAM_SILHOUETTES | GM_SKIN_CORNER_SEAMS));
    addPolyline(m, {{20, 0, 0}, {20, 0, 10}, {30, 0, 20}, {40, 0, 20}}, 5);
    addPolyline(m, squarePoints(20, 0, 0, 6), 1);
    addPolyline(m, {{40, -4, 24}, {40, -4, 16}, {40, 4, 16}, {40, 4, 24}, {40, -4, 24}}, 2);
}

} // namespace

TEST(GmSkinEdgepic, ParallelCirclesFromTheSideShowTheCirclesAndTwoSilhouetteSeams)
{
    TestModel src, edges, shadow;
    addTube(src, GM_SKIN_TRIANGLES | GM_SKIN_SEAM_SILHOUETTES | 0x07);
    const gm_eyeinfo eye = eyeLookingAlong({0, 1, 0});
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 0, 0, 98, 16, kTwoPi / 16));
    EXPECT_EQ(src.m.count, index);
    const std::vector<Line> lines = linesOf(edges);
    std::map<uint16_t, int> byPen;
    std::vector<Line> seams;
    for (const Line& l : lines) {
        ++byPen[l.pen];
        if (l.pen == kSkinPen) {
            seams.push_back(l);
        }
    }
    EXPECT_EQ(16, byPen[1]);
    EXPECT_EQ(16, byPen[2]);
    ASSERT_EQ(2u, seams.size());
    EXPECT_EQ(34u, lines.size());
    // The seams at 180 and at 0 degrees: where the faces turn from the eye to the back.
    EXPECT_TRUE(pointNear(seams[0].a, {-5, 0, 0}, 1e-9));
    EXPECT_TRUE(pointNear(seams[0].b, {-5, 0, 10}, 1e-9));
    EXPECT_TRUE(pointNear(seams[1].a, {5, 0, 0}, 1e-9));
    EXPECT_TRUE(pointNear(seams[1].b, {5, 0, 10}, 1e-9));
    // Two triangles per quadrilateral as hiding faces.
    const PictureCounts counts = countPicture(edges, shadow);
    EXPECT_EQ(32u, counts.hideKinds.size());
    for (int v : counts.hideVertices) {
        EXPECT_EQ(3, v);
    }
}

TEST(GmSkinEdgepic, ProfilesAndSeamsFollowTheirFlags)
{
    const gm_eyeinfo eye = eyeLookingAlong({-0.3, 1, -0.4});
    struct Case {
        const char* what;
        uint16_t flags;
        int pen3; // seam and silhouette lines in the skin pen
    };
    // Quadrilaterals of two circles of 17 points: 16 seams, the first and the last at one place.
    const Case cases[] = {
        {"every seam drawn", GM_SKIN_QUADRILATERALS, 17},
        {"inner seams soft", GM_SKIN_QUADRILATERALS | GM_SKIN_INNER_SEAMS_SOFT, 2},
        {"no seams", GM_SKIN_QUADRILATERALS | 0x07, 0},
    };
    for (const Case& c : cases) {
        TestModel src, edges;
        addTube(src, c.flags);
        int index = 0;
        ASSERT_EQ(0, gm_skin_to_edgepic(&src.m, &index, &eye, &edges.m, nullptr, 0, 0, 98, 16, kTwoPi / 16)) << c.what;
        int pen3 = 0;
        for (const Line& l : linesOf(edges)) {
            pen3 += l.pen == kSkinPen ? 1 : 0;
        }
        EXPECT_EQ(c.pen3, pen3) << c.what;
    }
    // A closed skin draws its first profile once, in the row that wraps back to it.
    TestModel closed, edges;
    ASSERT_EQ(0, gm_skin(&closed.m, 3, 0, kSkinPen, GM_SKIN_CLOSED | 0x07));
    addPolyline(closed, {{0, 0, 0}, {10, 0, 0}}, 1);
    addPolyline(closed, {{0, 10, 0}, {10, 10, 0}}, 2);
    addPolyline(closed, {{0, 5, 10}, {10, 5, 10}}, 4);
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_edgepic(&closed.m, &index, &eye, &edges.m, nullptr, 0, 0, 98, 16, kTwoPi / 16));
    std::map<uint16_t, int> byPen;
    for (const Line& l : linesOf(edges)) {
        ++byPen[l.pen];
    }
    EXPECT_EQ(1, byPen[1]);
    EXPECT_EQ(1, byPen[2]);
    EXPECT_EQ(1, byPen[4]);
    EXPECT_EQ(3u, linesOf(edges).size());
}

TEST(GmSkinEdgepic, ASelfHiddenSkinHidesItsBackBehindItsOwnFaces)
{
    // Seen from the front and above, the back half of the lower circle lies behind the front wall.
    const gm_eyeinfo eye = eyeLookingAlong({0, 1, -0.5});
    for (bool selfHidden : {true, false}) {
        TestModel src, picture;
        addTube(src, GM_SKIN_TRIANGLES | GM_SKIN_SEAM_SILHOUETTES | 0x07 | (selfHidden ? GM_SKIN_SELF_HIDDEN : 0));
        ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&src.m, &eye, &picture.m, 0, 98));
        int hidden = 0;
        for (int i = 0; i + 1 < picture.m.count; ++i) {
            if (picture.pen(i) != 98 || picture.type(i + 1) == GMNODE_PLINE_STARTPOINT) {
                continue;
            }
            ++hidden;
            for (const gm_point& p : {picture.pointAt(i), picture.pointAt(i + 1)}) {
                EXPECT_NEAR(0, p.z, 1e-6) << "only the lower circle is hidden";
                EXPECT_GT(p.y, -1e-6) << "only its back half";
            }
        }
        if (selfHidden) {
            EXPECT_GT(hidden, 0);
        } else {
            EXPECT_EQ(0, hidden) << "a skin without flag 0x08 is not hidden against itself";
        }
    }
}

TEST(GmSkinEdgepic, OneProfileAndPlanView)
{
    // One open profile: its line closed back to its first point in the first seam's pen.
    TestModel src, edges, shadow;
    ASSERT_EQ(0, gm_skin(&src.m, 1, 0, kSkinPen, GM_SKIN_FIRST_SEAM_HIDDEN));
    addPolyline(src, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 4);
    const gm_eyeinfo down = eyeLookingAlong({0, 0, -1});
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_edgepic(&src.m, &index, &down, &edges.m, &shadow.m, 0, 0, 98, 16, kTwoPi / 16));
    ASSERT_EQ(4, edges.m.count);
    EXPECT_EQ(4, edges.pen(0));
    EXPECT_EQ(4, edges.pen(1));
    EXPECT_EQ(99, edges.pen(2)); // the closing segment
    EXPECT_TRUE(pointExact(edges.pointAt(3), {0, 0, 0}));
    const PictureCounts counts = countPicture(edges, shadow);
    ASSERT_EQ(1u, counts.hideVertices.size());
    EXPECT_EQ(3, counts.hideVertices[0]);
    EXPECT_TRUE(pointExact(shadow.pointAt(1), {0, 0, 1})); // turned towards the eye

    // Plan view of the tube: the profiles stay in world coordinates.
    TestModel tube, top;
    addTube(tube, GM_SKIN_QUADRILATERALS | 0x07);
    index = 0;
    ASSERT_EQ(0, gm_skin_to_edgepic(&tube.m, &index, &down, &top.m, nullptr, 0, 0, 98, 16, kTwoPi / 16));
    for (const Line& l : linesOf(top)) {
        EXPECT_NEAR(5, std::hypot(l.a.x, l.a.y), 1e-9);
        EXPECT_TRUE(l.a.z == 0 || l.a.z == 10);
    }
    // Neither picture given: the skin is only prepared.
    index = 0;
    EXPECT_EQ(0, gm_skin_to_edgepic(&tube.m, &index, &down, nullptr, nullptr, 0, 0, 98, 16, kTwoPi / 16));
}

TEST(GmSkinEdgepic, PicturesFromSixEyes)
{
    TestModel src;
    addTransition(src);
    addBend(src);
    checkPictures(src, "skin",
                  {{"axis", {0, 0, -1}}, {"side", {0, 1, 0}}, {"top", {0.01, 0.02, -1}}, {"front", {-1, -0.6, -0.4}},
                   {"back", {1, -0.6, -0.4}}, {"steep", {-0.3, -0.2, -1}}},
                  0);
    TestModel tube, picture;
    addTube(tube, GM_SKIN_TRIANGLES | GM_SKIN_SEAM_SILHOUETTES | GM_SKIN_SELF_HIDDEN | 0x07);
    const gm_eyeinfo eye = eyeLookingAlong({0.2, 1, -0.5});
    ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&tube.m, &eye, &picture.m, 0, 98));
    ASSERT_EQ(0, gm_edgepic_to_polypic(&picture.m, 5));
    const tavtest::Image img = renderEdgePicture(picture.m, eye, 240, 240);
    const std::string diff = tavtest::compareWithGolden(img, L"core/geometry/primitives/tests/data/skin_selfhidden.png", 8, 0.002);
    EXPECT_TRUE(diff.empty()) << diff;
}
