// The ball segment: its builders, profile, and its face, mesh, surface, edge-picture, count and scale
// handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Each part has a pen of its own, and none equals 96, the pen the face test expects on everything
// else, so a pen alone tells which part a node came from.
constexpr uint16_t kBase = 2, kBody = 3, kCut = 4;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kZ{0, 0, 1};

// A dome of base radius 3 and height h over the origin, its axis +Z.
void addSegment(TestModel& m, double h, double cut, uint16_t flags = 0)
{
    // ASSERT_EQ leaves only this helper, so after a failed build the calling test still runs on,
    // with a model that lacks the segment.
    ASSERT_EQ(0, gm_ballsegment_cutted(&m.m, &kOrigin, &kZ, &kX, 3, h, cut, kBase, kBody, kCut, flags));
}

// Reads only the segment that starts at node 0. The helper returns a value, so it can't use
// ASSERT; after a failed read the caller gets the zeroed struct with whatever the read put into
// it.
gm_ballsegment_data readSegment(const TestModel& m)
{
    gm_ballsegment_data s{};
    EXPECT_EQ(0, gm_ballsegment_read(&m.m, 0, &s));
    return s;
}

// Builds a dome, draws it into an edge and a shadow model and returns the tally of both. look is
// the direction of sight and not the way to the eye: {0, 0, 1} looks up at the base from below.
PictureCounts segmentPicture(double h, double cut, uint16_t flags, gm_point look)
{
    TestModel src, edges, shadow;
    addSegment(src, h, cut, flags);
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    // The last two arguments belong together: 16 segments to the circle and the angle of one of
    // them.
    EXPECT_EQ(0, gm_ballsegment_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, GM_2PI / 16));
    EXPECT_EQ(4, index);
    return countPicture(edges, shadow);
}

} // namespace

TEST(GmBallSegment, BuildersStoreFourNodesAndRefuseDegenerateInput)
{
    TestModel m;
    const gm_point d{0, 0, 2};
    // The axis is given with length 2 and the height 5 exceeds the radius 3, so this one call
    // shows both the normalising and the lowering of the height.
    ASSERT_EQ(0, gm_ballsegment(&m.m, &kOrigin, &d, nullptr, 3, 5, kBase, kBody, 0x101));
    ASSERT_EQ(4, m.m.count);
    // The third node carries the flags in place of a pen. The fourth holds the cut pen, which this
    // builder doesn't take, and so shows 99.
    const uint16_t types[4] = {2571, 2572, 2573, 2574}, pens[4] = {kBase, kBody, 0x101, 99};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
    }
    EXPECT_TRUE(pointExact(m.pointAt(1), kZ));
    gm_point defaultNormal;
    // A null normal must give the same vector as the kernel's default for the unit axis, to the
    // last bit.
    gm_vector_default_normal(&kZ, &defaultNormal);
    EXPECT_TRUE(pointExact(m.pointAt(2), defaultNormal));
    EXPECT_TRUE(pointExact(m.pointAt(3), {3, 3, 0})); // the height lowered to the base radius

    // The limits are built from the kernel's own tolerance, so the cases stay on the right side of
    // it if it changes.
    const double tol = gm_equpoint_tolerance();
    const gm_point zero{0, 0, 0}, nanPoint{std::nan(""), 0, 0};
    struct Case {
        const char* what;
        gm_point base, dir, normal;
        double a, h, c;
        int result;
    };
    // Each row spoils one input and keeps the rest valid. For a = 1 the cut radius 1 - tol is the
    // largest accepted here, and 1 - tol / 2 is refused. Not-a-number has rows of its own because
    // it compares false with everything, so a check of the form h < tol wouldn't catch it.
    const Case cases[] = {
        {"base radius below the tolerance", kOrigin, kZ, kX, tol / 2, 1, 0, -1},
        {"height below the tolerance", kOrigin, kZ, kX, 1, tol / 2, 0, -1},
        {"cut radius of a less the tolerance", kOrigin, kZ, kX, 1, 0.5, 1 - tol, 0},
        {"cut radius just above it", kOrigin, kZ, kX, 1, 0.5, 1 - tol / 2, -1},
        {"height not a number", kOrigin, kZ, kX, 1, std::nan(""), 0, -1},
        {"infinite base radius", kOrigin, kZ, kX, INFINITY, 1, 0, -1},
        {"base not a number", nanPoint, kZ, kX, 1, 1, 0, -1},
        {"zero axis", kOrigin, zero, kX, 1, 1, 0, -1},
        {"zero normal", kOrigin, kZ, zero, 1, 1, 0, -1},
        {"normal not a number", kOrigin, kZ, nanPoint, 1, 1, 0, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_ballsegment_cutted(&one.m, &c.base, &c.dir, &c.normal, c.a, c.h, c.c, 1, 1, 1, 0))
            << c.what;
        // A refused call must leave the model empty, with no first nodes of a run behind.
        EXPECT_EQ(c.result == 0 ? 4 : 0, one.m.count) << c.what;
    }
    FullModel full;
    EXPECT_EQ(-2, gm_ballsegment(&full.m, &kOrigin, &kZ, nullptr, 1, 1, 1, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBallSegment, SphereAndCutFollowFromTheBaseAndHeight)
{
    struct Case {
        double a, h, c;
    };
    // Worked for a = 3, h = 1: R = (9 + 1) / 2 = 5, the centre lies at z = 1 - 5 = -4, and the
    // base circle is hypot(3, 4) = 5 away from it.
    for (const Case& c : {Case{3, 1, 0}, Case{3, 2, 1}, Case{3, 3, 0}, Case{5, 0.5, 4}}) {
        TestModel m;
        ASSERT_EQ(0, gm_ballsegment_cutted(&m.m, &kOrigin, &kZ, &kX, c.a, c.h, c.c, 1, 1, 1, 0));
        const gm_ballsegment_data s = readSegment(m);
        const double R = (c.a * c.a + c.h * c.h) / (2 * c.h);
        EXPECT_DOUBLE_EQ(R, s.sphereRadius);
        // The base circle and the top lie on the sphere.
        EXPECT_NEAR(R, std::hypot(c.a, s.sphereCentre.z), 1e-12);
        EXPECT_NEAR(R, c.h - s.sphereCentre.z, 1e-12);
        // The cut circle lies on it too.
        EXPECT_NEAR(R, std::hypot(c.c, s.cutHeight - s.sphereCentre.z), 1e-12);
        // The base is at the origin and the axis is +Z, so a height above the base is also a z
        // coordinate.
        EXPECT_EQ(s.cutHeight, s.cutCentre.z);
    }
    // A hemisphere: R = a, S = P.
    TestModel half;
    addSegment(half, 3, 0);
    EXPECT_DOUBLE_EQ(3, readSegment(half).sphereRadius);
    EXPECT_TRUE(pointNear(readSegment(half).sphereCentre, kOrigin));
}

TEST(GmBallSegment, ProfileRingsLieOnTheSphereAndEndAtTheApexOrTheCut)
{
    for (double cut : {0.0, 1.2}) {
        TestModel m;
        addSegment(m, 2, cut);
        const gm_ballsegment_data s = readSegment(m);
        // The rings must keep to the same rules at either fineness; only their number may differ.
        for (int segs : {16, 32}) {
            const auto rings = gm_ballsegment_profile_rings(s, segs);
            ASSERT_GE(rings.size(), 3u);
            // The first ring is the base circle as stored, hence the exact comparison; the later
            // ones are computed and get a margin.
            EXPECT_TRUE(pointExact(rings[0].centre, kOrigin));
            EXPECT_EQ(3, rings[0].radius);
            for (size_t k = 1; k < rings.size(); ++k) {
                // Strictly smaller: a ring repeated at the apex or the cut would give a band
                // without height.
                EXPECT_LT(rings[k].radius, rings[k - 1].radius);
                EXPECT_NEAR(s.sphereRadius, std::hypot(rings[k].radius, rings[k].centre.z - s.sphereCentre.z), 1e-9);
            }
            // Compared exactly, so the last ring has to carry 0 or the cut radius itself; a sine
            // that rounds to 1e-17 at the apex would fail here.
            EXPECT_EQ(cut, rings.back().radius);
        }
    }
}

TEST(GmBallSegment, FaceModelPensAndCounts)
{
    for (double cut : {0.0, 1.0}) {
        for (uint16_t flags : {0, 0x01}) {
            SCOPED_TRACE("cut " + std::to_string(cut) + " flags " + std::to_string(flags));
            TestModel src, faces;
            addSegment(src, 2, cut, flags);
            int index = 0;
            ASSERT_EQ(0, gm_ballsegment_to_facemodel(&src.m, &index, &faces.m, 16));
            EXPECT_EQ(4, index);
            index = 0;
            // The counter must foretell exactly what the face handler writes. The index goes back
            // to 0 first because the handler has moved it past the run.
            EXPECT_EQ(faces.m.count, gm_ballsegment_count_face_nodes(&src.m, &index, 16));
            const gm_ballsegment_data s = readSegment(src);
            const int rings = static_cast<int>(gm_ballsegment_profile_rings(s, flags ? 32 : 16).size());
            // The rings bound rings - 1 bands of 16 facets. All but the top one have four corners,
            // 64 nodes a band; the top band has triangles at an apex and four corners at a cut.
            // Five rings give 48 + 192 = 240 nodes uncut and 256 cut, which leaves no room for
            // faces closing the base or the cut.
            EXPECT_EQ(16 * (cut > 0 ? 4 : 3) + (rings - 2) * 64, faces.m.count);
            int basePens = 0, cutPens = 0;
            for (int i = 0; i < faces.m.count; ++i) {
                const uint16_t pen = faces.pen(i);
                const gm_point p = faces.pointAt(i);
                EXPECT_NEAR(s.sphereRadius, std::sqrt(dist2(p, s.sphereCentre)), 1e-9);
                if (pen == kBase) {
                    ++basePens;
                    EXPECT_NEAR(0, p.z, 1e-12); // on the base circle
                } else if (pen == kCut) {
                    ++cutPens;
                    EXPECT_NEAR(s.cutHeight, p.z, 1e-12);
                } else {
                    EXPECT_EQ(96, pen);
                }
            }
            // One base edge for each of the 16 facets, and as many at the cut if there is one.
            EXPECT_EQ(16, basePens);
            EXPECT_EQ(cut > 0 ? 16 : 0, cutPens);
        }
    }
    // The finer profile has about twice as many bands.
    TestModel coarse, fine;
    addSegment(coarse, 3, 0, 0);
    addSegment(fine, 3, 0, 0x01);
    int i1 = 0, i2 = 0;
    const int n1 = gm_ballsegment_count_face_nodes(&coarse.m, &i1, 16);
    const int n2 = gm_ballsegment_count_face_nodes(&fine.m, &i2, 16);
    // The 48 nodes taken off are the 16 triangles at the apex, so whole bands are compared. Five
    // rings against nine would give 192 and 448 nodes, a ratio of 2.33, hence the wide margin.
    EXPECT_NEAR(2.0, static_cast<double>(n2 - 48) / (n1 - 48), 0.5);
}

TEST(GmBallSegment, MeshAndSurfaceRunFromTheTopToTheBase)
{
    TestModel src, mesh, closedMesh, surface;
    addSegment(src, 2, 1);
    const gm_ballsegment_data s = readSegment(src);
    // The profile starts at the base while the mesh starts at the top; only the number of rings is
    // used here.
    const int rows = static_cast<int>(gm_ballsegment_profile_rings(s, 16).size());
    int index = 0;
    ASSERT_EQ(0, gm_ballsegment_to_meshmodel(&src.m, &index, &mesh.m, 16, 0));
    // An open mesh of 16 segments needs 17 columns, the last repeating the first to close the
    // dome. The first four vertices also carry the pen, the rows, the columns and the mesh flags
    // in their pens.
    ASSERT_EQ(rows * 17, mesh.m.count);
    EXPECT_EQ(kBase, mesh.pen(0));
    EXPECT_EQ(rows, mesh.pen(1));
    EXPECT_EQ(17, mesh.pen(2));
    EXPECT_EQ(33, mesh.pen(3));
    EXPECT_NEAR(s.cutHeight, mesh.pointAt(0).z, 1e-12);              // the cut ring first
    EXPECT_NEAR(0, mesh.pointAt(mesh.m.count - 1).z, 1e-12);        // the base ring last
    index = 0;
    ASSERT_EQ(0, gm_ballsegment_to_meshmodel(&src.m, &index, &closedMesh.m, 16, 0x1000));
    // With 0x1000 the repeated column is gone, and the fourth pen changes from 33 to 97.
    EXPECT_EQ(rows * 16, closedMesh.m.count);
    EXPECT_EQ(97, closedMesh.pen(3));
    index = 0;
    ASSERT_EQ(0, gm_ballsegment_to_surfacemodel(&src.m, &index, &surface.m, 16));
    // One head node with the rows and columns, then a normal and a point for each grid place,
    // which is why the loop below starts at 1 and steps by 2.
    ASSERT_EQ(1 + 2 * rows * 16, surface.m.count);
    EXPECT_TRUE(pointExact(surface.pointAt(0), {static_cast<double>(rows), 16, 0}));
    for (int i = 1; i < surface.m.count; i += 2) {
        const gm_point n = surface.pointAt(i), p = surface.pointAt(i + 1);
        // On a sphere the outward unit normal is the way from the centre to the point, divided by
        // the radius.
        EXPECT_TRUE(pointNear(n, scale(sub(p, s.sphereCentre), 1 / s.sphereRadius), 1e-9));
    }
}

TEST(GmBallSegment, EdgePictureViews)
{
    // Along the axis from the base side: the base circle only and a base disc of kind bits 0.
    const PictureCounts fromBase = segmentPicture(2, 1, 0, {0, 0, 1});
    // The eye is below the base, which covers the narrower cut circle, so nothing else is drawn.
    EXPECT_EQ(1, fromBase.total());
    EXPECT_EQ(1, fromBase.of(GMNODE_CIRCLE_CENTER, kBase));
    EXPECT_EQ(std::vector<uint16_t>{10}, fromBase.hideKinds);
    // ... where flag 0x100 adds the cut circle and hides facet by facet.
    const PictureCounts fromBaseFine = segmentPicture(2, 1, 0x100, {0, 0, 1});
    EXPECT_EQ(1, fromBaseFine.of(GMNODE_CIRCLE_CENTER, kCut));
    EXPECT_GT(fromBaseFine.hideKinds.size(), 16u);
    // From the top: both circles, the disc of kind bits 1.
    const PictureCounts fromTop = segmentPicture(2, 1, 0, {0, 0, -1});
    EXPECT_EQ(2, fromTop.total());
    EXPECT_EQ(std::vector<uint16_t>{11}, fromTop.hideKinds);
    // From the side: the base as a half arc, the dome's outline over it.
    const PictureCounts side = segmentPicture(2, 0, 0, {0, -1, 0});
    EXPECT_EQ(1, side.of(GMNODE_ARC_CENTER, kBase));
    EXPECT_EQ(1, side.of(GMNODE_ARC_CENTER, kBody));
    EXPECT_EQ(std::vector<uint16_t>{2}, side.hideKinds);
    const PictureCounts sideCut = segmentPicture(2, 1, 0, {0, -1, 0});
    // The cut takes the top out of the outline and leaves an arc on either side of it.
    EXPECT_EQ(2, sideCut.of(GMNODE_ARC_CENTER, kBody));
    EXPECT_EQ(1, sideCut.of(GMNODE_ARC_CENTER, kCut));
    EXPECT_EQ(std::vector<uint16_t>{0}, sideCut.hideKinds);
    // A hemisphere's silhouette always crosses the dome.
    const PictureCounts hemisphere = segmentPicture(3, 0, 0, {-0.2, -0.3, -1});
    // The sphere's centre lies in the base plane here, so any tilted silhouette circle has one
    // half above that plane, on the dome.
    EXPECT_EQ(1, hemisphere.of(GMNODE_ARC_CENTER, kBase));
    EXPECT_EQ(1, hemisphere.of(GMNODE_ARC_CENTER, kBody));
    EXPECT_EQ((std::vector<uint16_t>{3, 2}), hemisphere.hideKinds);
    // A flat dome seen from its top with the silhouette off the dome: the base and cut circles only, and a
    // base disc of kind bits 1.
    const PictureCounts flat = segmentPicture(1, 1, 0, {-0.2, -0.3, -1});
    // With a = 3 and h = 1 the sphere has R = 5 and its centre at z = -4. This view is tilted so
    // that the silhouette rises 5 * 0.339 = 1.70 above the centre, to z = -2.30, which is still
    // under the base.
    EXPECT_EQ(1, flat.of(GMNODE_CIRCLE_CENTER, kBase));
    EXPECT_EQ(1, flat.of(GMNODE_CIRCLE_CENTER, kCut));
    EXPECT_EQ(2, flat.total());
    EXPECT_EQ(std::vector<uint16_t>{11}, flat.hideKinds);
    // Seen obliquely from below, the base circle whole and the dome's outline beyond it.
    const PictureCounts below = segmentPicture(2, 0, 0, {-0.5, -0.8, 0.6});
    // The silhouette reaches z = -1.25 + 3.25 * 0.844 = 1.49 here, above the base and below the
    // top at 2, so part of it is on the dome.
    EXPECT_EQ(1, below.of(GMNODE_CIRCLE_CENTER, kBase));
    EXPECT_EQ(1, below.of(GMNODE_ARC_CENTER, kBody));
    EXPECT_EQ((std::vector<uint16_t>{2, 2}), below.hideKinds);
}

TEST(GmBallSegment, ScaleKeepsTheDomeRound)
{
    TestModel m;
    addSegment(m, 2, 1);
    const gm_cs cs = diagonalCs(2, 3, 4);
    int index = 0;
    ASSERT_EQ(0, gm_ballsegment_scale(&m.m, &index, &cs, 1));
    EXPECT_EQ(4, index);
    // The stored sizes are (3, 2, 1). Both radii take the factor 2 of the normal's axis X and the
    // height takes 4 from Z; the factor 3 of Y isn't used, since a second radius would make the
    // base an ellipse.
    EXPECT_TRUE(pointNear(m.pointAt(3), {6, 8, 2}));
    // The scaled axis would be (0, 0, 4); it has to be stored as a unit vector again.
    EXPECT_TRUE(pointNear(m.pointAt(1), kZ));
    EXPECT_TRUE(pointNear(m.pointAt(2), kX));
}

TEST(GmBallSegment, HandlersPassOverACutRunAndReportMemoryThatRunsOut)
{
    TestModel cut, out;
    addSegment(cut, 2, 1);
    // Without its fourth node the run is incomplete. The handlers must still move the index on by
    // 4 and write nothing.
    gm_model_delete_node(&cut.m, 3);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -1, -1});
    int index = 0;
    EXPECT_EQ(-1, gm_ballsegment_to_surfacemodel(&cut.m, &index, &out.m, 16));
    EXPECT_EQ(4, index);
    index = 0;
    EXPECT_EQ(-1, gm_ballsegment_to_edgepic(&cut.m, &index, &eye, &out.m, &out.m, 16, 0.3));
    index = 0;
    // The counter answers 0 for such a run, not -1.
    EXPECT_EQ(0, gm_ballsegment_count_face_nodes(&cut.m, &index, 16));
    EXPECT_EQ(0, out.m.count);

    TestModel src;
    addSegment(src, 2, 1);
    FullModel full;
    index = 0;
    EXPECT_EQ(-2, gm_ballsegment_to_facemodel(&src.m, &index, &full.m, 16));
    index = 0;
    EXPECT_EQ(-2, gm_ballsegment_to_meshmodel(&src.m, &index, &full.m, 16, 0));
    index = 0;
    // No shadow model is given, so the -2 can only come from the edge model.
    EXPECT_EQ(-2, gm_ballsegment_to_edgepic(&src.m, &index, &eye, &full.m, nullptr, 16, 0.3));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBallSegment, PicturesFromSixEyes)
{
    TestModel src;
    addSegment(src, 2, 1.2);
    const gm_point beside{8, 0, 0};
    // The uncut dome stands clear of the first, which ends at x = 3 while this one begins at 8 -
    // 2.5 = 5.5.
    ASSERT_EQ(0, gm_ballsegment(&src.m, &beside, &kZ, &kX, 2.5, 1.5, kBase, kBody, 0));
    checkPictures(src, "ballsegment",
                  {{"base", {0, 0, 1}}, {"top", {0, 0, -1}}, {"side", {0, 1, 0}}, {"above", {-0.5, -0.8, -0.6}},
                   {"below", {-0.5, -0.8, 0.6}}, {"steep", {-0.15, -0.25, -1}}},
                  0x01);
}
