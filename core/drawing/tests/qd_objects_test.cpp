// Drawing objects: ids, lists, placement, flags, updates and deletion, the temporary figure.
#include "qd_test_support.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_find.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/tests_common/gm_test_model.h"

#include <gtest/gtest.h>

#include <vector>

using qdtest::windowless;

namespace {

// A model of one line from (x, y, 0) to (x + 10, y, 0) in pen 1.
struct Line : TestModel {
    explicit Line(double x = 0, double y = 0)
    {
        const gm_point a{x, y, 0}, b{x + 10, y, 0};
        // One line makes two nodes, its start and its end, which is why the tests below expect
        // node counts of 2.
        gm_line(&m, 1, &a, &b);
    }
};

// Gives the new id, or -1 when the object is refused. Id 0 asks for the next free one.
int32_t add(qd_handle_type* h, int32_t id, uint32_t flags = 0, const gm_model* model = nullptr)
{
    // This default line lives only for the call, yet tests regenerate pictures from it later, so
    // the object has to keep a model of its own.
    const Line line;
    return qd_obj_add(h, id, nullptr, nullptr, nullptr, model ? model : &line.m, flags);
}

// The ids of a list in record order.
std::vector<uint32_t> idsOf(qd_handle_type* h, int list)
{
    // The array of a list is untyped and is read as qd_object records. Tests compare the order as
    // well as the content, so it is not sorted here.
    std::vector<uint32_t> ids;
    for (int i = 0; i < h->objectLists[list].count; ++i)
        ids.push_back(static_cast<const qd_object*>(h->objectLists[list].items)[i].id);
    return ids;
}

using Ids = std::vector<uint32_t>;

} // namespace

TEST(Objects, IdsAreAllocatedAndGivenIdsMoveTheCounter)
{
    auto h = windowless();
    EXPECT_EQ(add(h.get(), 0), 1);
    EXPECT_EQ(add(h.get(), 0), 2);
    // A given id above the counter moves it, so the next allocated id is 51.
    EXPECT_EQ(add(h.get(), 50), 50);
    EXPECT_EQ(add(h.get(), 0), 51);
    // An id below the counter leaves it alone: the next one is 52, not 21.
    EXPECT_EQ(add(h.get(), 20), 20);
    EXPECT_EQ(add(h.get(), 0), 52);
    // Records stay in the order of adding, so 20 stands between 51 and 52.
    EXPECT_EQ(idsOf(h.get(), 1), (Ids{1, 2, 50, 51, 20, 52}));
}

TEST(Objects, AGivenIdThatIsTakenOrNotPositiveIsRefused)
{
    auto h = windowless();
    EXPECT_EQ(add(h.get(), 7), 7);
    EXPECT_EQ(add(h.get(), 7), -1);
    // Ids are unique across both lists: 7 is in list 1 and is refused for list 0 too.
    EXPECT_EQ(add(h.get(), 7, QD_OBJ_LIST0), -1);
    EXPECT_EQ(add(h.get(), -3), -1);
    EXPECT_EQ(h->objectLists[0].count + h->objectLists[1].count, 1);
    // The refused calls used up no ids, so 8 follows 7.
    EXPECT_EQ(add(h.get(), 0), 8);
}

TEST(Objects, FlagZeroEightHundredFilesInListZero)
{
    auto h = windowless();
    add(h.get(), 1, QD_OBJ_LIST0);
    add(h.get(), 2);
    add(h.get(), 3, QD_OBJ_LIST0 | QD_OBJ_SELFHIDE);
    EXPECT_EQ(idsOf(h.get(), 0), (Ids{1, 3}));
    EXPECT_EQ(idsOf(h.get(), 1), (Ids{2}));
    qd_object found{};
    EXPECT_EQ(qd_object_find_by_id(h.get(), 3, &found), 1);
    EXPECT_EQ(found.flags, QD_OBJ_LIST0 | QD_OBJ_SELFHIDE);
    // Zero or more means found; -1 means that no object has the id.
    EXPECT_EQ(qd_object_find_by_id(h.get(), 9, &found), -1);
}

TEST(Objects, ModelIsPlacedFromItsSystemAndTheHostKeepsItsOwn)
{
    auto h = windowless();
    const Line line;
    // The model's x axis points along world y, so its end (10, 0, 0) lands at (100, 200 + 10, 0) =
    // (100, 210, 0).
    const gm_point origin{100, 200, 0}, x{0, 1, 0}, z{0, 0, 1};
    ASSERT_EQ(qd_obj_add(h.get(), 1, &origin, &x, &z, &line.m, 0), 1);
    gm_point p{};
    EXPECT_EQ(qd_obj_getnode(h.get(), 1, GMNODE_PLINE_ENDPOINT, 0, &p), 0);
    EXPECT_NEAR(p.x, 100, 1e-12);
    EXPECT_NEAR(p.y, 210, 1e-12);
    // The host's model still ends at x = 10: placing changes the object's copy only.
    EXPECT_EQ(gm_node_point(line.m.nodes[1]).x, 10.0);
    // The fourth argument counts nodes of the asked type from 0. One line has a single start
    // point, so 1 is past the end.
    EXPECT_EQ(qd_obj_getnode(h.get(), 1, GMNODE_PLINE_STARTPOINT, 1, &p), -1);
    // Three nodes of the same type show that the count picks the right one: number 1 is the
    // second, at x = 2.
    TestModel snaps;
    for (double x : {1.0, 2.0, 3.0}) {
        const gm_point s{x, 0, 0};
        gm_model_append_node3(&snaps.m, GMNODE_PSNAP_MID, 0, &s);
    }
    qd_obj_add(h.get(), 2, nullptr, nullptr, nullptr, &snaps.m, 0);
    EXPECT_EQ(qd_obj_getnode(h.get(), 2, GMNODE_PSNAP_MID, 1, &p), 0);
    EXPECT_EQ(p.x, 2.0);
    EXPECT_EQ(qd_obj_getnode(h.get(), 1, GMNODE_CIRCLE_CENTER, 0, &p), -1);

    TestModel out;
    // Filled beforehand, to show that a failed call empties the result instead of leaving old
    // nodes in it.
    gm_model_append_model(&out.m, &line.m);
    EXPECT_EQ(qd_obj_getpic(h.get(), 9, &out.m), -1);
    EXPECT_EQ(out.m.count, 0);
    EXPECT_EQ(qd_obj_getpic(h.get(), 1, &out.m), 0);
    // Two nodes and not four: the picture replaces what the model held.
    ASSERT_EQ(out.m.count, 2);
    EXPECT_NEAR(gm_node_point(out.m.nodes[0]).x, 100, 1e-12);
    EXPECT_NEAR(gm_node_point(out.m.nodes[0]).y, 200, 1e-12);
}

TEST(Objects, AddingMakesThePictureAndGrowsTheDrawingBox)
{
    auto h = windowless();
    // The picture has to be valid at the start, or keeping and losing that state could not be told
    // apart.
    qd_regen_pictures(h.get());
    ASSERT_EQ(h->pictureValid, 1);
    const Line distant(50000, 60000);
    // QD_CHANGE_KEEP_VALID spares the drawing a regeneration; the new object's own picture is made
    // at once all the same.
    EXPECT_EQ(qd_obj_add_ex(h.get(), 0, nullptr, nullptr, nullptr, &distant.m, 0, QD_CHANGE_KEEP_VALID), 1);
    EXPECT_EQ(h->pictureValid, 1);
    const qd_object* o = qd_object_at_id(h.get(), 1, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->picture.count, 2);
    // The line runs from x = 50000 to 50010, and entry 1 of the box holds the upper corner.
    EXPECT_EQ(h->drawingBox[1].x, 50010);
    EXPECT_EQ(h->drawingBox[1].y, 60000);
    // Without the keep flag the same call marks the picture as out of date.
    EXPECT_EQ(qd_obj_add(h.get(), 0, nullptr, nullptr, nullptr, &distant.m, 0), 2);
    EXPECT_EQ(h->pictureValid, 0);
}

TEST(Objects, ChangingFlagZeroEightHundredMovesTheObjectBetweenLists)
{
    auto h = windowless();
    for (int32_t id : {1, 2, 3})
        add(h.get(), id, QD_OBJ_LIST0);
    for (int32_t id : {4, 5})
        add(h.get(), id);
    // Objects 2 and 5 each stand at index 1 of their list, so the moves below change the place of
    // both.
    qd_selset_append(h.get(), 2);
    qd_selset_append(h.get(), 5);
    // Losing the flag takes 2 out of list 0 and puts it at the end of list 1, at index 2.
    EXPECT_EQ(qd_obj_del_objflag(h.get(), 2, QD_OBJ_LIST0, 0), 0);
    EXPECT_EQ(idsOf(h.get(), 0), (Ids{1, 3}));
    EXPECT_EQ(idsOf(h.get(), 1), (Ids{4, 5, 2}));
    // Object 4 was first in list 1, so 5 moves from index 1 to 0 and 2 from index 2 to 1. Their
    // selection entries have to follow.
    EXPECT_EQ(qd_obj_add_objflag(h.get(), 4, QD_OBJ_LIST0 | QD_OBJ_NOMOVE, 0), 0);
    EXPECT_EQ(idsOf(h.get(), 0), (Ids{1, 3, 4}));
    EXPECT_EQ(idsOf(h.get(), 1), (Ids{5, 2}));
    // Every record is where its selection entry says, and none was overwritten.
    for (int k = 0; k < h->selection.count; ++k) {
        const auto& item = static_cast<const qd_selset_item*>(h->selection.items)[k];
        qd_object o{};
        ASSERT_EQ(qd_objlist_get(h.get(), item.list, item.index, &o), 0);
        EXPECT_EQ(o.id, static_cast<uint32_t>(item.id));
        EXPECT_EQ(o.selected, 1);
    }
    qd_object o{};
    qd_object_find_by_id(h.get(), 4, &o);
    EXPECT_EQ(o.flags, QD_OBJ_LIST0 | QD_OBJ_NOMOVE);
    EXPECT_EQ(qd_obj_add_objflag(h.get(), 99, 1, 0), -1);
}

TEST(Objects, NotPickableClearsSelectedAndMarkBytesButNotTheSet)
{
    auto h = windowless();
    add(h.get(), 1);
    qd_selset_append(h.get(), 1);
    // Set by hand, so that its clearing can be seen.
    qd_object_at_id(h.get(), 1, nullptr, nullptr)->mark = 8;
    EXPECT_EQ(qd_obj_add_objflag(h.get(), 1, QD_OBJ_NOPICK, 0), 0);
    const qd_object* o = qd_object_at_id(h.get(), 1, nullptr, nullptr);
    EXPECT_EQ(o->selected, 0);
    EXPECT_EQ(o->mark, 0);
    // The selected byte and the selection set differ from here on: the byte is 0 while the entry
    // stays.
    EXPECT_EQ(qd_selset_get_n(h.get()), 1);
}

TEST(Objects, ChangeIdOnlyDuringACopyAndNeverToATakenId)
{
    auto h = windowless();
    add(h.get(), 1);
    add(h.get(), 2, QD_OBJ_LIST0);
    EXPECT_EQ(qd_obj_change_id(h.get(), 1, 10), -1);
    // The change of id is accepted in this mode; the same kind of call in mode 0 was refused
    // above.
    h->interactionMode = 3;
    // Ids are stored unsigned, so the negative one needs the cast, while the calls below take it
    // signed.
    qd_object_at_id(h.get(), 2, nullptr, nullptr)->id = static_cast<uint32_t>(-2); // a copy's negated id
    qd_selset_append(h.get(), -2);
    // Refused in turn: an id taken in the other list, the id 0, and an object that does not exist.
    EXPECT_EQ(qd_obj_change_id(h.get(), -2, 1), -1);
    EXPECT_EQ(qd_obj_change_id(h.get(), -2, 0), -1);
    EXPECT_EQ(qd_obj_change_id(h.get(), -7, 30), -1);
    EXPECT_EQ(qd_obj_change_id(h.get(), -2, 30), 0);
    EXPECT_EQ(idsOf(h.get(), 0), (Ids{30}));
    // The selection entry takes the new id along with the record.
    EXPECT_EQ(qdtest::selectedIds(h.get()), (std::vector<int32_t>{30}));
    h->interactionMode = 0;
    // The new id moved the allocation counter as a given one does, so 31 follows 30.
    EXPECT_EQ(add(h.get(), 0), 31);
}

TEST(Objects, VisibilityHidesAtTheNextRegeneration)
{
    auto h = windowless();
    add(h.get(), 1);
    qd_selset_append(h.get(), 1);
    qd_regen_pictures(h.get());
    EXPECT_EQ(qd_obj_set_visibility(h.get(), 1, 0), 0);
    EXPECT_EQ(h->pictureValid, 0);
    // The pointer is used across the regenerations below. That holds because nothing is added,
    // deleted or moved between lists meanwhile.
    const qd_object* o = qd_object_at_id(h.get(), 1, nullptr, nullptr);
    EXPECT_EQ(o->flags, QD_OBJ_HIDDEN);
    // Hiding only sets the flag and marks the picture as out of date; the nodes go at the next
    // regeneration.
    EXPECT_EQ(o->picture.count, 2);
    qd_regen_pictures(h.get());
    EXPECT_EQ(o->picture.count, 0);
    // A hidden object stays selected.
    EXPECT_EQ(qd_selset_get_n(h.get()), 1);
    EXPECT_EQ(qd_obj_set_visibility(h.get(), 1, 1), 0);
    qd_regen_pictures(h.get());
    EXPECT_EQ(o->picture.count, 2);
    EXPECT_EQ(qd_obj_set_visibility(h.get(), 2, 1), -1);
}

TEST(Objects, UpdateReplacesModelAndKeepsIdFlagsAndSelection)
{
    auto h = windowless();
    // QD_OBJ_NODELETE does not stop an update, and the flag has to survive it.
    add(h.get(), 1, QD_OBJ_NODELETE);
    qd_selset_append(h.get(), 1);
    const Line moved(500, 0);
    EXPECT_EQ(qd_obj_update(h.get(), 1, nullptr, nullptr, nullptr, &moved.m), 0);
    const qd_object* o = qd_object_at_id(h.get(), 1, nullptr, nullptr);
    EXPECT_EQ(o->flags, QD_OBJ_NODELETE);
    EXPECT_EQ(o->selected, 1);
    EXPECT_EQ(gm_node_point(o->model.nodes[0]).x, 500);
    // The object's picture follows the new model at once, without a regeneration by the caller.
    EXPECT_EQ(gm_node_point(o->picture.nodes[0]).x, 500);
    EXPECT_EQ(qd_obj_update(h.get(), 2, nullptr, nullptr, nullptr, &moved.m), -1);
}

TEST(Objects, DeletingDropsTheSelectionEntry)
{
    auto h = windowless();
    for (int32_t id : {1, 2, 3})
        add(h.get(), id);
    // Entries on both sides of the deleted record: deleting 1 drops its own entry and shifts the
    // record of 3, whose entry must stay.
    qd_selset_append(h.get(), 1);
    qd_selset_append(h.get(), 3);
    EXPECT_EQ(qd_obj_delete(h.get(), 1), 0);
    EXPECT_EQ(qdtest::selectedIds(h.get()), (std::vector<int32_t>{3}));
    EXPECT_EQ(qd_obj_delete(h.get(), 1), -1);
    EXPECT_EQ(qd_obj_delete_ex(h.get(), 2, QD_CHANGE_KEEP_VALID), 0);
    EXPECT_EQ(idsOf(h.get(), 1), (Ids{3}));
    EXPECT_EQ(qd_obj_delete_all(h.get()), 0);
    EXPECT_EQ(h->objectLists[1].count, 0);
    EXPECT_EQ(qd_selset_get_n(h.get()), 0);
}

TEST(Objects, DeleteAllKeepsTheControlsOwnObjectsAndTheFigure)
{
    auto h = windowless();
    add(h.get(), 1);
    add(h.get(), 2, QD_OBJ_LIST0);
    // Puts a record into list 2, which deleting all objects must leave alone.
    ASSERT_NE(qd_object_lookup(h.get(), 2, 2, 10, 1), nullptr);
    const Line figure;
    // The temporary figure is held in the handle, outside the object lists, and has its own call
    // for deletion.
    EXPECT_EQ(qd_tmpfig_add(h.get(), nullptr, nullptr, nullptr, &figure.m, 0), 0);
    EXPECT_EQ(h->tmpFigure.picture.count, 2);
    qd_obj_delete_all(h.get());
    EXPECT_EQ(h->objectLists[0].count + h->objectLists[1].count, 0);
    EXPECT_EQ(h->objectLists[2].count, 1);
    EXPECT_EQ(h->tmpFigure.model.count, 2);
    EXPECT_EQ(qd_tmpfig_delete(h.get(), 1), 0);
    EXPECT_EQ(h->tmpFigure.model.count + h->tmpFigure.picture.count, 0);
}

TEST(Objects, ThousandObjectsFoundAfterOneRegenerationAndHalfDeleted)
{
    auto h = windowless();
    std::vector<int32_t> ids;
    for (int k = 0; k < 1000; ++k) {
        // The start x of 20 k differs for each object, so the picture checks below can tell one
        // from another.
        const Line line(k * 20.0, (k % 7) * 30.0);
        // The flags put off the work of each add, so that one forced regeneration does it for all
        // 1000. A third of the objects go to list 0, to exercise both lists.
        const int32_t id = qd_obj_add_ex(h.get(), 0, nullptr, nullptr, nullptr, &line.m,
                                         (k % 3 == 0) ? QD_OBJ_LIST0 : 0, QD_CHANGE_KEEP_VALID | QD_CHANGE_NO_INVALIDATE);
        ASSERT_GT(id, 0);
        ids.push_back(id);
    }
    qd_force_regen(h.get());
    EXPECT_EQ(h->pictureValid, 1);
    for (int k = 0; k < 1000; ++k) {
        qd_object o{};
        ASSERT_GE(qd_object_find_by_id(h.get(), static_cast<uint32_t>(ids[k]), &o), 0) << k;
        EXPECT_EQ(o.picture.count, 2);
        EXPECT_EQ(gm_node_point(o.picture.nodes[0]).x, k * 20.0);
        // Selects k = 0, 10, 20 and so on: 100 objects, all with even k, so the deletion of even
        // ones has to empty the selection.
        if (k % 10 == 0)
            qd_selset_append(h.get(), ids[k]);
    }
    EXPECT_EQ(qd_selset_get_n(h.get()), 100);
    for (int k = 0; k < 1000; k += 2)
        ASSERT_EQ(qd_obj_delete_ex(h.get(), ids[k], QD_CHANGE_KEEP_VALID | QD_CHANGE_NO_INVALIDATE), 0);
    for (int k = 0; k < 1000; ++k)
        EXPECT_EQ(qd_object_find_by_id(h.get(), static_cast<uint32_t>(ids[k]), nullptr) >= 0, k % 2 == 1) << k;
    EXPECT_EQ(h->objectLists[0].count + h->objectLists[1].count, 500);
    // Every tenth object was selected and every even one deleted: the odd tens are gone too.
    const std::vector<int32_t> left = qdtest::selectedIds(h.get());
    EXPECT_TRUE(left.empty());
    // k = 1, 101 up to 901 gives ten objects with odd k, which the deletion left in place.
    for (int k = 1; k < 1000; k += 100)
        qd_selset_append(h.get(), ids[k]);
    qd_force_regen(h.get());
    EXPECT_EQ(qd_selset_get_n(h.get()), 10);
    // The deletions closed gaps in both lists, so each new entry has to hold the present place of
    // its record, not the one from adding.
    for (int k = 0; k < h->selection.count; ++k) {
        const auto& item = static_cast<const qd_selset_item*>(h->selection.items)[k];
        qd_object o{};
        ASSERT_EQ(qd_objlist_get(h.get(), item.list, item.index, &o), 0);
        EXPECT_EQ(o.id, static_cast<uint32_t>(item.id));
    }
}

TEST(Objects, BadHandles)
{
    qdtest::Warnings warnings;
    // The address lies in the low 64 KB that Windows keeps unmapped, so reading through it would
    // crash. The handle has to be refused before it is used.
    auto* forged = reinterpret_cast<qd_handle_type*>(0x2000);
    const Line line;
    EXPECT_EQ(qd_obj_add(forged, 0, nullptr, nullptr, nullptr, &line.m, 0), -1);
    EXPECT_EQ(qd_obj_update(forged, 1, nullptr, nullptr, nullptr, &line.m), -1);
    EXPECT_EQ(qd_obj_delete(forged, 1), -1);
    EXPECT_EQ(qd_obj_delete_all(forged), -1);
    EXPECT_EQ(qd_obj_set_visibility(forged, 1, 0), -1);
    EXPECT_EQ(qd_obj_add_objflag(forged, 1, 1, 0), -1);
    EXPECT_EQ(qd_obj_redraw(forged, 1, 0), -1);
    EXPECT_EQ(qd_obj_change_id(forged, 1, 2), -1);
    EXPECT_EQ(qd_tmpfig_add(forged, nullptr, nullptr, nullptr, &line.m, 0), -1);
    // The count reports 0 for a bad handle, where the calls above give -1.
    EXPECT_EQ(qd_selset_get_n(forged), 0);
    EXPECT_EQ(qd_selset_rotate_get_fiistep(forged), -1.0);
    // One warning for each of the eleven calls.
    EXPECT_EQ(warnings.texts().size(), 11u);
}
