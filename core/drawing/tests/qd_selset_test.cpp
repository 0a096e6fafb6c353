// The selection set: selecting, clearing, its box, saved copies, deletion on the host's answer,
// transforms, snap points and the temporary object of the selection edits.
#include "qd_test_support.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_selset_temp.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/tests_common/gm_test_model.h"

#include <gtest/gtest.h>

#include <vector>

using qdtest::windowless;

namespace {

// Adds one line in pen 1 and gives back what qd_obj_add returns. It does not regenerate, so tests
// that need pictures do that themselves.
int32_t addLine(qd_handle_type* h, int32_t id, double x0, double y0, double x1, double y1, double z = 0,
                uint32_t flags = 0)
{
    TestModel m;
    const gm_point a{x0, y0, z}, b{x1, y1, z};
    gm_line(&m.m, 1, &a, &b);
    return qd_obj_add(h, id, nullptr, nullptr, nullptr, &m.m, flags);
}

// The object must exist. It is looked up anew at each call, so changes to the lists in between do
// no harm.
const qd_object& object(qd_handle_type* h, uint32_t id)
{
    return *qd_object_at_id(h, id, nullptr, nullptr);
}

// A control window in a host window, released with it.
struct Windowed {
    // Declared first, so the host window exists before the control is created in it and is
    // destroyed last.
    qdtest::HostWindow host{480, 360};
    qd_handle_type* h = nullptr;
    HWND wnd = nullptr;
    // Creation can leave h null, so the tests assert it before use.
    explicit Windowed(qd_callback_fnc callback = qdtest::recordingCallback)
    {
        h = qd_create_wnd(host.get(), &wnd, 0, 0, 400, 300, callback);
    }
};

// The callback is a plain function without data of its own, so a test sets its answer here before
// deleting.
int32_t g_answer110 = 0;
// Only code 110, the question before a deletion, gets the chosen answer; other codes get 0.
int32_t answering(qd_handle_type*, int32_t code, int32_t, int32_t)
{
    return code == 110 ? g_answer110 : 0;
}

} // namespace

TEST(Selection, AppendRemoveAndDuplicates)
{
    auto h = windowless();
    for (int32_t id : {1, 2, 3})
        addLine(h.get(), id, id * 100.0, 0, id * 100.0 + 50, 0);
    // The set keeps the order of selection. Appending 2 again or the unknown id 42 returns 0 like
    // a success but changes nothing, so the return value does not tell whether an object was
    // added.
    EXPECT_EQ(qd_selset_append(h.get(), 2), 0);
    EXPECT_EQ(qd_selset_append(h.get(), 3), 0);
    EXPECT_EQ(qd_selset_append(h.get(), 2), 0);
    EXPECT_EQ(qd_selset_append(h.get(), 42), 0);
    EXPECT_EQ(qdtest::selectedIds(h.get()), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(object(h.get(), 2).selected, 1);
    int32_t first = 0;
    // No more ids are written than there is room for, and the return value counts those written; a
    // null buffer gives 0.
    EXPECT_EQ(qd_selset_get_ids(h.get(), &first, 1), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(qd_selset_get_ids(h.get(), nullptr, 5), 0);
    EXPECT_EQ(qd_selset_remove(h.get(), 2), 0);
    EXPECT_EQ(qd_selset_remove(h.get(), 42), 0);
    EXPECT_EQ(qdtest::selectedIds(h.get()), (std::vector<int32_t>{3}));
    EXPECT_EQ(object(h.get(), 2).selected, 0);
    // The result is an index: with 2 removed, object 3 has moved up to 0, and -1 means not
    // selected.
    EXPECT_EQ(qd_selset_find(h.get(), 3), 0);
    EXPECT_EQ(qd_selset_find(h.get(), 2), -1);
}

// Both calls return 0, but without a window the selection remains. In a window the set is emptied
// and the objects' own selected marks go with it.
TEST(Selection, ResetEmptiesAWindowsSetButNotAWindowlessOne)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 10, 0);
    qd_selset_append(h.get(), 1);
    EXPECT_EQ(qd_selset_reset(h.get()), 0);
    EXPECT_EQ(qd_selset_get_n(h.get()), 1);

    Windowed w;
    ASSERT_NE(w.h, nullptr);
    addLine(w.h, 1, 0, 0, 10, 0);
    addLine(w.h, 2, 0, 10, 10, 10);
    qd_selset_append(w.h, 1);
    qd_selset_append(w.h, 2);
    EXPECT_EQ(qd_selset_reset(w.h), 0);
    EXPECT_EQ(qd_selset_get_n(w.h), 0);
    EXPECT_EQ(object(w.h, 1).selected, 0);
    EXPECT_EQ(object(w.h, 2).flags & QD_OBJ_HIDDEN, 0);
}

TEST(Selection, FlagsAreTheUnionOfTheSelected)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 10, 0, 0, QD_OBJ_NOMOVE);
    addLine(h.get(), 2, 0, 0, 10, 0, 0, QD_OBJ_NOCOPY | QD_OBJ_LIST0);
    // This object is never selected, so its flag must not turn up in the union.
    addLine(h.get(), 3, 0, 0, 10, 0, 0, QD_OBJ_NODELETE);
    // The 99 shows that an empty selection writes 0.
    uint16_t flags = 99;
    EXPECT_EQ(qd_selset_flags(h.get(), &flags), 0);
    EXPECT_EQ(flags, 0);
    qd_selset_append(h.get(), 1);
    qd_selset_append(h.get(), 2);
    EXPECT_EQ(qd_selset_flags(h.get(), &flags), 0);
    EXPECT_EQ(flags, QD_OBJ_NOMOVE | QD_OBJ_NOCOPY | QD_OBJ_LIST0);
}

TEST(Selection, BoxInWorldCoordinatesInAnyView)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 100, 0, 10);
    addLine(h.get(), 2, 50, 200, 50, 300, 40);
    // Left unselected and far away, so it would pull the lower corner down if it were counted.
    addLine(h.get(), 3, -900, -900, -800, -900);
    // Set to 1 so that the zero box of an empty selection shows.
    gm_point lo{1, 1, 1}, hi{1, 1, 1};
    EXPECT_EQ(qd_selset_bounding_box(h.get(), &lo, &hi), 0);
    EXPECT_EQ(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z, 0.0);
    qd_selset_append(h.get(), 1);
    qd_selset_append(h.get(), 2);
    // The plan view and a slanted one must give the same box, as it is measured in the world and
    // not in the view.
    for (const gm_point& from : {gm_point{0, 0, 1}, gm_point{1, -1, 1}}) {
        qd_vpoint_set(h.get(), from.x, from.y, from.z);
        qd_regen_pictures(h.get());
        qd_selset_bbox(h.get(), &lo, &hi);
        EXPECT_NEAR(lo.x, 0, 1e-9);
        EXPECT_NEAR(lo.y, 0, 1e-9);
        EXPECT_NEAR(lo.z, 10, 1e-9);
        EXPECT_NEAR(hi.x, 100, 1e-9);
        EXPECT_NEAR(hi.y, 300, 1e-9);
        EXPECT_NEAR(hi.z, 40, 1e-9);
        gm_point c{};
        // The centre is the middle of the box: x from 0 to 100 gives 50, y to 300 gives 150, and z
        // from 10 to 40 gives 25.
        qd_selset_centre(h.get(), &c);
        EXPECT_NEAR(c.x, 50, 1e-9);
        EXPECT_NEAR(c.y, 150, 1e-9);
        EXPECT_NEAR(c.z, 25, 1e-9);
    }
}

TEST(Selection, SavedCopiesAreWrittenBack)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 10, 0);
    // This object goes to list 0 and the other to list 1, so the copies have to find their way
    // back to two lists.
    addLine(h.get(), 2, 0, 5, 10, 5, 0, QD_OBJ_LIST0);
    qd_selset_append(h.get(), 2);
    qd_selset_append(h.get(), 1);
    qdarray saved{};
    qdarray_init(&saved, sizeof(qd_object));
    EXPECT_EQ(qd_selset_read_objects(h.get(), &saved), 2);
    ASSERT_EQ(saved.count, 2);
    EXPECT_EQ(static_cast<const qd_object*>(saved.items)[0].id, 2u);

    gm_cs shift;
    gm_cs_identity(&shift);
    // A system with its origin at -100 gives the point 0 the new coordinate 100, so the lines move
    // to the right.
    const gm_point by{-100, 0, 0};
    gm_cs_set_origo(&shift, &by);
    qd_selset_transform(h.get(), &shift, 0);
    EXPECT_EQ(gm_node_point(object(h.get(), 1).model.nodes[0]).x, 100.0);
    EXPECT_EQ(gm_node_point(object(h.get(), 2).model.nodes[0]).x, 100.0);
    // The copies own their models: changing the objects left them as they were.
    EXPECT_EQ(gm_node_point(static_cast<const qd_object*>(saved.items)[1].model.nodes[0]).x, 0.0);

    qd_selset_write_objects(h.get(), &saved);
    EXPECT_EQ(gm_node_point(object(h.get(), 1).model.nodes[0]).x, 0.0);
    EXPECT_EQ(gm_node_point(object(h.get(), 2).model.nodes[0]).x, 0.0);
    EXPECT_EQ(object(h.get(), 2).flags, QD_OBJ_LIST0);
    // Since the copies own their models, the list needs the call that frees objects, not a plain
    // array release.
    qd_objlist_free(&saved);
}

TEST(Selection, DeleteKeyAsksTheHostFirst)
{
    Windowed w(answering);
    ASSERT_NE(w.h, nullptr);
    for (int32_t id : {1, 2, 3})
        addLine(w.h, id, 0, id, 10, id);
    qd_selset_append(w.h, 1);
    qd_selset_append(w.h, 3);
    // A regeneration beforehand, so that the invalid picture at the end can be put down to the
    // deletion.
    qd_regen_pictures(w.h);
    // With the answer 1 nothing is deleted: the call returns 0, and both the objects and the
    // selection stay.
    g_answer110 = 1;
    EXPECT_EQ(qd_selset_delete_objects(w.h), 0);
    EXPECT_EQ(w.h->objectLists[1].count, 3);
    EXPECT_EQ(qd_selset_get_n(w.h), 2);
    g_answer110 = 0;
    // With the answer 0 the call returns 1, removes the two selected objects, empties the
    // selection and leaves the picture to be regenerated.
    EXPECT_EQ(qd_selset_delete_objects(w.h), 1);
    EXPECT_EQ(w.h->objectLists[1].count, 1);
    EXPECT_EQ(object(w.h, 2).id, 2u);
    EXPECT_EQ(qd_selset_get_n(w.h), 0);
    EXPECT_EQ(w.h->pictureValid, 0);
}

TEST(Selection, PaintHidesAndShowsTheSelectedObjects)
{
    Windowed w;
    ASSERT_NE(w.h, nullptr);
    addLine(w.h, 1, 0, 0, 10, 0);
    addLine(w.h, 2, 0, 5, 10, 5);
    qd_selset_append(w.h, 1);
    // A second argument of 1 hides the selected objects and 0 shows them again; the unselected one
    // is not touched.
    qd_selset_paint(w.h, 1, 1);
    EXPECT_EQ(object(w.h, 1).flags, QD_OBJ_HIDDEN);
    EXPECT_EQ(object(w.h, 2).flags, 0);
    qd_selset_paint(w.h, 0, 1);
    EXPECT_EQ(object(w.h, 1).flags, 0);
    qd_selset_paint(w.h, 1, 1);
    gm_cs identity;
    gm_cs_identity(&identity);
    // A last argument of 1 makes the transform show the hidden objects again, even when it moves
    // nothing.
    qd_selset_transform(w.h, &identity, 1);
    EXPECT_EQ(object(w.h, 1).flags, 0);
}

// Snap points are stored as given and carried through the last edit system when read, so they
// follow an edit without being changed.
TEST(Selection, SnapPointsFollowTheLastEditSystem)
{
    auto h = windowless();
    const gm_point p{10, 20, 30};
    gm_point out{1, 1, 1};
    // With no point of the type the call returns 0 and clears the output.
    EXPECT_EQ(qd_selset_get_snap(h.get(), GMNODE_PSNAP_MID, &out), 0);
    EXPECT_EQ(out.x + out.y + out.z, 0.0);
    EXPECT_EQ(qd_selset_add_snap(h.get(), GMNODE_PSNAP_MID, &p), 0);
    const gm_point by{5, 0, 0};
    // With the origin at x 5 the stored x of 10 reads as 5, while y stays at 20.
    gm_cs_set_origo(&h->lastEditSystem, &by);
    EXPECT_EQ(qd_selset_get_snap(h.get(), GMNODE_PSNAP_MID, &out), 1);
    gm_point expected{};
    gm_point_trans_to_cs(&p, &h->lastEditSystem, &expected);
    EXPECT_EQ(out.x, expected.x);
    EXPECT_EQ(out.y, 20);
    EXPECT_EQ(qd_selset_get_snap(h.get(), GMNODE_PSNAP_END, &out), 0);

    EXPECT_EQ(qd_selset_rotate_get_fiistep(h.get()), 5.0);
    EXPECT_EQ(qd_selset_rotate_set_fiistep(h.get(), 15.0), 0);
    EXPECT_EQ(qd_selset_rotate_get_fiistep(h.get()), 15.0);
    EXPECT_EQ(qd_selset_set_cursor_pos(h.get(), &p), 0);
    // The position is stored together with a mark that the host has given one.
    EXPECT_EQ(h->edit.hostStartGiven, 1u);
    EXPECT_EQ(h->edit.hostStart.z, 30);
}

TEST(Selection, TemporaryObjectOfTheSelectedModelsAndSnapPoints)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 10, 0);
    addLine(h.get(), 2, 0, 5, 10, 5, 0, QD_OBJ_LIST0);
    addLine(h.get(), 3, 0, 9, 10, 9);
    // Selected in the order 3, 2, so the temporary model starts with the line at y 9 and not with
    // the lower id.
    qd_selset_append(h.get(), 3);
    qd_selset_append(h.get(), 2);
    const gm_point snap{1, 2, 3};
    qd_selset_add_snap(h.get(), GMNODE_PSNAP_MID, &snap);
    qd_selset_build_temp(h.get());
    const gm_model& temp = h->tempObject.model;
    // Two lines of two nodes each and one snap node at the end make 5.
    ASSERT_EQ(temp.count, 5);
    EXPECT_EQ(gm_node_point(temp.nodes[0]).y, 9);
    EXPECT_EQ(gm_node_point(temp.nodes[2]).y, 5);
    EXPECT_EQ(temp.nodes[4].type, GMNODE_PSNAP_MID);
    EXPECT_GE(h->tempPicture.count, 4);

    gm_cs shift;
    gm_cs_identity(&shift);
    const gm_point by{-50, 0, 0};
    gm_cs_set_origo(&shift, &by);
    // Only the picture moves: an origin at -50 takes its first x from 0 to 50, while the model
    // keeps its 0.
    qd_temp_picture_transform(h.get(), &shift);
    EXPECT_EQ(gm_node_point(h->tempPicture.nodes[0]).x, 50);
    EXPECT_EQ(gm_node_point(h->tempObject.model.nodes[0]).x, 0);
    // The reset drops the model and the picture but keeps the snap points for further use; only
    // the clear call removes those as well.
    qd_temp_reset(h.get(), 0);
    EXPECT_EQ(h->tempObject.model.count + h->tempPicture.count, 0);
    EXPECT_EQ(h->selectionSnapPoints.count, 1);
    qd_temp_clear(h.get());
    EXPECT_EQ(h->selectionSnapPoints.count, 0);
}

TEST(Selection, RenderedTemporaryPictureIsFeedbackObject21)
{
    auto h = windowless();
    addLine(h.get(), 1, 0, 0, 10, 0);
    qd_selset_append(h.get(), 1);
    // In this mode the temporary picture stays empty and the dragged shape is an object in list 3
    // instead. The mode has to be set before the temporary object is built.
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    qd_regen_pictures(h.get());
    qd_selset_build_temp(h.get());
    EXPECT_EQ(h->tempPicture.count, 0);
    ASSERT_EQ(h->objectLists[3].count, 1);
    const qd_object& feedback = static_cast<const qd_object*>(h->objectLists[3].items)[0];
    EXPECT_EQ(feedback.id, 21u);
    EXPECT_GT(feedback.picture.count, 0);
}
