// Sub-model placements: the assignment and mapping texts, the angle text, the sub-model given its
// values and recalculated at every build, sector arrays about the placement's axis, and the arrays
// that follow a placement turned by a coordinate system in detail mode 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/elements/qm_smplacement.h"
#include "model/submodels/qm_submodel.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_smplacement_test_detail {

using qmdtest::Bytes;
using qmdtest::QmdBuilder;
using qmdtest::qmdHeader;

constexpr double kPi = 3.14159265358979323846;

std::string header()
{
    return qmdHeader(2019080);
}

TEST(QmSmPlacement, AssignmentTexts)
{
    // Reading stops at the first faulty item and keeps those before it. A name may have 5
    // characters and a value 10, so BCDEF=1234567890 passes, while ABCDEF or an 11-digit value
    // ends the list. Leading blanks are skipped; an empty item, a missing or second equals sign
    // and an empty value count as faults.
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> items;
    } cases[] = {
        {"A=12;B=-3.5", {{"A", "12"}, {"B", "-3.5"}}},
        {"A=W", {{"A", "W"}}},
        {"ABCDEF=1;B=2", {}},
        {"A=1;B=12345678901;C=3", {{"A", "1"}}},
        {"A=1;BCDEF=1234567890", {{"A", "1"}, {"BCDEF", "1234567890"}}},
        {" A=1; B=2", {{"A", "1"}, {"B", "2"}}},
        {"A=1;B", {{"A", "1"}}},
        {"A;B=1", {}},
        {"A=1=2;B=3", {}},
        {"A=1;;B=2", {{"A", "1"}}},
        {"A=", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qdarray list;
        qdarray_init(&list, sizeof(qm_placement_assign));
        qm_placement_parse_assignments(c.text, &list);
        // ASSERT, since the loop indexes the expected items by the list's own count.
        ASSERT_EQ(list.count, static_cast<int>(c.items.size()));
        for (int i = 0; i < list.count; ++i) {
            const auto& item = static_cast<const qm_placement_assign*>(list.items)[i];
            EXPECT_EQ(std::string(item.name), c.items[static_cast<size_t>(i)].first);
            EXPECT_EQ(std::string(item.value), c.items[static_cast<size_t>(i)].second);
        }
        qdarray_free(&list);
    }
}

TEST(QmSmPlacement, MappingTexts)
{
    // Unlike the assignments, a faulty pair is skipped and reading goes on: "=2;3=;5=6" still
    // gives 5=6. Both sides must be numbers, and a target of 0 drops the pair.
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> items;
    } cases[] = {
        {"2=5;x=3;4=0", {{2, 5}}},
        {"1=2;3=4", {{1, 2}, {3, 4}}},
        {"=2;3=;5=6", {{5, 6}}},
        {"1=", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qdarray list;
        qdarray_init(&list, sizeof(qm_placement_map));
        qm_placement_parse_mapping(c.text, &list);
        ASSERT_EQ(list.count, static_cast<int>(c.items.size()));
        for (int i = 0; i < list.count; ++i) {
            const auto& item = static_cast<const qm_placement_map*>(list.items)[i];
            EXPECT_EQ(item.sub_material, c.items[static_cast<size_t>(i)].first);
            EXPECT_EQ(item.material, c.items[static_cast<size_t>(i)].second);
        }
        qdarray_free(&list);
    }
}

// A sub-model with the parameters A and B, a material 2, and a line from (A, 0, 0) to (A + 1, 0, 0):
// its start node is the marker the tests follow.
Bytes subModel()
{
    QmdBuilder b;
    std::string message;
    // The line runs from 0 to 1 on X, and the position vector attached to it moves it by A. The
    // marker's x therefore tells which A the sub-model was last calculated with, 10 when no
    // placement sets it.
    EXPECT_TRUE(b.parse(header() + "rec AP 1\ntext 1501 A\nf32 1304 10\nrec AP 2\ntext 1501 B\nf32 1304 1\n"
                                   "rec MA 2\ni16 1103 1 2 3\n"
                                   "rec PL 1\nvec 1452 0 0 0 1 0 0\nrec PV 2\ni32 1202 1\ntext 1514 A\n",
                        &message))
        << message;
    return b.build();
}

// A placing model around the sub-model record 4.
class Placing {
public:
    // broken: the records of a second sub-model (record 5), when given.
    explicit Placing(const std::string& records, const std::string& broken = "")
    {
        // The order matters: each sub-model is attached right after its own BD record, 4 first and
        // then 5, and the caller's records come last.
        QmdBuilder b;
        std::string message;
        EXPECT_TRUE(b.parse(header() + "rec BD 4\ni16 1125 2\n", &message)) << message;
        b.attach(subModel());
        if (!broken.empty()) {
            QmdBuilder sub;
            EXPECT_TRUE(sub.parse(header() + broken, &message)) << message;
            EXPECT_TRUE(b.parse("rec BD 5\ni16 1125 2\n", &message)) << message;
            b.attach(sub.build());
        }
        EXPECT_TRUE(b.parse(records, &message)) << message;
        bytes_ = b.build();
        // A failed read is not reported here; tests check the handle or the elements they look up.
        h_ = qm_read_streambuf(nullptr, bytes_.data(), static_cast<int32_t>(bytes_.size()), &error_);
    }
    // Releases the model together with its sub-models, so a pointer from sub() must not be used
    // after this.
    ~Placing() { qm_release(h_); }
    // A copy would release the same handle a second time.
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;
    qm_handle handle() const { return h_; }
    pyrrin_datatype* sub() const { return qm_submodel_model(h_, 4); }

private:
    Bytes bytes_;
    qm_handle h_ = nullptr;
    int16_t error_ = 0;
};

// Each drawn copy of the sub-model's line has one start node, so the number of markers is the
// number of copies in the picture.
std::vector<gm_point> markers(const std::vector<gm_node>& nodes)
{
    std::vector<gm_point> out;
    for (const gm_node& n : nodes)
        if (n.type == GMNODE_PLINE_STARTPOINT)
            out.push_back({n.x, n.y, n.z});
    return out;
}

std::vector<gm_node> pictureNodes(qm_handle h)
{
    gm_model out;
    gm_model_init(&out);
    EXPECT_EQ(qm_create_pic(h, &out), 0);
    // The nodes are copied out before the release below gives up the model's own array.
    std::vector<gm_node> nodes(out.nodes, out.nodes + out.count);
    gm_model_release(&out);
    return nodes;
}

std::vector<gm_point> pictureMarkers(qm_handle h)
{
    return markers(pictureNodes(h));
}

double subParam(const Placing& p, const char* name)
{
    // NaN equals nothing, so a parameter that is not found fails the caller's comparison instead
    // of passing as 0.
    double v = NAN;
    qfncparams_get_nmbv(&p.sub()->params, name, &v);
    return v;
}

TEST(QmSmPlacement, AssignmentsMaterialsAndAngleAtBuild)
{
    // Placement 10 sets both parameters, maps material 2 to 5 and takes its angle from P with a
    // minus. Placement 11 uses the same sub-model and sets only A, so anything left over from 10
    // would show in it.
    Placing p("rec AP 1\ntext 1501 W\nf32 1304 7.257\nrec AP 2\ntext 1501 P\nf32 1304 30\n"
              "rec MA 5\ni16 1103 200 100 50\n"
              "rec SM 10\ni32 1201 4\ntext 1540 A=12;B=-3.5\ntext 1542 2=5;x=3;4=0\ntext 1530 -P\n"
              "rec SM 11\ni32 1201 4\ntext 1540 A=W\n");
    ASSERT_NE(p.handle(), nullptr);
    ASSERT_NE(p.sub(), nullptr);
    ASSERT_EQ(qm_update(p.handle()), 0);
    const auto* first = reinterpret_cast<const qm_placement_elem*>(qm_elem_find(p.handle(), 10));
    ASSERT_NE(first, nullptr);
    // The text -P is evaluated during the update, with P = 30.
    EXPECT_EQ(first->angle, -30.0f);

    // Building a placement writes its values into the shared sub-model, so the parameters have to
    // be read before the next placement is built.
    std::vector<gm_node> one = qmdtest::builtNodes(p.handle(), 10);
    EXPECT_EQ(subParam(p, "A"), 12.0);
    EXPECT_EQ(subParam(p, "B"), -3.5);
    qm_material mat;
    // Material 2 has the colour 1 2 3 in the sub-model's own file; the pair 2=5 has put material 5
    // of the placing model there.
    ASSERT_GE(qm_material_find(p.sub(), 2, &mat), 0);
    EXPECT_EQ(mat.color[0], 200);
    EXPECT_EQ(mat.color[2], 50);
    // The marker stands at (A, 0, 0) of the sub-model, turned by -30 degrees.
    qmdtest::expectPoints(markers(one), {{12 * std::cos(kPi / 6), -12 * std::sin(kPi / 6), 0}}, 1e-6);

    std::vector<gm_node> two = qmdtest::builtNodes(p.handle(), 11);
    EXPECT_NEAR(subParam(p, "A"), 7.26, 1e-9);  // W as text with 2 decimals
    EXPECT_EQ(subParam(p, "B"), 1.0);            // the sub-model's default again
    qmdtest::expectPoints(markers(two), {{7.26, 0, 0}}, 1e-6);

    // Both in one picture, each with its own values.
    std::vector<gm_point> all = pictureMarkers(p.handle());
    ASSERT_EQ(all.size(), 2u);
    // Sorted by x, so the test does not depend on which placement is drawn first: 7.26 comes
    // before 12 cos 30 = 10.39.
    std::sort(all.begin(), all.end(), [](const gm_point& a, const gm_point& b) { return a.x < b.x; });
    EXPECT_NEAR(all[0].x, 7.26, 1e-6);
    EXPECT_NEAR(all[1].x, 12 * std::cos(kPi / 6), 1e-6);
}

TEST(QmSmPlacement, MissingOrFailingSubModelsContributeNothing)
{
    // Placement 10 names a sub-model 9 that does not exist, and 13 names sub-model 5, whose box
    // formula uses an unknown parameter. Placement 11 and the point node 12 are sound and must
    // still be drawn.
    Placing p("rec SM 10\ni32 1201 9\nrec SM 11\ni32 1201 4\ntext 1540 A=3\nrec PO 12\ni16 1115 3\ni16 1101 97\n"
              "rec SM 13\ni32 1201 5\n",
              "rec BX 1\ntext 1511 NOPE*2\n");
    // Sub-model 5 is read without trouble, so placement 13 fails at the recalculation and not for
    // want of a model.
    ASSERT_NE(qm_submodel_model(p.handle(), 5), nullptr);
    // The failures belong to the build of the placements; the update of the whole model still
    // succeeds.
    ASSERT_EQ(qm_update(p.handle()), 0);
    for (uint32_t id : {10u, 13u}) {
        int rc = 0;
        EXPECT_TRUE(qmdtest::builtNodes(p.handle(), id, &rc).empty()) << id;
        EXPECT_EQ(rc, -1) << id;
    }
    std::vector<gm_node> nodes = pictureNodes(p.handle());
    std::vector<gm_point> all = markers(nodes);
    // Only placement 11 leaves a marker, at its A = 3.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0].x, 3, 1e-9);
    EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(), [](const gm_node& n) { return n.type == 97; }), 1);
}

TEST(QmSmPlacement, ADirectionMissingFromTheFileIsUp)
{
    Placing p("rec SM 10\ni32 1201 4\n");
    const auto* x = reinterpret_cast<const qm_placement_elem*>(qm_elem_find(p.handle(), 10));
    ASSERT_NE(x, nullptr);
    qmdtest::expectPoints({x->stored_direction}, {{0, 0, 1}}, 0);
    ASSERT_EQ(qm_update(p.handle()), 0);
    // Up and without an angle the sub-model is not turned, so the marker stays at the default A =
    // 10 on X.
    qmdtest::expectPoints(markers(qmdtest::builtNodes(p.handle(), 10)), {{10, 0, 0}}, 1e-9);
}

// Gives angles from 0 up to 360, where atan2 alone would give -72 for 288. The small margin keeps
// a zero with rounding noise near 0, as it would otherwise become almost 360 and sort last. The
// markers must also lie at the radius 10, the default A.
std::vector<double> anglesOf(const std::vector<gm_point>& points)
{
    std::vector<double> out;
    for (const gm_point& p : points) {
        double a = std::atan2(p.y, p.x) * 180 / kPi;
        out.push_back(a < -1e-6 ? a + 360 : a);
        EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-6);
    }
    return out;
}

TEST(QmSmPlacement, SectorArraysTurnAboutThePlacement)
{
    // Five copies on a full circle stand 360 / 5 = 72 degrees apart, since a copy at 360 would
    // cover the first. On an arc of 180 both ends are taken, so the step is 180 / 4 = 45. Detail
    // mode 1 draws a single copy.
    struct Case {
        int mode;
        const char* arc;
        std::vector<double> angles;
    } cases[] = {
        {2, "360", {0, 72, 144, 216, 288}},
        {2, "180", {0, 45, 90, 135, 180}},
        {1, "360", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arc) + " mode " + std::to_string(c.mode));
        Placing p(std::string("rec SM 10\ni32 1201 4\nvec 1466 0 0 1\n"
                              "rec PV 20\ni16 1118 7\ni32 1201 10\ntext 1523 5\ntext 1521 0\ntext 1522 ") +
                  c.arc + "\n");
        ASSERT_NE(qm_elem_find(p.handle(), 20), nullptr);
        // Set before the update, so that the update and the picture both work in the same mode.
        p.handle()->detail_mode = static_cast<uint16_t>(c.mode);
        ASSERT_EQ(qm_update(p.handle()), 0);
        std::vector<double> got = anglesOf(pictureMarkers(p.handle()));
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.angles.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.angles[i], 1e-6) << i;
    }
}

TEST(QmSmPlacement, ATurnedPlacementTakesItsDirectArrayAlong)
{
    // Unturned, the marker is at 100 + 10 = 110 on X, and four copies over a length of 300 stand
    // 300 / 3 = 100 apart. The system's turn by 90 degrees brings the whole row onto Y, at 110 to
    // 410. Detail mode 1 shows the turned placement alone.
    struct Case {
        int mode;
        std::vector<gm_point> markers;
    } cases[] = {
        {2, {{0, 110, 0}, {0, 210, 0}, {0, 310, 0}, {0, 410, 0}}},
        {1, {{0, 110, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Placing p("rec CS 1\nvec 1461 1 0 0\nvec 1462 0 1 0\ntext 1516 90\n"
                  "rec SM 10\ni32 1201 4\nvec 1451 100 0 0\nvec 1466 0 0 1\n"
                  "rec DV 2\ni32 1201 1\ni16 1150 2\ni32 1202 10\ni16 1102 -1\n"
                  "rec PV 20\ni16 1118 6\ni32 1201 10\nvec 1461 1 0 0\ntext 1514 300\ntext 1523 4\n");
        ASSERT_NE(qm_elem_find(p.handle(), 20), nullptr);
        p.handle()->detail_mode = static_cast<uint16_t>(c.mode);
        ASSERT_EQ(qm_update(p.handle()), 0);
        std::vector<gm_point> got = pictureMarkers(p.handle());
        // Sorted by y, because after the turn the x values are 0 but for rounding and give no
        // order.
        std::sort(got.begin(), got.end(), [](const gm_point& a, const gm_point& b) { return a.y < b.y; });
        qmdtest::expectPoints(got, c.markers, 1e-6);
    }
}

} // namespace qm_smplacement_test_detail
