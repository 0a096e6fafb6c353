// The control's cursors and the choice among them.
#include "drawing/control/qd_cursor.h"

#include "drawing/control/qd_module.h"

namespace {

// The position of an id here is also its slot in h->cursors. Loading and lookup both rely on that,
// so a new cursor needs an entry here and a larger QD_CURSOR_COUNT.
constexpr int kResources[QD_CURSOR_COUNT] = {11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
// Resources of the host cursor codes 1 to 11.
constexpr int kCodeResources[11] = {13, 17, 18, 21, 15, 16, 24, 22, 23, 25, 27};

HCURSOR arrow()
{
    return LoadCursorW(nullptr, IDC_ARROW);
}

// 1 and the cursor when it is loaded; 0 (leave the cursor) otherwise.
int loaded(HCURSOR candidate, HCURSOR* cursor)
{
    if (!candidate)
        return 0;
    *cursor = candidate;
    return 1;
}

} // namespace

// The images are loaded unshared and at their own size, so the instance owns them and
// qd_cursors_destroy has to destroy them.
void qd_cursors_load(qd_handle_type* h)
{
    const HINSTANCE module = qd_module()->instance;
    for (int i = 0; i < QD_CURSOR_COUNT; ++i)
        h->cursors[i] = static_cast<HCURSOR>(LoadImageW(module, MAKEINTRESOURCEW(kResources[i]), IMAGE_CURSOR, 0, 0, 0));
}

void qd_cursors_destroy(qd_handle_type* h)
{
    for (HCURSOR& cursor : h->cursors) {
        if (cursor)
            DestroyCursor(cursor);
        // With the slot null, a second call does nothing and a lookup finds no destroyed cursor.
        cursor = nullptr;
    }
}

HCURSOR qd_cursor_of_resource(const qd_handle_type* h, int resource)
{
    for (int i = 0; i < QD_CURSOR_COUNT; ++i)
        if (kResources[i] == resource)
            return h->cursors[i];
    return nullptr;
}

// Goes from code to resource id to slot: code 7 reads entry 6, resource 24, the arc for rotating
// in plan.
HCURSOR qd_cursor_of_code(const qd_handle_type* h, int code)
{
    return code >= 1 && code <= 11 ? qd_cursor_of_resource(h, kCodeResources[code - 1]) : nullptr;
}

// The first state that matches wins: guard, rectangle selection, view tools, interaction mode,
// host cursor, arrow. A pan started during a move therefore shows the hand, and the move cursor
// returns when the pan ends.
int qd_mode_cursor(const qd_handle_type* h, int insideClient, HCURSOR* cursor)
{
    if (!h || h->callbackGuard) {
        *cursor = arrow();
        return 1;
    }
    // Returning 1 with a null cursor makes SetCursor hide the pointer, unlike 0, which leaves the
    // present one.
    if (h->rectSelection) {
        *cursor = nullptr;
        return 1;
    }
    if (h->zoomCursor.on)
        return loaded(qd_cursor_of_code(h, 1), cursor);
    if (h->zoomWindow.state == 1)
        return loaded(qd_cursor_of_code(h, 2), cursor);
    if (h->zoomWindow.state == 2)
        return loaded(qd_cursor_of_code(h, 3), cursor);
    if (h->pan.state == 1)
        return loaded(qd_cursor_of_code(h, 5), cursor);
    if (h->pan.state == 2)
        return loaded(qd_cursor_of_code(h, 6), cursor);
    if (h->zoom.state != 0)
        return loaded(qd_cursor_of_code(h, 4), cursor);
    if (h->rotate.state == 1)
        return loaded(qd_cursor_of_resource(h, QD_CURSOR_ROTATE_OPEN), cursor);
    if (h->rotate.state == 2) {
        HCURSOR tilt = qd_cursor_of_resource(h, QD_CURSOR_ROTATE_TILT);
        // When the tilt cursor was not loaded, the closed hand stands in for it.
        if (h->rotate.axis == QD_AXIS_SCREEN_X && tilt)
            return loaded(tilt, cursor);
        return loaded(qd_cursor_of_resource(h, QD_CURSOR_ROTATE_CLOSED), cursor);
    }
    if (h->interactionMode == 5 && h->dragState == 2)
        return loaded(qd_cursor_of_resource(h, QD_CURSOR_SNAP_DRAG), cursor);
    switch (h->interactionMode) {
    case 0:
        break;
    // Polyline drawing hides the pointer inside the client area and shows the arrow outside.
    case 4:
        *cursor = insideClient ? nullptr : arrow();
        return 1;
    case 1:
        return loaded(qd_cursor_of_code(h, 8), cursor);
    case 6:
        return loaded(qd_cursor_of_code(h, 10), cursor);
    case 3:
        return loaded(qd_cursor_of_code(h, 9), cursor);
    case 2:
        return loaded(qd_cursor_of_code(h, 7), cursor);
    // Takes point asking (5) when nothing is dragged, tilt (7) and any other mode without a case.
    default:
        return loaded(qd_cursor_of_resource(h, QD_CURSOR_CROSS_SQUARE), cursor);
    }
    // Reached only with no tool or mode running; a cursor handle from the host goes before a
    // cursor code.
    if (h->hostCursor) {
        *cursor = h->hostCursor;
        return 1;
    }
    if (h->hostCursorCode >= 1 && h->hostCursorCode <= 11)
        return loaded(qd_cursor_of_code(h, h->hostCursorCode), cursor);
    *cursor = arrow();
    return 1;
}

void qd_set_mode_cursor(qd_handle_type* h)
{
    // A null instance passes this test and gets the arrow.
    if (h && !h->window)
        return;
    bool inside = false;
    if (h) {
        POINT p{};
        RECT client{};
        GetCursorPos(&p);
        ScreenToClient(h->window, &p);
        GetClientRect(h->window, &client);
        // In a client area 800 pixels wide, x 797 is the last one inside.
        inside = p.x >= client.left && p.y >= client.top && p.x < client.right - 2 && p.y < client.bottom - 2;
    }
    HCURSOR cursor = nullptr;
    if (qd_mode_cursor(h, inside, &cursor))
        SetCursor(cursor);
}
