// Adding, updating and deleting drawing objects.
#include "drawing/objects/qd_obj_edit.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_obj_place.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/regen/qd_extents_dimtext.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_tools.h"

namespace {

// The end of every change: the snap marks made again, the pictures stale unless kept, the window
// invalidated unless asked not to.
void changed(qd_handle_type* h, uint32_t flags)
{
    // The marks are rebuilt whatever the flags say, so each change of a batch run with 0x1 | 0x2
    // still does this work while osnap.on is set.
    if (h->osnap.on)
        qd_osnap_rebuild(h);
    if (!(flags & QD_CHANGE_KEEP_VALID))
        h->pictureValid = 0;
    if (!(flags & QD_CHANGE_NO_INVALIDATE))
        qd_invalidate(h);
}

// False in the rendered mode (picMode 1), where add and update store the model but make no picture
// and so have nothing to paint.
bool drawsLines(const qd_handle_type* h)
{
    return h->picMode != 1;
}

// The id of a new object: a fresh one for 0, else the given one when it is free.
int32_t idForNewObject(qd_handle_type* h, int32_t id)
{
    if (id == 0)
        return qd_new_object_id(h);
    // The sign is tested before the cast: -1 would otherwise become the id 4294967295 and pass as
    // free.
    if (id < 0 || qd_object_at_id(h, static_cast<uint32_t>(id), nullptr, nullptr))
        return -1;
    qd_object_id_note(h, static_cast<uint32_t>(id));
    return id;
}

} // namespace

int32_t qd_obj_add_ex(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                      const gm_point* zAxis, const gm_model* model, uint32_t objectFlags, uint32_t addFlags)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    id = idForNewObject(h, id);
    if (id < 0)
        return -1;
    qd_object record;
    qd_object_init(&record);
    record.id = static_cast<uint32_t>(id);
    // Only the low 16 bits survive, so 0x10800 is stored as 0x0800. The flags must be set before
    // qd_object_list_of reads them to choose the list.
    record.flags = static_cast<uint16_t>(objectFlags);
    qd_obj_place(origin, xAxis, zAxis, model, &record.model);
    // The picture is made while the record is still local, so the copy that goes into the list
    // already carries it.
    if (drawsLines(h))
        qd_obj_regen(h, &record, 1);
    if (qdarray_append(&h->objectLists[qd_object_list_of(&record)], &record) != 0) {
        // No list took the record, so its models are still owned here and must be released. After
        // a successful append the list's record shares them, and freeing them here would leave it
        // with dead pointers.
        qd_object_free_models(&record);
        return -2;
    }
    if (record.picture.count > 0) {
        qd_extents_add_model(h, &record.picture);
        if ((addFlags & QD_CHANGE_DRAW_NOW) && h->window && drawsLines(h))
            qd_paint_object_now(h, &record, 0);
    }
    changed(h, addFlags);
    return id;
}

int32_t qd_obj_add(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                   const gm_point* zAxis, const gm_model* model, uint32_t objectFlags)
{
    return qd_obj_add_ex(h, id, origin, xAxis, zAxis, model, objectFlags, 0);
}

int qd_obj_update_ex(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                     const gm_point* zAxis, const gm_model* model, uint32_t updateFlags)
{
    qd_object* o = qd_object_for_change(h, id, nullptr, nullptr);
    if (!o)
        return -1;
    // The old picture has to be painted before it is released below. Flag 0x4 or 0x8 asks for an
    // erase (mode 1) and wins over 0x10, which asks for XOR (mode 2).
    if (o->picture.count > 0) {
        if (updateFlags & (QD_CHANGE_DRAW_NOW | QD_CHANGE_ERASE_OLD_XOR_NEW))
            qd_paint_object_now(h, o, 1);
        else if (updateFlags & QD_CHANGE_XOR_BOTH)
            qd_paint_object_now(h, o, 2);
    }
    // qd_obj_place empties only the model, so the picture and shadow made from the old one are
    // released here. In the rendered mode the picture then stays empty.
    gm_model_release(&o->picture);
    gm_model_release(&o->shadow);
    qd_obj_place(origin, xAxis, zAxis, model, &o->model);
    if (drawsLines(h)) {
        qd_obj_regen(h, o, 1);
        if (o->picture.count > 0) {
            // Together with the call before the release, 0x4 gives modes 1 then 0, 0x8 gives 1
            // then 2, and 0x10 gives 2 then 2. When several are set, 0x4 decides.
            if (updateFlags & QD_CHANGE_DRAW_NOW)
                qd_paint_object_now(h, o, 0);
            else if (updateFlags & (QD_CHANGE_ERASE_OLD_XOR_NEW | QD_CHANGE_XOR_BOTH))
                qd_paint_object_now(h, o, 2);
        }
    }
    changed(h, updateFlags);
    return 0;
}

int qd_obj_update(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                  const gm_point* zAxis, const gm_model* model)
{
    return qd_obj_update_ex(h, id, origin, xAxis, zAxis, model, 0);
}

int qd_obj_delete_ex(qd_handle_type* h, int32_t id, uint32_t deleteFlags)
{
    int list = 0, index = 0;
    qd_object* o = qd_object_for_change(h, id, &list, &index);
    if (!o)
        return -1;
    // Of the drawing flags only 0x4 counts for a delete. The erase comes first because the picture
    // goes away with the record.
    if ((deleteFlags & QD_CHANGE_DRAW_NOW) && o->picture.count > 0)
        qd_paint_object_now(h, o, 1);
    // The list and index come from the lookup above and hold only while the lists are unchanged.
    // The selection is resolved after the removal, so that it is matched against the records that
    // remain.
    qd_objlist_delete(h, list, index);
    qd_selset_resolve(h);
    changed(h, deleteFlags);
    return 0;
}

int qd_obj_delete(qd_handle_type* h, int32_t id)
{
    return qd_obj_delete_ex(h, id, 0);
}

int qd_obj_delete_all(qd_handle_type* h)
{
    // No single object is looked up here, so the handle check and the end of the view tools, which
    // qd_object_for_change does for update and delete, are done directly.
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    qd_objlist_free(&h->objectLists[0]);
    qd_objlist_free(&h->objectLists[1]);
    qd_selset_clear(h, 0, 0);
    // A window-less instance keeps its set through qd_selset_clear; its entries are gone now.
    qd_selset_resolve(h);
    changed(h, 0);
    return 0;
}
