// The parametric solid elements and the torus: read defaults against new-element values, snap
// points by hand, size checks and clamps, the duct collar's branch length, the nut's height, the
// ball segment's cut sphere and the block reference's sub-model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/elements/qm_primitive.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_primitive_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

constexpr double kPi = 3.14159265358979323846;

std::string header()
{
    return qmdHeader(2019080);
}

// The cast works because the element head is the first part of qm_prim_elem; the tests go the
// other way through &e->head. It must be used for solid and torus records only.
const qm_prim_elem* primOf(qm_handle h, uint32_t id)
{
    return reinterpret_cast<const qm_prim_elem*>(qm_elem_find(h, id));
}

std::vector<gm_point> snapsOf(const qm_elemtype* e)
{
    return qmdtest::snapPoints(e);
}

// The tolerance of 1e-4 fits expected corners written with five decimals, such as 15.45085.
void expectPoints(const std::vector<gm_point>& got, const std::vector<gm_point>& want)
{
    qmdtest::expectPoints(got, want, 1e-4);
}

// A record without attributes and a newly created element have separate defaults, and both are
// pinned here. A cone, for example, reads 100 as its third value but is created with 50. Merging
// the two sets would change how files with missing attributes look.
TEST(QmPrimitive, ReadDefaultsNewValuesAndSnapPoints)
{
    struct Case {
        const char* kind;
        int type;
        // Compared with stored[], which holds the values before formulas are applied; the results
        // of formulas are in value[].
        std::vector<float> readDefaults;
        std::vector<float> newValues;
        std::vector<gm_point> snaps;  // of the record without attributes
        // One more than the number of values in these rows, except for the block reference, which
        // has 4 values and 6 formulas.
        int nformulas;
    } cases[] = {
        {"BX", 301, {100, 100, 100, 0}, {100, 100, 100, 0},
         {{-50, 50, 0}, {-50, 50, 100}, {-50, -50, 100}, {-50, -50, 0}, {50, 50, 0}, {50, 50, 100},
          {50, -50, 100}, {50, -50, 0}, {0, 0, 0}, {0, 0, 100}},
         5},
        {"CY", 302, {100, 100, 0}, {100, 100, 0},
         {{0, 0, 0}, {0, 0, 100}, {-50, 0, 0}, {50, 0, 0}, {0, -50, 0}, {0, 50, 0}, {-50, 0, 100}, {50, 0, 100},
          {0, -50, 100}, {0, 50, 100}},
         4},
        {"CO", 303, {100, 100, 100, 0, 0}, {100, 100, 50, 0, 0},
         {{0, 0, 0}, {0, 0, 100}, {-50, 0, 0}, {50, 0, 0}, {0, -50, 0}, {0, 50, 0}, {-50, 0, 100}, {50, 0, 100},
          {0, -50, 100}, {0, 50, 100}},
         6},
        {"BA", 304, {50, 0}, {100, 0},
         {{0, 0, 0}, {0, 0, -50}, {0, 0, 50}, {-50, 0, 0}, {50, 0, 0}, {0, -50, 0}, {0, 50, 0}}, 3},
        {"BS", 310, {50, 100, 0, 0}, {100, 50, 0, 0},
         {{0, 0, 0}, {0, -50, 0}, {0, 50, 0}, {0, 0, -50}, {0, 0, 50}, {100, 0, 0}}, 5},
        {"RC", 311, {100, 100, 0, 0, 100, 100, 0}, {100, 50, 0, 0, 100, 50, 0},
         {{50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, {-50, -50, 0}, {0, 0, 100}, {-50, 0, 100}, {50, 0, 100},
          {0, -50, 100}, {0, 50, 100}},
         8},
        {"EL", 312, {50, 100, 90, 0}, {100, 100, 90, 0}, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 5},
        {"CP", 313, {100, 100, 100, 0}, {100, 150, 100, 0},
         {{0, 0, 0}, {0, 0, 100}, {-50, 0, 0}, {50, 0, 0}, {0, -50, 0}, {0, 50, 0}}, 5},
        {"CC", 314, {100, 100, 100, 90, 0, 0}, {100, 100, 75, 90, 0, 0},
         {{0, 0, 150}, {-50, 0, 150}, {50, 0, 150}, {0, -50, 150}, {0, 50, 150}}, 7},
        {"NU", 324, {100, 0, 0}, {100, 0, 50},
         {{0, 0, 0},
          {50, 0, 0},
          {15.45085, 47.55283, 0},
          {-40.45085, 29.38926, 0},
          {-40.45085, -29.38926, 0},
          {15.45085, -47.55283, 0}},
         4},
        {"BR", 323, {100, 100, 100, 0}, {1, 1, 1, 0}, {{0, 0, 0}}, 6},
        {"TR", 327, {100, 100, 0}, {100, 10, 0}, {{0, 0, 0}, {-100, 0, 0}, {100, 0, 0}, {0, -100, 0}, {0, 100, 0}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestModel model(header() + "rec " + c.kind + " 1\n");
        ASSERT_NE(model.handle(), nullptr);
        qm_update(model.handle());
        const qm_prim_elem* e = primOf(model.handle(), 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->head.type, c.type);
        for (size_t i = 0; i < c.readDefaults.size(); ++i)
            EXPECT_EQ(e->stored[i], c.readDefaults[i]) << "read default " << i;
        // The index just past the last value must have no attribute. This fails when a value is
        // added to a type without extending its row here.
        EXPECT_EQ(qm_prim_value_attribute(c.type, static_cast<int>(c.readDefaults.size())), 0);
        expectPoints(snapsOf(&e->head), c.snaps);
        EXPECT_EQ(qm_elem_point_count(&e->head), static_cast<int>(c.snaps.size()));
        qm_elemdesctype d;
        qm_elem_type_setup(c.type, &d);
        EXPECT_EQ(d.nformulas, c.nformulas);
        // The created element belongs to no model, so the test frees it itself.
        qm_elemtype* fresh = qm_elem_create(static_cast<uint16_t>(c.type));
        ASSERT_NE(fresh, nullptr);
        const auto* x = reinterpret_cast<const qm_prim_elem*>(fresh);
        for (size_t i = 0; i < c.newValues.size(); ++i)
            EXPECT_EQ(x->stored[i], c.newValues[i]) << "new value " << i;
        EXPECT_EQ(x->normal.z, 1.0);
        EXPECT_EQ(x->stored_normal.z, 1.0);
        qm_elem_free(fresh);
    }
    // The corner count differs as well: 5 when read without the attribute, 6 when created. The
    // five corners explain the snap points above, which lie on a circle of radius 50 at steps of
    // 72 degrees: 50 * cos 72 = 15.45085 and 50 * sin 72 = 47.55283.
    TestModel nut(header() + "rec NU 1\n");
    EXPECT_EQ(primOf(nut.handle(), 1)->corners, 5);
    qm_elemtype* fresh = qm_elem_create(QM_ELEM_NUT);
    EXPECT_EQ(reinterpret_cast<const qm_prim_elem*>(fresh)->corners, 6);
    qm_elem_free(fresh);
}

// Both cases hold the same five positions, so only their order shows the rotation. At 90 degrees
// the second point moves from (-100, 0, 0) to (0, -100, 0), a counterclockwise turn about the
// normal.
TEST(QmPrimitive, TorusSnapPointsTurnWithItsRotation)
{
    struct Case {
        float rotation;
        std::vector<gm_point> snaps;
    } cases[] = {
        {0, {{0, 0, 0}, {-100, 0, 0}, {100, 0, 0}, {0, -100, 0}, {0, 100, 0}}},
        {90, {{0, 0, 0}, {0, -100, 0}, {0, 100, 0}, {100, 0, 0}, {-100, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        TestModel model(header() + "rec TR 1\nvec 1466 0 0 1\nf32 1306 100\nf32 1305 " + std::to_string(c.rotation) +
                        "\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        expectPoints(snapsOf(qm_elem_find(model.handle(), 1)), c.snaps);
    }
}

// A size that is too small or contradictory hides the element, while an angle out of range is
// replaced by 90 and the element stays visible. The smallest size allowed is 0.0001. As a float
// that number lies slightly below the decimal 0.0001, so a plain comparison with the double
// constant would wrongly hide the second box.
TEST(QmPrimitive, SizeChecksAndClamps)
{
    struct Case {
        const char* what;
        std::string record;
        int hidden;
        int valueIndex;   // -1: none checked
        float value;
    } cases[] = {
        {"a box of height 0.00005", "rec BX 1\nf32 1303 0.00005\n", 1, -1, 0},
        {"a box of height 0.0001", "rec BX 1\nf32 1303 0.0001\n", 0, -1, 0},
        {"a box whose width formula gives 0", "rec BX 1\ntext 1512 0\n", 1, 1, 0},
        {"an elbow of 120 degrees", "rec EL 1\nf32 1310 120\n", 0, 2, 90},
        {"an elbow formula of 135 degrees", "rec EL 1\ntext 1521 135\n", 0, 2, 90},
        {"a collar of 15 degrees", "rec CC 1\nf32 1310 15\n", 0, 3, 90},
        {"a collar of 165 degrees", "rec CC 1\nf32 1310 165\n", 0, 3, 90},
        {"a collar of 60 degrees", "rec CC 1\nf32 1310 60\n", 0, 3, 60},
        {"a ball segment higher than its radius", "rec BS 1\nf32 1306 50\nf32 1303 50.5\n", 1, -1, 0},
        {"a ball segment cut at its radius", "rec BS 1\nf32 1306 50\nf32 1303 30\nf32 1307 50\n", 1, -1, 0},
        {"a ball segment", "rec BS 1\nf32 1306 50\nf32 1303 30\nf32 1307 20\n", 0, -1, 0},
        {"a torus whose ring radius formula gives 0", "rec TR 1\ntext 1519 0\n", 1, 0, 0},
        {"a torus of tube radius 0.00009", "rec TR 1\nf32 1307 0.00009\n", 1, -1, 0},
        {"a nut of width 0", "rec NU 1\nf32 1308 0\n", 1, -1, 0},
        {"a block reference scaled 0 in z", "rec BR 1\nf32 1303 0\n", 1, -1, 0},
        {"a hidden visibility formula", "rec CY 1\ntext 1510 0.05\n", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + c.record);
        ASSERT_NE(model.handle(), nullptr);
        // An impossible size is no update error: the call still returns 0 and the result shows in
        // the hidden flag.
        ASSERT_EQ(qm_update(model.handle()), 0);
        const qm_prim_elem* e = primOf(model.handle(), 1);
        EXPECT_EQ(e->head.hidden, c.hidden);
        // The results are read from value[], after formulas and clamps. The collar keeps 60
        // degrees but turns both 15 and 165 into 90.
        if (c.valueIndex >= 0)
            EXPECT_EQ(e->value[c.valueIndex], c.value);
    }
    // A formula with an unknown name is different from a bad size, since it makes the whole update
    // fail with -3.
    TestModel broken(header() + "rec BX 1\ntext 1511 NOPE*2\n");
    EXPECT_EQ(qm_update(broken.handle()), -3);
}

// The length is 10 + (100 / 2) / sin(angle) + (50 / 2) / tan(angle), with the tangent taken of the
// acute angle. So 60 and 120 degrees give the same length; tan 120 itself is negative and would
// shorten the branch to about 53.3. At 15 degrees the angle is clamped to 90 first, which leaves
// 10 + 50 = 60.
TEST(QmPrimitive, DuctCollarBranchLength)
{
    struct Case {
        float angle;
        double length;
    } cases[] = {
        {60, 10 + 50 / std::sin(60 * kPi / 180) + 25 / std::tan(60 * kPi / 180)},
        {120, 10 + 50 / std::sin(120 * kPi / 180) + 25 / std::tan(60 * kPi / 180)},
        {90, 10 + 50},
        {15, 10 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TestModel model(header() + "rec CC 1\nvec 1466 0 0 1\nf32 1301 10\nf32 1308 100\nf32 1309 50\nf32 1310 " +
                        std::to_string(c.angle) + "\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        EXPECT_NEAR(qm_prim_collar_length(primOf(model.handle(), 1)), c.length, 1e-4);
        std::vector<gm_point> snaps = snapsOf(qm_elem_find(model.handle(), 1));
        ASSERT_EQ(snaps.size(), 5u);
        // The first snap point lies at the end of the branch, so the length used for snapping must
        // agree with qm_prim_collar_length.
        EXPECT_NEAR(snaps[0].z, c.length, 1e-4);
    }
    // Checks the formula of the table itself against a value worked out by hand: 10 + 57.735 +
    // 14.434 = 82.169.
    EXPECT_NEAR(10 + 50 / std::sin(60 * kPi / 180) + 25 / std::tan(60 * kPi / 180), 82.169, 5e-4);
}

// The 120 degrees are clamped to 90, as SizeChecksAndClamps expects, so the two ends lie 80 along
// x and 80 along y from the corner.
TEST(QmPrimitive, ElbowOfMoreThanARightAngleHasLegsOfItsBendRadius)
{
    TestModel model(header() + "rec EL 1\nvec 1466 0 0 1\nf32 1306 80\nf32 1310 120\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    expectPoints(snapsOf(qm_elem_find(model.handle(), 1)), {{0, 0, 0}, {80, 0, 0}, {0, 80, 0}});
}

// The height formula counts only if the record also stores a height. With the formula 40 alone the
// nut stays flat and has 5 snap points, its centre and 4 corners. With a stored 10 the same
// formula gives 40, and the points double to 10.
TEST(QmPrimitive, NutHeightOnlyWithAStoredHeight)
{
    TestModel flat(header() + "rec NU 1\ni16 1120 4\ntext 1513 40\n");
    ASSERT_EQ(qm_update(flat.handle()), 0);
    EXPECT_EQ(primOf(flat.handle(), 1)->value[2], 0);
    EXPECT_EQ(qm_elem_point_count(qm_elem_find(flat.handle(), 1)), 5);
    TestModel high(header() + "rec NU 1\ni16 1120 4\nf32 1303 10\ntext 1513 40\nvec 1466 0 0 1\n");
    ASSERT_EQ(qm_update(high.handle()), 0);
    EXPECT_EQ(primOf(high.handle(), 1)->value[2], 40);
    std::vector<gm_point> snaps = snapsOf(qm_elem_find(high.handle(), 1));
    ASSERT_EQ(snaps.size(), 10u);
    // The upper ring follows the lower one in the same order: index 5 is the upper centre and
    // index 6 the upper corner above (50, 0, 0).
    EXPECT_NEAR(snaps[5].z, 40, 1e-9);
    EXPECT_NEAR(snaps[6].x, 50, 1e-9);
    EXPECT_NEAR(snaps[6].z, 40, 1e-9);
}

// The node types of an element's own build.
std::vector<int> builtTypes(qm_handle h, uint32_t id)
{
    // The start value -9 makes the check below fail if the build never sets its return code.
    int rc = -9;
    std::vector<int> types;
    for (const gm_node& n : qmdtest::builtNodes(h, id, &rc))
        types.push_back(n.type);
    EXPECT_EQ(rc, 0);
    return types;
}

// A sphere through the base circle r and the cut circle c at height h has its centre at (h*h + c*c
// - r*r) / (2*h). For 100, 80 and 50 this is -11, below the base, and the segment is built. For
// 100, 50 and 90 it is about 3.3, above the base, and just the colour node remains.
TEST(QmPrimitive, BallSegmentCutNeedsItsSphere)
{
    struct Case {
        const char* what;
        std::string values;
        std::vector<int> types;
    } cases[] = {
        {"a cut on a sphere below the base", "f32 1306 100\nf32 1303 50\nf32 1307 80\n",
         {GMNODE_SURFACE_COLOR, GMNODE_BALLSEG_P, GMNODE_BALLSEG_DIR, GMNODE_BALLSEG_NORMAL, GMNODE_BALLSEG_DIM}},
        {"a cut whose sphere centre lies above the base", "f32 1306 100\nf32 1303 90\nf32 1307 50\n",
         {GMNODE_SURFACE_COLOR}},
        {"no cut", "f32 1306 100\nf32 1303 90\n",
         {GMNODE_SURFACE_COLOR, GMNODE_BALLSEG_P, GMNODE_BALLSEG_DIR, GMNODE_BALLSEG_NORMAL, GMNODE_BALLSEG_DIM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + "rec BS 1\nvec 1466 0 0 1\n" + c.values);
        ASSERT_EQ(qm_update(model.handle()), 0);
        // The segment that cannot be built is still not hidden; the size checks let it pass and
        // the build leaves out its nodes.
        EXPECT_EQ(primOf(model.handle(), 1)->head.hidden, 0);
        EXPECT_EQ(builtTypes(model.handle(), 1), c.types);
    }
}

// A compact-node sub-model (kind 1) of one line from (1, 0, 0) to (0, 2, 0) in pen 0.
std::string lineSubmodel()
{
    // The attachment starts with the node count 2 as a four-byte little-endian number. Two nodes
    // of 16 bytes follow, 36 bytes in all.
    std::string hex = "02000000";
    // Writes one node: the type in two bytes, two zero bytes, then x, y and z as 32-bit floats.
    // The bytes are copied from memory, so the layout relies on a little-endian machine.
    auto node = [&](uint16_t type, float x, float y) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&type);
        char text[64];
        snprintf(text, sizeof text, "%02X%02X0000", b[0], b[1]);
        hex += text;
        for (float v : {x, y, 0.0f}) {
            const uint8_t* f = reinterpret_cast<const uint8_t*>(&v);
            snprintf(text, sizeof text, "%02X%02X%02X%02X", f[0], f[1], f[2], f[3]);
            hex += text;
        }
    };
    node(1001, 1, 0);
    node(1003, 0, 2);
    return "rec BD 4\ni16 1125 1\nattach hex " + hex + "\n";
}

// Points are scaled, turned and then moved. Without scale attributes the read default of 100
// applies, so (1, 0, 0) becomes (100, 0, 0) and with the position (5, 0, 0) ends at (105, 0, 0).
// In the second case a turn of 90 degrees takes (0, 2, 0) to (-2, 0, 0).
TEST(QmPrimitive, BlockReferencePlacesTheSubmodelsNodes)
{
    struct Case {
        const char* what;
        std::string record;
        std::vector<gm_point> points;
        int pen;
    } cases[] = {
        {"scaled by 100 without scale attributes", "i32 1201 4\nvec 1451 5 0 0\n", {{105, 0, 0}, {5, 200, 0}}, 1},
        {"scaled and turned", "i32 1201 4\nf32 1301 1\nf32 1302 1\nf32 1303 1\nf32 1305 90\ni16 1104 7\n",
         {{0, 1, 0}, {-2, 0, 0}}, 7},
        {"naming no sub-model", "i32 1201 5\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + lineSubmodel() + "rec BR 1\nvec 1466 0 0 1\n" + c.record);
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_node> nodes = qmdtest::builtNodes(model.handle(), 1);
        // A reference to a sub-model that does not exist is no error and simply builds no nodes.
        // The size is asserted first because the loop indexes the expected points.
        ASSERT_EQ(nodes.size(), c.points.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            gm_point p = gm_node_point(nodes[i]);
            EXPECT_NEAR(p.x, c.points[i].x, 1e-4) << i;
            EXPECT_NEAR(p.y, c.points[i].y, 1e-4) << i;
            EXPECT_NEAR(p.z, c.points[i].z, 1e-4) << i;
            // The line's start node has pen 0 in the sub-model and must come out with the pen of
            // the reference, 7 where attribute 1104 gives it.
            if (nodes[i].type == 1001)
                EXPECT_EQ(nodes[i].pen, c.pen);
        }
    }
    // A created reference starts at scale 1, unlike the 100 that a record without scale attributes
    // reads.
    qm_elemtype* fresh = qm_elem_create(QM_ELEM_BLOCKREF);
    EXPECT_EQ(reinterpret_cast<const qm_prim_elem*>(fresh)->stored[0], 1.0f);
    qm_elem_free(fresh);
}

// The translation takes (1, 2, 3) to (11, 2, 3). The system's x axis is (0, 1, 0), and with z
// upwards its y axis is (-1, 0, 0), so the transform gives 11 * x + 2 * y + 3 * z = (-2, 11, 3).
TEST(QmPrimitive, MovingAndTransforming)
{
    TestModel model(header() + "rec BX 1\nvec 1466 0 0 1\nvec 1451 1 2 3\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    qm_elemtype* e = qm_elem_find(model.handle(), 1);
    gm_point v = {10, 0, 0};
    qm_elem_translate(e, &v);
    gm_cs cs;
    const gm_point origin = {0, 0, 0}, x = {0, 1, 0}, z = {0, 0, 1};
    gm_cs_init(&cs, &origin, &x, nullptr, &z);
    qm_elem_transform(e, &cs, 0);
    const qm_prim_elem* p = primOf(model.handle(), 1);
    EXPECT_NEAR(p->position.x, -2, 1e-9);
    EXPECT_NEAR(p->position.y, 11, 1e-9);
    EXPECT_NEAR(p->position.z, 3, 1e-9);
    // The turn of the coordinate system must also be added to the box's own rotation, otherwise
    // the box would move without turning.
    EXPECT_NEAR(p->value[3], 90, 1e-4);
    EXPECT_EQ(qm_elem_filter_flags(e), 0);
}

} // namespace qm_primitive_test_detail

namespace qm_primitive_test_detail {

// Scaling a zero vector to unit length divides 0 by 0, and the NaN would spread to the points
// built from it. These records leave the normal out to prove that a usable one takes its place.
TEST(QmPrimitive, RecordsWithoutANormalBuildNoNaN)
{
    for (const char* kind : {"BX", "CY", "CO", "BA", "BS", "RC", "EL", "CP", "CC", "NU", "TR"}) {
        SCOPED_TRACE(kind);
        // Sizes that every type builds (a ball segment needs a height below its radius).
        TestModel model(header() + "rec " + kind + " 1\nf32 1303 40\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        const qm_prim_elem* e = primOf(model.handle(), 1);
        // The stored normal stays zero as read, and the replacement (z = 1) goes into the working
        // normal alone.
        EXPECT_EQ(e->stored_normal.z, 0.0);
        EXPECT_EQ(e->normal.z, 1.0);
        int rc = -9;
        std::vector<gm_node> nodes = qmdtest::builtNodes(model.handle(), 1, &rc);
        EXPECT_EQ(rc, 0);
        // More than one node is required because a solid that fails to build can still leave a
        // lone colour node, as the ball segment test shows.
        EXPECT_GT(nodes.size(), 1u);
        for (const gm_node& n : nodes) {
            gm_point p = gm_node_point(n);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << n.type;
        }
    }
}

} // namespace qm_primitive_test_detail
