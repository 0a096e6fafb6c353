// Hidden-line removal: lines and arcs behind, in front of and along faces, disc faces, the gap and
// shortest-piece rules, self-hidden pictures, shadow preparation and the failure codes.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/pictures/tests/gm_hide_test_scene.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks hidden-line removal with small pictures whose result can be worked out by hand, mostly a
// line or circle below a square seen from straight above. The usual path is to create a context
// from the picture, prepare the faces for the eye, compare the two and fetch the result; a test
// that fetches no result frees the context instead. Hidden pieces normally come back in pen 98 and
// invisible ones in pen 99. Statuses tell whether nothing, part or everything was hidden, and
// negative values report failures.
const gm_point kDown{0, 0, -1};

// Hides the picture against the shadow (prepared here) with the options; returns the status and
// leaves the result in out.
int hide(const gm_model& picture, gm_model& shadow, const gm_eyeinfo& eye, const gm_hide_options* options,
         gm_model& out)
{
    gm_hide_context* ctx = gm_edgepic_hide_init(&picture, &eye, options);
    // There is no context when the picture has nothing to test, so -1 here means that the hiding
    // never started.
    if (!ctx) {
        return -1;
    }
    gm_edgepic_hide_init_shadow(&shadow, &eye);
    gm_edgepic_hide_cmp(ctx, &shadow);
    return gm_edgepic_hide_get_result(ctx, &out);
}

} // namespace

// The line runs 10 below the square and sticks out on both sides, so it comes back as visible,
// hidden, visible.
TEST(GmHidden, LineBehindASquareIsSplitWithGaps)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point a{-100, 0, -10}, b{100, 0, -10};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    ASSERT_EQ(GM_HIDE_CHANGED, hide(pic.m, shadow.m, eye, nullptr, out.m));
    const std::vector<Piece> p = piecesOf(out.m);
    ASSERT_EQ(3u, p.size());
    const uint16_t pens[3] = {5, 98, 5};
    // The hidden piece covers the full width of the face from -50 to 50. The visible pieces stop
    // short of it by the default gap of 1, at -51 and 51.
    const double from[3] = {-100, -50, 51}, to[3] = {-51, 50, 100};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pens[k], p[k].pen) << k;
        ASSERT_EQ(2u, p[k].pts.size());
        EXPECT_TRUE(pointNear(p[k].pts[0], {from[k], 0, -10}, 1e-9)) << k;
        EXPECT_TRUE(pointNear(p[k].pts[1], {to[k], 0, -10}, 1e-9)) << k;
    }
}

// At z = 10 the line is nearer the eye than the face at z = 0, so the face cannot cover it.
TEST(GmHidden, LineInFrontIsUnchangedAndTheResultUntouched)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point a{-100, 0, 10}, b{100, 0, 10};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    gm_model_append_node3(&out.m, GMNODE_PLINE_STARTPOINT, 7, &a); // status 0 leaves it as it was
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, hide(pic.m, shadow.m, eye, nullptr, out.m));
    ASSERT_EQ(1, out.m.count);
    EXPECT_EQ(7, out.pen(0));
}

TEST(GmHidden, RunningOutOfMemoryWhileHidingSpendsTheContext)
{
    // A face applied halfway would give a wrong picture: the context reports -2 from then on and its
    // result leaves the caller's model alone.
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point a{-100, 0, -10}, b{100, 0, -10};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    // The faces are prepared before the failure is armed, so that the failing allocation falls
    // into the comparison and not into the preparation.
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    gm_model_append_node3(&out.m, GMNODE_PLINE_STARTPOINT, 7, &a);
    gm_hide_context* ctx = gm_edgepic_hide_init(&pic.m, &eye, nullptr);
    ASSERT_NE(nullptr, ctx);
    gm_debug_fail_allocation(1);
    EXPECT_EQ(-2, gm_edgepic_hide_cmp(ctx, &shadow.m));
    EXPECT_EQ(0, gm_debug_fail_allocation(0)); // the failure was due at this face
    // No failure is armed any more, yet the context still answers -2: the first error is final and
    // a retry needs a new context.
    EXPECT_EQ(-2, gm_edgepic_hide_cmp(ctx, &shadow.m));
    EXPECT_EQ(-2, gm_edgepic_hide_get_result(ctx, &out.m));
    // The node put in beforehand is still the only one, so no partial result was written.
    ASSERT_EQ(1, out.m.count);
    EXPECT_EQ(7, out.pen(0));
}

// Seen from above, the line coincides with the edge of the square at y = -50. It lies 10 below
// that edge and is drawn over by it, so it gets pen 99 instead of the hidden line type.
TEST(GmHidden, LineAlongTheBorderBehindIsInvisible)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point a{-30, -50, -10}, b{30, -50, -10};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    hide(pic.m, shadow.m, eye, nullptr, out.m);
    const std::vector<Piece> p = piecesOf(out.m);
    ASSERT_EQ(1u, p.size());
    EXPECT_EQ(99, p[0].pen);
}

// What a hidden line turns into depends on its own pen as well as on the chosen hidden line type.
// Pen 5 takes the chosen type, while pen 97 becomes 99 even though 98 was asked for.
TEST(GmHidden, LinesByPenAndLineType)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    struct Case {
        uint16_t pen;
        uint16_t hiddenType;
        uint16_t wantHiddenPen; // 0: the line is left alone
    };
    // Pen 95, and a pen that already equals the hidden line type, such as 60 with 60, are left
    // alone; these cases have 0 in the last column.
    const Case cases[] = {
        {5, 98, 98}, {97, 98, 99}, {95, 98, 0}, {5, 99, 99}, {5, 60, 60}, {60, 60, 0},
    };
    for (const Case& c : cases) {
        TestModel pic, shadow, out;
        const gm_point a{-10, 0, -1}, b{10, 0, -1};
        gm_line(&pic.m, c.pen, &a, &b);
        squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
        gm_hide_options o{c.hiddenType, 16, 1.0, 1.0};
        const int status = hide(pic.m, shadow.m, eye, &o, out.m);
        if (c.wantHiddenPen == 0) {
            EXPECT_EQ(GM_HIDE_ALL_HIDDEN, status) << c.pen; // nothing left that hiding tests
            continue;
        }
        EXPECT_EQ(GM_HIDE_ALL_HIDDEN, status) << c.pen;
        const std::vector<Piece> p = piecesOf(out.m);
        ASSERT_EQ(1u, p.size()) << c.pen;
        EXPECT_EQ(c.wantHiddenPen, p[0].pen) << c.pen;
    }
}

// The face lies 20 below the line, on the far side from the eye. No result is fetched, so the
// context has to be freed here.
TEST(GmHidden, FaceWhollyBehindThePictureChangesNothing)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow;
    const gm_point a{-10, 0, 0}, b{10, 0, 0};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, -20, eye);
    gm_hide_context* ctx = gm_edgepic_hide_init(&pic.m, &eye, nullptr);
    ASSERT_NE(nullptr, ctx);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
    gm_edgepic_hide_free(ctx);
}

// A circle is compared with a disc of radius 10 at z = 0 around the same centre. Height and radius
// decide between its own edge, an edge behind the rim and a circle wholly covered or wholly
// outside.
TEST(GmHidden, DiscRimCases)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    struct Case {
        double z, r;
        uint16_t kind;
        int status;
        uint16_t pen;
    };
    const Case cases[] = {
        {0, 10, 0, GM_HIDE_NOTHING_HIDDEN, 4},  // on the rim, in the disc's plane: its own edge
        {-5, 10, 0, GM_HIDE_ALL_HIDDEN, 99},     // the same circle below the disc
        {-5, 5, 0, GM_HIDE_ALL_HIDDEN, 98},      // a smaller circle below
        {0, 5, GM_HIDEFACE_IN_PLANE, GM_HIDE_ALL_HIDDEN, 98}, // in the plane of an in-plane disc
        {-5, 12, 0, GM_HIDE_NOTHING_HIDDEN, 4},  // a larger concentric circle lies outside the disc
    };
    for (const Case& c : cases) {
        TestModel pic, shadow, out;
        const gm_point centre{0, 0, c.z}, n{0, 0, 1}, disc{0, 0, 0};
        gm_circle(&pic.m, 4, &centre, &n, c.r);
        gm_hideface_circle(&shadow.m, &disc, &n, 10.0, &eye, 16, c.kind);
        const int status = hide(pic.m, shadow.m, eye, nullptr, out.m);
        EXPECT_EQ(c.status, status) << c.z << " " << c.r;
        // Nothing was written to the output in this case, so there are no nodes to check.
        if (c.status == GM_HIDE_NOTHING_HIDDEN) {
            continue;
        }
        // A circle that is hidden as a whole stays a circle of three nodes; it is not turned into
        // arcs.
        ASSERT_EQ(3, out.m.count);
        EXPECT_EQ(GMNODE_CIRCLE_CENTER, out.type(0));
        EXPECT_EQ(c.pen, out.pen(0)) << c.z << " " << c.r;
    }
}

// The face covers x from 0 to 100, so half of the circle is hidden. The arcs are recognised by
// where their middle lies and their sweeps are added up, so the test does not depend on how many
// arcs each half comes back as.
TEST(GmHidden, CirclePartlyBehindAFaceComesBackAsArcs)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point centre{0, 0, -10}, n{0, 0, 1};
    gm_circle(&pic.m, 4, &centre, &n, 10.0);
    squareFace(&shadow.m, 0, -100, 100, 100, 0, eye); // covers the right half
    ASSERT_EQ(GM_HIDE_CHANGED, hide(pic.m, shadow.m, eye, nullptr, out.m));
    int arcs = 0;
    double visibleSweep = 0, hiddenSweep = 0;
    // An arc takes four nodes and the last one is read at i + 3, so the loop stops early enough to
    // stay inside the model.
    for (int i = 0; i + 3 < out.m.count; ++i) {
        if (out.type(i) != GMNODE_ARC_CENTER) {
            continue;
        }
        ++arcs;
        const NodeView prm = out.at(i + 3);
        EXPECT_NEAR(1.0, prm.z, 1e-12);
        // The middle of the arc, turned into a direction: axis and normal x axis span its plane.
        // The circle is centred on x = 0, so the sign of x tells whether the middle lies under the
        // face.
        const double mid = (prm.x + prm.y) / 2;
        const gm_point axis = out.pointAt(i + 2), normal = out.pointAt(i + 1);
        gm_point side;
        gm_vector_crossproduct(&normal, &axis, &side);
        const double x = axis.x * std::cos(mid) + side.x * std::sin(mid);
        if (out.pen(i) == 98) {
            EXPECT_GT(x, 0);
            hiddenSweep += prm.y - prm.x;
        } else {
            EXPECT_EQ(4, out.pen(i));
            EXPECT_LT(x, 0);
            visibleSweep += prm.y - prm.x;
        }
    }
    EXPECT_GE(arcs, 2);
    EXPECT_NEAR(3.14159265358979, hiddenSweep, 1e-6);
    // A gap of 1 on a radius of 10 takes 0.1 radians off each end, leaving about 3.1416 - 0.2 =
    // 2.9416.
    EXPECT_NEAR(3.14159265358979 - 2 * 1.0 / 10.0, visibleSweep, 1e-6); // shortened by gap / r at both ends
}

// With line type 99 the covered parts become invisible instead of dashed. The two lines are still
// delivered, in pen 99, and are not dropped from the result.
TEST(GmHidden, FullyCoveredWithLineType99LeavesOnlyInvisiblePieces)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point a{-10, 0, -1}, b{10, 0, -1}, c{0, -10, -2}, d{0, 10, -2};
    gm_line(&pic.m, 5, &a, &b);
    gm_line(&pic.m, 6, &c, &d);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    gm_hide_options o{99, 16, 1.0, 1.0};
    gm_hide_context* ctx = gm_edgepic_hide_init(&pic.m, &eye, &o);
    ASSERT_NE(nullptr, ctx);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    EXPECT_EQ(GM_HIDE_ALL_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
    EXPECT_EQ(GM_HIDE_ALL_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m)); // stays final
    EXPECT_EQ(GM_HIDE_ALL_HIDDEN, gm_edgepic_hide_get_result(ctx, &out.m));
    ASSERT_EQ(2u, piecesOf(out.m).size());
    for (const Piece& p : piecesOf(out.m)) {
        EXPECT_EQ(99, p.pen);
    }
}

// A visible stretch survives only if it is long enough for the gap and the shortest piece
// together. The line ends under the face at x = 0, so the last piece is always the hidden one.
TEST(GmHidden, ShortVisibleStretchesAndGapsFollowTheOptions)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    struct Case {
        double gap, shortest;
        double x0; // where the line starts, left of the face's edge at -50
        size_t pieces;
    };
    // With gap 1 and shortest 1 a stretch needs a length of 2: from -51.5 to -50 it is 1.5 and
    // goes, from -53 it is 3 and stays, ending at -51. With gap 0 even the 1.5 stays and reaches
    // the face at -50.
    const Case cases[] = {
        {1.0, 1.0, -51.5, 1}, // 1.5 visible before the face: below gap + shortest, dropped
        {1.0, 1.0, -53, 2},   // 3 visible: kept, shortened by the gap
        {0.0, 0.001, -51.5, 2},
    };
    for (const Case& c : cases) {
        TestModel pic, shadow, out;
        const gm_point a{c.x0, 0, -10}, b{0, 0, -10};
        gm_line(&pic.m, 5, &a, &b);
        squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
        gm_hide_options o{98, 16, c.gap, c.shortest};
        hide(pic.m, shadow.m, eye, &o, out.m);
        const std::vector<Piece> p = piecesOf(out.m);
        ASSERT_EQ(c.pieces, p.size()) << c.x0 << " gap " << c.gap;
        EXPECT_EQ(98, p.back().pen);
        if (c.pieces == 2) {
            EXPECT_NEAR(-50 - c.gap, p[0].pts.back().x, 1e-9);
        }
    }
}

// The marker in front of the face makes it part of object 7. A context that excludes 7 skips the
// face; one that excludes 3 does not.
TEST(GmHidden, ExcludedObjectsDoNotHideTheirOwnLines)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow;
    const gm_point a{-10, 0, -1}, b{10, 0, -1};
    gm_line(&pic.m, 5, &a, &b);
    gm_edgepic_object_marker(&shadow.m, 7, 0);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    // The shadow is prepared once and used by several contexts; comparing does not use it up.
    for (uint16_t excluded : {7, 3}) {
        gm_hide_context* ctx = gm_edgepic_hide_create(&pic.m, &eye, nullptr, excluded, 0);
        ASSERT_NE(nullptr, ctx);
        EXPECT_EQ(excluded == 7 ? GM_HIDE_NOTHING_HIDDEN : GM_HIDE_ALL_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
        gm_edgepic_hide_free(ctx);
    }
    gm_hide_context* ctx = gm_edgepic_hide_create(&pic.m, &eye, nullptr, 3, 7); // the second number counts too
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
    gm_edgepic_hide_free(ctx);
}

// Preparation moves the faces into eye coordinates in place. Without a mark that this has been
// done, a second call would transform them again, and with this slanting eye that would move them.
TEST(GmHidden, PreparingAShadowTwiceMovesItOnce)
{
    gm_point dir{1, -1, -1};
    const gm_eyeinfo eye = eyeLooking(dir);
    TestModel shadow;
    squareFace(&shadow.m, -5, -5, 5, 5, 0, eye);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    // Keeps the contents of each node so that the comparison after the second call is exact and
    // not within a tolerance.
    std::vector<std::string> once;
    for (int i = 0; i < shadow.m.count; ++i) {
        once.push_back(shadow.data(i));
    }
    EXPECT_EQ(1, shadow.pen(2)); // marked as prepared
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    for (int i = 0; i < shadow.m.count; ++i) {
        EXPECT_EQ(once[static_cast<size_t>(i)], shadow.data(i)) << i;
    }
    // the box holds the vertices in eye coordinates, widened by the fourth tolerance in x and y
    gm_point v0 = shadow.pointAt(4);
    // Nodes 2 and 3 hold the lower and upper corner of the face's box, and node 4 is its first
    // vertex. The box has to reach at least 1e-5 beyond that vertex; the 1e-12 merely allows for
    // rounding.
    EXPECT_LE(shadow.at(2).x, v0.x - 1e-5 + 1e-12);
    EXPECT_GE(shadow.at(3).y, v0.y + 1e-5 - 1e-12);
}

// Input that cannot be used must give a code and not a crash. A picture that is empty or has no
// testable line gives no context, and calls with a null context give -1.
TEST(GmHidden, FailureCodesAndEmptyInputs)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel empty, circle99, out;
    EXPECT_EQ(nullptr, gm_edgepic_hide_init(&empty.m, &eye, nullptr));
    const gm_point c{0, 0, 0}, n{0, 0, 1};
    gm_circle(&circle99.m, 99, &c, &n, 1.0); // no line that hiding could test
    EXPECT_EQ(nullptr, gm_edgepic_hide_init(&circle99.m, &eye, nullptr));
    EXPECT_EQ(-1, gm_edgepic_hide_cmp(nullptr, &empty.m));
    EXPECT_EQ(-1, gm_edgepic_hide_get_result(nullptr, &out.m));
    // Has no result to check; the point is that a null context is accepted.
    gm_edgepic_hide_set_hidden_linetype(nullptr, 98);

    TestModel pic, shadow;
    const gm_point a{-10, 0, -1}, b{10, 0, -1};
    gm_line(&pic.m, 5, &a, &b);
    gm_hide_context* ctx = gm_edgepic_hide_init(&pic.m, &eye, nullptr);
    ASSERT_NE(nullptr, ctx);
    // An empty shadow is no error: it simply hides nothing.
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, gm_edgepic_hide_cmp(ctx, &empty.m));
    // degenerate faces: two vertices, all vertices on one point, a record cut short at the end
    const gm_point p0{0, 0, 0}, p1{1, 0, 0};
    // The line lies at z = -1, below all three faces, so a degenerate face taken as a real one
    // could show up as a hidden piece.
    gm_hideface_header(&shadow.m, &p0, &n, 0);
    gm_hideface_point(&shadow.m, &p0);
    gm_hideface_point(&shadow.m, &p1);
    gm_hideface_header(&shadow.m, &p0, &n, 0);
    gm_hideface_corners(&shadow.m, &p0, &p0, &p0, &p0);
    gm_hideface_header(&shadow.m, &p0, &n, 0);
    gm_hideface_point(&shadow.m, &p0);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
    EXPECT_EQ(GM_HIDE_NOTHING_HIDDEN, gm_edgepic_hide_get_result(ctx, &out.m));
}

// Four objects each have one line that runs under the face of object 5. The pen equals the object
// number and y is 5 times that number, so a piece can be traced back to its object from either.
TEST(GmHidden, SelfHiddenPictureWithDashedFrom)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel edges, shadow, target;
    for (uint16_t obj = 1; obj <= 4; ++obj) {
        gm_edgepic_object_marker(&edges.m, obj, 0);
        const gm_point a{-100, obj * 5.0, -10}, b{0, obj * 5.0, -10};
        gm_line(&edges.m, obj, &a, &b); // the right part lies behind object 5's face
    }
    gm_edgepic_object_marker(&shadow.m, 5, 0);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    // With 3 as the limit, the first three objects lose their hidden parts altogether and just the
    // fourth, at y = 20, keeps its part in pen 98.
    ASSERT_EQ(0, gm_model_selfhide_objects(&edges.m, &shadow.m, &eye, &target.m, 3, 98, 16));
    int hiddenPieces = 0;
    for (const Piece& p : piecesOf(target.m)) {
        if (p.pen == 98) {
            ++hiddenPieces;
            EXPECT_NEAR(20.0, p.pts[0].y, 1e-12); // only the fourth object draws its hidden part
        } else {
            // For example, a piece at y = 15 belongs to object 3 and must still have pen 3.
            EXPECT_EQ(static_cast<uint16_t>(p.pts[0].y / 5), p.pen);
            EXPECT_LE(p.pts.back().x, -50 + 1e-9);
        }
    }
    EXPECT_EQ(1, hiddenPieces);
    EXPECT_EQ(98, target.pen(0)); // hidden pieces come first
    // The markers divide the input into objects; they are not passed on to the finished picture.
    for (int i = 0; i < target.m.count; ++i) {
        EXPECT_NE(GMNODE_OBJECT_MARKER, target.type(i));
    }
}

// Edges without a marker are treated as one object and compared with the faces as a whole.
TEST(GmHidden, SelfHiddenPictureWithoutMarkersIsHiddenWhole)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel edges, shadow, target;
    const gm_point a{-100, 0, -10}, b{0, 0, -10};
    gm_line(&edges.m, 5, &a, &b);
    gm_edgepic_object_marker(&shadow.m, 1, 0);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    ASSERT_EQ(0, gm_model_selfhide_objects(&edges.m, &shadow.m, &eye, &target.m, 0, 98, 16));
    const std::vector<Piece> p = piecesOf(target.m);
    ASSERT_EQ(2u, p.size());
    // The hidden piece comes first although it is the right-hand end of the line, because the
    // result is ordered by hidden pieces.
    EXPECT_EQ(98, p[0].pen);
    EXPECT_EQ(5, p[1].pen);

    TestModel noShadow, copy; // without faces the picture is copied, markers included
    gm_edgepic_object_marker(&edges.m, 2, 0);
    ASSERT_EQ(0, gm_model_selfhide_objects(&edges.m, &noShadow.m, &eye, &copy.m, 0, 98, 16));
    // Equal counts show that the marker added above came along too, unlike in a picture that
    // really went through hiding.
    EXPECT_EQ(edges.m.count, copy.m.count);
}

// Hiding works in eye coordinates, so the result has to be turned back. The line has y = 0 and z =
// -10 throughout, and the pieces must lie on it again.
TEST(GmHidden, ObliqueEyeGivesTheResultInWorldCoordinates)
{
    const gm_point dir{0.3, -0.4, -1};
    const gm_eyeinfo eye = eyeLooking(dir);
    TestModel pic, shadow, out;
    const gm_point a{-100, 0, -10}, b{100, 0, -10};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye);
    ASSERT_EQ(GM_HIDE_CHANGED, hide(pic.m, shadow.m, eye, nullptr, out.m));
    const std::vector<Piece> p = piecesOf(out.m);
    ASSERT_EQ(3u, p.size());
    for (const Piece& piece : p) {
        for (const gm_point& q : piece.pts) {
            EXPECT_NEAR(0.0, q.y, 1e-9);
            EXPECT_NEAR(-10.0, q.z, 1e-9);
        }
    }
    // the hidden stretch is where the view ray from the line meets the face: shifted by 10 along dir
    const double shift = 10 * 0.3;
    // The view moves 0.3 in x for each unit down. Over the 10 between face and line that is 3, so
    // the hidden stretch runs from -47 to 53 and not from -50 to 50.
    EXPECT_NEAR(-50 + shift, p[1].pts[0].x, 1e-9);
    EXPECT_NEAR(50 + shift, p[1].pts[1].x, 1e-9);
}

// The half axes are 20 and 10. The edge of the face at x = 10 meets the ellipse where 20 * cos(t)
// = 10, that is at t = 60 and 300 degrees.
TEST(GmHidden, PartlyHiddenEllipseIsRebuiltAtTheRightParameters)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow, out;
    const gm_point centre{0, 0, -10}, n{0, 0, 1}, axis{20, 0, 0};
    // from a quarter turn round to a quarter turn: the hidden part (x >= 10) lies inside the arc
    gm_ellipse(&pic.m, 4, &centre, &n, &axis, 1.570796326794895, 1.570796326794895 + 6.28318530717958, 0.5);
    squareFace(&shadow.m, 10, -100, 100, 100, 0, eye);
    // Gap 0 lets the arcs end right at the edge of the face, so their end parameters can be
    // checked against x = 10.
    gm_hide_options o{98, 64, 0.0, 0.001};
    ASSERT_EQ(GM_HIDE_CHANGED, hide(pic.m, shadow.m, eye, &o, out.m));
    int hiddenArcs = 0;
    for (int i = 0; i + 3 < out.m.count; ++i) {
        if (out.type(i) != GMNODE_ARC_CENTER) {
            continue;
        }
        const NodeView prm = out.at(i + 3);
        for (double t : {prm.x, prm.y}) {
            const double x = 20 * std::cos(t);
            if (out.pen(i) == 98) {
                // the hidden arc starts and ends at the face's edge (split on the run's chords: within
                // their sagitta; a polar angle taken for the parameter would miss it by 5)
                EXPECT_NEAR(10.0, x, 0.05);
            } else {
                EXPECT_LE(x, 10.05);
            }
        }
        hiddenArcs += out.pen(i) == 98 ? 1 : 0;
    }
    // The arc runs from 90 to 450 degrees, so the hidden part from 300 to 420 lies inside it
    // without touching its ends and must come back in one piece.
    EXPECT_EQ(1, hiddenArcs);
}

// Zero as an excluded number means that there is none. It must not match the faces that stand
// before the first marker, whose object number is also 0.
TEST(GmHidden, FacesBeforeTheFirstMarkerAreNotExcludedByANumberZero)
{
    const gm_eyeinfo eye = eyeLooking(kDown);
    TestModel pic, shadow;
    const gm_point a{-10, 0, -1}, b{10, 0, -1};
    gm_line(&pic.m, 5, &a, &b);
    squareFace(&shadow.m, -50, -50, 50, 50, 0, eye); // object 0: before any marker
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    gm_hide_context* ctx = gm_edgepic_hide_create(&pic.m, &eye, nullptr, 7, 0);
    ASSERT_NE(nullptr, ctx);
    EXPECT_EQ(GM_HIDE_ALL_HIDDEN, gm_edgepic_hide_cmp(ctx, &shadow.m));
    gm_edgepic_hide_free(ctx);
}

// An object with nothing to hide skips the hiding itself, but its nodes must still be turned back
// from eye to world coordinates. The slanting eye makes a missed transformation visible.
TEST(GmHidden, SelfHiddenObjectWithoutLinesComesBackToWorldCoordinates)
{
    const gm_point dir{0.5, -0.5, -1};
    const gm_eyeinfo eye = eyeLooking(dir);
    TestModel world, edges, shadow, target;
    const gm_point p{10, 20, 30};
    gm_edgepic_object_marker(&world.m, 1, 0);
    gm_model_append_node3(&world.m, GMNODE_PSNAP_MID, 0, &p); // an object of a snap point only
    gm_edgepic_object_marker(&shadow.m, 2, 0);
    squareFace(&shadow.m, -5, -5, 5, 5, 0, eye);
    gm_model_append_model(&edges.m, &world.m);
    gm_model_trans_to_cs(&edges.m, &eye.system); // self-hidden pictures come in eye coordinates
    gm_model_trans_to_cs(&shadow.m, &eye.system);
    // The last shadow object consists of its marker alone, without any faces.
    gm_edgepic_object_marker(&shadow.m, 3, 0);
    ASSERT_EQ(0, gm_model_selfhide_objects(&edges.m, &shadow.m, &eye, &target.m, 0, 98, 16));
    // The marker of the object is gone and the snap point is all that is left.
    ASSERT_EQ(1, target.m.count);
    EXPECT_TRUE(pointNear(target.pointAt(0), p, 1e-9));
}
