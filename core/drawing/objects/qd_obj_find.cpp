// Host objects by id, and records filed back into their lists.
#include "drawing/objects/qd_obj_find.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/view/qd_view_tools.h"

int qd_object_list_of(const qd_object* o)
{
    return (o->flags & QD_OBJ_LIST0) ? 0 : 1;
}

qd_object* qd_object_at_id(qd_handle_type* h, uint32_t id, int* list, int* index)
{
    // On a miss, list and index are left unwritten, so a caller must test the returned pointer
    // before using them.
    for (int l = 1; l >= 0; --l) {
        const qdarray& a = h->objectLists[l];
        for (int i = a.count - 1; i >= 0; --i) {
            auto* o = static_cast<qd_object*>(qdarray_at(&a, i));
            if (o->id == id) {
                if (list)
                    *list = l;
                if (index)
                    *index = i;
                return o;
            }
        }
    }
    return nullptr;
}

int qd_object_find_by_id(qd_handle_type* h, uint32_t id, qd_object* out)
{
    // The index alone does not say which list it belongs to; the flags of the record copied to out
    // do, through qd_object_list_of.
    int index = -1;
    const qd_object* o = qd_object_at_id(h, id, nullptr, &index);
    if (!o)
        return -1;
    if (out)
        *out = *o;
    return index;
}

qd_object* qd_object_for_change(qd_handle_type* h, int32_t id, int* list, int* index)
{
    if (!qd_check_handle(h))
        return nullptr;
    // The tools end before the lookup, so the returned pointer cannot be outdated by anything that
    // ending them does to the lists.
    qd_view_tools_end(h);
    return qd_object_at_id(h, static_cast<uint32_t>(id), list, index);
}

int qd_object_store(qd_handle_type* h, int list, int index, const qd_object* record)
{
    if (list < 0 || list > 1 || !qdarray_at(&h->objectLists[list], index))
        return -1;
    const int target = qd_object_list_of(record);
    if (target == list)
        return qdarray_set(&h->objectLists[list], index, record);
    // The record owns its models; moving it takes it out of the old list without releasing them.
    if (qdarray_append(&h->objectLists[target], record) != 0) {
        // The flags name the other list here, so flipping the bit restores its old value: a record
        // of list 1 arriving with 0x0840 is kept with 0x0040. Its other changes are still written.
        qd_object kept = *record;
        kept.flags = static_cast<uint16_t>(kept.flags ^ QD_OBJ_LIST0);
        qdarray_set(&h->objectLists[list], index, &kept);
        return -2;
    }
    // Removal follows the successful append, so the record is never in neither list; the index
    // still holds because the append went to the other list.
    gm_array_remove_at(&h->objectLists[list], index);
    qd_selset_resolve(h);
    return 0;
}
