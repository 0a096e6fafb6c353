// Keys, commands and the Escape action of the control's window.
#include "drawing/control/qd_keys.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_mode_hooks.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_mouse.h"
#include "drawing/control/qd_tooltip.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_rotate.h"
#include "drawing/view/qd_view_tools.h"

namespace {

// Turns key and command messages into actions on the instance: a handler acts itself, calls an
// installed mode hook or passes the event to the host callback. The Escape key, the Escape command
// and the host's cancel call all end in qd_escape, which stops one running tool per call. A
// command goes to the host first and reaches builtInCommand when the host answers 0. The Delete
// key and the delete command share deleteSelection. Plain key and character events reach the host
// only while QD_FNC_HOST_KEYS is on.
constexpr WPARAM kKeyZ = 'Z';

bool hostKeys(const qd_handle_type* h)
{
    return qd_fnc_enabled(h, QD_FNC_HOST_KEYS) != 0;
}

void deleteSelection(qd_handle_type* h)
{
    // In the rendered picture (picMode 1) deleting also needs QD_FNC_RENDERED_EDIT; in the line
    // pictures a selection is enough.
    if (h->selection.count == 0 || (h->picMode == 1 && !qd_fnc_enabled(h, QD_FNC_RENDERED_EDIT)))
        return;
    uint16_t flags = 0;
    // Nothing is deleted when the flags cannot be obtained or when they carry QD_OBJ_NODELETE.
    if (qd_selset_flags(h, &flags) != 0 || (flags & QD_OBJ_NODELETE))
        return;
    qd_selset_delete_objects(h);
}

void builtInCommand(qd_handle_type* h, int id)
{
    const qd_mode_hooks* hooks = qd_mode_get_hooks();
    switch (id) {
    case QD_CMD_DELETE:
        deleteSelection(h);
        break;
    case QD_CMD_PROPERTIES:
        qd_properties_command(h);
        break;
    case QD_CMD_MODE_CANCEL:
        if (h->interactionMode != 0 && hooks->cancel)
            hooks->cancel(h);
        break;
    case QD_CMD_ESCAPE:
        qd_escape(h);
        break;
    case QD_CMD_MOVE:
    case QD_CMD_ROTATE:
    case QD_CMD_COPY:
    case QD_CMD_POLY_END:
    case QD_CMD_POLY_CLOSE:
    case QD_CMD_POLY_UNDO:
    case QD_CMD_ACCEPT_MOVE:
    case QD_CMD_ACCEPT_ROTATE:
    case QD_CMD_ACCEPT_COPY:
        if (hooks->command)
            hooks->command(h, id);
        break;
    default:
        break;
    }
}

} // namespace

int qd_escape(qd_handle_type* h)
{
    // With the guard set nothing changes, and even the tooltip stays.
    if (h->callbackGuard)
        return -1;
    qd_tooltip_close(h);
    // The branches exclude each other, so one call ends just the first active tool. With a pan
    // running inside an interaction mode, the first Escape sends QD_CB_PAN_END and the next one
    // cancels the mode. State is cleared before the host is told, so a callback that reads the
    // instance finds the tool already ended.
    if (h->zoomCursor.on) {
        h->zoomCursor.on = 0;
        qd_send(h, QD_CB_ZOOM_END);
    } else if (h->pan.state != 0) {
        h->pan.state = 0;
        qd_send(h, QD_CB_PAN_END);
    } else if (h->zoom.state != 0) {
        h->zoom.state = 0;
        qd_send(h, QD_CB_ZOOM_END);
    } else if (h->rotate.state != 0) {
        qd_rotation_end(h);
    } else if (h->zoomWindow.state != 0) {
        // Only state 2 needs the XOR drawing: drawing the same rectangle a second time restores
        // the pixels under it.
        if (h->zoomWindow.state == 2)
            qd_zoomwin_rect_xor(h);
        h->zoomWindow.state = 0;
        qd_send(h, QD_CB_ZOOM_END);
    } else if (h->interactionMode != 0) {
        if (auto cancel = qd_mode_get_hooks()->cancel)
            cancel(h);
    } else {
        qd_send(h, QD_CB_ESCAPE_IDLE);
    }
    return 0;
}

int qd_cancel(qd_handle_type* h)
{
    // qd_escape reads through the handle without a check, so this entry validates it first.
    return qd_check_handle(h) ? qd_escape(h) : -1;
}

void qd_command(qd_handle_type* h, int id)
{
    qd_tooltip_close(h);
    if (qd_send_ex(h, QD_CB_COMMAND, id, 0) == 0)
        builtInCommand(h, id);
    // Runs whichever side handled the command, since either may have changed the running tool or
    // mode.
    qd_set_mode_cursor(h);
}

int qd_properties_command(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->selection.count == 1) {
        // A count of 1 makes index 0 valid.
        const auto* item = static_cast<const qd_selset_item*>(qdarray_at(&h->selection, 0));
        qd_send_ex(h, QD_CB_PROPERTIES_ONE, item->id, 0);
    } else if (h->selection.count > 1) {
        qd_send(h, QD_CB_PROPERTIES_MANY);
    }
    return 0;
}

void qd_key_down(qd_handle_type* h, WPARAM key)
{
    // While an interaction mode runs, a key press by itself leaves the tooltip open.
    if (h->interactionMode == 0)
        qd_tooltip_close(h);
    switch (key) {
    case VK_CONTROL:
        // GetKeyState is negative while the key is down, so Ctrl pressed with the middle button
        // held turns a pan into a rotation.
        if (GetKeyState(VK_MBUTTON) < 0 && qd_fnc_enabled(h, QD_FNC_CTRL_MIDDLE_ROTATES)) {
            // The pan is closed and reported before the rotation starts, so the host sees the two
            // tools one after the other.
            if (h->pan.state != 0) {
                qd_osnap_project(h);
                h->pan.state = 0;
                qd_send(h, QD_CB_PAN_END);
            }
            const POINT p = qd_cursor_pixel(h);
            qd_rotation_start_at(h, QD_ROTATE_BY_DRAG | QD_TOOL_SINGLE, p.x, p.y);
            qd_set_mode_cursor(h);
        } else if (hostKeys(h)) {
            qd_send_ex(h, QD_CB_KEY_DOWN, VK_CONTROL, 0);
        }
        break;
    case VK_ESCAPE:
        qd_escape(h);
        qd_set_mode_cursor(h);
        break;
    case VK_DELETE:
        // With QD_FNC_DELETE_KEY on, the host gets no key event for Delete, even when nothing
        // could be deleted; with it off, Delete is an ordinary host key.
        if (qd_fnc_enabled(h, QD_FNC_DELETE_KEY))
            deleteSelection(h);
        else if (hostKeys(h))
            qd_send_ex(h, QD_CB_KEY_DOWN, VK_DELETE, 0);
        break;
    default:
        if (hostKeys(h))
            qd_send_ex(h, QD_CB_KEY_DOWN, static_cast<int32_t>(key), 0);
        break;
    }
}

void qd_key_up(qd_handle_type* h, WPARAM key)
{
    // The release of Z is consumed here even when no elevationKey hook is installed, so the host
    // does not get it in this state.
    if (key == kKeyZ && h->interactionMode == 5 && (h->pointAsk.flags & 4)) {
        qd_tooltip_close(h);
        if (auto elevationKey = qd_mode_get_hooks()->elevationKey)
            elevationKey(h);
        return;
    }
    if (!hostKeys(h))
        return;
    qd_tooltip_close(h);
    // Delete is held back on release exactly when its press was handled by the control, so the
    // host does not see a release without a press.
    if (key == VK_ESCAPE || (key == VK_DELETE && qd_fnc_enabled(h, QD_FNC_DELETE_KEY)))
        return;
    qd_send_ex(h, QD_CB_KEY_UP, static_cast<int32_t>(key), 0);
}

void qd_char(qd_handle_type* h, WPARAM character)
{
    if (!hostKeys(h) || character == L'z' || character == L'Z')
        return;
    qd_tooltip_close(h);
    qd_send_ex(h, QD_CB_CHAR, static_cast<int32_t>(character), 0);
}
