// The Solid: reading, its value parameter, visibility, references, far-end snap points, the build
// dispatch, path sampling, cap faces, and the free extrusion of circles, polygons and holed
// profiles with their materials.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/solids/qm_solid.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_solid_test_detail {

using qmdtest::builtNodes;
using qmdtest::curvePoints;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

constexpr double kPi = 3.14159265358979323846;

// Materials 5 and 6 get different numbers in their 1103 field, so a node written for one can be
// told from a node written for the other. Tests that check materials rely on these two ids.
std::string header()
{
    // The solids and curves of a test are appended to this text, so each record must end with a
    // newline.
    return qmdHeader(2019080) + "rec MA 5\ni16 1103 10 20 30\nrec MA 6\ni16 1103 40 50 60\n";
}

// A circle of radius r about (cx, cy, 0) in the XY plane, as curve id.
std::string circle(int id, double cx, double cy, float r)
{
    // A circle is one curve point whose fifth value is the radius, with field 1120 set to 1. The
    // centre is that point itself.
    return "rec CU " + std::to_string(id) + "\nvec 1466 0 0 1\ni16 1120 1\n" + curvePoints({{cx, cy, 0, 0, r, 0}});
}

// A closed w x h rectangle from the origin in the XY plane; materials a0..a3 on its sides.
std::string rectangle(int id, double w, double h, std::vector<uint16_t> a = {0, 0, 0, 0})
{
    // Field 1147 set to 1 closes the curve, so four points give four sides. The material list is
    // indexed without a check and must hold four entries; entry i belongs to the side from point i
    // to the next one, and a[3] to the side back to the origin.
    return "rec CU " + std::to_string(id) + "\nvec 1466 0 0 1\ni16 1147 1\n" +
           curvePoints({{0, 0, 0, 0, 0, a[0]}, {w, 0, 0, 0, 0, a[1]}, {w, h, 0, 0, 0, a[2]}, {0, h, 0, 0, 0, a[3]}});
}

// An extrusion of the profiles with the flags and cap materials.
std::string extrusion(int id, const std::string& profiles, int flags, int endMat = 0, int startMat = 0,
                      const std::string& more = "")
{
    // Kind 0 in field 1149 is an extrusion, here with a stored depth of 50. The profiles are a
    // space-separated id list, as in "2 4", where the first is the outline and the second a hole.
    // Extra fields in more are added last and each needs its own newline.
    return "rec SL " + std::to_string(id) + "\ni16 1149 0\ni16 1105 " + std::to_string(flags) + "\ni16 1151 " +
           std::to_string(endMat) + "\ni16 1152 " + std::to_string(startMat) + "\ni32 1206 " + profiles +
           "\nf32 1303 50\n" + more;
}

const qm_solid* solidOf(qm_handle h, uint32_t id)
{
    // The cast does not check the element's kind, so the id must be that of a Solid. An id that is
    // not found gives null, which callers dereference unless they test for it first.
    return reinterpret_cast<const qm_solid*>(qm_elem_find(h, id));
}

std::vector<gm_node> ofType(const std::vector<gm_node>& nodes, int type)
{
    // The nodes keep their order, which tests rely on when they pair the i-th node of one type
    // with the i-th of another or index legs by position.
    std::vector<gm_node> out;
    for (const gm_node& n : nodes)
        if (n.type == type)
            out.push_back(n);
    return out;
}

// The surface colour node material id writes.
gm_node materialNode(qm_handle h, int16_t id)
{
    // The expected node comes from the same call that writes materials into a model, so no colour
    // encoding is repeated here. The first node is copied out before the release frees the array,
    // and a material that writes nothing gives a zeroed node.
    gm_model m;
    gm_model_init(&m);
    qm_apply_material(&m, h, id);
    gm_node n = {};
    if (m.count > 0)
        n = m.nodes[0];
    gm_model_release(&m);
    return n;
}

bool sameNode(const gm_node& a, const gm_node& b)
{
    // The comparison is exact, with no tolerance, so it suits nodes made by the same calculation
    // and not coordinates reached by different routes.
    return a.type == b.type && a.pen == b.pen && a.x == b.x && a.y == b.y && a.z == b.z;
}

// The summed area of all polyfaces projected on XY (walls along Z add nothing).
double faceAreaXy(const std::vector<gm_node>& nodes)
{
    // Each polyface is gathered from its start node to its end node and measured with the shoelace
    // formula. The absolute value is taken per face, so opposite windings do not cancel and two
    // caps over the same area count twice: two 10 x 10 caps give 200.
    double total = 0;
    std::vector<gm_node> face;
    for (const gm_node& n : nodes) {
        if (n.type == GMNODE_PFACE_STARTPOINT)
            face.clear();
        // The range test takes in the start, middle and end nodes, so it depends on the node type
        // values between those two names belonging to polyface points.
        if (n.type >= GMNODE_PFACE_STARTPOINT && n.type <= GMNODE_PFACE_ENDPOINT)
            face.push_back(n);
        if (n.type == GMNODE_PFACE_ENDPOINT) {
            double a = 0;
            for (size_t i = 0; i < face.size(); ++i) {
                const gm_node& p = face[i];
                // The modulo joins the last point to the first, closing the polygon without a
                // repeated start point.
                const gm_node& q = face[(i + 1) % face.size()];
                a += p.x * q.y - q.x * p.y;
            }
            total += std::fabs(a) / 2;
        }
    }
    return total;
}

TEST(QmSolid, ReadsPerKindAndFollowsItsValueParameter)
{
    // Parameter L is 40 while Solid 3 stores 50, so the value shows which source was used. Solids
    // 4 and 5 leave out their value to show the defaults for kinds 2 and 3.
    TestModel model(header() + "rec AP 1\ntext 1501 L\nf32 1304 40\n" + rectangle(2, 10, 10) +
                    extrusion(3, "2", 0, 7, 8, "text 1513 L\n") +
                    "rec SL 4\ni16 1149 2\ni32 1206 2\ni32 1207 2\nrec SL 5\ni16 1149 3\ni32 1206 2\ni32 1207 2\n");
    ASSERT_NE(model.handle(), nullptr);
    const qm_solid* ex = solidOf(model.handle(), 3);
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->end_cap_material, 7);
    EXPECT_EQ(ex->start_cap_material, 8);
    EXPECT_FLOAT_EQ(ex->stored_value, 50);
    ASSERT_EQ(qm_update(model.handle()), 0);
    EXPECT_FLOAT_EQ(ex->value, 40);
    // The reset returns the working value to the stored 50, undoing the 40 that the update took
    // from L.
    qm_elem_reset(qm_elem_find(model.handle(), 3));
    EXPECT_FLOAT_EQ(ex->value, 50);
    // A revolve without an angle is a full turn of 360, while a sweep without a value has 0.
    EXPECT_FLOAT_EQ(solidOf(model.handle(), 4)->stored_value, 360);
    EXPECT_EQ(solidOf(model.handle(), 4)->ref_id, 2);
    EXPECT_FLOAT_EQ(solidOf(model.handle(), 5)->stored_value, 0);

    qdarray ids;
    qdarray_init(&ids, sizeof(int32_t));
    qm_solid_list_refs(solidOf(model.handle(), 4), &ids);
    // Curve 2 is both the profile and the path or axis of Solid 4, and it is listed once for each
    // role: duplicates are not merged.
    ASSERT_EQ(ids.count, 2);
    EXPECT_EQ(static_cast<int32_t*>(ids.items)[0], 2);
    EXPECT_EQ(static_cast<int32_t*>(ids.items)[1], 2);
    qdarray_free(&ids);
}

TEST(QmSolid, AMissingValueParameterFailsTheUpdateAndKeepsTheStoredValue)
{
    // No parameter is called Q. The update reports -3, and the solid goes on with its stored 50
    // instead of a zero or half-set value.
    TestModel model(header() + rectangle(2, 10, 10) + extrusion(3, "2", 0, 0, 0, "text 1513 Q\n"));
    EXPECT_EQ(qm_update(model.handle()), -3);
    EXPECT_FLOAT_EQ(solidOf(model.handle(), 3)->value, 50);
}

TEST(QmSolid, ConstructionSolidsAreAlwaysHidden)
{
    // V is 1, which would show both solids. Solid 3 also has flag 16, the construction flag, which
    // wins over the parameter; Solid 4 differs only in that flag and stays visible.
    TestModel model(header() + "rec AP 1\ntext 1501 V\nf32 1304 1\n" + rectangle(2, 10, 10) +
                    extrusion(3, "2", 16, 0, 0, "text 1510 V\n") + extrusion(4, "2", 0, 0, 0, "text 1510 V\n"));
    ASSERT_EQ(qm_update(model.handle()), 0);
    EXPECT_EQ(qm_elem_find(model.handle(), 3)->hidden, 1);
    EXPECT_EQ(qm_elem_find(model.handle(), 4)->hidden, 0);
    char name[8] = {};
    // The parameter's name can still be read from the construction solid, although it has no
    // effect on whether that solid is hidden.
    qm_elem_vis_name(qm_elem_find(model.handle(), 3), 0, name, sizeof name);
    EXPECT_STREQ(name, "V");
}

TEST(QmSolid, BadReferencesDeleteItAndOddKindsBuildNothing)
{
    // Solid 3 names a curve that does not exist, Solid 4 an element that is not a curve, and Solid
    // 5 a good profile with a missing axis. These three are gone after reading. Solid 6 has good
    // references but kind 5, and Solid 8 has no profile at all.
    TestModel model(header() + rectangle(2, 10, 10) + "rec AR 7\n" + extrusion(3, "9", 3) + extrusion(4, "7", 3) +
                    "rec SL 5\ni16 1149 2\ni32 1206 2\ni32 1207 99\nrec SL 6\ni16 1149 5\ni32 1206 2\n"
                    "rec SL 8\ni16 1149 0\n");
    EXPECT_EQ(qm_elem_find(model.handle(), 3), nullptr);
    EXPECT_EQ(qm_elem_find(model.handle(), 4), nullptr);
    EXPECT_EQ(qm_elem_find(model.handle(), 5), nullptr);
    ASSERT_NE(qm_elem_find(model.handle(), 6), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // The start value of 99 is none of the expected results, so the checks also prove that the
    // build wrote its return code. An unknown kind is no error and gives 0, but an extrusion
    // without profiles gives -1.
    int rc = 99;
    EXPECT_TRUE(builtNodes(model.handle(), 6, &rc).empty());
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(builtNodes(model.handle(), 8, &rc).empty());
    EXPECT_EQ(rc, -1);
}

TEST(QmSolid, ExtrusionsSnapAtTheFarEndOfTheirBorder)
{
    // Flag 32 reverses the extrusion, so the same border and depth put the snap points at z = -50
    // instead of 50. The points at z = 0 are not offered by the solid.
    TestModel model(header() + rectangle(2, 10, 20) + extrusion(3, "2", 0) + extrusion(4, "2", 32));
    ASSERT_EQ(qm_update(model.handle()), 0);
    qmdtest::expectPoints(qmdtest::snapPoints(qm_elem_find(model.handle(), 3)),
                          {{0, 0, 50}, {10, 0, 50}, {10, 20, 50}, {0, 20, 50}}, 1e-9);
    qmdtest::expectPoints(qmdtest::snapPoints(qm_elem_find(model.handle(), 4)),
                          {{0, 0, -50}, {10, 0, -50}, {10, 20, -50}, {0, 20, -50}}, 1e-9);
}

TEST(QmSolid, CirclesAreSampledAtTheModelResolution)
{
    TestModel model(header() + circle(2, 0, 0, 10) + extrusion(3, "2", 0));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const qm_solid* s = solidOf(model.handle(), 3);
    qdarray path;
    qdarray_init(&path, sizeof(qm_pathitem));
    bool closed, isCircle, hasArcs;
    uint16_t pen;
    gm_point normal;
    ASSERT_EQ(qm_solid_get_profile_path(model.handle(), s, 0, &closed, &isCircle, &hasArcs, &pen, &normal, &path), 0);
    EXPECT_TRUE(isCircle);
    // Index 1 is past the single profile. Besides returning -1, the call must clear isCircle,
    // which still holds true from the call before.
    EXPECT_EQ(qm_solid_get_profile_path(model.handle(), s, 1, &closed, &isCircle, &hasArcs, &pen, &normal, &path),
              -1);
    EXPECT_FALSE(isCircle);
    // The path is read again so that the sampling below starts from a successful call.
    ASSERT_EQ(qm_solid_get_profile_path(model.handle(), s, 0, &closed, &isCircle, &hasArcs, &pen, &normal, &path), 0);
    // The count passed in is exactly the number of points returned: the first point is not
    // repeated at the end, and each point has one flag. Two counts show that the resolution is
    // followed and not fixed.
    for (int n : {16, 64}) {
        CGmPointArray pts;
        qdarray flags;
        qdarray_init(&flags, sizeof(uint16_t));
        qm_solid_sample_path(&path, &normal, &pts, &flags, n);
        EXPECT_EQ(pts.length(), n);
        EXPECT_EQ(flags.count, n);
        for (int i = 0; i < pts.length(); ++i)
            EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 10, 1e-9);
        qdarray_free(&flags);
    }
    qdarray_free(&path);
}

TEST(QmSolid, CircleExtrusionsAreOneDuct)
{
    // One row per flag combination. In flags, 1 and 2 ask for the end and start caps, 32 reverses,
    // 64 drops the 0x100 duct bit and 12 hides the outlines. The expected pen of the direction
    // node combines the duct's own bits, and dz is the sign of its direction along Z.
    struct Case {
        const char* what;
        int flags, endMat, startMat;
        int ductFlags;
        double dz;
        int faces;
    } cases[] = {
        {"both caps", 3, 0, 0, 48 | 0x100, 1, 0},
        {"both caps without the duct flag", 3 | 64, 0, 0, 48, 1, 0},
        {"a start cap in material 5", 3, 0, 5, 32 | 0x100, 1, 1},
        {"reversed, no caps", 32, 0, 0, 0x100, -1, 0},
        {"hidden outlines", 12, 0, 0, 3 | 0x100, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + circle(2, 0, 0, 10) + extrusion(3, "2", c.flags, c.endMat, c.startMat));
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 3);
        const std::vector<gm_node> p = ofType(nodes, GMNODE_CDUCT_P), d = ofType(nodes, GMNODE_CDUCT_DIR),
                                   dl = ofType(nodes, GMNODE_CDUCT_DL);
        // There must be exactly one duct before the first entries are read. Its position is its
        // middle, half of the 50 depth from the profile, so z is 25 or, when reversed, -25; the dl
        // node holds the diameter 20 and the length 50.
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(d[0].pen, c.ductFlags);
        EXPECT_NEAR(p[0].z, 25 * c.dz, 1e-9);
        EXPECT_NEAR(d[0].z, c.dz, 1e-9);
        EXPECT_NEAR(dl[0].x, 20, 1e-9);
        EXPECT_NEAR(dl[0].y, 50, 1e-9);
        const std::vector<gm_node> faces = ofType(nodes, GMNODE_CFACE_CENTER);
        ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
        // A start cap with its own material cannot be part of the duct, so it becomes a separate
        // face at z = 0 and the duct's bits go from 48 to 32. With equal materials the duct
        // carries both caps itself.
        if (c.faces == 1) {
            EXPECT_NEAR(faces[0].z, 0, 1e-9);
            // The face follows the switch to its material.
            size_t at = 0;
            // The search ends because one face was found above. The material switch must come
            // directly before the face, since a node colours what follows it.
            while (nodes[at].type != GMNODE_CFACE_CENTER)
                ++at;
            ASSERT_GT(at, 0u);
            EXPECT_TRUE(sameNode(nodes[at - 1], materialNode(model.handle(), 5)));
        }
    }
}

TEST(QmSolid, WallsTakeEachSidesMaterial)
{
    // The sides carry 5, 5, 6 and 0. The repeated 5 checks that no second switch is written, and
    // the 0 that the solid's own colour comes back after 6 instead of carrying on.
    TestModel model(header() + rectangle(2, 10, 20, {5, 5, 6, 0}) + extrusion(3, "2", 0));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::vector<gm_node> nodes = builtNodes(model.handle(), 3);
    // The material in force at each wall's first node.
    std::vector<gm_node> before;
    // A surface colour stays in force until the next one, so the loop carries the latest and notes
    // it where each wall starts.
    gm_node current = {};
    for (const gm_node& n : nodes) {
        if (n.type == GMNODE_SURFACE_COLOR)
            current = n;
        if (n.type == GMNODE_PFACE_STARTPOINT)
            before.push_back(current);
    }
    ASSERT_EQ(before.size(), 4u);
    EXPECT_TRUE(sameNode(before[0], materialNode(model.handle(), 5)));
    EXPECT_TRUE(sameNode(before[1], materialNode(model.handle(), 5)));
    EXPECT_TRUE(sameNode(before[2], materialNode(model.handle(), 6)));
    EXPECT_FALSE(sameNode(before[3], materialNode(model.handle(), 6)));
    // Four walls need three switches: to 5, to 6, and back from 6 for the side without a material.
    EXPECT_EQ(ofType(nodes, GMNODE_SURFACE_COLOR).size(), 3u);
}

TEST(QmSolid, HolesAreCutFromTheCapsOnly)
{
    // The hole is sampled as a 16-gon, whose area is 16 / 2 * r * r * sin(2 * pi / 16). For r = 10
    // that is about 306.15, so each cap has 6000 - 306.15 = 5693.85 and the pair about 11387.7.
    const double w = 100, h = 60, r = 10;
    TestModel model(header() + rectangle(2, w, h) + circle(4, 50, 30, static_cast<float>(r)) +
                    extrusion(3, "2 4", 0) + extrusion(5, "2 4", 3));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::vector<gm_node> open = builtNodes(model.handle(), 3);
    // Without caps the hole leaves no trace: no duct for its wall, only the four walls of the
    // rectangle, which stand along Z and project to no area.
    EXPECT_TRUE(ofType(open, GMNODE_CDUCT_P).empty());
    EXPECT_EQ(ofType(open, GMNODE_PFACE_STARTPOINT).size(), 4u);
    EXPECT_NEAR(faceAreaXy(open), 0, 1e-9);

    const std::vector<gm_node> capped = builtNodes(model.handle(), 5);
    // With both caps the hole gets a wall of its own, built as one duct because the hole is a
    // circle.
    ASSERT_EQ(ofType(capped, GMNODE_CDUCT_P).size(), 1u);
    // Two caps, each the rectangle less the 16-gon sampled from the hole.
    const double cap = w * h - 8 * r * r * std::sin(kPi / 8);
    EXPECT_NEAR(faceAreaXy(capped), 2 * cap, 1e-6 * cap);
    // The highest end point must reach the full depth of 50, so the faces do not all lie in the
    // profile's plane.
    double top = 0;
    for (const gm_node& n : ofType(capped, GMNODE_PFACE_ENDPOINT))
        top = std::max(top, qmdtest::val(n.z));
    EXPECT_NEAR(top, 50, 1e-9);
}

TEST(QmSolid, PolygonCapsTriangulateWithOrWithoutATransform)
{
    TestModel model(header());
    // The two heights put the polygon in the plane through the origin and off it. The corners run
    // counter-clockwise while the normal points down, so the face must come out whole even when
    // the two disagree.
    for (double z : {0.0, 1.0}) {
        SCOPED_TRACE(z);
        const double pts[4][3] = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
        const gm_point down = {0, 0, -1};
        gm_model out;
        gm_model_init(&out);
        ASSERT_EQ(qm_solid_polygon_face(model.handle(), CGmPointArray(pts, 4), &down, &out), 0);
        // The nodes are copied before the release, which frees the array they are read from. The
        // area of 100 holds for whichever diagonal the triangulation picks.
        std::vector<gm_node> nodes(out.nodes, out.nodes + out.count);
        gm_model_release(&out);
        EXPECT_NEAR(faceAreaXy(nodes), 100, 1e-9);
        for (const gm_node& n : ofType(nodes, GMNODE_PFACE_ENDPOINT))
            EXPECT_NEAR(n.z, z, 1e-9);
    }
    // Two points enclose nothing, so the smallest polygon accepted has more than two; this one
    // must fail with -1 and not give an empty face.
    const double two[2][3] = {{0, 0, 0}, {1, 0, 0}};
    const gm_point up = {0, 0, 1};
    gm_model out;
    gm_model_init(&out);
    EXPECT_EQ(qm_solid_polygon_face(model.handle(), CGmPointArray(two, 2), &up, &out), -1);
    gm_model_release(&out);
}

} // namespace qm_solid_test_detail

namespace qm_solid_limiter_test_detail {

using qm_solid_test_detail::circle;
using qm_solid_test_detail::header;
using qm_solid_test_detail::ofType;
using qmdtest::builtNodes;
using qmdtest::curvePoints;
using qmdtest::TestModel;

constexpr double kDeg = 3.14159265358979323846 / 180;

std::string vec(double x, double y, double z)
{
    // std::to_string writes six decimals, so direction vectors built from sines and cosines reach
    // the reader slightly rounded.
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

// The main duct: a circle of radius 50 about (-100, 0, 0) extruded 200 along X (Solid 3), and a
// branch profile (curve 4) extruded 200 up to it (Solid 5).
std::string onMainDuct(const std::string& branch)
{
    // The duct runs along X from -100 to 100 with its surface at z = 50 above the origin. The
    // branch text must define curve 4. Field 1209 names the solid that limits the branch, and
    // without it a 200 long branch starting at z = 100 would run right through the duct.
    return header() + "rec CU 2\nvec 1466 1 0 0\ni16 1120 1\n" + curvePoints({{-100, 0, 0, 0, 50, 0}}) +
           "rec SL 3\ni16 1149 0\ni32 1206 2\nf32 1303 200\n" + branch +
           "rec SL 5\ni16 1149 0\ni32 1206 4\nf32 1303 200\ni32 1209 3\n";
}

std::string branchCircle(double angleToAxis)
{
    // The angle is measured from the duct's X axis. At 90 degrees the direction is (0, 0, -1),
    // straight down onto the duct; at 10 it is about (0.985, 0, -0.174), almost along it.
    const double a = angleToAxis * kDeg;
    return "rec CU 4\nvec 1466 " + vec(std::cos(a), 0, -std::sin(a)) + "\ni16 1120 1\n" +
           curvePoints({{0, 0, 100, 0, 10, 0}});
}

// A limiting plane through (0, 0, 100) whose normal makes the angle with Z (curve 6), and a circle
// of radius 10 at the origin extruded 200 along Z up to it (Solid 5).
std::string underPlane(double angle)
{
    // The second point differs from the first only in Y, and the normal has no Y part, so both
    // points lie in the limiting plane at every angle. Field 1208 names a plane curve as the
    // limit, where 1209 names a solid.
    const double a = angle * kDeg;
    return header() + circle(4, 0, 0, 10) + "rec CU 6\nvec 1466 " + vec(std::sin(a), 0, std::cos(a)) + "\n" +
           curvePoints({{0, 0, 100, 0, 0, 0}, {0, 10, 100, 0, 0, 0}}) +
           "rec SL 5\ni16 1149 0\ni32 1206 4\nf32 1303 200\ni32 1208 6\n";
}

TEST(QmSolidLimiter, ARoundBranchOnARoundDuctIsOneOutletWithinItsAngles)
{
    // At 90 degrees the branch becomes one collar on the main duct. At 10 degrees it is too
    // slanted for that, and a plain duct is built instead; exactly one of the two appears.
    struct Case {
        double angle;
        size_t outlets, ducts;
    } cases[] = {{90, 1, 0}, {10, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TestModel model(onMainDuct(branchCircle(c.angle)));
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        EXPECT_EQ(ofType(nodes, GMNODE_CC_COLLAR_MAIN_P).size(), c.outlets);
        EXPECT_EQ(ofType(nodes, GMNODE_CDUCT_P).size(), c.ducts);
    }
}

TEST(QmSolidLimiter, PlanesTooFlatAreIgnoredAndParallelOnesGiveSampledWalls)
{
    // The cut at height z = 100 - x * tan(angle) varies by about 57 either way at 80 degrees for
    // radius 10, and the plane is then ignored. At 30 degrees it varies by about 5.8 and gives an
    // outlet. At 0 the plane is parallel to the profile, and the walls are a skin between sampled
    // rings.
    struct Case {
        double angle;
        size_t outlets, ducts, skins;
    } cases[] = {{80, 0, 1, 0}, {30, 1, 0, 0}, {0, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TestModel model(underPlane(c.angle));
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        EXPECT_EQ(ofType(nodes, GMNODE_CP_COLLAR_PLANE_P).size(), c.outlets);
        EXPECT_EQ(ofType(nodes, GMNODE_CDUCT_P).size(), c.ducts);
        EXPECT_EQ(ofType(nodes, GMNODE_SKIN_HEADER).size(), c.skins);
        if (c.skins) {
            // The top ring lies on the plane, the bottom ring on the profile.
            double lo = 1e9, hi = -1e9;
            // The start values are far outside the model, so the first ring point replaces both.
            // Reaching 100 and not 200 shows that the plane cut the extrusion short.
            for (const gm_node& n : nodes)
                if (n.type == GMNODE_PLINE_MIDPOINT || n.type == GMNODE_PLINE_ENDPOINT) {
                    lo = std::min(lo, qmdtest::val(n.z));
                    hi = std::max(hi, qmdtest::val(n.z));
                }
            EXPECT_NEAR(lo, 0, 1e-9);
            EXPECT_NEAR(hi, 100, 1e-9);
        }
    }
}

TEST(QmSolidLimiter, ASquareBranchEndsOnTheMainDuctsFacets)
{
    // The profile is a 20 x 20 square at z = 100, whose normal points down at the duct. Its
    // corners are at y = -10 and y = 10, and no corner has y = 0.
    const std::string square = "rec CU 4\nvec 1466 0 0 -1\ni16 1147 1\n" +
                               curvePoints({{-10, -10, 100, 0, 0, 0},
                                            {10, -10, 100, 0, 0, 0},
                                            {10, 10, 100, 0, 0, 0},
                                            {-10, 10, 100, 0, 0, 0}});
    TestModel model(onMainDuct(square));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
    EXPECT_TRUE(ofType(nodes, GMNODE_CDUCT_P).empty());
    int tops = 0, middles = 0;
    for (const gm_node& n : nodes) {
        if (n.type < GMNODE_PFACE_STARTPOINT || n.type > GMNODE_PFACE_ENDPOINT)
            continue;
        const double y = n.y, z = n.z;
        // Points at z = 100 are on the profile's edge and the rest are where the walls end. A
        // profile point at y = 0 can come only from splitting a side, since the corners are at y =
        // -10 and 10.
        if (std::fabs(z - 100) < 1e-9) {
            if (std::fabs(y) < 1e-9)
                ++middles;
            continue;
        }
        ++tops;
        // The walls must end at the full radius of the duct: z is 50 at y = 0 and about 48.99 at y
        // = 10, as 10 * 10 + 48.99 * 48.99 is 2500.
        EXPECT_NEAR(std::hypot(y, z), 50, 1e-6) << y << " " << z;
    }
    EXPECT_GT(tops, 0);
    // The two sides across the duct are split where they cross its facet edge at y = 0.
    EXPECT_GT(middles, 0);
}

} // namespace qm_solid_limiter_test_detail

namespace qm_solid_revolve_test_detail {

using qm_solid_test_detail::header;
using qm_solid_test_detail::ofType;
using qmdtest::builtNodes;
using qmdtest::curvePoints;
using qmdtest::TestModel;

constexpr double kPi = 3.14159265358979323846;

// The Z axis as curve 7 and a revolve (Solid 5) of profile 4 by the angle with the flags.
std::string revolve(const std::string& profile, double degrees, int flags)
{
    // Kind 2 is a revolve, with the angle in degrees in field 1310. The profile text must define
    // curve 4, and curve 7 gives the axis through its two points.
    return header() + "rec CU 7\nvec 1466 1 0 0\n" + curvePoints({{0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}) +
           profile + "rec SL 5\ni16 1149 2\ni16 1105 " + std::to_string(flags) + "\ni32 1206 4\ni32 1207 7\nf32 1310 " +
           std::to_string(degrees) + "\n";
}

// A circle of radius 10 about (100, 0, 0) across the XY plane.
const std::string kRing = "rec CU 4\nvec 1466 0 1 0\ni16 1120 1\n" + curvePoints({{100, 0, 0, 0, 10, 0}});

// A closed 20 x 20 square in the XZ plane from x = x0.
std::string square(double x0)
{
    // The square lies in a plane that holds the Z axis. With x0 = 50 it is clear of the axis, and
    // with x0 = 0 one whole side lies on it.
    return "rec CU 4\nvec 1466 0 1 0\ni16 1147 1\n" +
           curvePoints({{x0, 0, 0, 0, 0, 0}, {x0 + 20, 0, 0, 0, 0, 0}, {x0 + 20, 0, 20, 0, 0, 0}, {x0, 0, 20, 0, 0, 0}});
}

double angleBetween(const gm_node& a, const gm_node& b)
{
    // The nodes' coordinates are taken as vectors, which need not be unit length but must not be
    // zero, because the product of the lengths is the divisor.
    const double d = a.x * b.x + a.y * b.y + a.z * b.z;
    const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    return std::acos(d / (la * lb)) * 180 / kPi;
}

TEST(QmSolidRevolve, CirclesBecomeATorusOrElbowsOfAtMostNinetyDegrees)
{
    // An elbow turns at most 90 degrees, and a short remainder is made up to 30 from the one
    // before: 100 would split into 90 and 10, and becomes 70 and 30; 200 becomes 90, 80 and 30. At
    // 4 degrees there is no elbow, just the two caps. A full turn is one torus and needs no caps.
    struct Case {
        double degrees;
        size_t tori;
        std::vector<double> bends;
        size_t caps;
    } cases[] = {{360, 1, {}, 0}, {100, 0, {70, 30}, 2}, {200, 0, {90, 80, 30}, 2}, {4, 0, {}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TestModel model(revolve(kRing, c.degrees, 3));
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        EXPECT_EQ(ofType(nodes, GMNODE_TORUS_P).size(), c.tori);
        const std::vector<gm_node> d1 = ofType(nodes, GMNODE_ELBOW_DIR1), d2 = ofType(nodes, GMNODE_ELBOW_DIR2);
        ASSERT_EQ(d1.size(), c.bends.size());
        // The two directions of an elbow are opposite for a straight run, so the bend is 180 less
        // the angle between them: directions 110 degrees apart mean a bend of 70.
        for (size_t i = 0; i < d1.size(); ++i)
            EXPECT_NEAR(180 - angleBetween(d1[i], d2[i]), c.bends[i], 1e-6) << i;
        EXPECT_EQ(ofType(nodes, GMNODE_CFACE_CENTER).size(), c.caps);
    }
}

TEST(QmSolidRevolve, PolygonsGetArcsOrFullCirclesAndCapsBelowAFullTurn)
{
    // Two limits are tested apart. Between 352 and 353 degrees the outlines change from arcs to
    // full circles, but the caps stay; by 359 the caps are gone as well.
    struct Case {
        double degrees;
        double sweep;
        bool caps;
    } cases[] = {{352, 352, true}, {353, 360, true}, {359, 360, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TestModel model(revolve(square(50), c.degrees, 3));
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        const std::vector<gm_node> params = ofType(nodes, GMNODE_ARC_PARAMS);
        // Each of the square's four corners draws one arc. Its parameters are the start and end
        // angles in radians, so their difference is the sweep.
        ASSERT_EQ(params.size(), 4u);
        for (const gm_node& p : params)
            EXPECT_NEAR((p.y - p.x) * 180 / kPi, c.sweep, 1e-3);
        EXPECT_EQ(ofType(nodes, GMNODE_PFACE_STARTPOINT).empty(), !c.caps);
    }
}

TEST(QmSolidRevolve, AProfileTouchingTheAxisFailsTheWholeSolid)
{
    // The side on the axis would sweep out no surface. The solid then gives no nodes at all, not
    // just the other sides, and still returns 0.
    TestModel model(revolve(square(0), 90, 3));
    ASSERT_EQ(qm_update(model.handle()), 0);
    int rc = 99;
    EXPECT_TRUE(builtNodes(model.handle(), 5, &rc).empty());
    EXPECT_EQ(rc, 0);
    // The same revolve with the square moved to x = 50 does build, so the empty result above comes
    // from the contact with the axis.
    TestModel good(revolve(square(50), 90, 3));
    ASSERT_EQ(qm_update(good.handle()), 0);
    EXPECT_FALSE(builtNodes(good.handle(), 5).empty());
}

} // namespace qm_solid_revolve_test_detail

namespace qm_solid_blend_test_detail {

using qm_solid_test_detail::header;
using qm_solid_test_detail::ofType;
using qmdtest::builtNodes;
using qmdtest::curvePoints;
using qmdtest::TestModel;

constexpr double kDeg = 3.14159265358979323846 / 180;

// A circle of radius 10 at the origin (curve 2) and a closed square at z = 50 (curve 3).
const std::string kCircleAndSquare = "rec CU 2\nvec 1466 0 0 1\ni16 1120 1\n" + curvePoints({{0, 0, 0, 0, 10, 0}}) +
                                     "rec CU 3\nvec 1466 0 0 1\ni16 1147 1\n" +
                                     curvePoints({{-10, -10, 50, 0, 0, 0},
                                                  {10, -10, 50, 0, 0, 0},
                                                  {10, 10, 50, 0, 0, 0},
                                                  {-10, 10, 50, 0, 0, 0}});

TEST(QmSolidBlend, ACircleAndASquareMakeOneSkinWithTheirOutlines)
{
    // Flag 8 changes the outlines and not the surface: the skin header must be the same in both
    // runs, while the circle's pen becomes 99.
    for (int flags : {0, 8}) {
        SCOPED_TRACE(flags);
        TestModel model(header() + kCircleAndSquare + "rec SL 5\ni16 1149 1\ni32 1206 2 3\ni16 1105 " +
                        std::to_string(flags) + "\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        const std::vector<gm_node> headers = ofType(nodes, GMNODE_SKIN_HEADER);
        ASSERT_EQ(headers.size(), 1u);
        CGmModel want;
        // The expected header is written by the same call with two rings and the pen the solid has
        // after the update, then compared node for node.
        want.addSkin(2, 0, static_cast<short>(qm_elem_find(model.handle(), 5)->cur_pen), 687);
        const gm_model* w = want;
        ASSERT_GT(w->count, 0);
        EXPECT_TRUE(qm_solid_test_detail::sameNode(headers[0], w->nodes[0]));
        const std::vector<gm_node> circles = ofType(nodes, GMNODE_ARC_CENTER);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].pen == 99, flags == 8);
        EXPECT_FALSE(ofType(nodes, GMNODE_CURVE_STARTPOINT).empty());
    }
    // A blend needs two sections to span. With one profile nothing is built.
    TestModel one(header() + kCircleAndSquare + "rec SL 5\ni16 1149 1\ni32 1206 2\n");
    ASSERT_EQ(qm_update(one.handle()), 0);
    EXPECT_TRUE(builtNodes(one.handle(), 5).empty());
}

TEST(QmSolidBlend, SweptBlendsNeedProfilesAcrossThePath)
{
    // The second circle's normal is tilted from the Z path by 90 less the angle: 20 degrees in the
    // first run, which is refused, and 10 in the second, which is built. The 75 below merely
    // separates the two runs. A refusal is no error, so the result is 0 both times.
    for (double angle : {70.0, 80.0}) {
        SCOPED_TRACE(angle);
        const double a = angle * kDeg;
        TestModel model(header() + "rec CU 7\nvec 1466 1 0 0\n" +
                        curvePoints({{0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}) +
                        "rec CU 2\nvec 1466 0 0 1\ni16 1120 1\n" + curvePoints({{0, 0, 0, 0, 10, 0}}) +
                        "rec CU 3\nvec 1466 " + std::to_string(std::cos(a)) + " 0 " + std::to_string(std::sin(a)) +
                        "\ni16 1120 1\n" + curvePoints({{0, 0, 100, 0, 10, 0}}) +
                        "rec SL 5\ni16 1149 4\ni32 1206 2 3\ni32 1207 7\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        int rc = 99;
        EXPECT_EQ(builtNodes(model.handle(), 5, &rc).empty(), angle < 75);
        EXPECT_EQ(rc, 0);
    }
}

TEST(QmSolidBlend, SweptBlendCapsCloseEachProfileInItsMaterial)
{
    // Along the Z axis from a circle of radius 10 at z = 0 into a 20 x 20 square at z = 50; cap
    // materials 5 at the end and 6 at the start.
    struct Case {
        int flags;
        bool start, end;
    } cases[] = {{0, false, false}, {2, true, false}, {1, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The path runs on to z = 100 while the last profile is at z = 50, so the end cap must
        // follow the profile and not the end of the path.
        TestModel model(header() + "rec CU 7\nvec 1466 1 0 0\n" + curvePoints({{0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}) +
                        kCircleAndSquare + "rec SL 5\ni16 1149 4\ni32 1206 2 3\ni32 1207 7\ni16 1105 " +
                        std::to_string(c.flags) + "\ni16 1151 5\ni16 1152 6\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
        ASSERT_EQ(ofType(nodes, GMNODE_PATHSKIN_HEADER).size(), 1u);
        // The material in force at each cap.
        gm_node material = {};
        int startCorners = 0, endCorners = 0;
        for (const gm_node& n : nodes) {
            if (n.type == GMNODE_SURFACE_COLOR)
                material = n;
            if (n.type < GMNODE_PFACE_STARTPOINT || n.type > GMNODE_PFACE_ENDPOINT)
                continue;
            if (std::fabs(n.z) < 1e-9) {
                // The circle's cap: its sampled points.
                ++startCorners;
                EXPECT_NEAR(std::hypot(n.x, n.y), 10, 1e-9);
                EXPECT_TRUE(qm_solid_test_detail::sameNode(material, qm_solid_test_detail::materialNode(model.handle(), 6)));
            } else {
                ++endCorners;
                EXPECT_NEAR(n.z, 50, 1e-9);
                // Each corner of the square has its larger coordinate at 10. This also fails for a
                // cap taken from the circle's sampled points, most of which have both coordinates
                // below 10.
                EXPECT_NEAR(std::max(std::fabs(n.x), std::fabs(n.y)), 10, 1e-9);
                EXPECT_TRUE(qm_solid_test_detail::sameNode(material, qm_solid_test_detail::materialNode(model.handle(), 5)));
            }
        }
        EXPECT_EQ(startCorners > 0, c.start);
        EXPECT_EQ(endCorners > 0, c.end);
    }
}

TEST(QmSolidBlend, PathCheckAcceptsPolylinesOnly)
{
    // Each refusal has its own code. A radius at a point, as in the polyline row, only rounds a
    // corner and is accepted; a 1 in the fourth value makes the point an arc, which is refused
    // with -4.
    struct Case {
        const char* what;
        std::string curve;
        int usable, error;
    } cases[] = {
        {"a polyline", curvePoints({{0, 0, 0, 0, 5, 0}, {10, 0, 0, 0, 0, 0}, {10, 10, 0, 0, 0, 0}}), 1, 0},
        {"a circle", "i16 1120 1\n" + curvePoints({{0, 0, 0, 0, 10, 0}}), 0, -2},
        {"a rectangle", "i16 1120 2\n" + curvePoints({{0, 0, 0, 0, 10, 0}, {5, 0, 0, 0, 0, 0}}), 0, -5},
        {"one point", curvePoints({{0, 0, 0, 0, 0, 0}}), 0, -3},
        {"an arc point", curvePoints({{0, 0, 0, 1, 3, 0}, {10, 0, 0, 0, 0, 0}}), 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + "rec CU 1\nvec 1466 0 0 1\n" + c.curve);
        int error = 99;
        EXPECT_EQ(qm_solid_check_path(qm_elem_find(model.handle(), 1), &error), c.usable);
        EXPECT_EQ(error, c.error);
    }
    // The error starts at 0, the value for success, so the check shows that the null case writes
    // its own code.
    int error = 0;
    EXPECT_EQ(qm_solid_check_path(nullptr, &error), 0);
    EXPECT_EQ(error, -1);
}

TEST(QmSolidBlend, SweepLocationLiesOnThePathInTheProfilesPlane)
{
    // The profile's centre (3, 4, 30) is off the path and its normal points against the path's
    // direction, so neither can be returned unchanged.
    TestModel model(header() + "rec CU 7\nvec 1466 1 0 0\n" + curvePoints({{0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}) +
                    "rec CU 2\nvec 1466 0 0.2 -1\ni16 1120 1\n" + curvePoints({{3, 4, 30, 0, 10, 0}}) +
                    "rec SL 5\ni16 1149 3\ni32 1206 2\ni32 1207 7\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    gm_point origin, normal, x;
    ASSERT_EQ(qm_solid_get_sweep_location(model.handle(), reinterpret_cast<const qm_solid*>(qm_elem_find(model.handle(), 5)),
                                          &origin, &normal, &x),
              0);
    // The path runs up Z while the profile's normal has z = -1. The returned normal is turned to
    // follow the path, and the x direction stays at right angles to it.
    EXPECT_GT(normal.z, 0);
    EXPECT_NEAR(normal.x * x.x + normal.y * x.y + normal.z * x.z, 0, 1e-12);
    EXPECT_NEAR(origin.x, 0, 1e-9);
    EXPECT_NEAR(origin.y, 0, 1e-9);
    // The plane through (3, 4, 30) with normal (0, 0.2, -1) meets the Z axis at 30 - 0.2 * 4 (the
    // normal is read as floats).
    EXPECT_NEAR(origin.z, 30 - 0.2 * 4, 1e-6);
}

} // namespace qm_solid_blend_test_detail

namespace qm_solid_sweep_test_detail {

using qm_solid_test_detail::header;
using qm_solid_test_detail::ofType;
using qmdtest::builtNodes;
using qmdtest::curvePoints;
using qmdtest::CurvePoint;
using qmdtest::TestModel;

// A path (curve 7, in the XY plane) and a sweep (Solid 5) of profile 4 along it.
std::string sweep(const std::vector<CurvePoint>& path, const std::string& pathAttributes, const std::string& profile,
                  int flags)
{
    // The path attributes go before its points and need their own newline; they may be empty. Kind
    // 3 is a sweep, whose profile text must define curve 4.
    return header() + "rec CU 7\nvec 1466 0 0 1\n" + pathAttributes + curvePoints(path) + profile +
           "rec SL 5\ni16 1149 3\ni16 1105 " + std::to_string(flags) + "\ni32 1206 4\ni32 1207 7\n";
}

// Both profiles are at the origin with a normal along X, square to the first leg of the paths used
// here, which start at the origin.
const std::string kRound = "rec CU 4\nvec 1466 1 0 0\ni16 1120 1\n" + curvePoints({{0, 0, 0, 0, 10, 0}});
const std::string kSquare = "rec CU 4\nvec 1466 1 0 0\ni16 1147 1\n" +
                            curvePoints({{0, -5, -5, 0, 0, 0}, {0, 5, -5, 0, 0, 0}, {0, 5, 5, 0, 0, 0}, {0, -5, 5, 0, 0, 0}});

std::vector<CurvePoint> lPath(float radius)
{
    // The radius belongs to the corner at (100, 0). Zero leaves it sharp; 20 cuts each leg 20
    // short, so the bend runs from (80, 0) to (100, 20).
    return {{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, radius, 0}, {100, 100, 0, 0, 0, 0}};
}

TEST(QmSolidSweep, ARoundSweepMitresPlainCornersAndBendsRoundedOnes)
{
    TestModel mitred(sweep(lPath(0), "", kRound, 0));
    ASSERT_EQ(qm_update(mitred.handle()), 0);
    const std::vector<gm_node> m = builtNodes(mitred.handle(), 5);
    const std::vector<gm_node> planes = ofType(m, GMNODE_CP_COLLAR_PLANE_P);
    // Each leg is one outlet cut by the mitre plane through the corner (100, 0), so two legs give
    // two planes at the same point and no plain duct.
    ASSERT_EQ(planes.size(), 2u);
    for (const gm_node& p : planes) {
        EXPECT_NEAR(p.x, 100, 1e-9);
        EXPECT_NEAR(p.y, 0, 1e-9);
    }
    EXPECT_TRUE(ofType(m, GMNODE_CDUCT_P).empty());

    TestModel rounded(sweep(lPath(20), "", kRound, 3));
    ASSERT_EQ(qm_update(rounded.handle()), 0);
    const std::vector<gm_node> r = builtNodes(rounded.handle(), 5);
    // The rounded corner is an elbow between two straight ducts that end square, so there is no
    // mitre plane. Flag 3 closes the two free ends with a face each.
    EXPECT_EQ(ofType(r, GMNODE_CDUCT_P).size(), 2u);
    EXPECT_EQ(ofType(r, GMNODE_ELBOW_PINT).size(), 1u);
    EXPECT_TRUE(ofType(r, GMNODE_CP_COLLAR_PLANE_P).empty());
    EXPECT_EQ(ofType(r, GMNODE_CFACE_CENTER).size(), 2u);
}

TEST(QmSolidSweep, AMiddleLegBetweenTwoMitresIsTwoOutlets)
{
    TestModel model(sweep({{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}, {100, 100, 0, 0, 0, 0}, {200, 100, 0, 0, 0, 0}},
                          "", kRound, 0));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::vector<gm_node> normals = ofType(builtNodes(model.handle(), 5), GMNODE_CP_COLLAR_PLANE_NORMAL);
    // The outer legs have one mitred end and give one outlet each. The middle leg is cut at both
    // ends and is built as two, which makes four; the pen of each normal node holds that outlet's
    // flags, in the order built.
    ASSERT_EQ(normals.size(), 4u);
    std::vector<int> flags;
    for (const gm_node& n : normals)
        flags.push_back(n.pen);
    EXPECT_EQ(flags, (std::vector<int>{0, 7, 5, 2}));
}

TEST(QmSolidSweep, ClosedSweepsHaveNoCapsAndCloseTheirLastSkin)
{
    const std::vector<CurvePoint> loop = {
        {0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}, {100, 100, 0, 0, 0, 0}, {0, 100, 0, 0, 0, 0}};
    TestModel round(sweep(loop, "i16 1147 1\n", kRound, 3));
    ASSERT_EQ(qm_update(round.handle()), 0);
    const std::vector<gm_node> r = builtNodes(round.handle(), 5);
    // In a loop each of the four legs has a mitre at both ends and so becomes two outlets. The
    // caps asked for by flag 3 are left out, since there is no free end.
    EXPECT_EQ(ofType(r, GMNODE_CP_COLLAR_PLANE_P).size(), 8u);
    EXPECT_TRUE(ofType(r, GMNODE_CFACE_CENTER).empty());

    TestModel square(sweep(loop, "i16 1147 1\n", kSquare, 3));
    ASSERT_EQ(qm_update(square.handle()), 0);
    const std::vector<gm_node> s = builtNodes(square.handle(), 5);
    EXPECT_EQ(ofType(s, GMNODE_SKIN_HEADER).size(), 4u);
    EXPECT_TRUE(ofType(s, GMNODE_PFACE_STARTPOINT).empty());
    // Lines run leg by leg: the first leg's starts are the last leg's ends.
    const std::vector<gm_node> lines = ofType(s, GMNODE_PLINE_STARTPOINT), ends = ofType(s, GMNODE_PLINE_ENDPOINT);
    // Four legs with one line for each corner of the square make 16. The last leg therefore starts
    // at index 12, and its ends must meet the first four starts for the loop to be closed.
    ASSERT_EQ(lines.size(), 16u);
    ASSERT_EQ(ends.size(), 16u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(lines[k].x, ends[12 + k].x, 1e-9);
        EXPECT_NEAR(lines[k].y, ends[12 + k].y, 1e-9);
        EXPECT_NEAR(lines[k].z, ends[12 + k].z, 1e-9);
    }
}

TEST(QmSolidSweep, PolygonsBendRoundedCornersWithARevolveSkin)
{
    TestModel model(sweep(lPath(20), "", kSquare, 3));
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::vector<gm_node> nodes = builtNodes(model.handle(), 5);
    // The leg into the corner hides its far outline, the corner's skin both of its own, the leg
    // out of it its near one.
    const std::vector<gm_node> skins = ofType(nodes, GMNODE_SKIN_HEADER);
    const int want[] = {1034 + 0x100 + 4, 298 + 1 + 4, 1034 + 0x100 + 1};
    ASSERT_EQ(skins.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The expected header is made with four ring points, the solid's current pen and the flags
        // under test, so a mismatch points to the flags of that leg.
        CGmModel one;
        one.addSkin(4, 0, static_cast<short>(qm_elem_find(model.handle(), 5)->cur_pen), want[i]);
        const gm_model* w = one;
        EXPECT_TRUE(qm_solid_test_detail::sameNode(skins[i], w->nodes[0])) << i;
    }
    // The corner turns each ring point about the arc's axis through (80, 20): from the ring on the
    // plane x = 80 onto the plane y = 20.
    const std::vector<gm_node> centres = ofType(nodes, GMNODE_ARC_CENTER);
    ASSERT_EQ(centres.size(), 4u);
    for (const gm_node& c : centres) {
        EXPECT_NEAR(c.x, 80, 1e-9);
        EXPECT_NEAR(c.y, 20, 1e-9);
    }
    const std::vector<gm_node> starts = ofType(nodes, GMNODE_PLINE_STARTPOINT), ends = ofType(nodes, GMNODE_PLINE_ENDPOINT);
    ASSERT_EQ(starts.size(), 8u);
    // The first four lines are the leg into the corner and the next four the leg out of it. A ring
    // point at y = -5 is 25 from the axis and ends at x = 105; one at y = 5 is 15 away and ends at
    // x = 95.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(ends[k].x, 80, 1e-9);
        EXPECT_NEAR(starts[4 + k].y, 20, 1e-9);
        // Each ring point keeps its height and its distance from the axis.
        EXPECT_NEAR(starts[4 + k].z, ends[k].z, 1e-9);
        EXPECT_NEAR(std::hypot(starts[4 + k].x - 80, starts[4 + k].y - 20), std::hypot(ends[k].x - 80, ends[k].y - 20), 1e-9);
    }
    // The end cap is the start cap moved and turned onto the last position.
    double startX = 0, endY = 0;
    int startCorners = 0, endCorners = 0;
    for (const gm_node& n : nodes) {
        if (n.type < GMNODE_PFACE_STARTPOINT || n.type > GMNODE_PFACE_ENDPOINT)
            continue;
        if (std::fabs(n.x) < 1e-9) {
            ++startCorners;
            startX = std::max(startX, std::fabs(n.y));
        } else {
            ++endCorners;
            endY = std::max(endY, std::fabs(n.y - 100));
            // The end cap is centred on the path's end at x = 100, and half the side of the 10 x
            // 10 square puts each corner 5 to either side.
            EXPECT_NEAR(std::fabs(n.x - 100), 5, 1e-9);
        }
    }
    EXPECT_GT(startCorners, 0);
    EXPECT_EQ(endCorners, startCorners);
    EXPECT_NEAR(startX, 5, 1e-9);
    EXPECT_NEAR(endY, 0, 1e-9);
}

TEST(QmSolidSweep, PathsOfOtherShapesOrWithArcsAreNotBuilt)
{
    // The three paths are a circle, a rectangle and a line with an arc point. Each is refused
    // quietly: nothing is built, yet the result is 0.
    for (const std::string& path :
         {std::string("i16 1120 1\n") + curvePoints({{0, 0, 0, 0, 50, 0}}),
          std::string("i16 1120 2\n") + curvePoints({{0, 0, 0, 0, 50, 0}, {10, 0, 0, 0, 0, 0}}),
          curvePoints({{0, 0, 0, 1, 20, 0}, {100, 0, 0, 0, 0, 0}, {100, 100, 0, 0, 0, 0}})}) {
        TestModel model(header() + "rec CU 7\nvec 1466 0 0 1\n" + path + kRound +
                        "rec SL 5\ni16 1149 3\ni32 1206 4\ni32 1207 7\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        int rc = 99;
        EXPECT_TRUE(builtNodes(model.handle(), 5, &rc).empty());
        EXPECT_EQ(rc, 0);
    }
    // The same kind of sweep along a plain polyline does build, with one skin for each of its two
    // legs and caps at the open ends.
    TestModel good(sweep(lPath(0), "", kSquare, 3));
    ASSERT_EQ(qm_update(good.handle()), 0);
    const std::vector<gm_node> nodes = builtNodes(good.handle(), 5);
    EXPECT_EQ(ofType(nodes, GMNODE_SKIN_HEADER).size(), 2u);
    EXPECT_FALSE(ofType(nodes, GMNODE_PFACE_STARTPOINT).empty());
}

} // namespace qm_solid_sweep_test_detail
