// Reference elements and the placement pass: coordinate systems and planes, points hosted on
// planes, position vectors in either list order, cycles and turned coordinate systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>
#include <string>

#include "model/elements/qm_refelems.h"
#include "model/eval/qm_eval.h"
#include "model/tests_common/qm_test_model.h"
#include "modal_ui_harness.h"

namespace qm_placement_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

// The coordinates start as NaN, which compares unequal to everything. If the element isn't found,
// the checks on the returned point fail too, instead of passing by chance on a zero.
gm_point pointOf(qm_handle h, uint32_t id)
{
    gm_point p = {NAN, NAN, NAN};
    const qm_elemtype* e = qm_elem_find(h, id);
    EXPECT_NE(e, nullptr) << id;
    if (e)
        qm_elem_get_point(e, 0, &p);
    return p;
}

void expectAt(const gm_point& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Both axes have to be given: a missing one reads (1, 0, 0), and two equal axes leave the system
// without a Z axis.
const std::string kWorldSystem = "vec 1461 1 0 0\nvec 1462 0 1 0\n";

TEST(QmRefElements, APlaneOnAPlaneOnASystem)
{
    // Offsets add up along the chain: the system lies at z = 10, plane 2 at 10 + 50 = 60 and plane
    // 3 at 60 + 100 = 160. Plane 4 has no base and is measured from the world origin, which puts
    // it at x = 25. Plane 5 takes its offset from a text naming parameter P with a minus sign,
    // hence -40.
    TestModel model(header() + "rec CS 1\nvec 1451 0 0 10\n" + kWorldSystem +
                    "rec DV 2\ni32 1201 1\ni16 1150 2\nf32 1304 50\n"
                    "rec DV 3\ni32 1201 2\ni16 1150 2\nf32 1304 100\n"
                    "rec DV 4\ni16 1150 0\nf32 1304 25\n"
                    "rec AP 1\ntext 1501 P\nf32 1304 40\nrec DV 5\ni16 1150 1\ntext 1537 -P\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(qm_update(h), 0);
    gm_point point, normal;
    ASSERT_EQ(qm_coordplane_plane(qm_elem_find(h, 3), &point, &normal), 0);
    expectAt(point, 0, 0, 160);
    expectAt(normal, 0, 0, 1);
    ASSERT_EQ(qm_coordplane_plane(qm_elem_find(h, 4), &point, &normal), 0);
    expectAt(point, 25, 0, 0);
    expectAt(normal, 1, 0, 0);
    EXPECT_EQ(reinterpret_cast<qm_coordplane_elem*>(qm_elem_find(h, 5))->offset, -40.0f);
    // Starts at a value that neither call should return, so the 1 expected first must have been
    // written by the call. A plane without a system in its chain gives 0.
    uint32_t id = 99;
    EXPECT_EQ(qm_coordplane_cs_id(qm_elem_find(h, 3), &id), 0);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(qm_coordplane_cs_id(qm_elem_find(h, 4), &id), 0);
    EXPECT_EQ(id, 0u);
    // The chain of plane 3 is followed through plane 2 down to system 1; plane 4 stands apart from
    // it.
    EXPECT_EQ(qm_coordplane_in_chain(qm_elem_find(h, 3), 1), 1);
    EXPECT_EQ(qm_coordplane_in_chain(qm_elem_find(h, 3), 2), 1);
    EXPECT_EQ(qm_coordplane_in_chain(qm_elem_find(h, 3), 4), 0);
}

// Hosted ids and point indices are paired by position. Plane 3 has two ids and one index, and
// loses the whole list rather than keeping the one pair that would fit. Plane 4 has two of each
// and keeps both, the index -1 unchanged.
TEST(QmRefElements, HostedListsNeedEqualCounts)
{
    TestModel model(header() + "rec PO 1\nrec PO 2\nrec DV 3\ni32 1202 1 2\ni16 1102 0\n"
                               "rec DV 4\ni32 1201 3\ni32 1202 1 2\ni16 1102 0 -1\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    // Read without a call of qm_update, so the pairing is already settled in the loaded model.
    EXPECT_EQ(reinterpret_cast<qm_coordplane_elem*>(qm_elem_find(h, 3))->hosted_count, 0);
    const auto* four = reinterpret_cast<qm_coordplane_elem*>(qm_elem_find(h, 4));
    ASSERT_EQ(four->hosted_count, 2);
    EXPECT_EQ(four->hosted[1].point_index, -1);
    qdarray ids;
    qdarray_init(&ids, sizeof(int32_t));
    ASSERT_EQ(qm_coordplane_hosted_ids(qm_elem_find(h, 4), &ids), 0);
    // The base comes first and the hosted elements follow in their order: 3, 1, 2. The count is
    // checked before items is read as an array.
    ASSERT_EQ(ids.count, 3);
    EXPECT_EQ(static_cast<int32_t*>(ids.items)[0], 3);
    EXPECT_EQ(static_cast<int32_t*>(ids.items)[2], 2);
    qdarray_free(&ids);
}

// The text is a number or a parameter name, either one with an optional minus. A text that can't
// be used, such as 400 or the undefined name Q, makes qm_update return -3 and leaves the rotation
// 0.
TEST(QmRefElements, RotationTexts)
{
    struct Case {
        const char* text;
        int update;
        float rotation;
    } cases[] = {{"-30", 0, -30}, {"R", 0, 25}, {"-R", 0, -25}, {"400", -3, 0}, {"Q", -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestModel model(header() + "rec AP 1\ntext 1501 R\nf32 1304 25\nrec CS 1\n" + kWorldSystem +
                        "text 1516 " + c.text + "\n");
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_update(model.handle()), c.update);
        // The AP record and the system both carry number 1. The lookup has to give the system,
        // because its result is cast to that type without a check.
        EXPECT_EQ(reinterpret_cast<qm_coordsys_elem*>(qm_elem_find(model.handle(), 1))->rotation[2], c.rotation);
    }
}

// Angles of 0.05 and 0.1 are treated as no rotation at all, so 0.1 itself still lies within the
// ignored range.
TEST(QmRefElements, SmallRotationsAreNotApplied)
{
    TestModel model(header() + "rec CS 1\n" + kWorldSystem + "text 1514 0.05\ntext 1515 0.1\n");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    gm_cs cs;
    EXPECT_EQ(qm_coordsys_cs(qm_elem_find(model.handle(), 1), &cs), 0);
    gm_cs plain;
    ASSERT_EQ(qm_coordsys_plain_cs(qm_elem_find(model.handle(), 1), &plain), 0);
    // Compared exactly: even a turn by a tiny angle would change some of the sixteen values, and a
    // tolerance could hide it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cs.m[i], plain.m[i]);
}

TEST(QmRefElements, ParallelAxesGiveNoZPlaneAndTurnNothing)
{
    // Both axes missing read (1, 0, 0): the system has no Z axis.
    TestModel model(header() + "rec CS 1\ntext 1516 90\nrec PO 2\nvec 1451 7 8 9\n"
                               "rec DV 3\ni32 1201 1\ni16 1150 2\ni32 1202 2\ni16 1102 -1\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    // The update succeeds although the system is unusable; the failure shows only in the calls
    // below that ask for its plane or its axes.
    ASSERT_EQ(qm_update(h), 0);
    gm_point point, normal;
    EXPECT_EQ(qm_coordplane_plane(qm_elem_find(h, 3), &point, &normal), -1);
    // The failing call still fills in the normal, with (1, 0, 0).
    expectAt(normal, 1, 0, 0);
    gm_cs cs;
    EXPECT_EQ(qm_coordsys_cs(qm_elem_find(h, 1), &cs), -1);
    // The point hosted on that plane is neither turned by the 90 degrees nor moved to the plane.
    expectAt(pointOf(h, 2), 7, 8, 9);
}

// Points 1 to 3 and two chained position vectors; the vectors' ids decide their list order.
std::string chain(int first, int second)
{
    // The first vector puts point 2 at (1 + 10, 1, 1), the second puts point 3 at 20 along y from
    // there. Point 2 is stored at (50, 50, 50), far from its final place, so a second vector that
    // ran too early would leave point 3 at (50, 70, 50).
    return header() + "rec PO 1\nvec 1451 1 1 1\nrec PO 2\nvec 1451 50 50 50\nrec PO 3\n" +
           "rec PV " + std::to_string(first) + "\ni32 1201 1\ni32 1202 2\ntext 1514 10\n" +
           "rec PV " + std::to_string(second) + "\ni16 1118 1\ni32 1201 2\ni32 1202 3\ntext 1515 20\n";
}

TEST(QmPlacement, ChainedVectorsGiveTheSamePositionsInBothOrders)
{
    // With 10 and 11 the list order is the order of dependence, with 11 and 10 the dependent
    // vector comes first and has to wait for the other.
    for (auto ids : {std::make_pair(10, 11), std::make_pair(11, 10)}) {
        SCOPED_TRACE(ids.first);
        TestModel model(chain(ids.first, ids.second));
        qm_handle h = model.handle();
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(qm_update(h), 0);
        expectAt(pointOf(h, 2), 11, 1, 1);
        expectAt(pointOf(h, 3), 11, 21, 1);
    }
}

// Each vector's source is the other's target, so neither can go first. The pass must still end and
// report success, with both points where they were stored; had vector 10 run, point 2 would be at
// (11, 2, 3).
TEST(QmPlacement, ACycleLeavesItsElementsUnmoved)
{
    TestModel model(header() + "rec PO 1\nvec 1451 1 2 3\nrec PO 2\nvec 1451 4 5 6\n"
                               "rec PV 10\ni32 1201 1\ni32 1202 2\ntext 1514 10\n"
                               "rec PV 11\ni32 1201 2\ni32 1202 1\ntext 1514 10\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(qm_update(h), 0);
    expectAt(pointOf(h, 1), 1, 2, 3);
    expectAt(pointOf(h, 2), 4, 5, 6);
}

TEST(QmPlacement, PointsLandOnTheLineAndTheCornerOfTheirPlanes)
{
    // The planes x = 10 and y = 20, both hosting point 1. They have no base, so their normals are
    // world axes.
    const std::string planes = "rec DV 2\ni16 1150 0\nf32 1304 10\ni32 1202 1\ni16 1102 0\n"
                               "rec DV 3\ni16 1150 1\nf32 1304 20\ni32 1202 1\ni16 1102 0\n";
    {
        TestModel model(header() + "rec PO 1\nvec 1451 3 4 5\n" + planes);
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        // Two planes fix x and y, and the point keeps its own z of 5.
        expectAt(pointOf(model.handle(), 1), 10, 20, 5);
    }
    {
        TestModel model(header() + "rec PO 1\nvec 1451 3 4 5\n" + planes +
                        "rec DV 4\ni16 1150 2\nf32 1304 30\ni32 1202 1\ni16 1102 0\n");
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        // The third plane, z = 30, leaves no freedom, and the point goes to the common corner.
        expectAt(pointOf(model.handle(), 1), 10, 20, 30);
    }
    {
        // Two planes that are not perpendicular: the nearest point of their line.
        TestModel model(header() + "rec PO 1\nvec 1451 0 0 7\nrec CS 5\nvec 1461 1 1 0\nvec 1462 -1 1 0\n"
                                   "rec DV 2\ni32 1201 5\ni16 1150 0\nf32 1304 0\ni32 1202 1\ni16 1102 0\n"
                                   "rec DV 3\ni16 1150 0\nf32 1304 4\ni32 1202 1\ni16 1102 0\n");
        ASSERT_NE(model.handle(), nullptr);
        // Handling the planes one after the other isn't enough here: (0, 0, 7) already lies on x +
        // y = 0, and moving it along x to the second plane would end at (4, 0, 7), off the first
        // one.
        ASSERT_EQ(qm_update(model.handle()), 0);
        // x + y = 0 and x = 4 meet on the vertical line through (4, -4).
        expectAt(pointOf(model.handle(), 1), 4, -4, 7);
    }
}

// With a single plane only the coordinate along its normal changes: z goes from 5 to -2, while x
// and y stay 3 and 4.
TEST(QmPlacement, APointOnOnePlaneMovesAlongItsNormal)
{
    TestModel model(header() + "rec PO 1\nvec 1451 3 4 5\nrec DV 2\ni16 1150 2\nf32 1304 -2\ni32 1202 1\ni16 1102 0\n");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    expectAt(pointOf(model.handle(), 1), 3, 4, -2);
}

TEST(QmPlacement, ATurnedSystemTurnsThePointOnItsPlane)
{
    TestModel model(header() + "rec CS 1\n" + kWorldSystem + "text 1516 90\nrec PO 3\nvec 1451 100 0 0\n"
                               "rec DV 2\ni32 1201 1\ni16 1150 2\ni32 1202 3\ni16 1102 -1\n");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // A quarter turn about the system's origin takes (100, 0, 0) to (0, 100, 0). The point was in
    // the plane before and stays in it, so the whole change comes from the turn.
    expectAt(pointOf(model.handle(), 3), 0, 100, 0);
}

TEST(QmPlacement, APositionVectorOnATurnedSystemTurnsItsTarget)
{
    TestModel model(header() + "rec CS 1\nvec 1451 10 0 0\n" + kWorldSystem + "text 1516 90\nrec PO 3\n"
                               "rec PV 4\ni32 1201 1\ni32 1202 3\ntext 1514 100\n");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    // Without the rotation the point would be at (10 + 100, 0, 0). The quarter turn goes about the
    // system's origin (10, 0, 0), not the world's, which gives (10, 100, 0).
    expectAt(pointOf(model.handle(), 3), 10, 100, 0);
}

} // namespace qm_placement_test_detail

namespace qm_placement_test_detail {

// The placement pass as plain repeated sweeps over the list, for models whose points stand on at
// most one plane: the oracle of the pass's scheduling.
void sweepPlacement(pyrrin_datatype* m)
{
    // Counts the work ahead: a vector or plane holds 1 until it has acted, and an element holds
    // one for each vector that targets it and each plane that hosts it. The counts must be
    // complete before the first sweep, and they must start from zero, since targets and hosted
    // elements are only incremented.
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (qm_posvector_positions(e)) {
            e->pending = 1;
            if (auto* t = reinterpret_cast<qm_posvector_elem*>(e)->target)
                ++t->pending;
        } else if (e->type == QM_ELEM_COORDPLANE) {
            e->pending = 1;
            auto* p = reinterpret_cast<qm_coordplane_elem*>(e);
            for (int i = 0; i < p->hosted_count; ++i)
                ++p->hosted[i].element->pending;
        }
    }
    // Each step that sets progress brings its element's pending to 0, so the sweeps come to an
    // end. Whatever waits in a cycle never gets its turn, keeps a positive count and remains
    // unmoved.
    for (bool progress = true; progress;) {
        progress = false;
        for (qm_elemtype* e = m->elements; e; e = e->next) {
            auto* v = reinterpret_cast<qm_posvector_elem*>(e);
            if (e->pending > 0 && qm_posvector_positions(e) && v->target) {
                // Any value other than 0 means wait: above 0 the source may still be moved, and
                // below 0 it has yet to be put on its plane.
                if (v->source && v->source->pending != 0)
                    continue;
                // A vector without a source measures its offset from the world origin.
                gm_point p = {0, 0, 0}, at;
                if (v->source)
                    qm_elem_get_point(v->source, v->source_point, &p);
                gm_point q = {p.x + v->offset.x, p.y + v->offset.y, p.z + v->offset.z};
                qm_elem_get_point(v->target, v->target_point, &at);
                // The way the addressed point has to go to reach q. Kind 1 sets that point alone,
                // while other kinds shift the whole element by this amount.
                gm_point move = {q.x - at.x, q.y - at.y, q.z - at.z};
                if (v->kind == 1)
                    qm_elem_set_point(v->target, v->target_point, &q);
                else
                    qm_elem_translate(v->target, &move);
                e->pending = 0;
                if (v->target->pending > 0)
                    --v->target->pending;
                progress = true;
            } else if (e->pending > 0 && e->type == QM_ELEM_COORDPLANE) {
                auto* p = reinterpret_cast<qm_coordplane_elem*>(e);
                // The plane's position follows from its base, so it isn't released before the base
                // is finished.
                if (p->base && p->base->pending != 0)
                    continue;
                // When a plane takes away the last count, the element gets -1 rather than 0:
                // nothing else will move it, but it must still go onto the plane before vectors
                // may use it as a source.
                for (int i = 0; i < p->hosted_count; ++i)
                    if (--p->hosted[i].element->pending < 1)
                        p->hosted[i].element->pending = -1;
                e->pending = 0;
                progress = true;
            } else if (e->pending < 0) {
                // Looks up the planes that host e, since the element itself doesn't tell here. A
                // plane whose position can't be computed is passed over, and e still counts as
                // done.
                for (qm_elemtype* o = m->elements; o; o = o->next) {
                    if (o->type != QM_ELEM_COORDPLANE)
                        continue;
                    auto* p = reinterpret_cast<qm_coordplane_elem*>(o);
                    gm_point point, normal;
                    for (int i = 0; i < p->hosted_count; ++i)
                        if (p->hosted[i].element == e && qm_coordplane_plane(o, &point, &normal) == 0)
                            qm_elem_set_point_along(e, 0, &point, &normal);
                }
                e->pending = 0;
                progress = true;
            }
        }
    }
}

// Builds random models, places each one by qm_update and then by the plain sweeps, and requires
// the same points from both.
TEST(QmPlacement, TheScheduleActsAsRepeatedSweeps)
{
    // The fixed seed repeats the same 60 models from run to run. Another compiler or standard
    // library may build different ones, because neither the result of std::shuffle nor the order
    // of the picks within one expression is prescribed.
    std::mt19937 random(55);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int points = 12, vectors = 16, planes = 4;
        std::vector<int> ids;
        for (int i = 1; i <= points + vectors + planes; ++i)
            ids.push_back(i);
        // The first 12 ids go to points, the next 16 to vectors and the last 4 to planes. Since
        // ids decide the list order, the shuffle mixes the three kinds and puts dependent elements
        // before or after what they need.
        std::shuffle(ids.begin(), ids.end(), random);
        // Gives 0 to n - 1; n must be positive because of the modulo.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::string d = header();
        for (int i = 0; i < points; ++i)
            d += "rec PO " + std::to_string(ids[i]) + "\nvec 1451 " + std::to_string(pick(50)) + " " +
                 std::to_string(pick(50)) + " " + std::to_string(pick(50)) + "\n";
        // With 16 vectors for 12 points, at least one point is targeted more than once. Cycles can
        // arise as well, even a vector whose source is its own target, so both methods must also
        // agree on what stays unmoved.
        for (int i = 0; i < vectors; ++i) {
            // Sources and targets among the points and, now and then, no source at all.
            int source = pick(4) == 0 ? 0 : ids[pick(points)];
            d += "rec PV " + std::to_string(ids[points + i]) + "\ni16 1118 " + std::to_string(pick(2)) +
                 "\ni32 1202 " + std::to_string(ids[pick(points)]) + "\ntext 1514 " + std::to_string(pick(20)) +
                 "\ntext 1515 " + std::to_string(pick(20)) + "\n" +
                 (source ? "i32 1201 " + std::to_string(source) + "\n" : std::string());
        }
        // Records the plane that took each point. A point is hosted at most once, which
        // sweepPlacement needs to be a valid comparison.
        std::vector<int> hostedBy(points, -1);
        for (int i = 0; i < planes; ++i) {
            int id = ids[points + vectors + i];
            d += "rec DV " + std::to_string(id) + "\ni16 1150 " + std::to_string(pick(3)) + "\nf32 1304 " +
                 std::to_string(pick(30)) + "\n";
            // The base can only be the plane made just before, so plane chains have no cycles; in
            // the list the base may still come later, as its id is random.
            if (i > 0 && pick(2))
                d += "i32 1201 " + std::to_string(ids[points + vectors + i - 1]) + "\n";
            // Each id gets one index, because a plane with unequal counts would lose its hosted
            // list and test nothing.
            std::string hosted, values;
            for (int k = 0; k < points; ++k) {
                if (hostedBy[k] < 0 && pick(4) == 0) {
                    hostedBy[k] = i;
                    hosted += " " + std::to_string(ids[k]);
                    values += " 0";
                }
            }
            if (!hosted.empty())
                d += "i32 1202" + hosted + "\ni16 1102" + values + "\n";
        }
        TestModel model(d);
        qm_handle h = model.handle();
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(qm_update(h), 0);
        // Saved now, as the steps below work on the same model and overwrite its points.
        std::vector<gm_point> scheduled;
        for (int i = 0; i < points; ++i)
            scheduled.push_back(pointOf(h, static_cast<uint32_t>(ids[i])));
        // Reset and recalculation bring the model back to its state before placement. Sweeps
        // starting from already placed points would not be an independent check.
        for (qm_elemtype* e = h->elements; e; e = e->next)
            qm_elem_reset(e);
        ASSERT_EQ(qm_model_calculate(nullptr, h, nullptr), 0);
        sweepPlacement(h);
        for (int i = 0; i < points; ++i) {
            gm_point swept = pointOf(h, static_cast<uint32_t>(ids[i]));
            // Exact equality is possible because coordinates and offsets are small whole numbers,
            // whose sums and differences a double holds without rounding.
            EXPECT_EQ(swept.x, scheduled[static_cast<size_t>(i)].x) << ids[i];
            EXPECT_EQ(swept.y, scheduled[static_cast<size_t>(i)].y) << ids[i];
            EXPECT_EQ(swept.z, scheduled[static_cast<size_t>(i)].z) << ids[i];
        }
    }
}

} // namespace qm_placement_test_detail
