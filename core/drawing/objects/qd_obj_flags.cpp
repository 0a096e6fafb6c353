// Flags, visibility and ids of host objects.
#include "drawing/objects/qd_obj_flags.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/view/qd_view_tools.h"

namespace {

constexpr uint16_t kCopyMode = 3;

} // namespace

int qd_obj_flag_change(qd_handle_type* h, int32_t id, uint32_t bits, int add, int redraw)
{
    int list = 0, index = 0;
    const qd_object* o = qd_object_for_change(h, id, &list, &index);
    if (!o)
        return -1;
    // The change is made on a copy, because a new bit 0x0800 must not appear in the listed record
    // before qd_object_store has moved it.
    qd_object record = *o;
    const auto mask = static_cast<uint16_t>(bits);
    // Clearing 0x0800 from 0x0840 leaves 0x0040; bits outside the mask keep their values either
    // way.
    record.flags = static_cast<uint16_t>(add ? record.flags | mask : record.flags & ~mask);
    // The mask is tested, not add, so clearing the bit resets both bytes as well.
    if (mask & QD_OBJ_NOPICK) {
        record.selected = 0;
        record.mark = 0;
    }
    if (qd_object_store(h, list, index, &record) == -2)
        return -2;
    if (redraw) {
        // The object is looked up again because the store may have moved it to the other list,
        // which leaves the pointer o outdated.
        if (h->picMode == 1)
            qd_invalidate(h);
        else if (const qd_object* stored = qd_object_at_id(h, record.id, nullptr, nullptr))
            qd_paint_object_now(h, stored, 0);
    }
    return 0;
}

int qd_obj_add_objflag(qd_handle_type* h, int32_t id, uint32_t bits, int redraw)
{
    return qd_obj_flag_change(h, id, bits, 1, redraw);
}

int qd_obj_del_objflag(qd_handle_type* h, int32_t id, uint32_t bits, int redraw)
{
    return qd_obj_flag_change(h, id, bits, 0, redraw);
}

int qd_obj_set_visibility(qd_handle_type* h, int32_t id, int visible)
{
    qd_object* o = qd_object_for_change(h, id, nullptr, nullptr);
    if (!o)
        return -1;
    // The hidden bit plays no part in the choice of list, so the record can be changed in place
    // without qd_object_store.
    o->flags = static_cast<uint16_t>(visible ? o->flags & ~QD_OBJ_HIDDEN : o->flags | QD_OBJ_HIDDEN);
    h->pictureValid = 0;
    return 0;
}

int qd_obj_change_id(qd_handle_type* h, int32_t oldId, int32_t newId)
{
    // The view tools are not ended here, unlike in the other operations of this group.
    if (!qd_check_handle(h) || h->interactionMode != kCopyMode)
        return -1;
    // A newId equal to the id of an existing object is refused, and that includes oldId itself.
    if (newId <= 0 || qd_object_at_id(h, static_cast<uint32_t>(newId), nullptr, nullptr))
        return -1;
    qd_object* o = qd_object_lookup(h, 0, 1, static_cast<uint32_t>(oldId), 0);
    if (!o)
        return -1;
    o->id = static_cast<uint32_t>(newId);
    qd_object_id_note(h, static_cast<uint32_t>(newId));
    // The loop stops at the first match, so a later entry with the same oldId keeps it.
    for (int i = 0; i < h->selection.count; ++i) {
        auto* item = static_cast<qd_selset_item*>(qdarray_at(&h->selection, i));
        if (item->id == oldId) {
            item->id = newId;
            break;
        }
    }
    return 0;
}
