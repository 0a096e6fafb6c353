// The box: its builder, and its face, mesh, surface, edge-picture and scale handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Differs from 0, 97, 98 and 99, which the handlers write on their own account, so that the box's
// own edges can be told apart.
constexpr uint16_t kPen = 5;

// The centre is off the origin with three different coordinates, so a mixed-up axis or a forgotten
// offset shows in the results.
const gm_point kCentre{1, 2, 3}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A box of 4 by 2 by 1 along X with Z up, so that box and world axes agree.
void addBox(TestModel& m, uint16_t flags, uint16_t pen = kPen)
{
    // Three different sizes for the same reason. The box spans x from -1 to 3, y from 1 to 3 and z
    // from 2.5 to 3.5.
    ASSERT_EQ(0, gm_box(&m.m, &kCentre, &kX, &kZ, 4, 2, 1, pen, flags));
}

// Reads the box at node 0. A failed read is reported but doesn't stop the test, as a function with
// a result can't use ASSERT.
gm_box_data readBox(const TestModel& m)
{
    gm_box_data b{};
    EXPECT_EQ(0, gm_box_read(&m.m, 0, &b));
    return b;
}

// The corner index of a point of the box built by addBox.
int cornerOf(const gm_point& p, const gm_point (&c)[8])
{
    for (int k = 0; k < 8; ++k) {
        // The distance is squared, so 1e-18 stands for 1e-9. Corners are at least 1 apart, so no
        // point can match two of them; a point that matches none, such as an end of the axis line,
        // gives -1.
        if (dist2(p, c[k]) < 1e-18) {
            return k;
        }
    }
    return -1;
}

// An eye that sees the box from the direction toEye (in the box's frame, which is the world's here).
gm_eyeinfo eyeFrom(gm_point toEye)
{
    // The parameter is a copy, so the caller's vector keeps its length.
    gm_vector_normalize(&toEye);
    // The eye is set up with the direction of sight, which runs from the eye to the box, hence the
    // minus.
    const gm_point dir = scale(toEye, -1);
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &dir, nullptr);
    return eye;
}

// An edge picture and its shadow model taken apart into things a test can count or look up. The
// corners of a line stand in the order drawn, so tests that look an edge up sort the pair first.
struct Picture {
    // Lines as (corner, corner, pen), rectangles counted apart; the axis line has corners -1.
    std::vector<std::tuple<int, int, uint16_t>> lines;
    int rectangles = 0;
    int hidingFaces = 0;
    // One normal for each hiding face, in the order written.
    std::vector<gm_point> hidingNormals;
    // The pen of the first node of each polyline, rectangles included, in the order written; this
    // shows what was drawn first.
    std::vector<uint16_t> firstPens;
};

Picture edgePicture(const gm_eyeinfo& eye, uint16_t flags, int generatorFlags, bool withPicture = true,
                    bool withShadow = true)
{
    TestModel src, edges, shadow;
    addBox(src, flags);
    gm_point c[8];
    const gm_box_data b = readBox(src);
    gm_box_corners(&b, c);
    int index = 0;
    EXPECT_EQ(0, gm_box_to_edgepic(&src.m, &index, &eye, withPicture ? &edges.m : nullptr,
                                   withShadow ? &shadow.m : nullptr, generatorFlags));
    EXPECT_EQ(4, index);
    Picture pic;
    // There is no step in the loop head: i jumps from one polyline's start to the node after its
    // end.
    for (int i = 0; i < edges.m.count;) {
        EXPECT_EQ(GMNODE_PLINE_STARTPOINT, edges.type(i));
        pic.firstPens.push_back(edges.pen(i));
        int j = i;
        while (edges.type(j) != GMNODE_PLINE_ENDPOINT) {
            ++j;
        }
        // Five nodes make a closed outline, four corners and the first one again. Two nodes make a
        // single line; any other length fails the test.
        if (j - i == 4) {
            ++pic.rectangles;
        } else {
            EXPECT_EQ(1, j - i);
            pic.lines.emplace_back(cornerOf(edges.pointAt(i), c), cornerOf(edges.pointAt(j), c), edges.pen(i));
        }
        i = j + 1;
    }
    for (int i = 0; i < shadow.m.count; ++i) {
        // A 501 node opens a hiding face: the normal is in the next node and the four corners
        // follow from the fifth node on.
        if (shadow.type(i) == 501) {
            ++pic.hidingFaces;
            EXPECT_EQ(0, shadow.pen(i));
            pic.hidingNormals.push_back(shadow.pointAt(i + 1));
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(505, shadow.type(i + 4 + k));
            }
        }
    }
    return pic;
}

// The outward normals of the six faces of a box along the world axes, and the corners on them.
struct FaceOfBox {
    // The normal points out of the box, so a positive product with the direction to the eye means
    // that the face is turned towards it.
    gm_point normal;
    // The corners are a set, not a path around the face.
    int corners[4];
    // Zero for the four long sides, so a test of flags & openFlag can't take them for open.
    uint16_t openFlag;
};
// The order matters: the surface test compares the k-th surface with the k-th entry. The corner
// sets follow from the sign table, with 0 to 3 on the +X end and 4 to 7 on the -X end.
const FaceOfBox kFaces[6] = {
    {{0, 0, 1}, {0, 1, 4, 5}, 0},        {{0, 0, -1}, {2, 3, 6, 7}, 0},
    {{0, 1, 0}, {0, 3, 4, 7}, 0},        {{0, -1, 0}, {1, 2, 5, 6}, 0},
    {{1, 0, 0}, {0, 1, 2, 3}, GM_BOX_FRONT_OPEN}, {{-1, 0, 0}, {4, 5, 6, 7}, GM_BOX_BACK_OPEN},
};

// Needs two different corners; a pair of equal ones would count once and never reach 2.
bool onFace(const FaceOfBox& f, int a, int b)
{
    int found = 0;
    for (int k : f.corners) {
        found += k == a || k == b;
    }
    return found == 2;
}

} // namespace

TEST(GmBox, BuilderStoresUnitDirectionsAndRefusesDegenerateInput)
{
    TestModel m;
    const gm_point d{2, 0, 0}, n{0, 0, 3};
    // The directions have lengths 2 and 3 and must come back as unit vectors. The flags 0x83 are
    // expected in the pen of the second node.
    ASSERT_EQ(0, gm_box(&m.m, &kCentre, &d, &n, 4, 2, 1, kPen, 0x83));
    ASSERT_EQ(4, m.m.count);
    const uint16_t types[4] = {2501, 2502, 2503, 2504};
    const uint16_t pens[4] = {kPen, 0x83, 0, 0};
    const gm_point points[4] = {kCentre, kX, kZ, {4, 2, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
        EXPECT_TRUE(pointNear(m.pointAt(i), points[i]));
    }

    const double tol = gm_equpoint_tolerance();
    const double nan = std::nan("");
    const gm_point zero{0, 0, 0}, inf{INFINITY, 0, 0};
    struct Case {
        const char* what;
        gm_point d, n;
        double l, w, h;
        int result;
    };
    // The limit itself is allowed: sizes equal to the tolerance pass and half of it is refused. An
    // infinite direction has no unit vector, as infinity divided by itself isn't a number.
    const Case cases[] = {
        {"length below the tolerance", kX, kZ, tol / 2, 1, 1, -1},
        {"width below the tolerance", kX, kZ, 1, tol / 2, 1, -1},
        {"height below the tolerance", kX, kZ, 1, 1, tol / 2, -1},
        {"sizes equal to the tolerance", kX, kZ, tol, tol, tol, 0},
        {"a size that is not a number", kX, kZ, nan, 1, 1, -1},
        {"a zero direction", zero, kZ, 1, 1, 1, -1},
        {"a zero normal", kX, zero, 1, 1, 1, -1},
        {"an infinite direction", inf, kZ, 1, 1, 1, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_box(&one.m, &kCentre, &c.d, &c.n, c.l, c.w, c.h, 1, 0)) << c.what;
        // A refused box must not leave part of its run in the model.
        EXPECT_EQ(c.result == 0 ? 4 : 0, one.m.count) << c.what;
    }
    FullModel full;
    EXPECT_EQ(-2, gm_box(&full.m, &kCentre, &kX, &kZ, 1, 1, 1, 1, 0));
    // The model that can't grow keeps its count, so here too no part of a run is left.
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBox, CornersFollowTheSignTable)
{
    TestModel m;
    addBox(m, 0);
    const gm_box_data b = readBox(m);
    gm_point c[8];
    gm_box_corners(&b, c);
    // Corners k and k + 4 differ only in the sign of X, so a long edge joins them. Other tests use
    // this to tell front from back by the index alone.
    const int signs[8][3] = {{1, 1, 1},  {1, -1, 1},  {1, -1, -1},  {1, 1, -1},
                             {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}};
    for (int k = 0; k < 8; ++k) {
        // The signs multiply half the sizes: corner 0 is (1 + 2, 2 + 1, 3 + 0.5) = (3, 3, 3.5) and
        // corner 6 is (-1, 1, 2.5).
        EXPECT_TRUE(pointNear(c[k], {1 + 2.0 * signs[k][0], 2 + 1.0 * signs[k][1], 3 + 0.5 * signs[k][2]})) << k;
    }
}

TEST(GmBox, FaceModelCarriesEveryEdgeOnceDrawnAndOnceInvisible)
{
    for (uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces;
        addBox(src, flags);
        int index = 0;
        ASSERT_EQ(0, gm_box_to_facemodel(&src.m, &index, &faces.m, 0));
        EXPECT_EQ(4, index);
        // Six faces of four nodes for each set of flags: hiding the edges of an end changes pens,
        // not faces.
        ASSERT_EQ(24, faces.m.count);
        gm_point c[8];
        const gm_box_data b = readBox(src);
        gm_box_corners(&b, c);
        std::map<std::pair<int, int>, std::vector<uint16_t>> pensOfEdge;
        for (int f = 0; f < 6; ++f) {
            const int first = 4 * f;
            EXPECT_EQ(GMNODE_PFACE_STARTPOINT, faces.type(first));
            EXPECT_EQ(GMNODE_PFACE_MIDPOINT, faces.type(first + 1));
            EXPECT_EQ(GMNODE_PFACE_MIDPOINT, faces.type(first + 2));
            EXPECT_EQ(GMNODE_PFACE_ENDPOINT, faces.type(first + 3));
            // Counter-clockwise seen from outside: the corner order's normal points away from the centre.
            const gm_point p0 = faces.pointAt(first), p1 = faces.pointAt(first + 1), p2 = faces.pointAt(first + 2);
            const gm_point mid = scale(add(p0, p2), 0.5);
            // The two sides meeting at the second corner give the face normal; its product with
            // the way from the box centre to the face centre is positive only for an outward
            // order.
            EXPECT_GT(dot(cross(sub(p1, p0), sub(p2, p1)), sub(mid, kCentre)), 0) << "face " << f;
            for (int k = 0; k < 4; ++k) {
                // The pen of a node belongs to the edge from it to the next node, and the last
                // node's edge leads back to the first. Neighbouring faces run along their common
                // edge in opposite directions, so the pair is sorted to give one key.
                int a = cornerOf(faces.pointAt(first + k), c), z = cornerOf(faces.pointAt(first + (k + 1) % 4), c);
                pensOfEdge[{std::min(a, z), std::max(a, z)}].push_back(faces.pen(first + k));
            }
        }
        ASSERT_EQ(12u, pensOfEdge.size());
        for (const auto& edge : pensOfEdge) {
            const auto [a, z] = edge.first;
            // Long edges join a corner below 4 to one from 4 up and so are neither; the flags for
            // the ends leave them alone.
            const bool back = a >= 4 && z >= 4, front = a < 4 && z < 4;
            const bool hidden = (back && (flags & 0x01)) || (front && (flags & 0x02));
            std::vector<uint16_t> pens = edge.second;
            std::sort(pens.begin(), pens.end());
            // Each edge borders two faces. Just one of them may carry the box pen, or the edge
            // would be drawn twice; with a hidden end both carry 99. The pens were sorted, so 5
            // comes before 99.
            const std::vector<uint16_t> want = hidden ? std::vector<uint16_t>{99, 99} : std::vector<uint16_t>{kPen, 99};
            EXPECT_EQ(want, pens) << "edge " << a << "-" << z << " flags " << flags;
        }
    }
}

TEST(GmBox, MeshModelLeavesOutTheCapsOfOpenEnds)
{
    struct Case {
        uint16_t flags;
        int meshes;
        uint16_t sideFlags;
    };
    // Each open end, 0x04 or 0x08, takes away one cap mesh. Hidden end edges change the flags of
    // the sides instead: 32 gains 4 for 0x01 and 1 for 0x02, so 0x0F gives four meshes with 37.
    const Case cases[] = {{0, 6, 32}, {0x01, 6, 36}, {0x02, 6, 33}, {0x04, 5, 32}, {0x08, 5, 32}, {0x0F, 4, 37}};
    for (const Case& c : cases) {
        TestModel src, mesh;
        addBox(src, c.flags);
        int index = 0;
        ASSERT_EQ(0, gm_box_to_meshmodel(&src.m, &index, &mesh.m));
        ASSERT_EQ(4 * c.meshes, mesh.m.count) << c.flags;
        for (int k = 0; k < c.meshes; ++k) {
            const int i = 4 * k;
            EXPECT_EQ(3001, mesh.type(i));
            EXPECT_EQ(kPen, mesh.pen(i));
            EXPECT_EQ(2, mesh.pen(i + 1));
            EXPECT_EQ(2, mesh.pen(i + 2));
            EXPECT_EQ(3003, mesh.type(i + 3));
            // The four sides come first and share one flag value; the caps after them keep 63
            // whatever the box flags are.
            EXPECT_EQ(k < 4 ? c.sideFlags : 63, mesh.pen(i + 3)) << "mesh " << k << " flags " << c.flags;
        }
        // The first row of each side lies on the front end (x = 3), the second on the back end (x = -1).
        EXPECT_NEAR(3, mesh.at(0).x, 1e-12);
        EXPECT_NEAR(3, mesh.at(1).x, 1e-12);
        EXPECT_NEAR(-1, mesh.at(2).x, 1e-12);
    }
}

TEST(GmBox, SurfaceModelHasSixOutwardQuadrilaterals)
{
    // The surface model must be the same for a closed box and for one with all four flags set:
    // open ends keep their surfaces here, unlike in the mesh model.
    for (uint16_t flags : {0, 0x0F}) {
        TestModel src, surface;
        addBox(src, flags);
        int index = 0;
        ASSERT_EQ(0, gm_box_to_surfacemodel(&src.m, &index, &surface.m, 0));
        // Each of the six surfaces takes a head node, a normal and four points.
        ASSERT_EQ(36, surface.m.count);
        for (int k = 0; k < 6; ++k) {
            const int i = 6 * k;
            EXPECT_EQ(3011, surface.type(i));
            EXPECT_EQ(3, surface.pen(i));
            EXPECT_TRUE(pointExact(surface.pointAt(i), {2, 2, 0}));
            EXPECT_EQ(3012, surface.type(i + 1));
            const gm_point n = surface.pointAt(i + 1);
            EXPECT_TRUE(pointNear(n, kFaces[k].normal)) << "surface " << k;
            // The distance of a face from the centre is half the size along its normal, for
            // instance 0.5 for the top and 2 for an end.
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(3013, surface.type(i + 2 + j));
                // Every point lies on the face the normal belongs to.
                EXPECT_NEAR(dot(sub(surface.pointAt(i + 2 + j), kCentre), n),
                            std::fabs(dot(n, {2, 1, 0.5})), 1e-12);
            }
            // The strip order p1, p4, p2, p3: the first and last points are opposite corners, the
            // first and second, the first and third neighbours.
            const double diagonal = dist2(surface.pointAt(i + 2), surface.pointAt(i + 5));
            // Squared lengths suffice to compare. On the top of 4 by 2 the diagonal gives 20 and
            // the sides 16 and 4; a path around the face would put a side where the diagonal is
            // expected.
            EXPECT_GT(diagonal, dist2(surface.pointAt(i + 2), surface.pointAt(i + 3)));
            EXPECT_GT(diagonal, dist2(surface.pointAt(i + 2), surface.pointAt(i + 4)));
        }
    }
}

TEST(GmBox, HandlersPassOverACutRunWithoutOutput)
{
    TestModel src, out;
    addBox(src, 0);
    // The box loses its last node. Each handler must return -1 without output, and the index is
    // expected to pass all 4 places so that a walk over a model can go on.
    gm_model_delete_node(&src.m, 3);
    const gm_eyeinfo eye = eyeFrom({1, 1, 1});
    // The lambda lets the identity matrix be const although it is filled through a pointer.
    const gm_cs cs = [] {
        gm_cs s;
        gm_cs_identity(&s);
        return s;
    }();
    int index = 0;
    EXPECT_EQ(-1, gm_box_to_facemodel(&src.m, &index, &out.m, 0));
    EXPECT_EQ(4, index);
    index = 0;
    EXPECT_EQ(-1, gm_box_to_meshmodel(&src.m, &index, &out.m));
    index = 0;
    EXPECT_EQ(-1, gm_box_to_surfacemodel(&src.m, &index, &out.m, 0));
    index = 0;
    EXPECT_EQ(-1, gm_box_to_edgepic(&src.m, &index, &eye, &out.m, &out.m, 1));
    EXPECT_EQ(4, index);
    index = 0;
    EXPECT_EQ(-1, gm_box_scale(&src.m, &index, &cs, 1));
    EXPECT_EQ(4, index);
    // All calls above write to the same model, so one check at the end covers them.
    EXPECT_EQ(0, out.m.count);
}

TEST(GmBox, HandlersReportMemoryThatRunsOut)
{
    TestModel src;
    addBox(src, 0);
    const gm_eyeinfo eye = eyeFrom({1, 1, 1});
    FullModel full;
    int index = 0;
    EXPECT_EQ(-2, gm_box_to_facemodel(&src.m, &index, &full.m, 0));
    index = 0;
    EXPECT_EQ(-2, gm_box_to_meshmodel(&src.m, &index, &full.m));
    index = 0;
    EXPECT_EQ(-2, gm_box_to_surfacemodel(&src.m, &index, &full.m, 0));
    index = 0;
    // The two calls for the edge picture leave out one output each, so that running out of memory
    // is seen for the picture and for the shadow separately.
    EXPECT_EQ(-2, gm_box_to_edgepic(&src.m, &index, &eye, &full.m, nullptr, 0));
    index = 0;
    EXPECT_EQ(-2, gm_box_to_edgepic(&src.m, &index, &eye, nullptr, &full.m, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBox, ViewsAlongAnAxisDrawOneOutlineAndOneHidingFace)
{
    struct Case {
        const char* what;
        gm_point toEye;
        uint16_t flags;
        int rectangles, lines;
    };
    // In an end view both ends fall on the same outline, so it stays until the edges of both are
    // hidden. In a view from the top or a side each end adds one edge of the outline: hiding one
    // leaves three single lines in place of the rectangle, hiding both leaves two.
    const Case cases[] = {
        {"front end", {1, 0, 0}, 0, 1, 0},
        {"back end", {-1, 0, 0}, 0, 1, 0},
        {"front end, one end hidden", {1, 0, 0}, 0x02, 1, 0},
        {"front end, both ends hidden", {1, 0, 0}, 0x03, 0, 0},
        {"top", {0, 0, 1}, 0, 1, 0},
        {"top, back edges hidden", {0, 0, 1}, 0x01, 0, 3},
        {"bottom, both ends hidden", {0, 0, -1}, 0x03, 0, 2},
        {"side +Y, front edges hidden", {0, 1, 0}, 0x02, 0, 3},
        {"side -Y", {0, -1, 0}, 0, 1, 0},
        {"just inside an end view", {0.9995, std::sqrt(1 - 0.9995 * 0.9995), 0}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const Picture pic = edgePicture(eyeFrom(c.toEye), c.flags, 0);
        EXPECT_EQ(c.rectangles, pic.rectangles) << c.what;
        EXPECT_EQ(c.lines, static_cast<int>(pic.lines.size())) << c.what;
        ASSERT_EQ(1, pic.hidingFaces) << c.what;
        // The margin is 0.99 and not 1 because the last case looks slightly past the axis, with a
        // product of 0.9995.
        EXPECT_GT(dot(pic.hidingNormals[0], c.toEye), 0.99) << c.what;
    }
    // Just outside the end view (e.x below 0.999) the view is a general one.
    const Picture general = edgePicture(eyeFrom({0.9989, std::sqrt(1 - 0.9989 * 0.9989), 0}), 0, 0);
    // Two faces are turned to the eye now, the front and +Y; z is 0, so neither top nor bottom
    // counts.
    EXPECT_EQ(0, general.rectangles);
    EXPECT_EQ(2, general.hidingFaces);
}

TEST(GmBox, GeneralViewDrawsTheEdgesOfFacesTowardsTheEye)
{
    // Oracle: an edge is seen when one of the two faces it bounds faces the eye (an open end never
    // does); it is drawn in the box pen then, in pen 98 otherwise when hidden edges are asked for.
    std::mt19937 rng(19);
    // The generator above has a fixed seed, so a failing view comes back in the next run.
    std::uniform_real_distribution<double> u(-1, 1);
    int views = 0;
    while (views < 200) {
        gm_point toEye{u(rng), u(rng), u(rng)};
        const double len = std::sqrt(dot(toEye, toEye));
        // Points outside the unit ball are thrown away, since those in the corners of the cube
        // would favour the diagonals. Very short ones go too, before the division by the length.
        if (len < 0.1 || len > 1) {
            continue;
        }
        toEye = scale(toEye, 1 / len);
        // Directions this close to an axis get the single-outline treatment that the test before
        // covers, so the oracle here doesn't apply to them.
        if (std::fabs(toEye.x) > 0.999 || std::fabs(toEye.y) > 0.999 || std::fabs(toEye.z) > 0.999) {
            continue;
        }
        ++views;
        // Any mix of the four flag bits: hidden edges and open ends, at the back and at the front.
        const uint16_t flags = static_cast<uint16_t>(rng() % 16);
        const int generatorFlags = static_cast<int>(rng() % 2);
        const Picture pic = edgePicture(eyeFrom(toEye), flags, generatorFlags);
        std::map<std::pair<int, int>, uint16_t> drawn;
        for (const auto& [a, z, pen] : pic.lines) {
            drawn[{std::min(a, z), std::max(a, z)}] = pen;
        }
        for (int a = 0; a < 8; ++a) {
            for (int z = a + 1; z < 8; ++z) {
                int shared = 0;
                bool seen = false;
                for (const FaceOfBox& f : kFaces) {
                    if (onFace(f, a, z)) {
                        ++shared;
                        // An open end is passed over even when turned to the eye, so its edges
                        // count as seen only through the neighbouring side.
                        seen = seen || (!(flags & f.openFlag) && dot(f.normal, toEye) > 0);
                    }
                }
                // Two corners share two faces if an edge joins them, one if they are opposite on a
                // face, and none across the box: 0 and 4 share +Z and +Y, 0 and 2 only +X, 0 and 6
                // nothing.
                if (shared != 2) {
                    continue; // not an edge
                }
                // As a < z, looking at the smaller index is enough for the back and at the larger
                // for the front.
                const bool back = a >= 4, front = z < 4;
                const bool left = (back && (flags & 0x01)) || (front && (flags & 0x02));
                auto it = drawn.find({a, z});
                // A hidden end goes before everything else: its edges are missing even when
                // invisible edges are asked for.
                if (left || (!seen && !generatorFlags)) {
                    EXPECT_TRUE(it == drawn.end()) << a << "-" << z << " flags " << flags;
                } else {
                    ASSERT_TRUE(it != drawn.end()) << a << "-" << z << " flags " << flags;
                    EXPECT_EQ(seen ? kPen : 98, it->second) << a << "-" << z << " flags " << flags;
                }
            }
        }
        // One hiding face per axis that the eye looks along, each turned towards the eye.
        EXPECT_EQ(3, pic.hidingFaces);
        for (const gm_point& n : pic.hidingNormals) {
            EXPECT_GT(dot(n, toEye), 0);
        }
    }
}

TEST(GmBox, ExactlySideOnViewHasNoTopOrBottom)
{
    // The z part is exactly 0, so neither the top nor the bottom is turned towards the eye and
    // only the front and +Y hide.
    const Picture pic = edgePicture(eyeFrom({1, 1, 0}), 0, 0);
    EXPECT_EQ(2, pic.hidingFaces);
    std::map<std::pair<int, int>, uint16_t> drawn;
    for (const auto& [a, z, pen] : pic.lines) {
        drawn[{std::min(a, z), std::max(a, z)}] = pen;
    }
    // The long edges follow the Y test alone: those on +Y are drawn, those on -Y are not.
    EXPECT_TRUE(drawn.count({0, 4}) && drawn.count({3, 7}));
    EXPECT_FALSE(drawn.count({1, 5}) || drawn.count({2, 6}));
}

TEST(GmBox, AxisLineComesFirstInEveryView)
{
    // One end view, one top view, one general view and one side view, since the box is drawn
    // differently along an axis and across it.
    for (const gm_point& toEye : {gm_point{1, 0, 0}, gm_point{0, 0, 1}, gm_point{1, 2, 3}, gm_point{0, -1, 0}}) {
        const Picture pic = edgePicture(eyeFrom(toEye), GM_BOX_AXIS, 0);
        // Stops the test before the first element of an empty list would be read.
        ASSERT_FALSE(pic.firstPens.empty());
        EXPECT_EQ(97, pic.firstPens[0]);
        for (size_t k = 1; k < pic.firstPens.size(); ++k) {
            EXPECT_NE(97, pic.firstPens[k]);
        }
    }
    // Without a picture model only the hiding face is written.
    const Picture shadowOnly = edgePicture(eyeFrom({1, 2, 3}), GM_BOX_AXIS, 1, false, true);
    EXPECT_TRUE(shadowOnly.firstPens.empty());
    // Three faces are turned to an eye at (1, 2, 3), and they hide whether or not a picture is
    // drawn.
    EXPECT_EQ(3, shadowOnly.hidingFaces);
    const Picture pictureOnly = edgePicture(eyeFrom({1, 2, 3}), 0, 0, true, false);
    EXPECT_EQ(0, pictureOnly.hidingFaces);
    EXPECT_FALSE(pictureOnly.lines.empty());
}

TEST(GmBox, OpenBackSeenFromBehindLeavesItsEdgesToTheSides)
{
    // This eye sees the back, the +Y side and the top.
    const gm_point toEye{-1, 0.3, 0.2};
    const Picture closed = edgePicture(eyeFrom(toEye), 0, 0);
    const Picture open = edgePicture(eyeFrom(toEye), GM_BOX_BACK_OPEN, 0);
    std::map<std::pair<int, int>, uint16_t> drawn;
    for (const auto& [a, z, pen] : open.lines) {
        drawn[{std::min(a, z), std::max(a, z)}] = pen;
    }
    // c4-c5 and c4-c7 border the top and +Y side, which face the eye; c5-c6 and c6-c7 only the open end.
    EXPECT_TRUE(drawn.count({4, 5}) && drawn.count({4, 7}));
    EXPECT_FALSE(drawn.count({5, 6}) || drawn.count({6, 7}));
    // Three visible faces around one corner have nine edges between them. Without the back, seven
    // remain, those of the top and the +Y side.
    EXPECT_EQ(closed.lines.size(), open.lines.size() + 2);
    EXPECT_EQ(3, open.hidingFaces); // an open end still hides
}

TEST(GmBox, ScaleMultipliesTheSizesByTheLengthsOfTheAxes)
{
    struct Case {
        const char* what;
        gm_point d, n;
        double sx, sy, sz;
        gm_point sizes, centre;
    };
    // Each size takes the factor of the world axis it lies along. In the second row the length
    // lies along Y and keeps 4, while the width lies along X and goes from 2 to 4. In the third
    // the length stands along Z and becomes 4 * 3 = 12. The centre is scaled as a point, so its z
    // goes from 3 to 9.
    const Case cases[] = {
        {"along X by (2, 1, 1)", kX, kZ, 2, 1, 1, {8, 2, 1}, {2, 2, 3}},
        {"along Y by (2, 1, 1)", kY, kZ, 2, 1, 1, {4, 4, 1}, {2, 2, 3}},
        {"upright by (1, 1, 3)", kZ, kX, 1, 1, 3, {12, 2, 1}, {1, 2, 9}},
    };
    for (const Case& c : cases) {
        TestModel m;
        ASSERT_EQ(0, gm_box(&m.m, &kCentre, &c.d, &c.n, 4, 2, 1, kPen, 0));
        gm_cs cs;
        gm_cs_identity(&cs);
        // Elements 0, 5 and 10 are the diagonal of the matrix, so the order of rows and columns
        // doesn't matter.
        cs.m[0] = c.sx;
        cs.m[5] = c.sy;
        cs.m[10] = c.sz;
        int index = 0;
        ASSERT_EQ(0, gm_box_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(4, index);
        EXPECT_TRUE(pointNear(m.pointAt(3), c.sizes)) << c.what;
        EXPECT_TRUE(pointNear(m.pointAt(0), c.centre)) << c.what;
        // The stretch goes into the sizes alone; the directions have to stay unit vectors, or the
        // factor would be counted twice.
        EXPECT_TRUE(pointNear(m.pointAt(1), c.d)) << c.what;
        EXPECT_TRUE(pointNear(m.pointAt(2), c.n)) << c.what;
    }
}
