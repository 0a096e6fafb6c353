// Rotation in plan and tilting of the selection.
#include "drawing/editmode/qd_edit_rotate.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/editmode/qd_edit_common.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>

namespace {

// Turns the selection interactively, about the vertical in mode 2 or by a quarter turn about a
// horizontal axis in mode 7. qd_rotate_begin asks the host and paints the picture with a line as
// its handle; mouse moves update rotationCursor and, in mode 2, rotationDirection, from which
// editSystem derives the turn. qd_rotate_end derives it once more and hands it to qd_edit_apply,
// so until then only the picture turns. Painting and erasing are the same call, so feedbackHidden
// has to match the screen.
constexpr int32_t kRotateStart = 114, kRotateApply = 115, kRotateCancelled = 116, kRotateDone = 142;
constexpr double kHandlePixels = 100.0;

// The turn about the vertical through centre that takes (1,0,0) into direction.
void planRotationCs(const gm_point& centre, const gm_point& direction, gm_cs* cs)
{
    const gm_point up{0, 0, 1}, x{1, 0, 0};
    const gm_point turned{direction.x, -direction.y, 0};
    // An origin at minus the centre adds the centre again after the turn, so the centre itself
    // stays where it is.
    const gm_point back{-centre.x, -centre.y, -centre.z};
    gm_cs atCentre{}, atBack{};
    gm_cs_init(&atCentre, &centre, &turned, nullptr, &up);
    gm_cs_init(&atBack, &back, &x, nullptr, &up);
    gm_cs_multiply(&atCentre, &atBack, cs);
}

void editSystem(const qd_handle_type* h, gm_cs* cs)
{
    if (h->interactionMode == 7)
        qd_tilt_cs(&h->edit.rotationCentre, &h->edit.rotationCursor, cs);
    else
        planRotationCs(h->edit.rotationCentre, h->edit.rotationDirection, cs);
}

void paintFeedback(qd_handle_type* h)
{
    qd_temp_picture_paint(h, 2);
    qd_rotation_line_feedback(h, 1);
}

} // namespace

int qd_rotate_begin(qd_handle_type* h, const gm_point* centre, int tilt, const wchar_t* prompt)
{
    if (!qd_check_handle(h) || h->selection.count == 0 || h->interactionMode != 0)
        return -1;
    h->edit.hostStartGiven = 0;
    if (qd_send(h, kRotateStart) != 0)
        return -1;
    qd_edit_state& e = h->edit;
    e.rotationCentre = qd_edit_start_point(h, centre);
    h->elevation = e.rotationCentre.z;
    e.rotationCursor = e.rotationCentre;
    // Puts the end of the handle 100 pixels to the right of the centre, along the zero direction:
    // with a scale of 50 that is 2 world units. A scale near 0 cannot be divided by, so 100 units
    // are taken then. A tilt starts with the cursor on the centre.
    if (!tilt)
        e.rotationCursor.x += h->scale[0] > 1e-7 ? kHandlePixels / h->scale[0] : kHandlePixels;
    e.rotationDirection = {1, 0, 0};
    gm_cs_identity(&h->lastEditSystem);
    h->interactionMode = tilt ? 7 : 2;
    h->feedbackHidden = 0;
    qd_temp_reset(h, 0);
    qd_selset_build_temp(h);
    if (h->window)
        qd_selset_paint(h, 1, 1);
    paintFeedback(h);
    h->pointAsk.base = h->pointAsk.current = e.rotationCentre;
    // Emptied because a mouse move starts the tooltip whenever a prompt is present; a text left
    // from an earlier mode would show up in a rotation started without one.
    h->pointAsk.prompt[0] = 0;
    if (h->window) {
        if (!tilt) {
            POINT p = qd_world_to_pixel(h, &e.rotationCursor);
            ClientToScreen(h->window, &p);
            SetCursorPos(p.x, p.y);
        }
        SetCapture(h->window);
        qd_set_mode_cursor(h);
    }
    if (prompt && *prompt)
        qd_edit_set_template(h, prompt);
    return 0;
}

int qd_selset_rotate(qd_handle_type* h)
{
    return qd_rotate_begin(h, nullptr, 0, nullptr);
}
int qd_selset_rotateXy_p(qd_handle_type* h, const gm_point* centre)
{
    return qd_rotate_begin(h, centre, 0, nullptr);
}
int qd_selset_rotate3d_p(qd_handle_type* h, const gm_point* centre)
{
    return qd_rotate_begin(h, centre, 1, nullptr);
}

void qd_tilt_cs(const gm_point* centre, const gm_point* cursor, gm_cs* cs)
{
    const double sx = cursor->x - centre->x, sy = cursor->y - centre->y;
    gm_point targetX{}, targetZ{}, sourceX{}, sourceZ{};
    // The larger part of the cursor's offset picks the axis and its sign the side, so that the top
    // tips towards the cursor. An offset of (3,-1) takes the second case with sourceX (1,0,0), and
    // what pointed up then points along +x. Equal parts, and a cursor on the centre, take the
    // first case.
    if (std::fabs(sx) <= std::fabs(sy)) {
        targetX = {0, 1, 0};
        targetZ = sourceZ = {1, 0, 0};
        sourceX = sy >= 0 ? gm_point{0, 0, -1} : gm_point{0, 0, 1};
    } else {
        targetX = {0, 0, 1};
        targetZ = sourceZ = {0, 1, 0};
        sourceX = sx <= 0 ? gm_point{-1, 0, 0} : gm_point{1, 0, 0};
    }
    gm_cs target{}, source{}, inverse{};
    gm_cs_init(&target, centre, &targetX, nullptr, &targetZ);
    gm_cs_init(&source, centre, &sourceX, nullptr, &sourceZ);
    // A point is read in the target system and put back through the source system, so targetX ends
    // up along sourceX, while the z axis they share stays fixed as the axis of the tilt.
    gm_cs_inverse(&source, &inverse);
    gm_cs_multiply(&target, &inverse, cs);
}

void qd_rotate_hide(qd_handle_type* h)
{
    if (!h->feedbackHidden) {
        paintFeedback(h);
        h->feedbackHidden = 1;
    }
    qd_edit_release_capture(h);
}

void qd_rotate_mouse_move(qd_handle_type* h, int px, int py)
{
    qd_tooltip_timer_stop(h);
    qd_edit_state& e = h->edit;
    // The handle line depends on rotationCursor, so the old feedback has to be erased before the
    // new point is stored.
    if (!h->feedbackHidden)
        paintFeedback(h);
    else if (h->window)
        SetCapture(h->window);
    e.rotationCursor = qd_pixel_to_plane(h, px, py);
    const gm_point d{e.rotationCursor.x - e.rotationCentre.x, e.rotationCursor.y - e.rotationCentre.y,
                     e.rotationCursor.z - e.rotationCentre.z};
    // This close to the centre the cursor gives no usable direction; the picture keeps its last
    // turn and only the line follows.
    if (gm_vector_get_len(&d) > 0.001) {
        if (h->interactionMode == 2) {
            // Ortho replaces a fine step: 5 becomes 45, while 30 stays 30.
            const double step = h->ortho && h->angleStep < 15.0 ? 45.0 : h->angleStep;
            const gm_point zero{1, 0, 0};
            h->pointAsk.angle = qd_angle_snap(&e.rotationCentre, &e.rotationCursor, &zero, step, &e.rotationDirection);
        }
        editSystem(h, &h->lastEditSystem);
        qd_temp_picture_transform(h, &h->lastEditSystem);
    }
    h->pointAsk.current = e.rotationCursor;
    paintFeedback(h);
    h->feedbackHidden = 0;
    if (h->pointAsk.prompt[0])
        qd_tooltip_timer_start(h);
}

void qd_rotate_end(qd_handle_type* h)
{
    qd_tooltip_timer_stop(h);
    qd_rotate_hide(h);
    gm_cs cs{};
    editSystem(h, &cs);
    h->lastEditSystem = cs;
    qd_edit_apply(h, &cs, kRotateApply, kRotateDone);
}

void qd_rotate_cancel(qd_handle_type* h)
{
    qd_rotate_hide(h);
    qd_edit_leave(h);
    qd_edit_show_selected(h);
    qd_send(h, kRotateCancelled);
}
