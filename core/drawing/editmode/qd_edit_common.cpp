// The pieces every selection edit shares.
#include "drawing/editmode/qd_edit_common.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/control/qd_texts.h"
#include "drawing/objects/qd_obj_flags.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_tools.h"

// Holds the steps that selection edits have in common, from the start point to the return to mode
// 0. qd_edit_apply saves the selected records, transforms the objects and asks the host: an answer
// of 0 keeps the change, any other puts the records back. Both ways free the saved list, leave the
// mode and mark the pictures stale before the window is invalidated.
gm_point qd_edit_start_point(qd_handle_type* h, const gm_point* given)
{
    if (h->edit.hostStartGiven)
        return h->edit.hostStart;
    if (given)
        return *given;
    gm_point centre{};
    qd_selset_centre(h, &centre);
    return centre;
}

int qd_edit_apply(qd_handle_type* h, const gm_cs* cs, int32_t applyCode, int32_t doneCode)
{
    // Has to come before the transform, since a refusal is undone from these records.
    qd_selset_read_objects(h, &h->savedObjects);
    qd_selset_transform(h, cs, 1);
    if (qd_send(h, applyCode) == 0) {
        qd_objlist_free(&h->savedObjects);
        qd_edit_leave(h);
        h->pictureValid = 0;
        qd_invalidate(h);
        // Sent last, when the mode and the saved list are already cleared; nothing here reads the
        // instance afterwards.
        qd_send(h, doneCode);
        return 1;
    }
    qd_selset_write_objects(h, &h->savedObjects);
    qd_objlist_free(&h->savedObjects);
    qd_edit_leave(h);
    qd_edit_show_selected(h);
    h->pictureValid = 0;
    qd_invalidate(h);
    return 0;
}

void qd_edit_show_selected(qd_handle_type* h)
{
    if (h->window && h->selection.count > 0) {
        qd_selset_paint(h, 0, 1);
        return;
    }
    // Without a window nothing was drawn; only the flag goes.
    for (int i = 0; i < h->selection.count; ++i) {
        const auto* item = static_cast<const qd_selset_item*>(qdarray_at(&h->selection, i));
        qd_obj_del_objflag(h, item->id, QD_OBJ_HIDDEN, 0);
    }
}

void qd_edit_leave(qd_handle_type* h)
{
    qd_tooltip_timer_stop(h);
    qd_edit_release_capture(h);
    qd_temp_reset(h, 0);
    h->interactionMode = 0;
    h->dragState = 0;
    h->feedbackHidden = 0;
    qd_set_mode_cursor(h);
}

void qd_edit_release_capture(qd_handle_type* h)
{
    // Another window may hold the capture by now, and ReleaseCapture would take it away if that
    // window belongs to the same thread.
    if (h->window && GetCapture() == h->window)
        ReleaseCapture();
}

POINT qd_edit_mouse_pixel(const qd_handle_type* h)
{
    const qd_module_state* module = qd_module();
    // The recorded position is in screen pixels and shared by the whole module; without a window
    // it is returned unconverted.
    POINT p{module->lastCursorScreen[0], module->lastCursorScreen[1]};
    if (h->window)
        ScreenToClient(h->window, &p);
    return p;
}

void qd_edit_set_template(qd_handle_type* h, const wchar_t* templ)
{
    if (!qd_fnc_enabled(h, QD_FNC_EDIT_TOOLTIPS) || !templ) {
        // Emptying the prompt does not stop a timer that is already running; qd_edit_leave does
        // that.
        h->pointAsk.prompt[0] = 0;
        return;
    }
    qd_wcopy(h->pointAsk.prompt, QD_TEXT_BUFFER, templ);
    if (h->pointAsk.prompt[0])
        qd_tooltip_timer_start(h);
}
