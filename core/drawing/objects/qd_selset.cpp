// The selection set and the selection operations.
#include "drawing/objects/qd_selset.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/regen/qd_generate.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/view/qd_view_tools.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_model_box.h"

#include <algorithm>

namespace {

// Keeps the selected objects as entries of id plus remembered place and runs the operations that
// treat the selection as a whole. Whole-set operations mostly go through forEachSelected, which
// turns entries into live records and skips those whose object is gone. Changes to one object go
// through qd_obj_select and qd_obj_deselect, which keep the record's selected byte and the entry
// list in step; the exported calls by id check the handle, look up the place and hand over to
// them. With picMode 1 a visible change invalidates the window, otherwise objects are painted or
// regenerated one by one.
qd_selset_item* itemAt(const qd_handle_type* h, int position)
{
    return static_cast<qd_selset_item*>(qdarray_at(&h->selection, position));
}

// The list number is checked here because it indexes objectLists directly; the index goes to
// qdarray_at as it is.
qd_object* recordAt(qd_handle_type* h, int list, int index)
{
    return list >= 0 && list < QD_OBJECT_LIST_COUNT
               ? static_cast<qd_object*>(qdarray_at(&h->objectLists[list], index))
               : nullptr;
}

// The record of a selection entry: at its remembered place when the id still matches there, else
// found again by its id (the entry then remembers the new place). Null when the object is gone.
qd_object* selectedObject(qd_handle_type* h, qd_selset_item& item)
{
    qd_object* o = recordAt(h, item.list, item.index);
    // A remembered place may by now hold a different object, so the id decides whether the record
    // is the right one.
    if (o && o->id == static_cast<uint32_t>(item.id))
        return o;
    int list = 0, index = 0;
    o = qd_object_at_id(h, static_cast<uint32_t>(item.id), &list, &index);
    if (o) {
        item.list = list;
        item.index = index;
    }
    return o;
}

// Calls f(record) for every selected object that exists, in selection order.
template <typename F>
void forEachSelected(qd_handle_type* h, F f)
{
    // f gets the stored record itself, so what it writes changes the object and not a copy.
    for (int i = 0; i < h->selection.count; ++i)
        if (qd_object* o = selectedObject(h, *itemAt(h, i)))
            f(*o);
}

// With picMode 1 the draw mode has no effect here, because the window is invalidated as a whole.
void drawNow(qd_handle_type* h, const qd_object& o, int drawMode)
{
    if (h->picMode == 1)
        qd_invalidate(h);
    else
        qd_paint_object_now(h, &o, drawMode);
}

// Grows to enclose the models added to it. A model for which no box can be had leaves it
// unchanged, and any tells an empty result from a box that really lies at the origin.
struct Box {
    gm_point min{}, max{};
    bool any = false;
    void add(const gm_model& m)
    {
        gm_point a{}, b{};
        if (gm_model_get_bounding_box(&m, &a, &b) != 0)
            return;
        // The first box is taken over whole. Merged with the zero corners it would draw in the
        // origin: a range of 5 to 8 would become 0 to 8.
        if (!any) {
            min = a;
            max = b;
            any = true;
            return;
        }
        min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
        max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
    }
};

} // namespace

void qd_obj_select(qd_handle_type* h, int list, int index, int redraw)
{
    qd_object* o = recordAt(h, list, index);
    if (!o)
        return;
    // Set before the drawing below, so that the paint gets a record already marked as selected.
    o->selected = 1;
    const int32_t id = static_cast<int32_t>(o->id);
    if (redraw && h->window)
        drawNow(h, *o, 0);
    // Selecting an object again redraws it but adds no second entry. qd_obj_deselect removes just
    // one entry per call, so a duplicate would stay behind.
    if (qd_selset_find(h, id) < 0) {
        const qd_selset_item item{id, list, index};
        qdarray_append(&h->selection, &item);
    }
}

void qd_obj_deselect(qd_handle_type* h, int list, int index, int redraw)
{
    qd_object* o = recordAt(h, list, index);
    if (!o)
        return;
    o->selected = 0;
    if (redraw && h->window)
        drawNow(h, *o, 4);
    // Searched by id and not by place, since the entry may still remember an older list and index.
    const int position = qd_selset_find(h, static_cast<int32_t>(o->id));
    if (position >= 0)
        gm_array_remove_at(&h->selection, position);
}

void qd_selset_clear(qd_handle_type* h, int deselect, int redraw)
{
    if (!h->window)
        return;
    // Either flag clears the selected bytes, so redraw alone deselects too. This comes before the
    // paint, which must show the objects unselected, and the entries are released last because
    // both steps walk them.
    if (deselect || redraw) {
        forEachSelected(h, [](qd_object& o) { o.selected = 0; });
        if (redraw && h->selection.count > 0)
            qd_selset_paint(h, 4, 1);
    }
    qdarray_release(&h->selection);
}

void qd_selset_resolve(qd_handle_type* h)
{
    // The position advances only past a kept entry, because a removal moves the next one into the
    // same place. With ids 4, 7, 9 and 7 gone, position 1 is removed and then looked at again for
    // 9.
    for (int i = 0; i < h->selection.count;) {
        qd_selset_item* item = itemAt(h, i);
        int list = 0, index = 0;
        if (qd_object_at_id(h, static_cast<uint32_t>(item->id), &list, &index)) {
            item->list = list;
            item->index = index;
            ++i;
        } else {
            gm_array_remove_at(&h->selection, i);
        }
    }
}

// Compares ids only, so an entry is found even when its object no longer exists.
int qd_selset_find(qd_handle_type* h, int32_t id)
{
    for (int i = 0; i < h->selection.count; ++i)
        if (itemAt(h, i)->id == id)
            return i;
    return -1;
}

int qd_selset_flags(qd_handle_type* h, uint16_t* flags)
{
    uint16_t all = 0;
    for (int i = 0; i < h->selection.count; ++i) {
        const qd_object* o = selectedObject(h, *itemAt(h, i));
        // A missing object ends the scan at once; flags then holds the OR of the entries before
        // it.
        if (!o) {
            *flags = all;
            return -1;
        }
        all = static_cast<uint16_t>(all | o->flags);
    }
    *flags = all;
    return 0;
}

void qd_selset_bbox(qd_handle_type* h, gm_point* min, gm_point* max)
{
    *min = *max = gm_point{0, 0, 0};
    gm_model all;
    gm_model_init(&all);
    // The geometry is gathered into a local model, so the steps below can transform it without
    // touching the objects.
    forEachSelected(h, [&](qd_object& o) { gm_model_append_model(&all, h->picMode == 1 ? &o.model : &o.picture); });
    Box box;
    if (h->picMode == 1) {
        gm_model faces;
        gm_model_init(&faces);
        qd_generate_facemodel(&all, &faces, 0);
        box.add(faces);
        gm_model_release(&faces);
    } else {
        // The pictures are taken out of the view system before the box is measured, because a box
        // aligned to the view axes is not the one aligned to the world axes.
        gm_model_trans_from_cs(&all, &h->viewSystem);
        box.add(all);
    }
    gm_model_release(&all);
    if (box.any) {
        *min = box.min;
        *max = box.max;
    }
}

// An empty selection gives (0, 0, 0), as both corners are then zero. Corners (0, 0, 0) and (4, 2,
// 0) give (2, 1, 0).
void qd_selset_centre(qd_handle_type* h, gm_point* centre)
{
    gm_point min{}, max{};
    qd_selset_bbox(h, &min, &max);
    *centre = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
}

int qd_selset_read_objects(qd_handle_type* h, qdarray* objects)
{
    qd_objlist_free(objects);
    forEachSelected(h, [&](qd_object& o) {
        qd_object copy;
        qd_object_init(&copy);
        qd_object_copy(&copy, &o);
        // Once appended, the copy's models belong to the array. Only after a failed append are
        // they still owned here and have to be freed.
        if (qdarray_append(objects, &copy) != 0)
            qd_object_free_models(&copy);
    });
    // This counts entries, not copied records: with three entries of which one object is gone, the
    // array holds two records and 3 is returned.
    return h->selection.count;
}

void qd_selset_write_objects(qd_handle_type* h, const qdarray* objects)
{
    for (int i = 0; i < h->selection.count && i < objects->count; ++i) {
        qd_selset_item& item = *itemAt(h, i);
        qd_object* o = selectedObject(h, item);
        const auto* saved = static_cast<const qd_object*>(qdarray_at(objects, i));
        // Entry and saved record are paired by position, so the id check keeps a record from being
        // written over a different object.
        if (!o || saved->id != o->id)
            continue;
        qd_object record = *o;
        qd_object_copy(&record, saved);
        // The entry's list and index are current here because selectedObject has just confirmed or
        // renewed them.
        qd_object_store(h, item.list, item.index, &record);
    }
}

int qd_selset_delete_objects(qd_handle_type* h)
{
    if (qd_send(h, 110) != 0)
        return 0;
    while (h->selection.count > 0) {
        // The id is read out first, since the entry it comes from is removed on the next line.
        // Removing an entry on every pass also ends the loop when an object is already gone.
        const int32_t id = itemAt(h, 0)->id;
        gm_array_remove_at(&h->selection, 0);
        int list = 0, index = 0;
        // The place is looked up afresh for each id, because an earlier deletion may have moved
        // the remaining records.
        if (qd_object_at_id(h, static_cast<uint32_t>(id), &list, &index))
            qd_objlist_delete(h, list, index);
    }
    qdarray_release(&h->selection);
    h->pictureValid = 0;
    qd_invalidate(h);
    return 1;
}

void qd_selset_paint(qd_handle_type* h, int drawMode, int setHidden)
{
    if (!h->window || h->selection.count == 0)
        return;
    if (setHidden) {
        forEachSelected(h, [&](qd_object& o) {
            o.flags = static_cast<uint16_t>(drawMode == 1 ? o.flags | QD_OBJ_HIDDEN : o.flags & ~QD_OBJ_HIDDEN);
        });
    }
    // The hidden flags are already settled at this point; with picMode 1 the draw mode acts
    // through them alone.
    if (h->picMode == 1) {
        qd_invalidate(h);
        return;
    }
    forEachSelected(h, [&](qd_object& o) { qd_paint_object_now(h, &o, drawMode); });
}

void qd_selset_transform(qd_handle_type* h, const gm_cs* cs, int unhide)
{
    forEachSelected(h, [&](qd_object& o) {
        if (unhide)
            o.flags = static_cast<uint16_t>(o.flags & ~QD_OBJ_HIDDEN);
        gm_model_trans_to_cs(&o.model, cs);
        // Without a window the model is still transformed; only the picture work is left out.
        if (!h->window)
            return;
        if (h->picMode == 1)
            qd_invalidate(h);
        else
            qd_obj_regen(h, &o, 1);
    });
}

int qd_selset_append(qd_handle_type* h, int32_t id)
{
    if (!qd_check_handle(h))
        return -1;
    int list = 0, index = 0;
    if (qd_object_at_id(h, static_cast<uint32_t>(id), &list, &index))
        qd_obj_select(h, list, index, 1);
    return 0;
}

int qd_selset_remove(qd_handle_type* h, int32_t id)
{
    if (!qd_check_handle(h))
        return -1;
    int list = 0, index = 0;
    if (qd_object_at_id(h, static_cast<uint32_t>(id), &list, &index))
        qd_obj_deselect(h, list, index, 1);
    return 0;
}

int qd_selset_reset(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    qd_selset_clear(h, 1, 1);
    return 0;
}

int qd_selset_get_n(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->selection.count : 0;
}

int qd_selset_get_ids(qd_handle_type* h, int32_t* ids, int capacity)
{
    if (!qd_check_handle(h) || !ids)
        return 0;
    // A negative capacity counts as 0, so nothing is written. Five entries with capacity 3 give 3
    // ids.
    const int n = std::min(h->selection.count, std::max(capacity, 0));
    for (int i = 0; i < n; ++i)
        ids[i] = itemAt(h, i)->id;
    return n;
}

int qd_selset_bounding_box(qd_handle_type* h, gm_point* min, gm_point* max)
{
    if (!qd_check_handle(h))
        return -1;
    qd_selset_bbox(h, min, max);
    return 0;
}

double qd_selset_rotate_get_fiistep(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->angleStep : -1.0;
}

int qd_selset_rotate_set_fiistep(qd_handle_type* h, double degrees)
{
    if (!qd_check_handle(h))
        return -1;
    h->angleStep = degrees;
    return 0;
}

int qd_selset_set_cursor_pos(qd_handle_type* h, const gm_point* point)
{
    if (!qd_check_handle(h) || !point)
        return -1;
    // The flag records that a point was given; the coordinates alone could not tell, as (0, 0, 0)
    // is a valid point.
    h->edit.hostStartGiven = 1;
    h->edit.hostStart = *point;
    return 0;
}

int qd_selset_add_snap(qd_handle_type* h, uint16_t nodeType, const gm_point* point)
{
    if (!qd_check_handle(h) || !point)
        return -1;
    // The points collect in selectionSnapPoints, from where qd_selset_build_temp adds them to the
    // temporary model, until qd_temp_reset is called with withSnaps.
    return gm_model_append_node3(&h->selectionSnapPoints, nodeType, 0, point) == 0 ? 0 : -2;
}

int qd_selset_get_snap(qd_handle_type* h, uint16_t nodeType, gm_point* point)
{
    // Done before the handle check, so the caller gets a defined point on failure as well.
    if (point)
        *point = {0, 0, 0};
    if (!qd_check_handle(h) || !point)
        return -1;
    const gm_model& snaps = h->selectionSnapPoints;
    for (int i = 0; i < snaps.count; ++i) {
        if (snaps.nodes[i].type == nodeType) {
            // The transform works from a copy and the stored snap point keeps its original
            // position, so repeated calls do not add up.
            const gm_point p = gm_node_point(snaps.nodes[i]);
            gm_point_trans_to_cs(&p, &h->lastEditSystem, point);
            return 1;
        }
    }
    return 0;
}
