// The position vector: copies and angles by kind, the kind-6 direction angles, the reading order
// and the reference check that deletes vectors with missing elements.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "model/elements/qm_refelems.h"
#include "model/tests_common/qm_test_model.h"
#include "modal_ui_harness.h"

namespace qm_posvector_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

// The cast checks no type, so the id must belong to a PV record. A missing or deleted element
// comes back as null and has to be asserted before its fields are read.
const qm_posvector_elem* vectorOf(qm_handle h, uint32_t id)
{
    return reinterpret_cast<const qm_posvector_elem*>(qm_elem_find(h, id));
}

// Kinds 3 and 6 count differently. The linear array rounds 2.95 to 3 copies, while the direct
// array turns a count of 4 into 3 copies. Its direction 0 2 0 has length 2, yet the offset is 300
// along y and not 600, so only the direction's heading matters. A rotation of 0.05 degrees keeps
// its angle but loses its 4 copies.
TEST(QmPosVector, CopiesAndAnglesByKind)
{
    struct Case {
        const char* what;
        std::string attributes;
        int copies;
        float angle1;
        gm_point offset;
    } cases[] = {
        {"a linear array rounds its count", "i16 1118 3\ntext 1523 2.95\ntext 1514 5\n", 3, 0, {5, 0, 0}},
        {"a direct array spreads its distance", "i16 1118 6\nvec 1461 0 2 0\ntext 1523 4\ntext 1514 300\n", 3, 90,
         {0, 300, 0}},
        {"a small rotation makes no copy", "i16 1118 5\ntext 1523 4\ntext 1521 0.05\n", 0, 0.05f, {0, 0, 0}},
        {"a rotation makes its count", "i16 1118 5\ntext 1523 4\ntext 1521 30\n", 4, 30, {0, 0, 0}},
        {"a copy is one", "i16 1118 2\ntext 1516 -3\n", 1, 0, {0, 0, -3}},
        {"a mirror copy is one", "i16 1118 4\n", 1, 0, {0, 0, 0}},
        {"a position move makes none", "i16 1118 0\ntext 1523 5\n", 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + "rec PO 1\nrec PV 2\ni32 1201 1\n" + c.attributes);
        ASSERT_NE(model.handle(), nullptr);
        // Counts, distances and rotations are given here as formula texts, so the model is updated
        // before they are compared.
        ASSERT_EQ(qm_update(model.handle()), 0);
        const qm_posvector_elem* v = vectorOf(model.handle(), 2);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->copies, c.copies);
        EXPECT_FLOAT_EQ(v->angle1, c.angle1);
        EXPECT_NEAR(v->offset.x, c.offset.x, 1e-9);
        EXPECT_NEAR(v->offset.y, c.offset.y, 1e-9);
        EXPECT_NEAR(v->offset.z, c.offset.z, 1e-9);
    }
}

// The angles are checked without qm_update, so they must be set while the file is read. For 0 1 1
// the plan part points along y, which gives azimuth 90, and z equals the plan length, which gives
// elevation 45. Vertical and zero directions have no plan heading and must give azimuth 0.
TEST(QmPosVector, DirectArrayAnglesFromItsDirection)
{
    struct Case {
        const char* direction;
        float azimuth;
        float elevation;
    } cases[] = {{"0 0 1", 0, 90}, {"0 0 -2", 0, -90}, {"0 1 1", 90, 45}, {"1 0 0", 0, 0}, {"0 0 0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        TestModel model(header() + "rec PO 1\nrec PV 2\ni16 1118 6\ni32 1201 1\nvec 1461 " + c.direction + "\n");
        ASSERT_NE(model.handle(), nullptr);
        const qm_posvector_elem* v = vectorOf(model.handle(), 2);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->angle1, c.azimuth);
        EXPECT_FLOAT_EQ(v->angle2, c.elevation);
    }
    // Without a direction vector the stored angles 1310 and 1311 are taken as they stand.
    TestModel given(header() + "rec PO 1\nrec PV 2\ni16 1118 6\ni32 1201 1\nf32 1310 12\nf32 1311 34\n");
    ASSERT_NE(given.handle(), nullptr);
    EXPECT_EQ(vectorOf(given.handle(), 2)->angle1, 12.0f);
    EXPECT_EQ(vectorOf(given.handle(), 2)->angle2, 34.0f);
}

TEST(QmPosVector, ElementsListInReverseKeyOrder)
{
    // The ids are neither rising nor falling in the file, so the expected 12, 7, 5 can come
    // neither from file order nor from its reverse.
    TestModel model(header() + "rec PV 7\nrec PV 12\nrec PV 5\n");
    ASSERT_NE(model.handle(), nullptr);
    std::vector<uint32_t> ids;
    for (const qm_elemtype* e = model->elements; e; e = e->next)
        ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{12, 7, 5}));
}

// Element 1 exists but 9 does not, and one missing reference is enough to delete vector 5. The
// message is expected where the model gets an owner window; the second block passes none and
// expects the same deletion in silence.
TEST(QmPosVector, AMissingTargetDeletesTheVector)
{
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    {
        qm_set_warningmode(1);
        tavtest::ModalUiHarness harness;
        TestModel model(header() + "rec PO 1\nrec PV 5\ni32 1201 1\ni32 1202 9\n", owner);
        // Warning mode is switched back before the first assertion, because a failed ASSERT leaves
        // the test at once and would pass the mode on to later tests.
        qm_set_warningmode(0);
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_elem_find(model.handle(), 5), nullptr);
        EXPECT_NE(qm_elem_find(model.handle(), 1), nullptr);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].caption, L"Pyrrin");
        EXPECT_EQ(harness.seen()[0].text, L"Erroneous references inPosition vector\r\nIt will be deleted");
    }
    {
        qm_set_warningmode(1);
        tavtest::ModalUiHarness harness;
        TestModel model(header() + "rec PV 5\ni32 1201 8\n");
        qm_set_warningmode(0);
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(model->elements, nullptr);
        EXPECT_TRUE(harness.seen().empty());
    }
    DestroyWindow(owner);
}

TEST(QmPosVector, AVectorOnADeletedPlaneGoesToo)
{
    // The vector 12 lists before the plane 9 and resolves to it; the plane's hosted id is missing.
    TestModel model(header() + "rec PO 1\nrec DV 9\ni32 1202 77\ni16 1102 0\nrec PV 12\ni32 1201 9\ni32 1202 1\n");
    // Both ids named by vector 12 are in the file, so it can go only as a consequence of plane 9
    // being deleted. A single pass in list order would meet 12 while 9 still exists.
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(qm_elem_find(model.handle(), 9), nullptr);
    EXPECT_EQ(qm_elem_find(model.handle(), 12), nullptr);
    EXPECT_NE(qm_elem_find(model.handle(), 1), nullptr);
    // The update after the deletion must find no reference left to the removed elements.
    EXPECT_EQ(qm_update(model.handle()), 0);
}

} // namespace qm_posvector_test_detail
