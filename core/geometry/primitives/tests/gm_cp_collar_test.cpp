// The circular collar on a plane: its builder and reader, and its face, mesh, surface, edge-picture and
// scale handlers, held against the closed forms of its cylinder and plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

constexpr uint16_t kPen = 3;
// One sixteenth of a full turn, matching the 16 segments that go with it in the edge-picture
// calls.
constexpr double kStep = 6.28318530717958 / 16;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kDown{0, 0, -1};

double radians(double degrees)
{
    return degrees * 3.14159265358979 / 180;
}

// A collar of diameter 2 on the floor z = 0 whose duct end is at (0, 0, 3), its axis tilted by tilt
// degrees towards +x (the foot lies at x = 3 tan(tilt)).
void addCollar(TestModel& m, uint16_t flags, double tilt = 0, double fillet = 0)
{
    // The tilt turns the axis within the xz plane, so y stays square to it. At 30 degrees the
    // direction is (0.5, 0, -0.866) and the foot lies at x = 1.73.
    const gm_point duct{0, 0, 3}, dir{std::sin(radians(tilt)), 0, -std::cos(radians(tilt))};
    // A failing ASSERT leaves only this helper; the calling test carries on with whatever the
    // model holds.
    ASSERT_EQ(0, gm_cp_collar(&m.m, &kOrigin, &kZ, &duct, &dir, 2, fillet, kPen, flags));
}

// The collar's cylinder and plane, from its nodes: the closed forms every curve of it must meet.
struct Solid {
    // axis is a unit vector from the duct to the foot; normal is taken as stored and must be of
    // unit length for offPlane to be a distance.
    gm_point duct, axis, foot, normal;
    double r;

    // at is the index of the first of the collar's four nodes.
    explicit Solid(const TestModel& m, int at = 0)
    {
        foot = m.pointAt(at);
        normal = m.pointAt(at + 1);
        duct = m.pointAt(at + 2);
        r = m.pointAt(at + 3).x / 2;
        // Foot and duct must differ. A collar whose axis runs along the plane stores the same
        // point for both and would divide by zero here.
        const gm_point d = sub(foot, duct);
        axis = scale(d, 1 / std::sqrt(dot(d, d)));
    }
    // Signed: negative on the duct's side, since the stored normal points away from the duct.
    double offPlane(const gm_point& p) const { return dot(sub(p, foot), normal); }
    // The part of p - D across the axis.
    gm_point radial(const gm_point& p) const
    {
        const gm_point d = sub(p, duct);
        return addScaled(d, axis, -dot(d, axis));
    }
    // Signed as well, negative inside the cylinder. The cylinder is taken as endless, so ends have
    // to be checked separately.
    double offCylinder(const gm_point& p) const { return std::sqrt(dot(radial(p), radial(p))) - r; }
};

// An arc or elliptic arc of an edge picture, by its four nodes.
struct Curve {
    // axis carries the semi-major length as well as the direction; ratio is the minor length over
    // the major one, and 1 makes the curve circular.
    gm_point centre, normal, axis;
    double start, end, ratio;
    uint16_t pen;

    gm_point at(double t) const
    {
        // The cross product gives only the direction, so the length comes from the axis. The angle
        // t therefore runs from axis towards normal x axis.
        const gm_point minor = scale(crossNormalized(normal, axis), std::sqrt(dot(axis, axis)) * ratio);
        return addScaled(addScaled(centre, axis, std::cos(t)), minor, std::sin(t));
    }
};

std::vector<Curve> curvesOf(const TestModel& edges)
{
    std::vector<Curve> curves;
    // The bound keeps the whole group of four nodes inside the model. Whole circles have a node
    // type of their own and are not collected here; tests that need them look for
    // GMNODE_CIRCLE_CENTER.
    for (int i = 0; i + 3 < edges.m.count; ++i) {
        if (edges.type(i) == GMNODE_ARC_CENTER) {
            const gm_point params = edges.pointAt(i + 3);
            curves.push_back({edges.pointAt(i), edges.pointAt(i + 1), edges.pointAt(i + 2), params.x, params.y,
                              params.z, edges.pen(i)});
        }
    }
    return curves;
}

int edgepic(const TestModel& src, const gm_point& look, TestModel& edges, TestModel& shadow, int flags = 0,
            bool withEdges = true)
{
    // index starts at 0, so the collar has to be the first primitive in src. With withEdges false
    // the generator gets a null edge model and edges stays untouched.
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    return gm_cp_collar_to_edgepic(&src.m, &index, &eye, withEdges ? &edges.m : nullptr, &shadow.m, 16, kStep,
                                   flags);
}

} // namespace

TEST(GmCpCollar, BuilderStoresTheAxisFootAndTurnsTheNormalAwayFromTheDuct)
{
    struct Case {
        const char* what;
        gm_point planeNormal, duct, dir;
        gm_point foot, storedNormal;
    };
    // The foot is the duct point moved along dir, either way, to the plane. Below the ceiling, (2,
    // 1, -4) + 4 * (1, 0, 1) = (6, 1, 0); at the wall, (-3, 0, 1) + 3 * (1, 1, 0) = (0, 3, 1). In
    // the second row dir points away from the plane and the foot is the same.
    const Case cases[] = {
        // The plane point (0, 0, 0) is not on the axis: node 2561 holds where the axis meets the plane.
        {"duct above the floor", kZ, {2, 1, 4}, {0, 0, -5}, {2, 1, 0}, kDown},
        {"normal given downwards", {0, 0, -2}, {2, 1, 4}, kZ, {2, 1, 0}, kDown},
        {"duct below the ceiling", kZ, {2, 1, -4}, {1, 0, 1}, {6, 1, 0}, kZ},
        {"wall, tilted axis", {1, 0, 0}, {-3, 0, 1}, {1, 1, 0}, {0, 3, 1}, {1, 0, 0}},
        // Within 0.1 degree of the plane the axis keeps the duct point as its foot.
        {"axis along the plane", kZ, {2, 1, 4}, {1, 0, 0.001}, {2, 1, 4}, kDown},
    };
    for (const Case& c : cases) {
        TestModel m;
        ASSERT_EQ(0, gm_cp_collar(&m.m, &kOrigin, &c.planeNormal, &c.duct, &c.dir, 1.5, 0.25, kPen, 0x1c7)) << c.what;
        ASSERT_EQ(4, m.m.count);
        const uint16_t types[] = {GMNODE_CP_COLLAR_PLANE_P, GMNODE_CP_COLLAR_PLANE_NORMAL, GMNODE_CP_COLLAR_DUCT_P,
                                  GMNODE_CP_COLLAR_DIMS};
        // The first node carries the pen and the second the flag word, unaltered; the other two
        // carry 0.
        const uint16_t pens[] = {kPen, 0x1c7, 0, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(types[i], m.type(i)) << c.what;
            EXPECT_EQ(pens[i], m.pen(i)) << c.what;
        }
        // Foot and normal are computed, hence compared with a tolerance; the duct point and the
        // dimensions must come through unchanged.
        EXPECT_TRUE(pointNear(m.pointAt(0), c.foot)) << c.what;
        EXPECT_TRUE(pointNear(m.pointAt(1), c.storedNormal)) << c.what;
        EXPECT_TRUE(pointExact(m.pointAt(2), c.duct)) << c.what;
        EXPECT_TRUE(pointExact(m.pointAt(3), {1.5, 0.25, 0})) << c.what;
    }
}

TEST(GmCpCollar, BuilderRefusesAndAppendsNothing)
{
    // A NaN makes every ordered comparison false, so a bare "smaller than the tolerance" test
    // would let it through; it needs rows of its own.
    const gm_point duct{0, 0, 3}, zero{0, 0, 0}, nan{std::nan(""), 0, 0};
    struct Case {
        const char* what;
        gm_point planePoint, planeNormal, duct, dir;
        double diameter, fillet;
    };
    // Each row spoils one argument of an otherwise valid call. The third moves the duct point
    // 0.000001 off the plane point, so the two count as one without being equal.
    const Case cases[] = {
        {"diameter below the point tolerance", kOrigin, kZ, duct, kDown, 0.000009, 0},
        {"diameter not a number", kOrigin, kZ, duct, kDown, std::nan(""), 0},
        {"duct point on the plane point", duct, kZ, {0, 0, 3.000001}, kDown, 2, 0},
        {"zero plane normal", kOrigin, zero, duct, kDown, 2, 0},
        {"zero duct direction", kOrigin, kZ, duct, zero, 2, 0},
        {"duct point not finite", kOrigin, kZ, nan, kDown, 2, 0},
        {"fillet not finite", kOrigin, kZ, duct, kDown, 2, INFINITY},
    };
    for (const Case& c : cases) {
        TestModel m;
        EXPECT_EQ(-1, gm_cp_collar(&m.m, &c.planePoint, &c.planeNormal, &c.duct, &c.dir, c.diameter, c.fillet, kPen,
                                   0))
            << c.what;
        // The count shows that the refusal comes before the first node is appended, leaving no
        // partial run behind.
        EXPECT_EQ(0, m.m.count) << c.what;
    }
    // Memory that runs out is the builder's result, not a success.
    FullModel full;
    // Running out of memory has its own code, -2, apart from the -1 for bad arguments.
    EXPECT_EQ(-2, gm_cp_collar(&full.m, &kOrigin, &kZ, &duct, &kDown, 2, 0, kPen, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmCpCollar, ReaderRefusesForeignAndCutRuns)
{
    TestModel m, out;
    addCollar(m, 0x05, 30, 0.5);
    gm_cp_collar_rec r;
    int index = 0;
    ASSERT_EQ(0, gm_cp_collar_read(&m.m, &index, &r));
    // A successful read leaves index just past the four nodes.
    EXPECT_EQ(4, index);
    EXPECT_TRUE(pointNear(r.axis, {0.5, 0, -std::sqrt(0.75)}));
    EXPECT_TRUE(pointNear(r.normal, kDown));
    EXPECT_EQ(1, r.r);
    EXPECT_EQ(0.5, r.fillet);
    EXPECT_EQ(0x05, r.flags);
    // This call comes before the checks of theta, semiMajor and minor. An oblique cut stretches
    // the radius along the tilt: 1 / cos(30) = 1.155.
    gm_cp_collar_oblique_ellipse(&r);
    EXPECT_NEAR(radians(30), r.theta, 1e-12);
    EXPECT_NEAR(1 / std::cos(radians(30)), r.semiMajor, 1e-12);
    // An ellipse is the same under a reversed minor axis, so either sign is right.
    EXPECT_TRUE(pointNear(r.minor, kY) || pointNear(r.minor, {0, -1, 0}));

    // Node 1 is the plane normal, in the middle of the run. The read fails but still moves index
    // on by four, to 5, so a loop driven by index cannot stall.
    index = 1;
    EXPECT_EQ(-1, gm_cp_collar_read(&m.m, &index, &r)) << "not a header";
    EXPECT_EQ(5, index);
    // Without its dimensions node the run is a header with two nodes behind it, which the handlers
    // below must refuse.
    gm_model_delete_node(&m.m, 3);
    const gm_eyeinfo eye = eyeLookingAlong({1, 1, -1});
    const gm_cs cs = diagonalCs(2, 2, 2);
    using Call = int (*)(TestModel&, TestModel&, int*, const gm_eyeinfo&, const gm_cs&);
    // The lambdas capture nothing and so convert to one function pointer type; each takes the same
    // arguments and ignores those its handler has no use for.
    const Call calls[] = {
        [](TestModel& s, TestModel& o, int* i, const gm_eyeinfo&, const gm_cs&) {
            return gm_cp_collar_to_facemodel(&s.m, i, &o.m, 16);
        },
        [](TestModel& s, TestModel& o, int* i, const gm_eyeinfo&, const gm_cs&) {
            return gm_cp_collar_to_meshmodel(&s.m, i, &o.m, 16, 0);
        },
        [](TestModel& s, TestModel& o, int* i, const gm_eyeinfo&, const gm_cs&) {
            return gm_cp_collar_to_surfacemodel(&s.m, i, &o.m, 16);
        },
        [](TestModel& s, TestModel& o, int* i, const gm_eyeinfo& e, const gm_cs&) {
            // o stands in for both the edge picture and the shadow model, so the count of 0 at the
            // end covers both outputs.
            return gm_cp_collar_to_edgepic(&s.m, i, &e, &o.m, &o.m, 16, kStep, 0x01);
        },
        [](TestModel& s, TestModel&, int* i, const gm_eyeinfo&, const gm_cs& c) {
            return gm_cp_collar_scale(&s.m, i, &c, 1);
        },
    };
    for (const Call call : calls) {
        index = 0;
        EXPECT_EQ(-1, call(m, out, &index, eye, cs));
        // index reaches 4 although three nodes are left: the step is the nominal run length, not
        // what was found.
        EXPECT_EQ(4, index);
    }
    EXPECT_EQ(0, out.m.count);
    EXPECT_TRUE(pointExact(m.pointAt(2), {0, 0, 3})) << "a cut run is not scaled";
}

TEST(GmCpCollar, FacesAndMeshesHonourTheHiddenRims)
{
    // The four values run through the combinations of two bits: 0x01 hides the duct rim, 0x02 the
    // foot rim.
    for (const uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces, mesh, closed;
        addCollar(src, flags, 40);
        int index = 0;
        ASSERT_EQ(0, gm_cp_collar_to_facemodel(&src.m, &index, &faces.m, 16));
        ASSERT_EQ(4 * 16, faces.m.count);
        // Face k: D_k, D_k+1, F_k+1, F_k with the edge pens end, 96, foot, 96.
        for (int k = 0; k < 16; ++k) {
            // Pen 99 takes the place of the collar's pen on a hidden rim; the edges along the axis
            // keep 96 whatever the flags.
            EXPECT_EQ((flags & 0x01) ? 99 : kPen, faces.pen(4 * k)) << flags;
            EXPECT_EQ(96, faces.pen(4 * k + 1)) << flags;
            EXPECT_EQ((flags & 0x02) ? 99 : kPen, faces.pen(4 * k + 2)) << flags;
            EXPECT_EQ(96, faces.pen(4 * k + 3)) << flags;
        }

        index = 0;
        ASSERT_EQ(0, gm_cp_collar_to_meshmodel(&src.m, &index, &mesh.m, 16, 0));
        // Two rows of 17 points, the last of a row repeating its first so that the mesh closes.
        // Nodes 1 and 2 carry these sizes in their pens, node 3 the hidden-edge bits.
        ASSERT_EQ(2 * 17, mesh.m.count);
        EXPECT_EQ(2, mesh.pen(1));
        EXPECT_EQ(17, mesh.pen(2));
        EXPECT_EQ((flags & 0x01) != 0, (mesh.pen(3) & GM_MESH_EDGE1_HIDDEN) != 0) << flags;
        // The foot row is hidden by its flag as the reduction's second row is.
        EXPECT_EQ((flags & 0x02) != 0, (mesh.pen(3) & GM_MESH_EDGE2_HIDDEN) != 0) << flags;
        // Row 1 the duct end, row 2 the foot; each repeats its first point.
        const Solid solid(src);
        // A point of the duct rim lies in the plane through the duct square to the axis, so its
        // offset along the axis is zero. The foot row starts at node 17.
        EXPECT_NEAR(0, dot(sub(mesh.pointAt(0), solid.duct), solid.axis), 1e-12);
        EXPECT_NEAR(0, solid.offPlane(mesh.pointAt(17)), 1e-12);
        EXPECT_TRUE(pointNear(mesh.pointAt(16), mesh.pointAt(0)));

        index = 0;
        // With 0x1000 the closing is told by a flag in node 3 instead of a repeated point, so a
        // row shrinks from 17 to 16.
        ASSERT_EQ(0, gm_cp_collar_to_meshmodel(&src.m, &index, &closed.m, 16, 0x1000));
        EXPECT_EQ(2 * 16, closed.m.count);
        EXPECT_NE(0, closed.pen(3) & GM_MESH_CLOSED_BY_FLAG);
    }
}

TEST(GmCpCollar, FootRingLiesOnThePlaneAndOnTheCylinder)
{
    // At 85 degrees the foot ellipse is 1 / cos(85) = 11.5 radii long, which magnifies rounding;
    // the foot is therefore held to 1e-9 and the duct end to 1e-12.
    for (const double tilt : {0.0, 30.0, 60.0, 85.0}) {
        TestModel src, faces, surface;
        addCollar(src, 0, tilt);
        const Solid solid(src);
        int index = 0;
        ASSERT_EQ(0, gm_cp_collar_to_facemodel(&src.m, &index, &faces.m, 24));
        for (int k = 0; k < 24; ++k) {
            // Corners 0 and 3 of a face are the two ends of one line along the cylinder.
            const gm_point end = faces.pointAt(4 * k), foot = faces.pointAt(4 * k + 3);
            EXPECT_NEAR(0, dot(sub(end, solid.duct), solid.axis), 1e-12) << tilt;
            EXPECT_NEAR(0, solid.offCylinder(end), 1e-12) << tilt;
            EXPECT_NEAR(0, solid.offPlane(foot), 1e-9) << tilt;
            EXPECT_NEAR(0, solid.offCylinder(foot), 1e-9) << tilt;
            // The foot point is its end point moved along the axis.
            EXPECT_TRUE(pointNear(solid.radial(foot), solid.radial(end), 1e-9)) << tilt;
        }

        // Surface: row 1 the foot, row 2 the duct end; both normals of a column radial.
        index = 0;
        ASSERT_EQ(0, gm_cp_collar_to_surfacemodel(&src.m, &index, &surface.m, 24));
        // One header, then two rows of 24 columns with a normal and a point each: 1 + 2 * 24 * 2 =
        // 97.
        ASSERT_EQ(4 * 24 + 1, surface.m.count);
        EXPECT_EQ(GMNODE_SURFACE_HEADER, surface.type(0));
        EXPECT_EQ(GM_SURFACE_CLOSED_GRID, surface.pen(0));
        EXPECT_TRUE(pointExact(surface.pointAt(0), {2, 24, 0}));
        for (int k = 0; k < 48; ++k) {
            // Pair k sits at nodes 1 + 2k and 2 + 2k. The first 24 pairs are the foot; k = 24,
            // nodes 49 and 50, opens the duct row.
            const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
            EXPECT_NEAR(0, k < 24 ? solid.offPlane(p) : dot(sub(p, solid.duct), solid.axis), 1e-9) << k;
            // The normal belongs to the cylinder, so even at a slanted foot it is square to the
            // axis and does not lean with the plane.
            EXPECT_TRUE(pointNear(n, scale(solid.radial(p), 1 / solid.r), 1e-9)) << tilt << " " << k;
        }
    }
}

TEST(GmCpCollarPicture, FootCurvesLieOnThePlaneAndCylinderAndMeetTheSilhouettes)
{
    const gm_point looks[] = {{0.5, -1, -0.5}, {-0.6, 0.2, -1}, {1, 1, 1}, {-0.2, 1, 0.4}};
    for (const double tilt : {0.0, 30.0, 60.0}) {
        for (const gm_point& look : looks) {
            TestModel src, edges, shadow;
            addCollar(src, 0, tilt);
            const Solid solid(src);
            // The flag 0x01 also asks for the hidden halves, so both parts of the foot are
            // checked. curvesOf does not filter by pen.
            ASSERT_EQ(0, edgepic(src, look, edges, shadow, 0x01)) << tilt;
            const auto lines = linesOf(edges, kPen);
            ASSERT_EQ(2u, lines.size()) << tilt;
            int footCurves = 0;
            for (const Curve& c : curvesOf(edges)) {
                // The centre tells the two ends apart: a foot curve is centred on the plane, the
                // duct rim is not.
                if (std::fabs(solid.offPlane(c.centre)) > 1e-9) {
                    continue; // the duct end
                }
                ++footCurves;
                const double sweep = c.end - c.start;
                // 41 samples, both ends included.
                for (int k = 0; k <= 40; ++k) {
                    const gm_point p = c.at(c.start + sweep * k / 40);
                    EXPECT_NEAR(0, solid.offPlane(p), 1e-9) << tilt;
                    EXPECT_NEAR(0, solid.offCylinder(p), 1e-9) << tilt;
                }
                // Each end of a foot arc is the foot of a silhouette line.
                if (std::fabs(sweep) < 6.28) {
                    for (const gm_point& e : {c.at(c.start), c.at(c.end)}) {
                        // second is the foot end of a silhouette line. Which line an arc's end
                        // meets depends on the look, so either will do.
                        const bool meets = pointNear(e, lines[0].second, 1e-9) || pointNear(e, lines[1].second, 1e-9);
                        EXPECT_TRUE(meets) << tilt << " look " << look.x << " " << look.y << " " << look.z;
                    }
                }
            }
            // A whole foot circle: in the plane, about the axis, of the collar's radius.
            for (int i = 0; i + 2 < edges.m.count; ++i) {
                // A circle takes three nodes: centre, normal and, in x of the third, the radius.
                // Its centre must have no radial part, and its normal may point either way along
                // the axis.
                if (edges.type(i) == GMNODE_CIRCLE_CENTER && std::fabs(solid.offPlane(edges.pointAt(i))) < 1e-9) {
                    ++footCurves;
                    EXPECT_TRUE(pointNear(solid.radial(edges.pointAt(i)), kOrigin, 1e-9));
                    EXPECT_NEAR(1, std::fabs(dot(edges.pointAt(i + 1), solid.axis)), 1e-9);
                    EXPECT_NEAR(solid.r, edges.pointAt(i + 2).x, 1e-12);
                }
            }
            // Without this a picture lacking a foot would pass, because the loops above would have
            // nothing to check.
            EXPECT_GE(footCurves, 1) << tilt;
        }
    }
}

TEST(GmCpCollarPicture, SilhouettesAreTangentToTheCylinder)
{
    const gm_point looks[] = {{0.5, -1, -0.5}, {-0.6, 0.2, -1}, {1, 1, 1}, {-0.2, 1, 0.4}, {0.3, 0.1, -1}};
    for (const double tilt : {0.0, 20.0, 50.0}) {
        for (const gm_point& look : looks) {
            TestModel src, edges, shadow;
            addCollar(src, 0, tilt);
            const Solid solid(src);
            ASSERT_EQ(0, edgepic(src, look, edges, shadow));
            // The looks are not of unit length, (0.5, -1, -0.5) being 1.22 long, and the bound of
            // 1e-3 below is meant as the sine of an angle.
            gm_point v = look;
            gm_vector_normalize(&v);
            for (const auto& [from, to] : linesOf(edges, kPen)) {
                for (const gm_point& p : {from, to}) {
                    EXPECT_NEAR(0, solid.offCylinder(p), 1e-9);
                    // A silhouette runs where the surface turns from facing the eye to facing
                    // away, so the normal there is square to the look.
                    const gm_point normal = scale(solid.radial(p), 1 / solid.r);
                    EXPECT_LT(std::fabs(dot(normal, v)), 1e-3) << tilt;
                }
                // Lines are written from the duct to the plane; the order matters, as just the
                // second point is held against the plane.
                EXPECT_NEAR(0, solid.offPlane(to), 1e-9);
            }
        }
    }
}

TEST(GmCpCollarPicture, ViewsByTheirElementsAndHidingFaces)
{
    // flags belong to the collar, genFlags to the generator. lines to hidden are expected element
    // counts, and hideVertices gives the vertex count of each hiding face in order.
    struct Case {
        const char* what;
        double tilt, fillet;
        uint16_t flags;
        gm_point look;
        int genFlags;
        int lines, arcs, ellipses, circles, hidden;
        std::vector<int> hideVertices;
    };
    // These are directions of sight: above has z = -1 and looks down on the floor, below looks up
    // through it.
    const gm_point side{0, 1, 0}, above{0.4, 0.8, -1}, below{0.4, 0.8, 1}, down{0, 0, -1}, up{0, 0, 1};
    // Rows are best read in pairs. A fillet of 1e-4 counts as none. Hiding both rims drops one arc
    // from the filleted side view, since the two fillets stay. Flag 0x100 turns the single hiding
    // face of 8 vertices into 16 of 4, and 0x80 adds a centre line, the third line of the last
    // row.
    const Case cases[] = {
        {"along the axis from the duct", 0, 0, 0, down, 0, 0, 0, 0, 1, 0, {16}},
        {"along the axis, faceted", 0, 0, 0x100, down, 0, 0, 0, 0, 1, 0, {}},
        {"along the axis through the plane", 0, 0, 0, up, 0, 0, 0, 0, 1, 0, {16}},
        {"tilted along the axis through the plane", 30, 0, 0, {-0.5, 0, std::sqrt(0.75)}, 0, 0, 0, 1, 0, 0, {16}},
        {"tilted 0.05 degrees is straight", 0.05, 0, 0, up, 0, 0, 0, 0, 1, 0, {16}},
        {"side without fillets", 0, 1e-4, 0, side, 0, 2, 2, 0, 0, 0, {4}},
        {"side with fillets", 0, 0.5, 0, side, 0, 3, 3, 0, 0, 0, {8}},
        {"side with fillets, ends hidden", 0, 0.5, 0x03, side, 0, 3, 2, 0, 0, 0, {8}},
        {"side with fillets, faceted", 0, 0.5, 0x100, side, 0, 3, 3, 0, 0, 0, std::vector<int>(16, 4)},
        {"tilted side along m", 30, 0, 0, side, 0, 2, 1, 1, 0, 0, {4}},
        {"tilted across the axis, not along m", 30, 0, 0, {std::sqrt(0.75), 0, 0.5}, 0, 3, 0, 1, 0, 0, {4, 9}},
        {"general from the duct side", 0, 0, 0, above, 0, 2, 1, 0, 1, 0, {4, 9, 9}},
        {"general, hidden halves", 0, 0, 0, above, 0x01, 2, 1, 0, 1, 1, {4, 9, 9}},
        {"general, duct end joined", 0, 0, 0x04, above, 0x01, 2, 2, 0, 0, 1, {4, 9, 9}},
        {"general, rims hidden", 0, 0, 0x03, above, 0x01, 2, 0, 0, 0, 0, {4, 9, 9}},
        {"general through the plane", 0, 0, 0, below, 0x01, 2, 1, 0, 1, 1, {4, 9, 9}},
        {"general through the plane, foot behind", 0, 0, 0x40, below, 0x01, 2, 1, 0, 0, 2, {4, 9, 9}},
        {"tilted general", 45, 0, 0x80, above, 0x01, 3, 0, 1, 1, 1, {4, 9, 9}},
    };
    for (const Case& c : cases) {
        TestModel src, edges, shadow;
        addCollar(src, c.flags, c.tilt, c.fillet);
        ASSERT_EQ(0, edgepic(src, c.look, edges, shadow, c.genFlags)) << c.what;
        int arcs = 0, ellipses = 0;
        for (const Curve& curve : curvesOf(edges)) {
            // Hidden curves have pen 98 and are counted apart. A ratio of 1 marks a circular arc,
            // anything else an ellipse, whole or partial.
            if (curve.pen == kPen) {
                (std::fabs(curve.ratio - 1) < 1e-12 ? arcs : ellipses) += 1;
            }
        }
        const PictureCounts counts = countPicture(edges, shadow);
        // Pen 97 is the centre line's, so it is counted in with the outline.
        EXPECT_EQ(c.lines, counts.of(GMNODE_PLINE_STARTPOINT, kPen) + counts.of(GMNODE_PLINE_STARTPOINT, 97))
            << c.what;
        EXPECT_EQ(c.arcs, arcs) << c.what;
        EXPECT_EQ(c.ellipses, ellipses) << c.what;
        EXPECT_EQ(c.circles, counts.of(GMNODE_CIRCLE_CENTER, kPen)) << c.what;
        EXPECT_EQ(c.hidden, counts.of(GMNODE_ARC_CENTER, 98) + counts.of(GMNODE_CIRCLE_CENTER, 98)) << c.what;
        EXPECT_EQ(c.hideVertices, counts.hideVertices) << c.what;
    }
}

TEST(GmCpCollarPicture, FilletsRunIntoThePlane)
{
    TestModel src, edges, shadow;
    addCollar(src, 0, 0, 0.5);
    ASSERT_EQ(0, edgepic(src, {0, 1, 0}, edges, shadow));
    // Seen from the side the plane's trace runs from fillet to fillet: the foot's width and a fillet
    // length each side, in the plane.
    bool trace = false;
    for (const auto& [a, b] : linesOf(edges, kPen)) {
        // Both ends have to lie at z = 0, which leaves out the silhouettes coming down from the
        // duct.
        if (std::fabs(a.z) < 1e-12 && std::fabs(b.z) < 1e-12) {
            trace = true;
            // From x = -1.5 to x = 1.5.
            EXPECT_NEAR(2 + 2 * 0.5, std::sqrt(dist2(a, b)), 1e-12);
        }
    }
    EXPECT_TRUE(trace);
    // Each fillet is a quarter circle of radius 0.5 touching the collar and the plane.
    int fillets = 0;
    for (const Curve& c : curvesOf(edges)) {
        // A fillet touching the floor has its centre one fillet radius above it, which picks it
        // out from the duct rim at z = 3. Touching the collar too puts the centre at x = 1 + 0.5
        // on either side.
        if (std::fabs(c.centre.z - 0.5) < 1e-12) {
            ++fillets;
            EXPECT_NEAR(0.5, std::sqrt(dot(c.axis, c.axis)), 1e-12);
            EXPECT_NEAR(radians(90), std::fabs(c.end - c.start), 1e-9);
            EXPECT_NEAR(1.5, std::fabs(c.centre.x), 1e-12);
        }
    }
    // The count makes sure the checks inside the loop ran, once for each side.
    EXPECT_EQ(2, fillets);
}

TEST(GmCpCollarPicture, SteepCollarsAndShadowOnlyCalls)
{
    // Tilted beyond 80 degrees the picture is refused after the centre line.
    TestModel steep, edges, shadow;
    addCollar(steep, 0x80, 85);
    // The refusal does not take back what is already written: the centre line asked for by 0x80
    // stays in the output despite the -1.
    EXPECT_EQ(-1, edgepic(steep, {0.4, 0.8, -1}, edges, shadow));
    const PictureCounts counts = countPicture(edges, shadow);
    EXPECT_EQ(1, counts.of(GMNODE_PLINE_STARTPOINT, 97));
    EXPECT_EQ(1, counts.total());
    EXPECT_TRUE(counts.hideKinds.empty());

    // Without an edge picture a faceted collar writes its facets at once.
    TestModel src, none, facets;
    addCollar(src, 0x100, 30);
    // none is not handed to the generator; it stays empty and merely fills the first argument of
    // countPicture.
    EXPECT_EQ(0, edgepic(src, {0.4, 0.8, -1}, none, facets, 0, false));
    EXPECT_EQ(std::vector<int>(16, 4), countPicture(none, facets).hideVertices);
}

TEST(GmCpCollar, ScaleMapsPointsAndTakesTheShorterCrossFactor)
{
    struct Case {
        gm_point factors;
        gm_point duct;
        double diameter, fillet;
    };
    // The axis runs along z, so x and y are the factors across it and the smaller one scales
    // diameter and fillet. Factors (2, 1, 1) keep the diameter at 2, (2, 2, 1) double it, and (1,
    // 1, 3) only move the duct from 3 to 9.
    const Case cases[] = {
        {{2, 1, 1}, {0, 0, 3}, 2, 0.5},
        {{2, 2, 1}, {0, 0, 3}, 4, 1},
        {{1, 1, 3}, {0, 0, 9}, 2, 0.5},
        {{3, 3, 3}, {0, 0, 9}, 6, 1.5},
    };
    for (const Case& c : cases) {
        TestModel m;
        addCollar(m, 0, 0, 0.5);
        const gm_cs cs = diagonalCs(c.factors.x, c.factors.y, c.factors.z);
        int index = 0;
        ASSERT_EQ(0, gm_cp_collar_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(4, index);
        EXPECT_TRUE(pointNear(m.pointAt(0), kOrigin));
        EXPECT_TRUE(pointNear(m.pointAt(1), kDown));
        EXPECT_TRUE(pointNear(m.pointAt(2), c.duct));
        EXPECT_TRUE(pointNear(m.pointAt(3), {c.diameter, c.fillet, 0}));
    }
    // A tilted collar keeps its foot on the scaled plane and its normal a unit vector.
    TestModel tilted;
    addCollar(tilted, 0, 30);
    const gm_cs cs = diagonalCs(2, 1, 1);
    int index = 0;
    ASSERT_EQ(0, gm_cp_collar_scale(&tilted.m, &index, &cs, 1));
    // The stretch along x takes the foot from 3 tan(30) = 1.73 to 3.46, while the floor z = 0 maps
    // onto itself.
    EXPECT_TRUE(pointNear(tilted.pointAt(0), {2 * 3 * std::tan(radians(30)), 0, 0}));
    EXPECT_TRUE(pointNear(tilted.pointAt(1), kDown));
}

TEST(GmCpCollar, EveryGeneratorReachesItWithinItsEstimates)
{
    TestModel src;
    addCollar(src, 0, 30);
    checkTubeGenerators(src, kPen);
    // Scaling changes src in place, so it follows the generator checks. Doubling takes the duct
    // from z = 3 to 6 and the diameter from 2 to 4.
    ASSERT_EQ(0, gm_model_scale(&src.m, 2, 2, 2));
    EXPECT_TRUE(pointNear(src.pointAt(2), {0, 0, 6}));
    EXPECT_TRUE(pointNear(src.pointAt(3), {4, 0, 0}));
}

TEST(GmCpCollarPicture, PicturesFromSixEyes)
{
    TestModel src;
    // A straight collar with fillets on the floor, a tilted one beside it, and one on the wall x = 12
    // whose axis climbs neither up nor down (seen from above, its side view along m).
    addCollar(src, 0x80, 0, 0.4);
    // floorPoint just fixes the plane; the builder works out the foot at x = 6 + 3 tan(30) = 7.73.
    const gm_point duct2{6, 0, 3}, dir2{0.5, 0, -std::sqrt(0.75)}, floorPoint{6, 0, 0};
    ASSERT_EQ(0, gm_cp_collar(&src.m, &floorPoint, &kZ, &duct2, &dir2, 2, 0, kPen, 0));
    // dir3 need not be of unit length. Three times it leads from the duct to the wall, with the
    // foot at (12, 5.9, 1).
    const gm_point wallPoint{12, 0, 0}, duct3{9, 5, 1}, dir3{1, 0.3, 0};
    ASSERT_EQ(0, gm_cp_collar(&src.m, &wallPoint, &kX, &duct3, &dir3, 1.6, 0.3, kPen, 0x04));
    // The three collars share one model, so each look draws them together. The last argument is
    // the generator flag that adds hidden halves.
    checkPictures(src, "cp_collar",
                  {{"plan", {0, 0, -1}}, {"side", {0, 1, 0}}, {"below", {0.3, 0.5, 1}},
                   {"oblique", {-0.3, -0.4, -1}}, {"low", {-1, 1, -0.25}}, {"steep", {0.4, 0.7, -1}}},
                  0x01);
}
