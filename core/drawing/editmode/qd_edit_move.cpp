// Moves, vertical moves and copies of the selection.
#include "drawing/editmode/qd_edit_move.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/editmode/qd_edit_common.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_obj_flags.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/pointask/qd_pointask_geometry.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>
#include <cstdlib>

namespace {

// Runs the interactive move, vertical move and copy of the selection. qd_drag_begin asks the host,
// sets the mode and builds the dragged picture; the mouse handlers turn the pointer into
// edit.displacement, measured from edit.start, and showDisplaced redraws the picture; the end
// functions turn the displacement into one system with qd_drag_cs and apply it. A move leaves the
// objects alone until its end, whereas a copy puts real objects with negative ids into the lists
// at its start, which its end must number or remove. feedbackHidden has to match the screen,
// because a second paint erases the picture.
constexpr int32_t kMoveStart = 111, kMoveApply = 112, kMoveCancelled = 113, kMoveDone = 141;
constexpr int32_t kCopyStart = 117, kCopyApply = 118, kCopyCancelled = 119, kCopyDone = 143;
constexpr int kShortCopyPixels = 5;

// The sign bit marks a copy that is still being dragged: the copy of object 7 gets the id
// 0xFFFFFFF9, which is -7 as a signed number. Ordinary ids must therefore stay below 0x80000000.
bool isCopyId(uint32_t id)
{
    return static_cast<int32_t>(id) < 0;
}

// Copies of the selected objects with negated ids, appended to their lists and selected instead
// of the originals.
void makeCopies(qd_handle_type* h)
{
    h->edit.listCounts[0] = h->objectLists[0].count;
    h->edit.listCounts[1] = h->objectLists[1].count;
    qdarray copies;
    qdarray_init(&copies, sizeof(qd_object));
    // Read before the selection is emptied, since the selection says which objects to copy.
    qd_selset_read_objects(h, &copies);
    qd_selset_clear(h, 1, 1);
    qdarray_release(&h->selection);
    for (int i = 0; i < copies.count; ++i) {
        auto* o = static_cast<qd_object*>(qdarray_at(&copies, i));
        o->id = static_cast<uint32_t>(-static_cast<int32_t>(o->id));
        o->selected = 0;
        const int list = (o->flags & QD_OBJ_LIST0) ? 0 : 1;
        if (qdarray_append(&h->objectLists[list], o) != 0) {
            qd_object_free_models(o);
            continue;
        }
        qd_object_init(o); // the list owns the models now
        qd_obj_select(h, list, h->objectLists[list].count - 1, 0);
    }
    qd_objlist_free(&copies);
}

// Removes every object whose id is negative: the copies of the running copy, and nothing the host
// added meanwhile.
void removeCopies(qd_handle_type* h)
{
    // The inner loop runs backwards because a deletion moves the later entries down; a forward
    // loop would skip the entry after each deleted one.
    for (int list = 0; list < 2; ++list)
        for (int i = h->objectLists[list].count - 1; i >= 0; --i)
            if (isCopyId(static_cast<const qd_object*>(qdarray_at(&h->objectLists[list], i))->id))
                qd_objlist_delete(h, list, i);
}

// Gives the kept copies free ids, in their records and in the selection.
void numberCopies(qd_handle_type* h)
{
    for (int list = 0; list < 2; ++list) {
        for (int i = 0; i < h->objectLists[list].count; ++i) {
            const uint32_t id = static_cast<const qd_object*>(qdarray_at(&h->objectLists[list], i))->id;
            if (!isCopyId(id))
                continue;
            const int32_t fresh = qd_new_object_id(h);
            if (fresh > 0)
                qd_obj_change_id(h, static_cast<int32_t>(id), fresh);
        }
    }
    qd_selset_resolve(h);
}

// Runs before removeCopies, while the ids in the selection still lead to objects whose selected
// mark can be cleared. An id without an object is passed over.
void emptySelection(qd_handle_type* h)
{
    for (int i = 0; i < h->selection.count; ++i) {
        const auto* item = static_cast<const qd_selset_item*>(qdarray_at(&h->selection, i));
        if (qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(item->id), nullptr, nullptr))
            o->selected = 0;
    }
    qdarray_release(&h->selection);
}

void paintDragged(qd_handle_type* h)
{
    qd_temp_picture_paint(h, 2);
}

// The increment sign in place of every d that starts a quantity.
void setMoveTemplate(qd_handle_type* h, bool vertical)
{
    qd_edit_set_template(h, vertical ? L"\u2206Z=%Z" : L"\u2206X=%X \u2206Y=%Y");
}

} // namespace

int qd_drag_begin(qd_handle_type* h, int32_t code, const gm_point* point, int vertical)
{
    if (!qd_check_handle(h) || h->selection.count == 0 || h->interactionMode != 0)
        return -1;
    qd_temp_reset(h, 0);
    // Cleared just before the question, so that only a start point the host gives while answering
    // counts.
    h->edit.hostStartGiven = 0;
    if (qd_send(h, code) != 0)
        return -1;
    qd_edit_state& e = h->edit;
    e.start = qd_edit_start_point(h, point);
    h->elevation = e.start.z;
    qd_grid_snap(h, &e.start);
    e.dragDirection = {1, 0, 0};
    e.dragRotated = 0;
    e.displacement = {0, 0, 0};
    gm_cs_identity(&h->lastEditSystem);
    const bool copy = code == kCopyStart;
    // The copy code wins over vertical: 117 gives mode 3 whatever vertical says.
    h->interactionMode = copy ? 3 : (vertical ? 6 : 1);
    h->feedbackHidden = 0;
    // Has to come before the temporary picture is built, because it replaces the originals in the
    // selection by their copies, and the copies are what is dragged.
    if (copy)
        makeCopies(h);
    qd_selset_build_temp(h);
    if (!copy && h->window)
        qd_selset_paint(h, 1, 1);
    paintDragged(h);
    h->pointAsk.base = h->pointAsk.current = e.start;
    if (h->window) {
        // Displacements count from the start point, so the pointer is set on it; otherwise the
        // first mouse move would make the picture jump.
        POINT p = qd_world_to_pixel(h, &e.start);
        ClientToScreen(h->window, &p);
        SetCursorPos(p.x, p.y);
        SetCapture(h->window);
        qd_set_mode_cursor(h);
    }
    setMoveTemplate(h, h->interactionMode == 6);
    return 0;
}

int qd_selset_move(qd_handle_type* h)
{
    return qd_drag_begin(h, kMoveStart, nullptr, 0);
}
int qd_selset_move_p(qd_handle_type* h, const gm_point* start)
{
    return qd_drag_begin(h, kMoveStart, start, 0);
}
int qd_selset_zmove(qd_handle_type* h)
{
    return qd_drag_begin(h, kMoveStart, nullptr, 1);
}
int qd_selset_zmove_p(qd_handle_type* h, const gm_point* start)
{
    return qd_drag_begin(h, kMoveStart, start, 1);
}
int qd_selset_copy(qd_handle_type* h)
{
    return qd_drag_begin(h, kCopyStart, nullptr, 0);
}
int qd_selset_copy_p(qd_handle_type* h, const gm_point* start)
{
    return qd_drag_begin(h, kCopyStart, start, 0);
}

int qd_drag_rotate(qd_handle_type* h, const gm_point* from, const gm_point* to)
{
    if (!qd_check_handle(h) || !from || !to)
        return -1;
    qd_view_tools_end(h);
    double a = gm_vector_angle(from, to);
    const gm_point up{0, 0, 1};
    gm_point n{};
    gm_vector_crossproduct_normalized(&up, from, &n);
    // The angle between two vectors carries no sign. n points 90 degrees to the left of from, so a
    // vector more than 90 degrees away from n lies to the right: from (1,0,0) and to (0,-1,0) give
    // n = (0,1,0), 180 degrees between n and to, and a = -pi/2.
    if (gm_vector_angle(&n, to) > 1.570796326794895)
        a = -a;
    // Adds to earlier turns of the same drag, until qd_drag_begin sets the direction back to
    // (1,0,0). The picture follows at the next showDisplaced.
    gm_point_rotate_by_z(&h->edit.dragDirection, a);
    h->edit.dragRotated = 1;
    return 0;
}

void qd_drag_cs(const qd_handle_type* h, gm_cs* cs)
{
    const qd_edit_state& e = h->edit;
    if (!e.dragRotated) {
        qd_translation_cs(cs, &e.displacement);
        return;
    }
    const gm_point up{0, 0, 1}, x{1, 0, 0};
    // y is negated because the axes act as the rows of the turn: direction (0,1,0) gives the x
    // axis (0,-1,0) and the y axis (1,0,0), so an offset (1,0,0) from the start becomes (0,1,0).
    // The second system has its origin at minus the end point and so adds the end point after the
    // turn.
    const gm_point turned{e.dragDirection.x, -e.dragDirection.y, 0};
    const gm_point end{-(e.start.x + e.displacement.x), -(e.start.y + e.displacement.y), -(e.start.z + e.displacement.z)};
    gm_cs atStart{}, atEnd{};
    gm_cs_init(&atStart, &e.start, &turned, nullptr, &up);
    gm_cs_init(&atEnd, &end, &x, nullptr, &up);
    gm_cs_multiply(&atStart, &atEnd, cs);
}

int qd_curpos_get_zmove_dz(qd_handle_type* h, double* dz)
{
    // Set before the checks, so that a refused call leaves 0.0 and not an old value.
    if (dz)
        *dz = 0.0;
    if (!qd_check_handle(h) || !dz || h->interactionMode != 6)
        return -1;
    *dz = h->edit.displacement.z;
    return 0;
}

void qd_drag_hide(qd_handle_type* h)
{
    // The test keeps a repeated call from painting the erased picture back.
    if (!h->feedbackHidden) {
        paintDragged(h);
        h->feedbackHidden = 1;
    }
    qd_edit_release_capture(h);
}

namespace {

// Shows the dragged picture at the displacement and the tooltip again.
void showDisplaced(qd_handle_type* h)
{
    // The old picture must be erased before the transform changes it. After a hide there is
    // nothing to erase, but the mouse was released and has to be taken again.
    if (!h->feedbackHidden)
        paintDragged(h);
    else if (h->window)
        SetCapture(h->window);
    qd_drag_cs(h, &h->lastEditSystem);
    qd_temp_picture_transform(h, &h->lastEditSystem);
    paintDragged(h);
    h->feedbackHidden = 0;
    if (h->pointAsk.prompt[0])
        qd_tooltip_timer_start(h);
}

} // namespace

void qd_move_mouse_move(qd_handle_type* h, int px, int py)
{
    qd_tooltip_timer_stop(h);
    qd_edit_state& e = h->edit;
    gm_point p = qd_pixel_to_plane(h, px, py);
    qd_constrain_point(h, &e.start, &p, qd_keys_held());
    e.displacement = {p.x - e.start.x, p.y - e.start.y, p.z - e.start.z};
    h->pointAsk.current = p;
    showDisplaced(h);
}

void qd_zmove_mouse_move(qd_handle_type* h, int px, int py)
{
    qd_tooltip_timer_stop(h);
    qd_edit_state& e = h->edit;
    // The 20 pixels between a and b give a world length; lowering a by that length shows how many
    // rows such a vertical covers on the screen.
    const gm_point a = qd_pixel_to_plane(h, px, py), b = qd_pixel_to_plane(h, px + 20, py);
    const gm_point ab{a.x - b.x, a.y - b.y, a.z - b.z};
    const double length = gm_vector_get_len(&ab);
    const gm_point lowered{a.x, a.y, a.z - length};
    const double rowLowered = qd_world_to_pixel_d(h, &lowered).y;
    double dz = 0;
    // Seen from straight above, the lowered point falls on the same row, so there is no scale to
    // divide by and dz stays 0, as it does with a snapStep of 0.
    if (std::fabs(rowLowered - py) > 1e-9 && h->snapStep > 0) {
        // The world length of one pixel upwards, counted from the start point's row to the cursor.
        const double perPixel = length / std::fabs(rowLowered - py);
        const double rows = qd_world_to_pixel_d(h, &e.start).y - py;
        // Rounds to the nearest snap step. If a length of 2 covers 20 rows, perPixel is 0.1; a
        // cursor 37 rows above the start gives 3.7, and with a step of 0.5 the floor of 7.4 + 0.5
        // is 7, so dz is 3.5.
        dz = std::floor(rows * perPixel / h->snapStep + 0.5) * h->snapStep;
    }
    e.displacement = {0, 0, dz};
    h->pointAsk.current = {h->pointAsk.base.x, h->pointAsk.base.y, h->pointAsk.base.z + dz};
    h->cursorPoint = h->pointAsk.current;
    showDisplaced(h);
}

void qd_move_end(qd_handle_type* h)
{
    qd_tooltip_timer_stop(h);
    qd_drag_hide(h);
    gm_cs cs{};
    qd_drag_cs(h, &cs);
    h->lastEditSystem = cs;
    qd_edit_apply(h, &cs, kMoveApply, kMoveDone);
}

void qd_move_cancel(qd_handle_type* h)
{
    // Only the picture has moved so far, so erasing it and showing the selected objects again is
    // enough; no coordinates have to be restored.
    qd_drag_hide(h);
    qd_edit_leave(h);
    qd_edit_show_selected(h);
    qd_send(h, kMoveCancelled);
}

void qd_copy_end(qd_handle_type* h)
{
    qd_tooltip_timer_stop(h);
    const qd_edit_state& e = h->edit;
    const gm_point end{e.start.x + e.displacement.x, e.start.y + e.displacement.y, e.start.z + e.displacement.z};
    const POINT a = qd_world_to_pixel(h, &e.start), b = qd_world_to_pixel(h, &end);
    const bool close = std::abs(a.x - b.x) < kShortCopyPixels && std::abs(a.y - b.y) < kShortCopyPixels;
    // Drops a copy that hardly left its original: 4 by 4 pixels cancels, while 5 by 0 goes on if
    // the displacement is at least one snap step long.
    if (close || gm_vector_get_len(&e.displacement) < h->snapStep) {
        qd_copy_cancel(h);
        return;
    }
    qd_drag_hide(h);
    gm_cs cs{};
    qd_drag_cs(h, &cs);
    h->lastEditSystem = cs;
    // The copies are put in place before the host is asked, still under their negative ids; only
    // the answer 0 keeps them and gets them final ids.
    qd_selset_transform(h, &cs, 1);
    if (qd_send(h, kCopyApply) == 0) {
        numberCopies(h);
        qd_edit_leave(h);
        h->pictureValid = 0;
        qd_invalidate(h);
        qd_send(h, kCopyDone);
        return;
    }
    // A refusal cleans up like qd_copy_cancel, but without sending 119.
    emptySelection(h);
    removeCopies(h);
    qd_edit_leave(h);
    h->pictureValid = 0;
    qd_invalidate(h);
}

void qd_copy_cancel(qd_handle_type* h)
{
    qd_drag_hide(h);
    emptySelection(h);
    removeCopies(h);
    qd_edit_leave(h);
    h->pictureValid = 0;
    qd_invalidate(h);
    qd_send(h, kCopyCancelled);
}
