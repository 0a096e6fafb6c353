// Regeneration: the mode matrix of hiding, quick and self-hidden pictures, curve resolution, the
// extents with dimension texts, the centre, the rendered origin mark and grid, and moving the drawing.
#include "qd_test_support.h"
#include "qd_test_generators.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/control/qd_pens.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/regen/qd_grid3d.h"
#include "drawing/regen/qd_obj_regen.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/tests_common/gm_test_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using qdtest::windowless;

namespace {

// Lengths of a picture's polyline segments by pen.
std::map<uint16_t, double> lengthsByPen(const gm_model& m)
{
    std::map<uint16_t, double> out;
    // Writing the bound as i + 1 keeps the loop from running on an empty picture or a single node.
    for (int i = 0; i + 1 < m.count; ++i) {
        const gm_node& a = m.nodes[i];
        const gm_node& b = m.nodes[i + 1];
        // A segment needs a start or middle node followed by a middle or end node. The step from
        // one polyline's end to the next one's start is thus not counted as a length.
        if ((a.type != GMNODE_PLINE_STARTPOINT && a.type != GMNODE_PLINE_MIDPOINT) ||
            (b.type != GMNODE_PLINE_MIDPOINT && b.type != GMNODE_PLINE_ENDPOINT))
            continue;
        // A segment has the pen of its first node, so one polyline can add to several pens. A pen
        // seen for the first time starts at 0.
        out[a.pen] += std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    }
    return out;
}

// Sums over the pens, so that visible and hidden pieces can be held against the full edge length
// of a cube.
double total(const std::map<uint16_t, double>& lengths)
{
    double sum = 0;
    for (const auto& entry : lengths)
        sum += entry.second;
    return sum;
}

// The object must exist, as the lookup is used directly. The reference is to the control's own
// picture, so it shows later regenerations, unlike the maps of lengths made from it.
const gm_model& pictureOf(qd_handle_type* h, uint32_t id)
{
    return qd_object_at_id(h, id, nullptr, nullptr)->picture;
}

// These are the object ids, and the cubes are drawn in pens of the same numbers: r.at(2) below is
// the visible length of the rear cube.
constexpr uint32_t kFront = 1, kRear = 2;

// Two unit cubes of side 100 seen from the front and above; the rear one stands behind the front one,
// shifted to the right, so the front cube covers part of it.
class TwoCubes : public ::testing::Test {
protected:
    // Declared before the control, so it is made first and destroyed last.
    qdtest::PolyfaceGenerators generators;
    qdtest::Instance h = windowless();

    // Starts from an empty drawing and ends with a regeneration. Modes that a test wants to see at
    // work must therefore be set before this call, and the lengths read after it.
    void add(uint16_t frontFlags, uint16_t rearFlags)
    {
        qd_obj_delete_all(h.get());
        TestModel front, rear;
        qdtest::appendBoxFaces(&front.m, {0, 0, 0}, {100, 100, 100}, 1);
        // In y this box begins 100 behind the front one's back face, and in x they share 50 to
        // 100.
        qdtest::appendBoxFaces(&rear.m, {50, 200, 0}, {150, 300, 100}, 2);
        ASSERT_EQ(qd_obj_add(h.get(), kFront, nullptr, nullptr, nullptr, &front.m, frontFlags), 1);
        ASSERT_EQ(qd_obj_add(h.get(), kRear, nullptr, nullptr, nullptr, &rear.m, rearFlags), 2);
        qd_regen_pictures(h.get());
    }
    std::map<uint16_t, double> rear() { return lengthsByPen(pictureOf(h.get(), kRear)); }
    std::map<uint16_t, double> front() { return lengthsByPen(pictureOf(h.get(), kFront)); }
    // The viewer is on the -Y side, above and slightly to the right. This places the box with the
    // larger y values behind the other.
    void SetUp() override { ASSERT_EQ(qd_vpoint_set(h.get(), 0.2, -1, 0.6), 0); }
};

} // namespace

// The basic case, with no flags and the default modes: the covered parts of the rear cube change
// from pen 2 to pen 98, and the front cube stays as it is.
TEST_F(TwoCubes, HiddenPartsOfTheRearCubeComeOutInLineType98)
{
    add(0, 0);
    const auto r = rear();
    // Checked with an assert because at() throws for a pen that is not in the map.
    ASSERT_GT(r.count(98), 0u);
    EXPECT_GT(r.at(98), 50.0);
    // Nothing stands before the front cube, and without the self-hiding flag its own back edges
    // remain in its own pen.
    EXPECT_EQ(front().count(98), 0u);
    // Hiding splits lines and loses nothing but the gap (1 unit) it cuts where a visible piece meets a
    // hidden one: visible and hidden together are nearly the whole cube, each edge drawn by both of
    // its faces.
    EXPECT_NEAR(total(r), 24 * 100.0, 20.0);
    // After hiding, both pictures consist of polyline nodes alone. The range test relies on the
    // start, middle and end types being neighbours in value.
    for (const gm_model* p : {&pictureOf(h.get(), kFront), &pictureOf(h.get(), kRear)})
        for (int i = 0; i < p->count; ++i)
            EXPECT_TRUE(p->nodes[i].type >= GMNODE_PLINE_STARTPOINT && p->nodes[i].type <= GMNODE_PLINE_ENDPOINT);
    // Shadows live only during the regeneration.
    EXPECT_EQ(qd_object_at_id(h.get(), kRear, nullptr, nullptr)->shadow.count, 0);
}

// The same scene is built twice with only the rear cube's flag changed. The hidden pieces must
// move from pen 98 to pen 99 with their length unchanged, and the visible ones stay the same.
TEST_F(TwoCubes, DropHiddenMakesThemInvisible)
{
    add(0, 0);
    // This map is a copy of the lengths, so it outlives the next add(), which deletes the objects.
    const auto dashed = rear();
    add(0, QD_OBJ_DROP_HIDDEN);
    const auto r = rear();
    EXPECT_EQ(r.count(98), 0u);
    ASSERT_EQ(r.count(99), 1u);
    EXPECT_NEAR(r.at(99), dashed.at(98), 1e-6);
    EXPECT_NEAR(r.at(2), dashed.at(2), 1e-6);
}

TEST_F(TwoCubes, NeverHiddenOrCastingNoShadowHidesNothing)
{
    // Each pair holds the front flags, then the rear flags. Any one of the three is enough to keep
    // the rear cube whole: it is never hidden, or the front one casts no shadow, or the front one
    // is not shown. The hidden front has to come last, because the check after the loop looks at
    // the scene it leaves.
    for (const auto& flags : {std::pair<uint16_t, uint16_t>{0, QD_OBJ_NEVER_HIDDEN},
                              std::pair<uint16_t, uint16_t>{QD_OBJ_NO_SHADOW, 0},
                              std::pair<uint16_t, uint16_t>{QD_OBJ_HIDDEN, 0}}) {
        add(flags.first, flags.second);
        const auto r = rear();
        EXPECT_EQ(r.count(98), 0u) << flags.first << " " << flags.second;
        // The tolerance is tight here because nothing is split, so no gaps are cut: 6 faces with 4
        // edges of 100 make exactly 2400.
        EXPECT_NEAR(r.at(2), 24 * 100.0, 1e-6);
    }
    // A hidden object has no picture at all.
    EXPECT_EQ(pictureOf(h.get(), kFront).count, 0);
}

// Either mode alone turns hiding off, so the rear cube keeps all of its 2400 in its own pen.
TEST_F(TwoCubes, PictureModeTwoAndHideModeOneKeepEveryEdge)
{
    ASSERT_EQ(qd_picmode_set(h.get(), 2), 0);
    add(0, 0);
    EXPECT_EQ(rear().count(98), 0u);
    EXPECT_NEAR(rear().at(2), 2400.0, 1e-6);
    // Picture mode goes back to 0 first, so that the second half shows the effect of the hide mode
    // by itself.
    ASSERT_EQ(qd_picmode_set(h.get(), 0), 0);
    ASSERT_EQ(qd_hidemode_set(h.get(), 1), 0);
    add(0, 0);
    EXPECT_EQ(rear().count(98), 0u);
    EXPECT_NEAR(rear().at(2), 2400.0, 1e-6);
}

// With the self-hiding flag, the line mode decides what becomes of a cube's own hidden edges: with
// 1 they are drawn in pen 98, with 0 no pen 98 is left. The visible length has to be the same in
// both.
TEST_F(TwoCubes, SelfHidingCubeHidesItsOwnBackEdges)
{
    ASSERT_EQ(qd_selfhidelinemode_set(h.get(), 1), 0);
    add(QD_OBJ_SELFHIDE, 0);
    const auto dashed = front();
    ASSERT_GT(dashed.count(98), 0u);
    // The mode takes effect through the regeneration inside the add() that follows.
    ASSERT_EQ(qd_selfhidelinemode_set(h.get(), 0), 0);
    add(QD_OBJ_SELFHIDE, 0);
    const auto removed = front();
    EXPECT_EQ(removed.count(98), 0u);
    EXPECT_NEAR(removed.at(1), dashed.at(1), 1e-6);
    // The self-hiding cube still hides the rear cube.
    EXPECT_GT(rear().count(98), 0u);
    // In picture mode 2 self-hiding is left out.
    ASSERT_EQ(qd_picmode_set(h.get(), 2), 0);
    add(QD_OBJ_SELFHIDE, 0);
    EXPECT_NEAR(front().at(1), 2400.0, 1e-6);
}

// An object added while the picture stays valid gets a picture of its own at once, but no hiding
// is worked out for it until the whole drawing is regenerated.
TEST_F(TwoCubes, AddedObjectsPictureIsHiddenAtTheNextFullRegeneration)
{
    add(0, 0);
    TestModel third;
    qdtest::appendBoxFaces(&third.m, {-50, 250, 0}, {0, 350, 100}, 3);
    // The change flag keeps the existing picture valid, so this call does not stand in for the
    // full regeneration further down.
    ASSERT_EQ(qd_obj_add_ex(h.get(), 3, nullptr, nullptr, nullptr, &third.m, 0, QD_CHANGE_KEEP_VALID), 3);
    // Added alone it is a polyline picture, with its shadow kept for the next full regeneration.
    EXPECT_EQ(lengthsByPen(pictureOf(h.get(), 3)).count(98), 0u);
    EXPECT_GT(qd_object_at_id(h.get(), 3, nullptr, nullptr)->shadow.count, 0);
    // The full regeneration uses the kept shadow and then drops it, while the front cube still
    // hides part of the rear one.
    qd_force_regen(h.get());
    EXPECT_EQ(qd_object_at_id(h.get(), 3, nullptr, nullptr)->shadow.count, 0);
    EXPECT_GT(rear().count(98), 0u);
}

// A polyline of 33 nodes has 32 segments, 11.25 degrees each on a full circle; 65 nodes give 64
// segments. Levels 0 and 1 give the same picture.
TEST(Regen, CurveResolutionSetsThePolylineStep)
{
    auto h = windowless();
    TestModel circle;
    const gm_point c{0, 0, 0}, n{0, 0, 1};
    gm_circle(&circle.m, 1, &c, &n, 100);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &circle.m, 0);
    struct Case {
        int level;
        int points;
    };
    for (const Case& k : {Case{0, 33}, Case{1, 33}, Case{2, 65}}) {
        qd_calcresolution_set(h.get(), static_cast<int16_t>(k.level));
        // The polyline is made during regeneration, so a changed level shows only after this call.
        qd_force_regen(h.get());
        EXPECT_EQ(pictureOf(h.get(), 1).count, k.points) << k.level;
    }
}

// Without objects the extents run from 0 to 10000. The centre is 0 all the same, not the middle of
// those extents, and the radius is 1000 times the square root of 3.
TEST(Regen, EmptyDrawingFallsBackToTheLimits)
{
    auto h = windowless();
    qd_force_regen(h.get());
    EXPECT_EQ(h->objectExtents[0].x, 0);
    EXPECT_EQ(h->objectExtents[1].x, 10000);
    EXPECT_EQ(h->objectExtents[1].z, 10000);
    EXPECT_EQ(h->pictureCentre.x, 0);
    EXPECT_EQ(h->pictureCentre.y, 0);
    EXPECT_EQ(h->pictureCentre.z, 0);
    EXPECT_NEAR(h->viewRadius, 1732.0508, 1e-4);
    // In picture mode 1 the empty drawing has another fallback, a radius of 1.0.
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    qd_force_regen(h.get());
    EXPECT_EQ(h->viewRadius, 1.0);

    // A picture that is a single point has the radius 1.0 as well.
    ASSERT_EQ(qd_picmode_set(h.get(), 0), 0);
    TestModel point;
    // Start and end are the same point, so the picture has no size and its radius would otherwise
    // be 0.
    const gm_point p{5, 5, 0};
    gm_model_append_node3(&point.m, GMNODE_PLINE_STARTPOINT, 1, &p);
    gm_model_append_node3(&point.m, GMNODE_PLINE_ENDPOINT, 0, &p);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &point.m, 0);
    qd_force_regen(h.get());
    EXPECT_EQ(h->viewRadius, 1.0);
    // The centre still follows the point, even though the radius is the fallback.
    EXPECT_EQ(h->pictureCentre.x, 5);
}

TEST(Regen, HiddenObjectsAreLeftOutOfTheExtents)
{
    auto h = windowless();
    TestModel nearby, remote;
    // The second line lies so far off that it would show at once in the extents if it were
    // counted.
    const gm_point a{100, 100, 0}, b{200, 200, 0}, c{90000, 90000, 0}, d{90010, 90000, 0};
    gm_line(&nearby.m, 1, &a, &b);
    gm_line(&remote.m, 1, &c, &d);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &nearby.m, 0);
    qd_obj_add(h.get(), 2, nullptr, nullptr, nullptr, &remote.m, QD_OBJ_HIDDEN);
    qd_force_regen(h.get());
    EXPECT_EQ(h->objectExtents[1].x, 200);
    // The middle of 100 and 200, so the centre ignores the hidden line too.
    EXPECT_EQ(h->pictureCentre.x, 150);
    // Showing the object and regenerating brings it in: the largest x is then the far line's end,
    // 90010.
    qd_obj_set_visibility(h.get(), 2, 1);
    qd_force_regen(h.get());
    EXPECT_EQ(h->objectExtents[1].x, 90010);
}

TEST(Regen, DimensionLineWidensTheExtentsByItsText)
{
    auto h = windowless();
    TestModel dim;
    const gm_point a{1000, 1000, 0}, b{3000, 1000, 0};
    // This pen makes the line a dimension line, whose text is its length: 3000 less 1000 is
    // "2000".
    gm_model_append_node3(&dim.m, GMNODE_PLINE_STARTPOINT, GM_PEN_NEVER_HIDDEN, &a);
    gm_model_append_node3(&dim.m, GMNODE_PLINE_ENDPOINT, 0, &b);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &dim.m, 0);
    // With a height of 0.0005 the text is too small to widen the extents, so y stays exactly at
    // the line.
    ASSERT_EQ(qd_create_fontf(h.get(), 1001, 0.0005f, 0, 0, 0), 1001);
    qd_force_regen(h.get());
    EXPECT_EQ(h->objectExtents[0].y, 1000);
    EXPECT_EQ(h->objectExtents[1].y, 1000);
    // Creating font 1001 again with the height 100 changes the text of the existing line at the
    // next regeneration.
    ASSERT_EQ(qd_create_fontf(h.get(), 1001, 100.0f, 0, 0, 0), 1001);
    qd_force_regen(h.get());
    // The text "2000" stands above or below the line and is one text height high.
    EXPECT_NEAR(h->objectExtents[1].y - h->objectExtents[0].y, 100.0, 50.0);
    // Lengthwise the text stays between the ends of the line, so only y may grow.
    EXPECT_GE(h->objectExtents[0].x, 1000.0 - 1e-9);
    EXPECT_LE(h->objectExtents[1].x, 3000.0 + 1e-9);
}

// The text leaves no line in an ordinary pen to look for: it takes the first extra pen, and only
// one such pen is made for it.
TEST(Regen, StrokeTextBecomesLinesOfTheObjectsPicture)
{
    auto h = windowless();
    TestModel text;
    const gm_point pos{0, 0, 0}, dir{1, 0, 0}, normal{0, 0, 1};
    gm_wtextline_a(&text.m, &pos, &dir, &normal, 1, 100, L"AB", 0, 0, 0, L"*", 255, 0, 0, 0);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &text.m, 0);
    qd_force_regen(h.get());
    const auto lengths = lengthsByPen(pictureOf(h.get(), 1));
    ASSERT_EQ(lengths.count(QD_EXTRA_PEN_BASE), 1u);
    EXPECT_GT(lengths.at(QD_EXTRA_PEN_BASE), 100.0);
    EXPECT_EQ(h->extraPenCount, 1);
    // The expected right end is 139.5 less 9, or 130.5, with 1 unit allowed either way.
    EXPECT_NEAR(h->objectExtents[1].x, 13.95 * 10 - 12 * 0.75, 1.0);
}

// The line's middle is (2000, 3000), so the drawing moves by (-2000, -3000) and its first point
// goes from x 1000 to -1000. The picture is valid again on return, without a regeneration by the
// caller.
TEST(Regen, MovingThePictureToTheOrigin)
{
    auto h = windowless();
    TestModel line;
    const gm_point a{1000, 2000, 0}, b{3000, 4000, 0};
    gm_line(&line.m, 1, &a, &b);
    qd_obj_add(h.get(), 1, nullptr, nullptr, nullptr, &line.m, 0);
    gm_point moved{};
    EXPECT_EQ(qd_move_pic_to_origo_ex(h.get(), &moved), 0);
    EXPECT_EQ(moved.x, -2000);
    EXPECT_EQ(moved.y, -3000);
    EXPECT_EQ(h->pictureValid, 1);
    EXPECT_EQ(gm_node_point(pictureOf(h.get(), 1).nodes[0]).x, -1000);
    EXPECT_EQ(h->pictureCentre.x, 0);
    // A move by given amounts changes the object's model, not just its picture.
    EXPECT_EQ(qd_move_pic(h.get(), 10, 0, 5), 0);
    EXPECT_EQ(gm_node_point(qd_object_at_id(h.get(), 1, nullptr, nullptr)->model.nodes[0]).z, 5);
    qdtest::Warnings warnings;
    // A pointer that is no control gives -1, and the output is cleared: it still held -2000 from
    // the first move.
    EXPECT_EQ(qd_move_pic_to_origo_ex(reinterpret_cast<qd_handle_type*>(0x10), &moved), -1);
    EXPECT_EQ(moved.x, 0);
}

// Only one mark may come out of four snap nodes: object 5 cannot be picked, and the end node of
// object 4 is of a type that is not switched on.
TEST(Regen, SnapMarksFromTheObjectsSnapNodes)
{
    auto h = windowless();
    TestModel m;
    const gm_point a{0, 0, 0}, b{10, 0, 0}, mid{5, 0, 0};
    gm_line(&m.m, 1, &a, &b);
    gm_model_append_node3(&m.m, GMNODE_PSNAP_MID, 0x1203, &mid);
    gm_model_append_node3(&m.m, GMNODE_PSNAP_END, 0, &b);
    qd_obj_add(h.get(), 4, nullptr, nullptr, nullptr, &m.m, 0);
    qd_obj_add(h.get(), 5, nullptr, nullptr, nullptr, &m.m, QD_OBJ_NOPICK);
    // The fields are set directly, and the marks are collected by the regeneration that follows.
    h->osnap.on = 1;
    h->osnap.nodeTypes[0] = GMNODE_PSNAP_MID;
    h->osnap.nodeTypeCount = 1;
    qd_force_regen(h.get());
    ASSERT_EQ(h->osnap.marks.count, 1);
    const qd_osnap_mark& mark = static_cast<const qd_osnap_mark*>(h->osnap.marks.items)[0];
    EXPECT_EQ(mark.objectId, 4u);
    // The mark's pen is the low byte of the node's 0x1203.
    EXPECT_EQ(mark.pen, 3);
    EXPECT_EQ(mark.point.x, 5);
    // Turning the snapping off takes the old marks away at the next regeneration.
    h->osnap.on = 0;
    qd_force_regen(h.get());
    EXPECT_EQ(h->osnap.marks.count, 0);
}

namespace {

// The lines of a model as (start, end, pen).
struct Segment {
    // The ends are in the order of the nodes, and the pen is that of the start node.
    gm_point a, b;
    uint16_t pen;
};

// Takes only polylines of exactly two nodes, a start directly followed by an end. Those with
// middle nodes are left out.
std::vector<Segment> linesOf(const gm_model& m)
{
    std::vector<Segment> out;
    for (int i = 0; i + 1 < m.count; ++i)
        if (m.nodes[i].type == GMNODE_PLINE_STARTPOINT && m.nodes[i + 1].type == GMNODE_PLINE_ENDPOINT)
            out.push_back({gm_node_point(m.nodes[i]), gm_node_point(m.nodes[i + 1]), m.nodes[i].pen});
    return out;
}

} // namespace

TEST(Regen, RenderedGridAndOriginMark)
{
    auto h = windowless(400, 400);
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    // The mark is on, and its colour 128, 0, 128 is looked for again in the grid's model below.
    qd_init_origo(h.get(), 1, 40.0f, 128, 0, 128);
    h->gridMode = 4;
    h->gridStep = 1000;
    // With the centre at 0 the visible width splits evenly to both sides.
    h->zoomCentre[0] = h->zoomCentre[1] = 0;
    qd_zoom_set(h.get(), 0.04); // 10,000 units across: -5000 to 5000
    double b[4];
    qd_grid_extents(h.get(), b);
    EXPECT_EQ(b[0], -5000);
    EXPECT_EQ(b[2], 5000);
    EXPECT_EQ(b[3], 5000);

    qd_force_regen(h.get());
    // The pointer is kept for the rest of the test: the later builds refill this object's model in
    // place.
    const qd_object* grid = qd_object_lookup(h.get(), 2, 2, 10, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->picture.count, 0);
    std::vector<Segment> lines = linesOf(grid->model);
    // Counts the lines lying at a given x, leaving out those in the origin pen 1011. It reads the
    // list by reference, so it sees what the list holds at the time of the call.
    auto along = [&](double x) {
        int n = 0;
        for (const Segment& s : lines)
            n += s.pen != 1011 && std::fabs(s.a.x - x) < 1e-9 && std::fabs(s.b.x - x) < 1e-9;
        return n;
    };
    EXPECT_EQ(along(0), 0);    // the origin mark's arm takes the place of the zero line
    EXPECT_EQ(along(1000), 1);
    // The arrowheads take the origin pen's colour.
    int colours = 0;
    // A single colour node must serve all the arrowheads.
    for (int i = 0; i < grid->model.count; ++i) {
        const gm_node& n = grid->model.nodes[i];
        if (n.type == GMNODE_SURFACE_COLOR) {
            ++colours;
            const gm_point rgb = gm_node_point(n);
            EXPECT_EQ(rgb.x, 128);
            EXPECT_EQ(rgb.y, 0);
            EXPECT_EQ(rgb.z, 128);
        }
    }
    EXPECT_EQ(colours, 1);

    // Above the zero plane by more than a hundredth of the step the zero lines come back in three
    // pieces, the middle one in the origin pen.
    h->elevation = 50;
    // A hundredth of the step is 10, so an elevation of 50 is well above it. The object is built
    // directly here, and the lines must be read again because the list is a copy.
    qd_grid3d_object_build(h.get());
    lines = linesOf(grid->model);
    int pieces = 0, middle = 0;
    for (const Segment& s : lines) {
        // The test on z takes only pieces at the elevation and passes over anything left in the
        // zero plane.
        if (std::fabs(s.a.x) < 1e-9 && std::fabs(s.b.x) < 1e-9 && s.a.z == 50) {
            ++pieces;
            // The middle piece runs from -500 to 500, half a grid step to either side of the
            // origin.
            middle += s.pen == 1011 && std::fabs(s.a.y) == 500 && std::fabs(s.b.y) == 500;
        }
    }
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(middle, 1);

    // Without the origin mark and in grid mode 3 the build has to empty the model, not leave the
    // previous lines.
    qd_init_origo(h.get(), 0, 0, 0, 0, 0);
    h->gridMode = 3;
    qd_grid3d_object_build(h.get());
    EXPECT_EQ(grid->model.count, 0);
}
