// The view rotation tool.
#include "drawing/view/qd_view_rotate.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_intersect.h"

#include <cmath>
#include <cstdlib>

namespace {

// Radians per pixel times the client height: about 2.5 pi over the whole height.
constexpr double kTurnPerHeight = 7.853981633974475;

// A held key decides first, X before Y before Z. Without QD_ROTATE_BY_DRAG the result is never
// QD_AXIS_NONE, so such a drag turns from its first move.
uint16_t chooseAxis(const qd_handle_type* h, int dx, int dy, int keys)
{
    if (keys & QD_KEY_X)
        return QD_AXIS_WORLD_X;
    if (keys & QD_KEY_Y)
        return QD_AXIS_WORLD_Y;
    if ((keys & QD_KEY_Z) || !(h->rotate.flags & QD_ROTATE_BY_DRAG))
        return QD_AXIS_WORLD_Z;
    // One direction must be more than twice the other and longer than 2 pixels: (5, 2) gives world
    // Z, while (4, 3) is undecided.
    if (std::abs(dx) > 2 * std::abs(dy) && std::abs(dx) > 2)
        return QD_AXIS_WORLD_Z;
    if (std::abs(dy) > 2 * std::abs(dx) && std::abs(dy) > 2)
        return QD_AXIS_SCREEN_X;
    return QD_AXIS_NONE;
}

gm_point worldAxis(uint16_t axis)
{
    switch (axis) {
    case QD_AXIS_WORLD_X:
        return {1, 0, 0};
    case QD_AXIS_WORLD_Y:
        return {0, 1, 0};
    default:
        return {0, 0, 1};
    }
}

// The angle of a drag from the last pixel to (px, py) about a world axis: the drag's component that
// goes round the axis as the axis is seen from the rotation centre's depth plus the view radius.
bool worldAxisAngle(const qd_handle_type* h, int px, int py, double k, double* angle)
{
    const gm_point c = qd_world_to_view(h, &h->rotate.centre);
    const double depth = c.z + h->viewRadius;
    gm_point a{}, b{};
    qd_pixel_to_view(h, h->rotate.lastPixel[0], h->rotate.lastPixel[1], &a.x, &a.y);
    qd_pixel_to_view(h, px, py, &b.x, &b.y);
    // Both ends get the same depth, so the drag direction lies parallel to the screen.
    a.z = b.z = depth;
    const double dx = px - h->rotate.lastPixel[0];
    const double dy = py - h->rotate.lastPixel[1];
    const double d = std::sqrt(dx * dx + dy * dy);
    gm_point u{};
    gm_unitvector_build(&a, &b, &u);
    const gm_point world = worldAxis(h->rotate.axis);
    gm_point axis{};
    gm_vector_trans_to_cs(&world, &h->viewSystem, &axis);
    // The two nearest points are the ends of the shortest link between the axis line and the drag
    // line; without them there is no angle.
    gm_point onAxis{}, onDrag{};
    if (gm_line_p_nearest_to_line(&c, &axis, &a, &u, &onAxis) != 0 ||
        gm_line_p_nearest_to_line(&a, &u, &c, &axis, &onDrag) != 0)
        return false;
    const gm_point across{onDrag.x - onAxis.x, onDrag.y - onAxis.y, onDrag.z - onAxis.z};
    // One pixel is 1 / scale in view units. A shorter link has no dependable direction for the
    // cross product below.
    if (gm_vector_get_len(&across) < 1.0 / h->scale[0])
        return false;
    gm_point t{};
    // The vector t points round the axis at the drag line, and the cosine takes the drag's share
    // along it: a drag of 100 pixels along t turns by 100 * k, one at right angles to t by
    // nothing.
    gm_vector_crossproduct_normalized(&axis, &across, &t);
    *angle = std::cos(gm_vector_angle(&u, &t)) * d * k;
    return true;
}

} // namespace

int qd_rotate(qd_handle_type* h, const gm_point* centre, int flag)
{
    return qd_rotate_ex(h, centre, flag ? QD_ROTATE_BY_DRAG : 0);
}

int qd_rotate_ex(qd_handle_type* h, const gm_point* centre, uint16_t flags)
{
    if (!qd_check_handle(h))
        return -1;
    // Ends a rotation that is still running, so it has to precede the new state, flags and centre.
    qd_view_change_begin(h);
    h->rotate.state = 1;
    h->rotate.flags = flags;
    if (centre) {
        h->rotate.centre = *centre;
    } else {
        qd_centre_update(h);
        h->rotate.centre = h->pictureCentre;
    }
    if (flags & QD_TOOL_AT_ONCE) {
        const POINT p = qd_cursor_pixel(h);
        qd_rotation_start(h, p.x, p.y);
        qd_set_mode_cursor(h);
    }
    return 0;
}

void qd_rotation_start(qd_handle_type* h, int px, int py)
{
    h->rotate.state = 2;
    h->rotate.lastPixel[0] = px;
    h->rotate.lastPixel[1] = py;
    // The first clear move picks the axis, which then holds until the next start even if the keys
    // change.
    h->rotate.axis = QD_AXIS_NONE;
}

int qd_rotation_move(qd_handle_type* h, int px, int py, int keys)
{
    const int dx = px - h->rotate.lastPixel[0];
    const int dy = py - h->rotate.lastPixel[1];
    if (dx == 0 && dy == 0)
        return 0;
    if (h->rotate.axis == QD_AXIS_NONE) {
        h->rotate.axis = chooseAxis(h, dx, dy, keys);
        // The last pixel is left alone, so small moves add up until their direction is clear.
        if (h->rotate.axis == QD_AXIS_NONE)
            return 0;
    }
    const RECT r = qd_viewport_rect(h);
    const int height = r.bottom - r.top;
    // Keeps a collapsed window from causing a division by zero.
    if (height < 2)
        return 0;
    // At a height of 400 this is about 0.0196 radians per pixel, so a drag of 100 pixels turns by
    // about 1.96 radians.
    const double k = kTurnPerHeight / height;
    double angle = 0;
    if (h->rotate.axis == QD_AXIS_SCREEN_X)
        angle = k * dy;
    else if (!worldAxisAngle(h, px, py, k, &angle))
        return 0;
    if (qd_view_rotate(h, h->rotate.axis, angle) != 0)
        return 0;
    // Advanced only after a successful turn; a move that gave no angle is counted again with the
    // next one.
    h->rotate.lastPixel[0] = px;
    h->rotate.lastPixel[1] = py;
    // Outside picture mode 1 the pictures are rebuilt for every step of the drag, before the
    // repaint is requested.
    if (h->picMode != 1) {
        h->pictureValid = 0;
        qd_regen_pictures(h);
    }
    qd_scroll_positions(h);
    qd_invalidate(h);
    return 1;
}

void qd_rotation_end(qd_handle_type* h)
{
    h->rotate.state = 0;
    // The moves do not place the snap marks in picture mode 1, so it is done once here for the
    // final view.
    if (h->picMode == 1) {
        qd_osnap_project(h);
    } else {
        h->pictureValid = 0;
        qd_invalidate(h);
    }
    qd_send(h, 153);
}

int qd_view_rotate(qd_handle_type* h, uint16_t axis, double angle)
{
    // Taken before the view system changes; the shift against the later position is added to the
    // zoom centre. If the rotation centre goes from x = 30 to 42, the zoom centre moves by 12 too
    // and the pixel stays the same.
    const gm_point before = qd_world_to_view(h, &h->rotate.centre);
    gm_point up{}, towardsEye{};
    gm_cs_get_y(&h->viewSystem, &up);
    gm_cs_get_z(&h->viewSystem, &towardsEye);
    // Up vector and eye direction turn by the negative angle, since turning the viewer one way
    // makes the drawing appear to turn the other way.
    switch (axis) {
    case QD_AXIS_WORLD_X:
        // A vector within about 2.6 degrees of the axis is left as it is, here and in the cases
        // below, as a turn about the axis would hardly move it.
        if (std::fabs(up.x) < 0.999)
            gm_point_rotate_by_x(&up, -angle);
        if (std::fabs(towardsEye.x) < 0.999)
            gm_point_rotate_by_x(&towardsEye, -angle);
        break;
    case QD_AXIS_WORLD_Y:
        if (std::fabs(up.y) < 0.999)
            gm_point_rotate_by_y(&up, -angle);
        if (std::fabs(towardsEye.y) < 0.999)
            gm_point_rotate_by_y(&towardsEye, -angle);
        break;
    case QD_AXIS_WORLD_Z:
        if (std::fabs(up.z) < 0.999)
            gm_point_rotate_by_z(&up, -angle);
        if (std::fabs(towardsEye.z) < 0.999)
            gm_point_rotate_by_z(&towardsEye, -angle);
        break;
    case QD_AXIS_SCREEN_X: {
        // The view system's own y and z axes are turned in view coordinates and then carried to
        // world coordinates, so the axis is the screen's and not the world's.
        gm_point y{0, 1, 0}, z{0, 0, 1};
        gm_point_rotate_by_x(&y, -angle);
        gm_point_rotate_by_x(&z, -angle);
        gm_vector_trans_from_cs(&y, &h->viewSystem, &up);
        gm_vector_trans_from_cs(&z, &h->viewSystem, &towardsEye);
        break;
    }
    default:
        return -1;
    }
    // On failure the zoom centre has not been touched yet.
    if (qd_view_set(h, &towardsEye, &up) != 0)
        return -1;
    const gm_point after = qd_world_to_view(h, &h->rotate.centre);
    h->zoomCentre[0] += after.x - before.x;
    h->zoomCentre[1] += after.y - before.y;
    return 0;
}
