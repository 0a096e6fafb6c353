// Building a family description from a model: a fixture with every kind of element dumped against a
// golden text, the sketch-plane rules, the detail modes and flags, and the result codes each from
// the smallest model that gives it. TAV_UPDATE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/tests_common/gm_test_dump.h"
#include "model/classes/pyrrin.h"
#include "model/elements/qm_markers.h"
#include "model/family/pyrrin_rfa.h"
#include "model/family/tests/rfa_test_family.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"
#include "tav_test_support.h"

namespace pyrrin_rfa_build_test_detail {

using qmdtest::Bytes;
using qmdtest::curvePoints;
using qmdtest::QmdBuilder;

// Build flags.
const int kPurge = 1, kSkipCat = 2, kSkipHidden = 4, kFormulas = 8, kSubmodels = 16, kLod = 32;

// The argument decides which detail modes the model supports: the tests use 1 for a model without
// level of detail and 3 for one that has it.
std::string header(int supportedModes)
{
    return "rec 00 0\ni32 1204 2019080\ni16 1157 " + std::to_string(supportedModes) + "\n";
}

std::string num(double v)
{
    // %g writes whole numbers without decimals, 100 as "100", and keeps six significant digits,
    // which is enough for the coordinates used here.
    char text[32];
    snprintf(text, sizeof text, "%g", v);
    return text;
}

// A closed polyline curve through the points with the normal.
std::string polyCurve(int id, const std::vector<qmdtest::CurvePoint>& points, double nx = 0, double ny = 0,
                      double nz = 1, bool closed = true)
{
    return "rec CU " + std::to_string(id) + "\nvec 1466 " + num(nx) + " " + num(ny) + " " + num(nz) +
           "\ni16 1147 " + (closed ? "1" : "0") + "\n" + curvePoints(points);
}

// A circle of radius r about the centre with the normal.
std::string circleCurve(int id, double cx, double cy, double cz, float r, double nx = 0, double ny = 0, double nz = 1)
{
    // One point is enough: the centre, with the radius as the fifth value of the curve point.
    return "rec CU " + std::to_string(id) + "\nvec 1466 " + num(nx) + " " + num(ny) + " " + num(nz) +
           "\ni16 1120 1\ni16 1147 1\n" + curvePoints({{cx, cy, cz, 0, r, 0}});
}

std::string rectangleCurve(int id, double w, double h, double z = 0)
{
    // Goes in as an ordinary closed polyline of four points, so it is built as a free curve and
    // not through the rectangle shape.
    return polyCurve(id, {{0, 0, z, 0, 0, 0}, {w, 0, z, 0, 0, 0}, {w, h, z, 0, 0, 0}, {0, h, z, 0, 0, 0}});
}

// A Solid of the kind with its profiles; shown in the level-of-detail sub-mode B 4 unless said.
std::string solid(int id, int kind, const std::string& profiles, const std::string& more = "", int maskB = 4)
{
    std::string s = "rec SL " + std::to_string(id) + "\ni16 1149 " + std::to_string(kind) + "\n";
    // An empty list leaves the profile line out altogether, which is how the case of a Solid
    // without profiles is made.
    if (!profiles.empty())
        s += "i32 1206 " + profiles + "\n";
    return s + "i16 1159 " + std::to_string(maskB) + "\n" + more;
}

// Hosted items of a coordinate plane: element ids with point indices.
std::string hosted(const std::string& ids, const std::string& points)
{
    // The two lists run in parallel: "30 30" with "0 1" names points 0 and 1 of curve 30, and a
    // point of -1 stands for the curve or element as a whole.
    return "i32 1202 " + ids + "\ni16 1102 " + points + "\n";
}

// A sub-model with the parameters A and B, a material 2 and an extrusion of a 10 x 10 square by A.
Bytes subModelBytes()
{
    QmdBuilder b;
    std::string message;
    // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal form.
    EXPECT_TRUE(b.parse(header(3) + "rec AP 1\ntext 1501 A\nf32 1304 10\nrec AP 2\ntext 1501 B\nf32 1304 1\n"
                                    "rec MA 2\ni16 1103 1 2 3\n" +
                            rectangleCurve(1, 10, 10) + solid(2, 0, "1", "f32 1303 10\ntext 1513 A\n"),
                        &message))
        << message;
    return b.build();
}

// A model read from a description; sub-model record 4 attached when asked.
class Model {
public:
    // Parses the description, builds the bytes and reads them back through the model's own reader.
    // Constructors cannot use ASSERT either, so tests that depend on a loaded model check isEmpty
    // themselves.
    explicit Model(const std::string& description, bool withSubmodel = false)
    {
        QmdBuilder b;
        std::string message;
        // The sub-model's record and its bytes go in ahead of the description, whose placements
        // refer to it as 4.
        if (withSubmodel) {
            EXPECT_TRUE(b.parse("rec BD 4\ni16 1125 2\n", &message)) << message;
            b.attach(subModelBytes());
        }
        EXPECT_TRUE(b.parse(description, &message)) << message;
        const Bytes bytes = b.build();
        short error = 0;
        EXPECT_TRUE(model.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error)) << error;
    }
    CPyrrin model;
};

// The fixture: every element kind the build converts.
std::string fixtureModel()
{
    // Elements refer to one another by id, so changing a number here means changing each place
    // that names it, and the golden text too. Curves 30, 35 and 36 each serve two Solids on
    // purpose: this brings the copying of shared curves into the dump. Curve 58 is likewise used
    // twice, as the profile of Solid 57 and for the cutter of Solid 56.
    return header(3) +
           "rec AP 1\ntext 1501 R\nf32 1304 30\n"
           "rec AP 2\ntext 1501 H\nf32 1304 40\n"
           "rec AP 3\ntext 1501 D\nf32 1304 125\n"
           "rec AP 4\ntext 1501 UNUSED\nf32 1304 1\n"
           "rec MA 5\ni16 1103 200 100 50\ntext 1505 Steel\n"
           "rec MA 6\ni16 1103 10 20 30\nrec MA 7\ni16 1103 40 50 60\ni16 1133 1\n"
           // A coordinate system turned by R about z, and two planes chained on it.
           "rec CS 10\nvec 1451 0 0 0\nvec 1461 1 0 0\nvec 1462 0 1 0\ntext 1516 R\n"
           "rec DV 20\ni32 1201 10\ni16 1150 2\nf32 1304 0\n" + hosted("30 30", "0 1") +
           "rec DV 21\ni32 1201 20\ni16 1150 2\nf32 1304 40\ntext 1537 -H\n" + hosted("41", "-1") +
           // A plane that hosts nothing converted.
           "rec DV 22\ni16 1150 0\n" + hosted("99", "-1") +
           // Connection points: 150 is left out, 200 converted onto plane 21, 201 gets a plane by normal.
           "rec PC 40\ni16 1129 150\nvec 1451 0 0 0\n"
           "rec PC 41\ni16 1129 200\nvec 1451 0 0 40\nvec 1461 0 0 1\ntext 1512 D\ntext 1513 100\n"
           "rec PC 42\ni16 1129 201\ni16 1130 1\nvec 1451 1 1 0\nvec 1461 -1 -1 0\n"
           "rec PC 43\ni16 1129 202\nvec 1451 10 20 30\nvec 1461 0 0 1\ntext 1510 H>1\n" +
           // The 100 x 50 block with a round hole; the same outline again limited by the plane of 31.
           rectangleCurve(30, 100, 50) + circleCurve(32, 50, 25, 0, 10) +
           solid(50, 0, "30 32", "f32 1303 40\ntext 1513 H\ni16 1116 5\ni16 1151 6\ni16 1152 7\ni16 1158 3\n") +
           polyCurve(31, {{0, 0, 80, 0, 0, 0}, {10, 0, 80, 0, 0, 0}, {10, 10, 80, 0, 0, 0}}) +
           solid(51, 0, "30", "f32 1303 200\ni32 1208 31\n") +
           // An extrusion up to the round duct of Solid 57.
           circleCurve(39, 0, 200, 0, 5, 1, 0, 0) + circleCurve(58, 50, 200, -20, 15) +
           solid(57, 0, "58", "f32 1303 40\n") + solid(56, 0, "39", "f32 1303 100\ni32 1209 57\n") +
           // A revolve of a rectangle in the XZ plane about the z axis.
           polyCurve(33, {{20, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0}, {30, 0, 10, 0, 0, 0}, {20, 0, 10, 0, 0, 0}}, 0,
                     1, 0) +
           polyCurve(34, {{0, 0, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0}}, 1, 0, 0, false) +
           solid(52, 2, "33", "i32 1207 34\nf32 1310 90\n") +
           // A sweep of a circle along a bent path, with a rounded corner.
           circleCurve(35, 0, 0, 0, 5, 1, 0, 0) +
           polyCurve(36, {{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 20, 0}, {100, 100, 0, 0, 0, 0}}, 0, 0, 1, false) +
           solid(53, 3, "35", "i32 1207 36\n") +
           // A blend between two circles and a swept blend between them along the path.
           circleCurve(37, 0, 0, 0, 10) + circleCurve(38, 0, 0, 50, 5) + solid(54, 1, "37 38") +
           circleCurve(59, 0, 0, 0, 8, 1, 0, 0) + solid(55, 4, "35 59", "i32 1207 36\n") +
           // The placement of sub-model 4 with assignments and a material mapping, and two arrays of it.
           "rec SM 60\ni32 1201 4\nvec 1451 0 0 100\nvec 1466 0 0 1\nf32 1305 90\ntext 1540 A=12;B=H\n"
           "text 1542 2=5\ni16 1159 4\n"
           "rec CA 70\ni16 1118 6\ni32 1201 60\nvec 1461 1 0 0\ntext 1514 D\ntext 1523 3\n"
           "rec CA 71\ni16 1118 7\ni32 1201 60\ntext 1523 4\ntext 1521 0\ntext 1522 R\n";
}

std::string dumpOf(const CPyrrinRfa& f)
{
    return rfatest::dumpWithSubmodels(f);
}

TEST(PyrrinRfaBuild, TheFixtureModelInLevelOfDetailModeWithSubmodels)
{
    Model m(fixtureModel(), true);
    ASSERT_FALSE(m.model.isEmpty());
    CPyrrinRfa f;
    // 99 is not a code the build gives, so a result left untouched would show up in the check.
    int result = 99;
    ASSERT_TRUE(f.build(m.model, kLod | kSubmodels | kFormulas, result)) << result;
    EXPECT_EQ(result, 0);
    // The comparison returns a description of the difference, and an empty text means equal. Any
    // intended change of the conversion changes this file as well.
    EXPECT_EQ(compareWithGoldenText(dumpOf(f), L"core/model/family/tests/golden/rfa_build_fixture.txt"), "");
}

// The extents of the line and face points an element builds by itself, as min x, y, z then max x, y, z.
std::vector<double> builtExtents(const CPyrrin& model, uint32_t id)
{
    // The box starts inside out, so the first point replaces both ends on each axis. An element
    // without points keeps these values.
    std::vector<double> box = {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    for (const gm_node& n : qmdtest::builtNodes(model.qmHandle(), id)) {
        // Only the points of polylines and faces count; other nodes in the list carry no drawn
        // position.
        const bool isPoint = (n.type >= GMNODE_PLINE_STARTPOINT && n.type <= GMNODE_PLINE_ENDPOINT) ||
                             (n.type >= GMNODE_PFACE_STARTPOINT && n.type <= GMNODE_PFACE_ENDPOINT);
        if (!isPoint)
            continue;
        const double v[3] = {n.x, n.y, n.z};
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], v[k]);
            box[k + 3] = std::max(box[k + 3], v[k]);
        }
    }
    return box;
}

// The extents of an extrusion as the description gives it: its border profile's points swept along
// the profile normal by the height.
std::vector<double> familyExtents(const CPyrrinRfa& f, long solidId)
{
    std::vector<double> box = {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    const CQmrSolid* s = f.solidPtr(solidId);
    // Profile 0 is the border, since addSolids adds it before any hole. Holes lie inside it and
    // cannot widen the box.
    const CQmrProfileCurve* c = s ? f.curvePtr(s->profileIds().valueAt(0)) : nullptr;
    if (!c)
        return box;
    // The vector from the base to the far end: with a normal of 0, 0, 1 and a height of 40 it is
    // 0, 0, 40.
    const CGmVector up = c->planeNormal() * s->height();
    for (const CQmrProfilePoint* p = c->firstPoint(); p; p = p->next()) {
        // Each profile point is counted at the base and again at the far end, which is enough
        // because a straight extrusion reaches its extremes there.
        for (const CGmPoint& q : {p->pos(), p->pos() + up}) {
            const double v[3] = {q.x, q.y, q.z};
            for (int k = 0; k < 3; ++k) {
                box[k] = std::min(box[k], v[k]);
                box[k + 3] = std::max(box[k + 3], v[k]);
            }
        }
    }
    return box;
}

TEST(PyrrinRfaBuild, ExtrusionsSpanWhatTheModelDraws)
{
    Model m(fixtureModel(), true);
    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(m.model, kLod | kSubmodels, result)) << result;
    // Solid 50 is measured twice by separate routes, once from the nodes the model draws and once
    // from the converted description, so an error in direction or height shows as a shifted box.
    const std::vector<double> drawn = builtExtents(m.model, 50);
    const std::vector<double> described = familyExtents(f, 50);
    // The tolerance of 1e-3 leaves room for rounding in the drawn nodes.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(described[static_cast<size_t>(k)], drawn[static_cast<size_t>(k)], 1e-3) << k;
}

TEST(PyrrinRfaBuild, ANewPlaneByNormalFacesAwayFromTheOrigin)
{
    Model m(fixtureModel(), true);
    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(m.model, kLod | kSubmodels, result)) << result;
    // Point 201 stands at 1, 1, 0 with the direction -1, -1, 0 and has no hosting plane, so the
    // build must make one for it.
    const CQmrConnectionPoint* p = f.connPtPtr(201);
    ASSERT_NE(p, nullptr);
    const CQmrDsgPlane* plane = f.dsgPlanePtr(p->sketchPlaneId());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->directionId(), PyrrinRfa::planeByNormal);
    EXPECT_TRUE(plane->isPinned());
    // The direction as given would put the plane at an offset of -1.414. The normal is therefore
    // turned to 0.707, 0.707, 0, and the offset becomes 1 x 0.707 + 1 x 0.707 = 1.414.
    EXPECT_NEAR(plane->wcsNormal().x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(plane->wcsNormal().y, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(plane->wcsNormal().z, 0, 1e-9);
    EXPECT_NEAR(plane->offsetValue(), std::sqrt(2.0), 1e-9);
    // Connection points numbered below 200 are not converted.
    EXPECT_EQ(f.connPtPtr(150), nullptr);
    ASSERT_NE(f.connPtPtr(200), nullptr);
    // Point 200 is hosted by plane 21, whose normal runs along the point's direction, so that
    // plane is reused and no new one is made.
    EXPECT_EQ(f.connPtPtr(200)->sketchPlaneId(), 21) << "a hosting plane parallel to the direction";
}

TEST(PyrrinRfaBuild, TheCopyOfASharedCurveTakesTheLargestIdPlus500)
{
    // The curve stands on a world plane, so no new plane takes an id first.
    Model m(header(1) + "rec DV 5\ni16 1150 2\n" + hosted("7", "-1") + rectangleCurve(7, 10, 10) +
            solid(8, 0, "7") + solid(9, 0, "7"));
    // Two Solids name the same curve 7, but a family curve serves a single solid, so one of them
    // must receive a copy.
    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(m.model, 0, result)) << result;
    ASSERT_NE(f.solidPtr(8), nullptr);
    ASSERT_NE(f.solidPtr(9), nullptr);
    // Solid 9 keeps the original although it is written after Solid 8. The largest id in the model
    // is 9, so the copy for Solid 8 becomes 9 + 500 = 509. A further element in the description
    // with a higher id would change this number.
    EXPECT_EQ(f.solidPtr(9)->profileIds().valueAt(0), 7);
    EXPECT_EQ(f.solidPtr(8)->profileIds().valueAt(0), 509);
    ASSERT_NE(f.curvePtr(509), nullptr);
    // The original still lies on its hosting plane 5 after the copy has been made.
    EXPECT_EQ(f.curvePtr(7)->sketchPlaneId(), 5);
}

// A placement of sub-model 4 and a Solid in a model of the supported detail modes.
std::string modesModel(int supported)
{
    // Solid 8 takes its height from H, while no element uses UNUSED, which makes the pair suitable
    // for the purge test. The placement refers to sub-model 4, so tests that convert sub-models
    // must attach it.
    return header(supported) + "rec AP 1\ntext 1501 H\nf32 1304 40\nrec AP 2\ntext 1501 UNUSED\nf32 1304 1\n" +
           "rec AP 3\ntext 1501 V\nf32 1304 0\n" + rectangleCurve(7, 10, 10) +
           solid(8, 0, "7", "text 1513 H\n") + "rec SM 9\ni32 1201 4\ni16 1159 4\n";
}

TEST(PyrrinRfaBuild, AModelWithoutLevelOfDetailBuildsInCatalogueModeWithoutSubmodels)
{
    // Both halves pass the same flags; only the modes the model supports differ. The request for
    // level of detail falls back to catalogue mode here, and the sub-models are dropped along with
    // it.
    Model m(modesModel(1), true);
    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(m.model, kLod | kSubmodels, result)) << result;
    EXPECT_EQ(f.detailMode(), PyrrinRfa::detailCAT);
    EXPECT_EQ(f.firstSubmodelRef(), nullptr);
    EXPECT_EQ(f.nSubmodel(), 0);

    Model lod(modesModel(3), true);
    // The same family object is built again, so this also shows that a second build replaces the
    // content of the first.
    ASSERT_TRUE(f.build(lod.model, kLod | kSubmodels, result)) << result;
    EXPECT_EQ(f.detailMode(), PyrrinRfa::detailLOD);
    EXPECT_NE(f.firstSubmodelRef(), nullptr);
    EXPECT_EQ(f.nSubmodel(), 1);
}

bool hasVariable(const CPyrrinRfa& f, const wchar_t* name)
{
    for (const CQmrVariable* v = f.firstVariable(); v; v = v->next())
        if (v->name().icmp(name) == 0)
            return true;
    return false;
}

TEST(PyrrinRfaBuild, PurgingRemovesUnusedVariablesButNotWithFormulas)
{
    // Loaded without the sub-model, which works because kSubmodels is not among the flags.
    Model m(modesModel(3));
    CPyrrinRfa f;
    int result = 99;
    ASSERT_TRUE(f.build(m.model, kLod | kPurge, result)) << result;
    EXPECT_FALSE(hasVariable(f, L"UNUSED"));
    EXPECT_TRUE(hasVariable(f, L"H"));
    ASSERT_TRUE(f.build(m.model, kLod | kPurge | kFormulas, result)) << result;
    // With formulas wanted, the purge is not carried out even though kPurge is set, since a
    // formula could still refer to a variable that no element uses.
    EXPECT_TRUE(hasVariable(f, L"UNUSED"));
}

TEST(PyrrinRfaBuild, CatalogueFlagsSkipCatAndHiddenElements)
{
    // Solid 8 and point 200 depend on the variable CAT, Solid 9 on V, which is 0, and point 201 on
    // the constant 0. Both kinds of element are thus tried with both flags, and hiding is tried by
    // variable and by constant.
    Model m(header(1) + "rec AP 3\ntext 1501 V\nf32 1304 0\nrec AP 4\ntext 1501 CAT\nf32 1304 1\n" +
            rectangleCurve(7, 10, 10) +
            solid(8, 0, "7", "text 1510 CAT\n") + solid(9, 0, "7", "text 1510 V\n") +
            "rec PC 20\ni16 1129 200\ntext 1510 CAT\nrec PC 21\ni16 1129 201\ntext 1510 0\n");
    // The flags act independently: each removes its own pair of elements, and with neither set
    // even the hidden elements are converted.
    struct Case {
        int flags;
        bool catSolid, hiddenSolid, catPoint, hiddenPoint;
    } cases[] = {
        {0, true, true, true, true},
        {kSkipCat, false, true, false, true},
        {kSkipHidden, true, false, true, false},
        {kSkipCat | kSkipHidden, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CPyrrinRfa f;
        int result = 99;
        // One model serves all the cases, so a build that left its mark on the model would disturb
        // those after it.
        ASSERT_TRUE(f.build(m.model, c.flags, result)) << result;
        EXPECT_EQ(f.solidPtr(8) != nullptr, c.catSolid);
        EXPECT_EQ(f.solidPtr(9) != nullptr, c.hiddenSolid);
        EXPECT_EQ(f.connPtPtr(200) != nullptr, c.catPoint);
        EXPECT_EQ(f.connPtPtr(201) != nullptr, c.hiddenPoint);
    }
}

TEST(PyrrinRfaBuild, TheModelKeepsTheCallersDetailMode)
{
    // The added Solid is of kind 9, which byKind does not know, so the build fails with -91
    // halfway. That makes this a check of the way out after an error, where restoring the mode is
    // easily forgotten.
    Model m(modesModel(3) + "rec SL 30\ni16 1149 9\ni32 1206 7\ni16 1159 4\n", true);
    short mode = 0, a = 0, b = 0;
    // The values 2, 1, 2 differ from the starting zeros of mode, a and b, so a getter that wrote
    // nothing would be noticed.
    ASSERT_TRUE(m.model.setDetailMode(2, 1, 2));
    CPyrrinRfa f;
    int result = 99;
    EXPECT_FALSE(f.build(m.model, kLod | kSubmodels, result));
    EXPECT_EQ(result, -91);
    ASSERT_TRUE(m.model.getDetailMode(mode, a, b));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The same again with catalogue flags, so the mode is restored whichever one the build
    // switches to.
    EXPECT_FALSE(f.build(m.model, 0, result));
    ASSERT_TRUE(m.model.getDetailMode(mode, a, b));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

struct CodeCase {
    // Used as the trace text, so a failure names its case.
    const char* what;
    std::string model;
    int expected;
};

std::vector<CodeCase> codeCases()
{
    const std::string h = header(1);
    const std::string square = rectangleCurve(7, 10, 10);
    // Box 10 is an existing element that is neither plane nor curve, so a reference to it is found
    // but cannot be used.
    const std::string onPlanes = square + solid(8, 0, "7") + "rec BX 10\n";
    // Each entry is just complete enough to pass the steps before the one that must fail. In the
    // plane cases, 21 on 20 on box 10 gives -32, while a plane directly on the box gives -33; a
    // cycle of 20 and 21 must end in -32 as well and not run on forever. For -93 the path curve is
    // found but has a single point, so no sweep location can be derived. For -95 the limiter is
    // the box, so no cutter curve can be referenced.
    return {
        {"a failing calculation", h + square + solid(8, 0, "7", "text 1513 Q\n"), -1},
        {"a profile curve without defining points", h + "rec CU 7\nvec 1466 0 0 1\n" + solid(8, 0, "7"), -3},
        {"a plane chain ending on a box",
         h + onPlanes + "rec DV 20\ni32 1201 10\ni16 1150 2\n" + "rec DV 21\ni32 1201 20\ni16 1150 2\n" +
             hosted("7", "-1"),
         -32},
        {"a cyclic plane chain",
         h + square + solid(8, 0, "7") + "rec DV 20\ni32 1201 21\ni16 1150 2\n" +
             "rec DV 21\ni32 1201 20\ni16 1150 2\n" + hosted("7", "-1"),
         -32},
        {"a plane standing on a box", h + onPlanes + "rec DV 20\ni32 1201 10\ni16 1150 2\n" + hosted("7", "-1"), -33},
        {"a Solid without profiles", h + square + solid(8, 0, ""), -81},
        {"a revolve without an axis", h + square + solid(8, 2, "7"), -84},
        {"a sweep without a path", h + square + solid(8, 3, "7"), -85},
        {"a blend of one profile", h + square + solid(8, 1, "7"), -86},
        {"a swept blend of one profile", h + square + solid(8, 4, "7"), -88},
        {"a swept blend without a path", h + square + circleCurve(6, 0, 0, 0, 2) + solid(8, 4, "7 6"), -90},
        {"a Solid of kind 5", h + square + solid(8, 5, "7"), -91},
        {"a sweep path of one point",
         h + circleCurve(6, 0, 0, 0, 2, 1, 0, 0) + polyCurve(7, {{0, 0, 0, 0, 0, 0}}, 0, 0, 1, false) +
             solid(8, 3, "6", "i32 1207 7\n"),
         -93},
        {"a plane limiter that is not a curve", h + onPlanes + solid(9, 0, "7", "i32 1208 10\n"), -95},
    };
}

TEST(PyrrinRfaBuild, ResultCodesKeepWhatWasConvertedBefore)
{
    for (const CodeCase& c : codeCases()) {
        SCOPED_TRACE(c.what);
        Model m(c.model);
        // Makes sure the description itself was read, so that the code comes from the build and
        // not from an empty model.
        ASSERT_FALSE(m.model.isEmpty());
        CPyrrinRfa f;
        int result = 99;
        EXPECT_FALSE(f.build(m.model, 0, result));
        EXPECT_EQ(result, c.expected);
        // From -84 down the failure lies in the conversion of a Solid's kind, after the curves
        // have been added. The higher codes, -1, -3, -32, -33 and -81, are not checked for
        // remaining curves.
        if (c.expected <= -84)
            EXPECT_NE(f.firstProfileCurve(), nullptr) << "the curves stay";
    }
    // A model that was never loaded gives -1, the same code as a failing calculation.
    CPyrrin empty;
    CPyrrinRfa f;
    int result = 99;
    EXPECT_FALSE(f.build(empty, kLod, result));
    EXPECT_EQ(result, -1);
}

TEST(PyrrinRfaBuild, BuildFromWritesTheErrorText)
{
    CPyrrin empty;
    CPyrrinRfa f;
    // Filled beforehand, so the checks show that the text is replaced both on failure and on
    // success.
    wchar_t text[40] = L"old";
    EXPECT_FALSE(f.buildFrom(empty, text, 40, true));
    EXPECT_STREQ(text, L"Model build error -1");
    wchar_t shortText[8] = L"old";
    EXPECT_FALSE(f.buildFrom(empty, shortText, 8, false));
    // The size counts the terminator: of 8 characters, 7 are left for text, so the message is cut
    // after "Model b".
    EXPECT_STREQ(shortText, L"Model b");
    // A null buffer of size 0 is accepted by callers who want only the outcome.
    EXPECT_FALSE(f.buildFrom(empty, nullptr, 0, false));

    Model m(modesModel(1));
    // Success writes an empty text, which clears the error message left by the earlier call.
    EXPECT_TRUE(f.buildFrom(m.model, text, 40, true));
    EXPECT_STREQ(text, L"");
    // The last argument asks for the purge; modesModel declares UNUSED but no element refers to
    // it.
    EXPECT_FALSE(hasVariable(f, L"UNUSED")) << "purged";
}

TEST(PyrrinRfaBuild, TheVariableTableTakesTheValuesAndConvertsNoGeometry)
{
    // C is a calculated variable and not a parameter, so its entry comes after A and B and is
    // looked up among the variable records.
    Model m(header(1) + "rec AP 1\ntext 1501 A\nf32 1304 1\nrec AP 2\ntext 1501 B\nf32 1304 2\n" +
            "rec VR 1 1\ntext 1501 C\ntext 1525 A+B\n" + rectangleCurve(7, 10, 10) + solid(8, 0, "7"));
    CPyrrinRfa f;
    // The assignments replace the stored 1 and 2 before the update, so C must come out as 12 + 3 =
    // 15 and not as 3.
    ASSERT_TRUE(f.buildVariableTable(m.model, L"A=12;B=3"));
    std::vector<std::pair<std::wstring, double>> got;
    for (const CQmrVariable* v = f.firstVariable(); v; v = v->next()) {
        got.push_back({v->name().wsz(), v->value()});
        // The table is built with formulas switched off, so even C carries only its value.
        EXPECT_FALSE(v->haveFormula());
    }
    const std::vector<std::pair<std::wstring, double>> expected = {{L"A", 12}, {L"B", 3}, {L"C", 15}};
    // Comparing whole lists checks the order and the absence of further variables along with the
    // values.
    EXPECT_EQ(got, expected);
    // The model does contain a curve and a Solid, so these checks show that both were left out and
    // not merely lacking.
    EXPECT_EQ(f.firstSolid(), nullptr);
    EXPECT_EQ(f.firstProfileCurve(), nullptr);

    // The Solid's height names Q, which the model does not declare, so the calculation fails and
    // no table is built. The empty model fails earlier, for want of a usable handle.
    Model failing(header(1) + rectangleCurve(7, 10, 10) + solid(8, 0, "7", "text 1513 Q\n"));
    EXPECT_FALSE(f.buildVariableTable(failing.model, L"A=1"));
    CPyrrin empty;
    EXPECT_FALSE(f.buildVariableTable(empty, L"A=1"));
}

// The sample product models: each builds; connection points numbered below 200 are left out and the
// others stand where the calculated model has them.
TEST(PyrrinRfaBuild, SampleProductModelsBuildWithTheirConnectionPoints)
{
    // Each entry is the last part of a file name under data/models. A new sample needs only its
    // file and an entry here.
    const wchar_t* const files[] = {L"jen", L"mij", L"mij_nuk", L"miw", L"naq", L"qum", L"zok", L"zom"};
    for (const wchar_t* name : files) {
        SCOPED_TRACE(CWsz(name).wsz());
        const std::string text =
            tavtest::readFileBytes(tavtest::sourcePath(std::wstring(L"data/models/arvela_adevice_") + name + L".txt"));
        // An empty text means the file could not be found or read, which would otherwise show up
        // as a misleading build error.
        ASSERT_FALSE(text.empty());
        Model m(text);
        ASSERT_FALSE(m.model.isEmpty());
        CPyrrinRfa f;
        int result = 99;
        EXPECT_TRUE(f.build(m.model, kLod | kSubmodels | kFormulas, result));
        EXPECT_EQ(result, 0);
        // Walks the model's own elements and not the family's points, so a point that went missing
        // in the conversion is noticed.
        for (const qm_elemtype* e = m.model.qmHandle()->elements; e; e = e->next) {
            if (e->type != QM_ELEM_CONNECTION)
                continue;
            const auto* x = reinterpret_cast<const qm_connection_elem*>(e);
            const CQmrConnectionPoint* p = f.connPtPtr(static_cast<short>(x->number));
            // The number is compared as a signed 16-bit value, so one such as 65535 becomes -1 and
            // falls below 200 too.
            if (static_cast<int16_t>(x->number) < 200) {
                EXPECT_EQ(p, nullptr) << x->number;
                continue;
            }
            // Fatal, because the position checks below read through the pointer.
            ASSERT_NE(p, nullptr) << x->number;
            EXPECT_NEAR(p->pos().x, x->pos.x, 1e-9);
            EXPECT_NEAR(p->pos().y, x->pos.y, 1e-9);
            EXPECT_NEAR(p->pos().z, x->pos.z, 1e-9);
            // Each converted point must lie on a plane that exists in the family, whether a
            // hosting plane was reused or a new one was made.
            EXPECT_NE(f.dsgPlanePtr(p->sketchPlaneId()), nullptr);
        }
    }
}

} // namespace pyrrin_rfa_build_test_detail
