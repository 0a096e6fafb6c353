// Dispatch of the window's events to the running interaction mode.
#include "drawing/editmode/qd_mode_dispatch.h"

#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_keys.h"
#include "drawing/control/qd_mode_hooks.h"
#include "drawing/control/qd_modes.h"
#include "drawing/editmode/qd_edit_common.h"
#include "drawing/editmode/qd_edit_menus.h"
#include "drawing/editmode/qd_edit_move.h"
#include "drawing/editmode/qd_edit_rotate.h"
#include "drawing/editmode/qd_polyline.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_transform.h"

// Routes the window's events to the edit that is running. The table filled here gives the window
// layer its entry points, and the handlers behind it choose by interactionMode; mode 0 means that
// nothing runs, and only then can a command or a drag start an edit. feedbackHidden links the
// handlers: qd_mode_suspend sets it when it erases the feedback, qd_mode_accept then refuses
// except for the polyline, and the next mouse move brings the feedback back.
void qd_mode_install_hooks(void)
{
    qd_mode_hooks hooks{};
    hooks.accept = qd_mode_accept;
    hooks.cancel = qd_mode_cancel;
    hooks.rightPress = qd_mode_right_press;
    hooks.mouseMove = qd_mode_mouse_move;
    hooks.suspend = qd_mode_suspend;
    hooks.command = qd_mode_command;
    hooks.objectMenu = qd_object_popup_menu;
    hooks.elevationKey = qd_elevation_snap_key;
    hooks.dragStart = qd_mode_drag_start;
    qd_mode_set_hooks(&hooks);
}

void qd_mode_mouse_move(qd_handle_type* h)
{
    const POINT p = qd_edit_mouse_pixel(h);
    switch (h->interactionMode) {
    case 1:
    case 3:
        qd_move_mouse_move(h, p.x, p.y);
        break;
    case 2:
    case 7:
        qd_rotate_mouse_move(h, p.x, p.y);
        break;
    case 4:
        qd_poly_mouse_move(h, p.x, p.y);
        break;
    case 5:
        qd_point_ask_mouse_move(h, p.x, p.y);
        break;
    case 6:
        qd_zmove_mouse_move(h, p.x, p.y);
        break;
    default:
        return;
    }
    // Tells qd_mode_suspend that there is feedback to erase. Without a running mode the default
    // case has returned already and leaves the flag as it was.
    h->feedbackHidden = 0;
}

void qd_mode_accept(qd_handle_type* h)
{
    if (h->feedbackHidden && h->interactionMode != 4)
        return;
    switch (h->interactionMode) {
    case 1:
    case 6:
        qd_move_end(h);
        break;
    case 2:
    case 7:
        qd_rotate_end(h);
        break;
    case 3:
        qd_copy_end(h);
        break;
    case 4:
        qd_poly_add_point(h);
        break;
    case 5:
        qd_point_ask_accept(h);
        break;
    default:
        break;
    }
}

// Unlike qd_mode_accept, this also works while the feedback is hidden; the hide functions of the
// move and the rotation test the flag themselves and then paint nothing.
void qd_mode_cancel(qd_handle_type* h)
{
    switch (h->interactionMode) {
    case 1:
    case 6:
        qd_move_cancel(h);
        break;
    case 2:
    case 7:
        qd_rotate_cancel(h);
        break;
    case 3:
        qd_copy_cancel(h);
        break;
    case 4:
        qd_poly_cancel(h);
        break;
    case 5:
        qd_point_ask_cancel(h);
        break;
    default:
        break;
    }
}

void qd_mode_suspend(qd_handle_type* h)
{
    if (h->interactionMode == 0 || h->feedbackHidden)
        return;
    qd_tooltip_timer_stop(h);
    switch (h->interactionMode) {
    case 1:
    case 3:
    case 6:
        qd_drag_hide(h);
        break;
    case 2:
    case 7:
        qd_rotate_hide(h);
        break;
    case 4:
        qd_poly_hide(h);
        break;
    case 5:
        qd_point_ask_hide(h);
        qd_set_mode_cursor(h);
        break;
    default:
        break;
    }
    // Makes the next mouse move paint without erasing first, and take the mouse again for the move
    // and rotation modes.
    h->feedbackHidden = 1;
}

void qd_mode_right_press(qd_handle_type* h)
{
    if (h->interactionMode == 5 && (h->pointAsk.flags & QD_ASK_RIGHT_ENDS)) {
        qd_tooltip_timer_stop(h);
        qd_point_ask_hide(h);
        qd_temp_clear(h);
        // The mode ends before the host hears of the press, so an edit that the host starts while
        // answering passes the test for mode 0 in qd_drag_begin.
        h->interactionMode = 0;
        qd_set_mode_cursor(h);
        qd_send(h, QD_CB_MODE_RIGHT_PRESS);
        return;
    }
    h->callbackGuard = 1;
    const int32_t answer = qd_send(h, QD_CB_MODE_RIGHT_PRESS);
    h->callbackGuard = 0;
    // A negative answer ends the mode like an escape and 0 opens the mode menu; a positive one
    // means that nothing more happens here.
    if (answer < 0)
        qd_escape(h);
    else if (answer == 0)
        qd_mode_popup_menu(h);
}

void qd_mode_command(qd_handle_type* h, int id)
{
    const int mode = h->interactionMode;
    switch (id) {
    case QD_CMD_MOVE:
        if (mode == 0)
            qd_selset_move(h);
        break;
    case QD_CMD_ROTATE:
        if (mode == 0)
            qd_selset_rotate(h);
        break;
    case QD_CMD_COPY:
        if (mode == 0)
            qd_selset_copy(h);
        break;
    case QD_CMD_POLY_END:
        if (mode == 4)
            qd_poly_end(h);
        break;
    case QD_CMD_POLY_CLOSE:
        if (mode == 4)
            qd_poly_close(h);
        break;
    case QD_CMD_POLY_UNDO:
        if (mode == 4)
            qd_poly_undo(h);
        break;
    // The three ids do the same: qd_mode_accept goes by the running mode and not by the id.
    case QD_CMD_ACCEPT_MOVE:
    case QD_CMD_ACCEPT_ROTATE:
    case QD_CMD_ACCEPT_COPY:
        qd_mode_accept(h);
        break;
    default:
        break;
    }
}

void qd_mode_drag_start(qd_handle_type* h, unsigned keys)
{
    // The button must have been down for dragDelay milliseconds: with a delay of 200 and a press
    // at 1000, a move at 1150 is ignored and one at 1200 goes on.
    if (h->interactionMode != 0 || h->selection.count == 0 ||
        GetTickCount() - h->leftPressTime < h->dragDelay)
        return;
    uint16_t locks = 0;
    if (qd_selset_flags(h, &locks) != 0)
        return;
    // Starts from the pressed pixel and not the present one, so that the way the pointer went
    // during the delay counts in the displacement.
    const gm_point start = qd_pixel_to_plane(h, h->pressPixel[0], h->pressPixel[1]);
    // With Z held the drag is vertical or nothing: a lock, a plan view or a refusal does not fall
    // back to an ordinary move.
    if (qd_keys_held() & QD_KEY_Z) {
        // A drag like the others: its release ends it.
        if (!(locks & QD_OBJ_NOMOVE) && h->dragAllowedMode == 1 && !h->planView &&
            qd_drag_begin(h, 111, &start, 1) == 0)
            h->dragState = 1;
        return;
    }
    if (!(h->dragAllowedMode == 1 || (h->dragAllowedMode == 0 && h->planView)))
        return;
    // Control with copying enabled also ends here, even if the copy is locked or refused. With
    // copying disabled, control is ignored and the drag may become a move.
    if ((keys & MK_CONTROL) && qd_fnc_enabled(h, QD_FNC_DRAG_COPY)) {
        if (!(locks & QD_OBJ_NOCOPY) && qd_drag_begin(h, 117, &start, 0) == 0)
            h->dragState = 1;
        return;
    }
    // Tried before the move and without looking at the move lock, so a locked selection can still
    // be handed to the host at a snap mark. drag state 2 is set there, while 1 marks the drags run
    // here.
    if (qd_osnap_drag_begin(h, h->pressPixel[0], h->pressPixel[1]))
        return;
    if (!(locks & QD_OBJ_NOMOVE) && qd_fnc_enabled(h, QD_FNC_DRAG_MOVE) && qd_drag_begin(h, 111, &start, 0) == 0)
        h->dragState = 1;
}
