// Popup menus of the modes and the objects.
#include "drawing/editmode/qd_edit_menus.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_texts.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/snap/qd_osnap.h"

#include <vector>

namespace {

// Builds the popup menus as plain item lists, then copies them out for a caller or shows them at
// the pointer. modeItems chooses by the interaction mode and objectItems by the locks of the
// selection; both feed copyItems as well as showMenu, so a shown menu follows the same rules as
// the list a caller reads. The chosen item comes back as a window command. qd_osnap_drag_begin
// stands apart: it offers a press near a snap mark to the host.
constexpr int32_t kSnapDrag = 135;
constexpr int kDragSearchPixels = 6;
constexpr int kTextCancel = 12, kTextMove = 21, kTextRotate = 22, kTextCopy = 23, kTextDelete = 24,
              kTextProperties = 25, kTextEndPoly = 61, kTextClosePoly = 62, kTextUndoPoint = 63,
              kTextCancelPoly = 64, kTextEndMove = 71, kTextEndRotate = 72, kTextEndCopy = 73;

using Items = std::vector<qd_menu_item>;

Items modeItems(const qd_handle_type* h)
{
    const qd_menu_item separator{0, 0, 1};
    const int n = h->polylinePoints.count;
    switch (h->interactionMode) {
    case 1:
    case 6:
        return {{QD_CMD_ACCEPT_MOVE, kTextEndMove, 1}, separator, {QD_CMD_ESCAPE, kTextCancel, 1}};
    case 2:
        return {{QD_CMD_ACCEPT_ROTATE, kTextEndRotate, 1}, separator, {QD_CMD_ESCAPE, kTextCancel, 1}};
    case 3:
        return {{QD_CMD_ACCEPT_COPY, kTextEndCopy, 1}, separator, {QD_CMD_ESCAPE, kTextCancel, 1}};
    case 4:
        // End and close exclude each other through polyline.closed: an open line needs 2 points to
        // be ended, a closed one 3. With closed set and n = 2 both are grey, and only undo and
        // cancel can be chosen.
        return {{QD_CMD_POLY_END, kTextEndPoly, !h->polyline.closed && n >= 2},
                {QD_CMD_POLY_CLOSE, kTextClosePoly, h->polyline.closed && n >= 3},
                separator,
                {QD_CMD_POLY_UNDO, kTextUndoPoint, n > 0},
                separator,
                {QD_CMD_MODE_CANCEL, kTextCancelPoly, 1}};
    default:
        return {};
    }
}

Items objectItems(qd_handle_type* h)
{
    uint16_t locks = 0;
    qd_selset_flags(h, &locks);
    // Mode 1 allows dragging in either view, mode 0 only in plan view, and other values forbid it.
    // Move, rotate and copy need this besides their own lock, while delete looks at its lock
    // alone.
    const bool drag = h->dragAllowedMode == 1 || (h->dragAllowedMode == 0 && h->planView);
    const qd_menu_item separator{0, 0, 1};
    return {{QD_CMD_MOVE, kTextMove, drag && !(locks & QD_OBJ_NOMOVE)},
            {QD_CMD_ROTATE, kTextRotate, drag && !(locks & QD_OBJ_NOROTATE)},
            separator,
            {QD_CMD_COPY, kTextCopy, drag && !(locks & QD_OBJ_NOCOPY)},
            separator,
            {QD_CMD_DELETE, kTextDelete, !(locks & QD_OBJ_NODELETE)},
            separator,
            {QD_CMD_PROPERTIES, kTextProperties, h->selection.count <= 1 && !(locks & QD_OBJ_NOPROPERTIES)}};
}

int copyItems(const Items& from, qd_menu_item* items, int max)
{
    // Counts the items written, not those available: a null items or a max of 0 gives 0, and a
    // longer list is cut at max.
    int n = 0;
    for (const qd_menu_item& item : from)
        if (n < max && items)
            items[n++] = item;
    return n;
}

// Shows the menu at the cursor with the callback guard set; the mouse is released while it is
// open and taken again afterwards.
void showMenu(qd_handle_type* h, const Items& items)
{
    if (!h->window || items.empty())
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (const qd_menu_item& item : items) {
        if (item.id == 0)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING | (item.enabled ? 0u : MF_GRAYED), static_cast<UINT_PTR>(item.id),
                        qd_wtext_get(item.textId));
    }
    const bool captured = GetCapture() == h->window;
    if (captured)
        ReleaseCapture();
    POINT at{};
    GetCursorPos(&at);
    h->callbackGuard = 1;
    // Without TPM_RETURNCMD the choice reaches h->window as WM_COMMAND, so the return value is not
    // needed here.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, h->window, nullptr);
    h->callbackGuard = 0;
    DestroyMenu(menu);
    if (captured)
        SetCapture(h->window);
    qd_set_mode_cursor(h);
}

} // namespace

int qd_mode_menu_items(const qd_handle_type* h, qd_menu_item* items, int max)
{
    return copyItems(modeItems(h), items, max);
}

int qd_object_menu_items(qd_handle_type* h, qd_menu_item* items, int max)
{
    return copyItems(objectItems(h), items, max);
}

void qd_mode_popup_menu(qd_handle_type* h)
{
    showMenu(h, modeItems(h));
}

void qd_object_popup_menu(qd_handle_type* h)
{
    showMenu(h, objectItems(h));
}

int qd_osnap_drag_begin(qd_handle_type* h, int px, int py)
{
    const int16_t saved = h->osnap.searchDistance;
    h->osnap.searchDistance = kDragSearchPixels;
    const int index = qd_osnap_nearest_mark(h, px, py, 0);
    // Put back before the result is tested, so that no return below leaves the 6 pixels in the
    // handle.
    h->osnap.searchDistance = saved;
    if (index < 0)
        return 0;
    const auto* mark = static_cast<const qd_osnap_mark*>(qdarray_at(&h->osnap.marks, index));
    // Stored before the message, so that the host finds the mark's point in the handle while it
    // answers.
    h->hostPoint = mark->point;
    if (qd_send_ex(h, kSnapDrag, static_cast<int32_t>(mark->objectId), 0) <= 0)
        return 0;
    h->dragState = 2;
    if (h->hostCursor)
        SetCursor(h->hostCursor);
    return 1;
}
