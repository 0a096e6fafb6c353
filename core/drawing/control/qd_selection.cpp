// Emptying the selection set.
#include "drawing/control/qd_selection.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_objlist.h"

// With deselect, looks every entry up again by its id before clearing the selected byte, and
// releases the array last because the loop still reads it.
void qd_selset_clear(qd_handle_type* h, int deselect)
{
    if (!h->window)
        return;
    if (deselect) {
        for (int i = 0; i < h->selection.count; ++i) {
            const auto* item = static_cast<const qd_selset_item*>(qdarray_at(&h->selection, i));
            if (qd_object* o = qd_object_lookup(h, 0, 1, static_cast<uint32_t>(item->id), 0))
                o->selected = 0;
        }
    }
    qdarray_release(&h->selection);
}
