// The mouse handlers of the control's window.
#include "drawing/control/qd_mouse.h"

#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_mode_hooks.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_tooltip.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/pick/qd_pick.h"
#include "drawing/pick/qd_select_window.h"
#include "drawing/snap/qd_osnap.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_pan.h"
#include "drawing/view/qd_view_rotate.h"
#include "drawing/view/qd_view_transform.h"
#include "drawing/view/qd_view_zoom.h"

namespace {

// Turns button presses, releases and moves into view tools, selection changes and host callbacks.
// Each handler tests the possible takers in a fixed order and returns at the first one that claims
// the message, so moving a branch changes which tool wins. The tools share their state through the
// instance: pan, zoom and rotate use 0 for off, 1 for waiting for a press and 2 for dragging. A
// press starts a waiting tool, moves drive it, and a release puts it back to 1 or ends it.
// pressConsumed and pressInInteraction carry knowledge of a press to the moves and the release
// that follow it.
template <typename Op>
void runHook(qd_handle_type* h, Op qd_mode_hooks::*op)
{
    if (auto f = qd_mode_get_hooks()->*op)
        f(h);
}

// The right and bottom edges are outside: with a viewport from 0 to 800, pixel 799 is in and 800
// is not.
bool inClient(const qd_handle_type* h, int px, int py)
{
    const RECT r = qd_viewport_rect(h);
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

// Click selection is on: enable bit 10, and outside picture mode 1 or with rendered picking.
bool clickSelects(const qd_handle_type* h)
{
    return qd_fnc_enabled(h, QD_FNC_CLICK_SELECT) && (h->picMode != 1 || qd_fnc_enabled(h, QD_FNC_PICK_RENDERED));
}

// Drops the host's answer, so it serves only where nothing is left to decide; callers that need
// the answer test qd_rendered_sends and call qd_send themselves.
void sendFiltered(qd_handle_type* h, int32_t code, uint16_t bit)
{
    if (qd_rendered_sends(h, bit))
        qd_send(h, code);
}

// A view tool's button came up: back to waiting for a press, or off with its end code when it was
// a single shot.
void toolReleased(qd_handle_type* h, int16_t& state, uint16_t flags, int32_t endCode)
{
    // The state comes by reference, so the same code serves pan and zoom. A tool that goes back to
    // waiting sends no end code, as it is still on.
    if (!(flags & QD_TOOL_SINGLE)) {
        state = 1;
        return;
    }
    // Set before the send, so that a host asking from inside the callback finds the tool already
    // off.
    state = 0;
    qd_send(h, endCode);
}

// Rotation ends through qd_rotation_end, as it does for a right press, and not through
// toolReleased with an end code.
void rotationReleased(qd_handle_type* h)
{
    if (h->rotate.flags & QD_TOOL_SINGLE)
        qd_rotation_end(h);
    else
        h->rotate.state = 1;
}

// Without Shift the object under the pixel replaces the selection; with Shift it is added or taken
// out. The two early returns leave the selection as it was and therefore send no change code.
void clickSelect(qd_handle_type* h, int px, int py, WPARAM keys)
{
    const bool shift = (keys & MK_SHIFT) != 0;
    qd_object found{};
    int list = 0;
    const int index = qd_pick_at_pixel(h, px, py, &found, &list);
    if (index < 0) {
        if (shift)
            return;
        qd_selset_clear(h, 1, 1);
    } else if (!shift) {
        // Pressing an object that is already selected keeps the whole selection, so that a drag
        // following this press moves all of it and not just this object.
        if (found.selected)
            return;
        qd_selset_clear(h, 1, 1);
        qd_obj_select(h, list, index, 1);
    } else if (found.selected) {
        qd_obj_deselect(h, list, index, 1);
    } else {
        qd_obj_select(h, list, index, 1);
    }
    qd_send(h, QD_CB_SELECTION_CHANGED);
}

// Reached only when no view tool or interaction mode took the press. Shift has no effect here: the
// selection always becomes the object hit, or nothing. A nonzero answer to the selection code
// holds back the double-click code.
void onDoubleClick(qd_handle_type* h, int px, int py)
{
    if (clickSelects(h)) {
        qd_object found{};
        int list = 0;
        const int index = qd_pick_at_pixel(h, px, py, &found, &list);
        qd_selset_clear(h, 1, 1);
        if (index >= 0)
            qd_obj_select(h, list, index, 1);
        if (qd_send(h, QD_CB_SELECTION_CHANGED) != 0)
            return;
    }
    sendFiltered(h, QD_CB_DOUBLE_CLICK, QD_RMOUSE_DOUBLE);
}

// The rectangle is anchored at the pixel of the press, not at the current one, because the pointer
// has already moved when the drag is recognised. The capture keeps the moves and the release
// coming when the pointer leaves the window; qd_left_release gives it back.
void startRectSelection(qd_handle_type* h, int px, int py)
{
    qd_osnap_highlight(h, px, py, 1);
    h->rectSelection = 1;
    h->selectionRect[0] = h->pressPixel[0];
    h->selectionRect[1] = h->pressPixel[1];
    h->selectionRect[2] = px;
    h->selectionRect[3] = py;
    SetCapture(h->window);
    // Drawing the same rectangle a second time removes it. From here on it must therefore be drawn
    // once more with unchanged corners before they change or the selection ends.
    qd_pickwin_rect_xor(h);
}

} // namespace

int qd_rendered_sends(const qd_handle_type* h, uint16_t bit)
{
    // The conditional operator binds more weakly than ||, so the whole condition is turned into 1
    // or 0.
    return h->picMode != 1 || (h->renderedMouseMode & bit) ? 1 : 0;
}

void qd_rotation_start_at(qd_handle_type* h, uint16_t flags, int px, int py)
{
    // The at-once bit is kept from qd_rotate_ex because the start is made below with the caller's
    // pixel. The full flags are stored after that call, replacing whatever it left there.
    qd_rotate_ex(h, nullptr, flags & ~QD_TOOL_AT_ONCE);
    h->rotate.flags = flags;
    qd_rotation_start(h, px, py);
}

// The order is view tools, zoom window, interaction mode, double click, host, and last the
// control's own rotation and click selection. A press that meets an active tool is swallowed even
// when it starts nothing, for example a double click or a press during a running drag.
void qd_left_press(qd_handle_type* h, int px, int py, WPARAM keys, int doubleClick)
{
    if (!h->callback || h->callbackGuard)
        return;
    qd_tooltip_close(h);
    h->leftPressTime = GetTickCount();
    // Cleared for each new press and set again only where the press itself completes an action, so
    // that its release is then ignored.
    h->pressConsumed = 0;
    h->pressPixel[0] = px;
    h->pressPixel[1] = py;
    double x = 0, y = 0;
    qd_pixel_to_view(h, px, py, &x, &y);
    const bool single = !doubleClick;
    // The mode stays on, so each further left press zooms again by the factor until a right press
    // ends it. Double clicks zoom as well, so quick clicking loses no step.
    if (h->zoomCursor.on) {
        qd_zoom_about(h, x, y, h->zoomCursor.factor);
        qd_osnap_project(h);
        return;
    }
    if (h->pan.state != 0 && (h->pan.flags & QD_PAN_LEFT)) {
        if (single && h->pan.state == 1)
            qd_pan_start(h, px, py);
        return;
    }
    if (h->zoom.state != 0 && (h->zoom.flags & QD_ZOOM_LEFT)) {
        if (single && h->zoom.state == 1)
            qd_zoomdrag_start(h, py);
        return;
    }
    if (h->rotate.state != 0) {
        if (single && h->rotate.state == 1)
            qd_rotation_start(h, px, py);
        return;
    }
    // First corner: both corners start at the same pixel, for example (40, 30, 40, 30), and the
    // moves then shift the second pair. A press outside the viewport is swallowed and the tool
    // keeps waiting.
    if (h->zoomWindow.state == 1) {
        if (single && inClient(h, px, py)) {
            int* c = h->zoomWindow.corners;
            c[0] = c[2] = px;
            c[1] = c[3] = py;
            qd_zoomwin_rect_xor(h);
            h->zoomWindow.state = 2;
        }
        return;
    }
    // Second corner. A double click is accepted here, since the second of two quick presses
    // arrives as one. The old rectangle is removed before its corners change.
    if (h->zoomWindow.state == 2) {
        if (inClient(h, px, py)) {
            int* c = h->zoomWindow.corners;
            qd_zoomwin_rect_xor(h);
            c[2] = px;
            c[3] = py;
            h->zoomWindow.state = 0;
            // With the tool off from the line above, the release would otherwise reach the host as
            // an ordinary left release.
            h->pressConsumed = 1;
            qd_zoom_to_window(h, c[0], c[1], c[2], c[3]);
            qd_set_mode_cursor(h);
            qd_send(h, QD_CB_ZOOM_END);
        }
        return;
    }
    if (h->interactionMode != 0) {
        runHook(h, &qd_mode_hooks::accept);
        // Stays set until the button comes up. If the accept hook ends the mode, moves with the
        // button still down then start neither a drag of the selection nor a selection rectangle.
        h->pressInInteraction = 1;
        h->pressConsumed = 1;
        return;
    }
    if (!single) {
        onDoubleClick(h, px, py);
        return;
    }
    // A nonzero answer means the host took the press and the control does nothing more. In picture
    // mode 1 without the left bit the host is not asked and the control goes on.
    if (qd_rendered_sends(h, QD_RMOUSE_LEFT) && qd_send(h, QD_CB_LEFT_PRESS) != 0)
        return;
    if (qd_fnc_enabled(h, QD_FNC_PRESS_ROTATES)) {
        qd_rotation_start_at(h, QD_ROTATE_BY_DRAG | QD_TOOL_SINGLE | QD_TOOL_AT_ONCE, px, py);
        return;
    }
    if (clickSelects(h))
        clickSelect(h, px, py, keys);
}

void qd_left_release(qd_handle_type* h)
{
    if (h->callbackGuard)
        return;
    // Cleared ahead of the consumed test, because a press in an interaction mode sets both flags
    // and this release has to end both.
    h->pressInInteraction = 0;
    if (h->pressConsumed) {
        h->pressConsumed = 0;
        return;
    }
    qd_tooltip_close(h);
    if (h->pan.state != 0) {
        // The snap marks are placed for the new view first, so they are up to date when the host
        // receives the end code.
        qd_osnap_project(h);
        toolReleased(h, h->pan.state, h->pan.flags, QD_CB_PAN_END);
        return;
    }
    if (h->zoom.state != 0 && (h->zoom.flags & QD_ZOOM_LEFT)) {
        toolReleased(h, h->zoom.state, h->zoom.flags, QD_CB_ZOOM_END);
        return;
    }
    if (h->rotate.state != 0) {
        rotationReleased(h);
        return;
    }
    // A drag in an edit mode is set down by letting go of the button. The drag state is cleared
    // first, so the accept hook runs with the drag already over.
    if (h->interactionMode != 0 && h->dragState != 0) {
        h->dragState = 0;
        runHook(h, &qd_mode_hooks::accept);
        return;
    }
    if (h->rectSelection) {
        ReleaseCapture();
        // Removes the rectangle while its corners are still those last drawn. The corners
        // themselves stay filled after the flag is cleared.
        qd_pickwin_rect_xor(h);
        h->rectSelection = 0;
        if (HCURSOR cursor = qd_cursor_of_resource(h, QD_CURSOR_CROSS_SQUARE))
            SetCursor(cursor);
        qd_select_in_window(h);
        return;
    }
    // Releases that belong to the two zoom modes stay inside the control, for example the one
    // after the first corner of a zoom window.
    if (!h->zoomCursor.on && h->zoomWindow.state == 0)
        sendFiltered(h, QD_CB_LEFT_RELEASE, QD_RMOUSE_LEFT);
}

void qd_middle_press(qd_handle_type* h, int px, int py, WPARAM keys)
{
    if (!h->callback || h->callbackGuard)
        return;
    qd_tooltip_close(h);
    // Tested before panning, so that Ctrl with the middle button rotates even when the middle
    // button also pans.
    if ((keys & MK_CONTROL) && qd_fnc_enabled(h, QD_FNC_CTRL_MIDDLE_ROTATES)) {
        qd_rotation_start_at(h, QD_ROTATE_BY_DRAG | QD_TOOL_SINGLE, px, py);
        return;
    }
    if (qd_fnc_enabled(h, QD_FNC_MIDDLE_PAN) || (h->pan.state == 1 && (h->pan.flags & QD_PAN_MIDDLE))) {
        runHook(h, &qd_mode_hooks::suspend);
        // A pan that was off gets the middle flag, by which the release finds it; a pan already
        // waiting keeps its own flags, such as the single-shot one.
        if (h->pan.state == 0)
            h->pan.flags = QD_PAN_MIDDLE;
        qd_pan_start(h, px, py);
        return;
    }
    // Reached only without the middle-pan enable bit: a middle press during a running pan ends it.
    if (h->pan.state == 2 && (h->pan.flags & QD_PAN_MIDDLE)) {
        h->pan.state = 0;
        qd_send(h, QD_CB_PAN_END);
        return;
    }
    // A zoom drag without QD_ZOOM_LEFT belongs to the middle button. The left handlers make the
    // opposite test, so one button alone drives a given zoom.
    if (h->zoom.state != 0 && !(h->zoom.flags & QD_ZOOM_LEFT)) {
        if (h->zoom.state == 1)
            qd_zoomdrag_start(h, py);
        return;
    }
    sendFiltered(h, QD_CB_MIDDLE_PRESS, QD_RMOUSE_MIDDLE);
}

void qd_middle_release(qd_handle_type* h)
{
    if (h->callbackGuard)
        return;
    qd_tooltip_close(h);
    const bool middlePan = qd_fnc_enabled(h, QD_FNC_MIDDLE_PAN) != 0;
    if (h->pan.state != 0 && (middlePan || (h->pan.flags & QD_PAN_MIDDLE))) {
        qd_osnap_project(h);
        // With the enable bit the pan counts as a single shot whatever its flags say, so it ends
        // and sends its code instead of going back to waiting.
        toolReleased(h, h->pan.state, middlePan ? uint16_t{QD_TOOL_SINGLE} : h->pan.flags, QD_CB_PAN_END);
        return;
    }
    if (h->zoom.state != 0 && !(h->zoom.flags & QD_ZOOM_LEFT)) {
        toolReleased(h, h->zoom.state, h->zoom.flags, QD_CB_ZOOM_END);
        return;
    }
    if (h->rotate.state != 0) {
        rotationReleased(h);
        return;
    }
    sendFiltered(h, QD_CB_MIDDLE_RELEASE, QD_RMOUSE_MIDDLE);
}

// Acts first as the cancel button: the first active tool found is ended and the press goes no
// further. Only with no tool, rectangle or interaction mode active does it select and reach the
// host.
void qd_right_press(qd_handle_type* h, int px, int py)
{
    if (!h->callback || h->callbackGuard)
        return;
    qd_tooltip_close(h);
    if (h->zoomCursor.on) {
        h->zoomCursor.on = 0;
        qd_send(h, QD_CB_ZOOM_END);
        return;
    }
    if (h->zoomWindow.state != 0) {
        // Only state 2 has a rectangle on the screen; drawing in state 1 would leave one there.
        if (h->zoomWindow.state == 2)
            qd_zoomwin_rect_xor(h);
        h->zoomWindow.state = 0;
        qd_send(h, QD_CB_ZOOM_END);
        return;
    }
    if (h->zoom.state != 0) {
        h->zoom.state = 0;
        qd_send(h, QD_CB_ZOOM_END);
        return;
    }
    if (h->pan.state != 0) {
        // A pan driven by the right button cannot be cancelled with it, so here the press starts
        // the drag instead.
        if (!(h->pan.flags & QD_PAN_RIGHT)) {
            h->pan.state = 0;
            qd_send(h, QD_CB_PAN_END);
        } else if (h->pan.state == 1) {
            qd_pan_start(h, px, py);
        }
        return;
    }
    if (h->rotate.state != 0) {
        qd_rotation_end(h);
        return;
    }
    if (h->rectSelection)
        return;
    if (h->interactionMode != 0) {
        runHook(h, &qd_mode_hooks::rightPress);
        return;
    }
    if (clickSelects(h)) {
        qd_object found{};
        int list = 0;
        const int index = qd_pick_at_pixel(h, px, py, &found, &list);
        if (index >= 0) {
            // An object outside the selection becomes the only selected one, while one inside it
            // keeps the selection whole, so the menu can apply to several objects.
            if (!found.selected) {
                qd_selset_clear(h, 1, 1);
                qd_obj_select(h, list, index, 1);
            }
            if (qd_rendered_sends(h, QD_RMOUSE_RIGHT)) {
                // The handlers return at once while the guard is set, so mouse messages arriving
                // while the host is still in this callback, for example from a menu's message
                // loop, change nothing.
                h->callbackGuard = 1;
                const int32_t handled = qd_send(h, QD_CB_RIGHT_PRESS);
                h->callbackGuard = 0;
                if (handled != 0)
                    return;
            }
            runHook(h, &qd_mode_hooks::objectMenu);
            return;
        }
        qd_selset_clear(h, 1, 1);
    }
    if (qd_rendered_sends(h, QD_RMOUSE_RIGHT)) {
        // Guarded as above, but the answer is not used, since no object menu follows over empty
        // space.
        h->callbackGuard = 1;
        qd_send(h, QD_CB_RIGHT_PRESS);
        h->callbackGuard = 0;
    }
}

void qd_right_release(qd_handle_type* h)
{
    if (h->callbackGuard)
        return;
    if (h->pan.state != 0 && (h->pan.flags & QD_PAN_RIGHT)) {
        qd_osnap_project(h);
        toolReleased(h, h->pan.state, h->pan.flags, QD_CB_PAN_END);
        return;
    }
    sendFiltered(h, QD_CB_RIGHT_RELEASE, QD_RMOUSE_RIGHT);
}

void qd_mouse_move(qd_handle_type* h, int px, int py, WPARAM keys)
{
    if (h->callbackGuard)
        return;
    POINT screen{px, py};
    ClientToScreen(h->window, &screen);
    qd_module_state* module = qd_module();
    // Windows also sends a move when the pointer has not moved, for instance when a window appears
    // beneath it. Without this test such a move would close the tooltip as soon as it is shown.
    if (h->tooltipWindow && module->lastCursorScreen[0] == screen.x && module->lastCursorScreen[1] == screen.y)
        return;
    module->lastCursorScreen[0] = screen.x;
    module->lastCursorScreen[1] = screen.y;
    qd_tooltip_close(h);
    // Done before qd_osnap_highlight below, which would otherwise work with marks of an earlier
    // view.
    if (h->marksStale)
        qd_osnap_project(h);
    // Outside the viewport the host gets 1 instead of 0, and no tool follows the pointer: a
    // selection rectangle keeps the last corner it had inside.
    if (!inClient(h, px, py)) {
        qd_send_ex(h, QD_CB_MOUSE_MOVE, 1, 0);
        if (!h->rectSelection && !h->zoomCursor.on && h->zoomWindow.state == 0 && h->interactionMode != 0)
            runHook(h, &qd_mode_hooks::suspend);
        return;
    }
    const bool left = (keys & MK_LBUTTON) != 0, middle = (keys & MK_MBUTTON) != 0, right = (keys & MK_RBUTTON) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
    // In a vertical move the edit mode sets the cursor point itself.
    if (h->interactionMode != 6) {
        h->cursorPoint = qd_pixel_to_plane(h, px, py);
        qd_grid_snap(h, &h->cursorPoint);
        h->cursorElevation = h->elevation;
    }
    // Sent once the cursor point is up to date and before the tools take the move, so the host
    // also hears of moves during a drag.
    qd_send_ex(h, QD_CB_MOUSE_MOVE, 0, 0);
    if (h->rectSelection) {
        // Remove, change, draw again: changing the corners first would leave the old rectangle on
        // the screen.
        qd_pickwin_rect_xor(h);
        h->selectionRect[2] = px;
        h->selectionRect[3] = py;
        qd_pickwin_rect_xor(h);
        return;
    }
    if (h->zoomCursor.on || h->zoomWindow.state == 1)
        return;
    if (h->zoomWindow.state == 2) {
        qd_zoomwin_rect_xor(h);
        h->zoomWindow.corners[2] = px;
        h->zoomWindow.corners[3] = py;
        qd_zoomwin_rect_xor(h);
        return;
    }
    if (h->pan.state != 0) {
        if (h->pan.state == 2) {
            if (left || right || middle) {
                qd_pan_move(h, px, py);
            } else {
                // No button is down although the drag is running, so its release did not arrive
                // here. The pan ends completely, even one that is not a single shot.
                h->pan.state = 0;
                qd_send(h, QD_CB_PAN_END);
            }
        }
        return;
    }
    if (h->zoom.state != 0) {
        if (h->zoom.state == 2) {
            if (left || middle) {
                qd_zoomdrag_move(h, py);
            } else {
                h->zoom.state = 0;
                qd_send(h, QD_CB_ZOOM_END);
            }
        }
        return;
    }
    if (h->rotate.state != 0) {
        if (h->rotate.state == 2) {
            // The middle button counts only together with Ctrl, so letting go of Ctrl also stops
            // the turning. The tool then waits in state 1 and no code is sent.
            if (!left && !(ctrl && middle))
                h->rotate.state = 1;
            else
                qd_rotation_move(h, px, py, qd_keys_held());
        }
        return;
    }
    qd_osnap_highlight(h, px, py, 0);
    if (h->interactionMode != 0) {
        runHook(h, &qd_mode_hooks::mouseMove);
        return;
    }
    // Catches a middle button that is already down with no pan running. Ctrl is excluded because
    // Ctrl with the middle button belongs to rotation.
    if (qd_fnc_enabled(h, QD_FNC_MIDDLE_PAN) && !ctrl && middle) {
        runHook(h, &qd_mode_hooks::suspend);
        h->pan.flags = QD_PAN_MIDDLE;
        qd_pan_start(h, px, py);
        qd_set_mode_cursor(h);
        return;
    }
    // Ctrl with the left button rotates only while nothing is selected; with a selection the same
    // movement is left to the drag code below.
    if ((qd_fnc_enabled(h, QD_FNC_CTRL_LEFT_ROTATES) && h->selection.count == 0 && ctrl && left) ||
        (qd_fnc_enabled(h, QD_FNC_CTRL_MIDDLE_ROTATES) && ctrl && middle)) {
        qd_rotation_start_at(h, QD_ROTATE_BY_DRAG | QD_TOOL_SINGLE, px, py);
        qd_set_mode_cursor(h);
        return;
    }
    // A rendered picture without the edit bit stops here, so it gets no drag, selection rectangle
    // or tooltip timer.
    if (h->picMode == 1 && !qd_fnc_enabled(h, QD_FNC_RENDERED_EDIT))
        return;
    // A drag of the selection belongs to the edit modes, which start it through their own code.
    if (left && !shift && (qd_fnc_enabled(h, QD_FNC_DRAG_MOVE) || qd_fnc_enabled(h, QD_FNC_DRAG_COPY)) &&
        h->selection.count > 0 && !h->pressInInteraction) {
        if (auto dragStart = qd_mode_get_hooks()->dragStart)
            dragStart(h, static_cast<unsigned>(keys));
        // Returns even when no hook is installed, so dragging a selection never turns into a
        // rectangle. Holding Shift skips this branch and allows a rectangle despite the selection.
        return;
    }
    if (qd_fnc_enabled(h, QD_FNC_RECT_SELECT) && left && !h->pressInInteraction) {
        startRectSelection(h, px, py);
        return;
    }
    // The pointer rests here: when the timer runs out the host may give a text.
    if (qd_fnc_enabled(h, QD_FNC_TOOLTIPS))
        qd_tooltip_timer_start(h);
}
