// The view system and the view-point operations.
#include "drawing/view/qd_view_direction.h"

#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_cs.h"

#include <cmath>

namespace {

// For unit vectors, a component above this means an angle of less than about 0.08 degrees to that
// axis.
constexpr double kAxisCos = 0.999999;
constexpr double kDegree = 0.017453292519943278;

// Takes a view point of any length except 0 and passes on a unit vector, as qd_view_set stores n
// unchanged and compares its z with kAxisCos. Close to the Z axis the up vector is fixed to the Y
// direction, so that plan views get a definite orientation.
int setFromViewPoint(qd_handle_type* h, gm_point n)
{
    if (gm_vector_normalize(&n) != 0)
        return -1;
    gm_point up{};
    if (n.z > kAxisCos)
        up = {0, 1, 0};
    else if (n.z < -kAxisCos)
        up = {0, -1, 0};
    else
        gm_vector_default_normal(&n, &up);
    return qd_view_set(h, &n, &up);
}

} // namespace

int qd_view_set(qd_handle_type* h, const gm_point* n, const gm_point* u)
{
    gm_point cross{};
    gm_vector_crossproduct(u, n, &cross);
    // A zero cross product means that u is 0 or parallel to n and gives no X axis. The test comes
    // before the first write, so a refused call leaves the old view whole.
    if (gm_vector_get_len(&cross) == 0)
        return -1;
    gm_point x{};
    gm_vector_crossproduct_normalized(u, n, &x);
    const gm_point origin{0, 0, 0};
    gm_cs_init(&h->viewSystem, &origin, &x, nullptr, n);
    h->viewPoint = *n;
    h->upVector = *u;
    h->viewDirection = {-n->x, -n->y, -n->z};
    h->planView = n->z > kAxisCos;
    // Looking from (0, 0, 1), up (0, 1, 0) gives X = (1, 0, 0), which is both plan and world; up
    // (1, 0, 0) gives X = (0, -1, 0), a plan view that is turned and so not world.
    h->viewIsWorld = h->planView && x.x > kAxisCos;
    // Has to follow the assignment of planView, which decides the marker in hidden-line mode 0.
    qd_hiddenline_marker_update(h);
    if (h->picMode != 1)
        h->pictureValid = 0;
    return 0;
}

void qd_hiddenline_marker_update(qd_handle_type* h)
{
    const bool hiddenShown = h->hiddenLineMode == 1 || (h->hiddenLineMode == 0 && h->planView);
    h->hiddenLineMarker = hiddenShown ? 98 : 99;
}

int qd_viewdir_get(qd_handle_type* h, gm_point* dir, gm_point* up)
{
    if (!qd_check_handle(h)) {
        *dir = {0, 0, -1};
        *up = {0, 1, 0};
        return -1;
    }
    *dir = h->viewDirection;
    *up = h->upVector;
    return 0;
}

int qd_viewdir_set(qd_handle_type* h, const gm_point* dir, const gm_point* up)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    // Tested after the view tools are ended, so they stay ended even when the call is refused.
    if (h->interactionMode != 0)
        return -1;
    qd_selset_clear(h, 1, 0);
    gm_point n{-dir->x, -dir->y, -dir->z};
    if (gm_vector_normalize(&n) != 0)
        return -1;
    return qd_view_set(h, &n, up);
}

int qd_vpoint_get(qd_handle_type* h, gm_point* point)
{
    if (!qd_check_handle(h))
        return -1;
    *point = h->viewPoint;
    return 0;
}

int qd_vpoint_set(qd_handle_type* h, double x, double y, double z)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    if (h->interactionMode != 0 && h->interactionMode != 4 && h->interactionMode != 5)
        return -1;
    qd_selset_clear(h, 1, 0);
    if (setFromViewPoint(h, {x, y, z}) != 0)
        return -1;
    // The marks keep pixel positions, which the new view makes stale. Modes 4 and 5 may go on
    // during the change, and qd_snapmark_tooltip compares those pixels.
    qd_osnap_project(h);
    return 0;
}

int qd_vpoint_set_code(qd_handle_type* h, int code)
{
    struct Code {
        int code;
        gm_point point;
    };
    // The points need not have unit length, as setFromViewPoint normalises them: 716 has length
    // 1.187 and becomes about (-0.337, -0.842, 0.421).
    static constexpr Code kCodes[] = {
        {710, {0, 0, 1}},         {711, {0, -1, 0}},       {712, {0, 1, 0}},       {713, {-1, 0, 0}},
        {714, {1, 0, 0}},         {716, {-0.4, -1, 0.5}}, {717, {0.4, -1, 0.5}}, {718, {-0.4, 1, 0.5}},
        {719, {0.4, 1, 0.5}},
    };
    for (const Code& c : kCodes)
        if (c.code == code)
            return qd_vpoint_set(h, c.point.x, c.point.y, c.point.z);
    return -1;
}

int qd_vpoint_rotate_by_z(qd_handle_type* h, double degrees, const gm_point* centre)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_tools_end(h);
    if (h->planView)
        return -1;
    // The elevation is changed only for the conversions below; each return after this point has to
    // put it back.
    const double elevation = h->elevation;
    gm_point pivot{};
    if (centre) {
        h->elevation = centre->z;
        pivot = *centre;
    } else {
        h->elevation = 0;
        // Taken while the old view is still set, since it is the point seen at the centre now that
        // has to stay there.
        pivot = qd_view_to_plane(h, h->zoomCentre[0], h->zoomCentre[1]);
    }
    gm_point n = h->viewPoint;
    gm_point_rotate_by_z(&n, degrees * kDegree);
    // The up vector is chosen anew from the turned view point, so one given earlier through
    // qd_viewdir_set is not carried along.
    const int result = qd_vpoint_set(h, n.x, n.y, n.z);
    if (result != 0) {
        h->elevation = elevation;
        return result;
    }
    if (h->picMode != 1)
        qd_regen_pictures(h);
    // The pivot has other view coordinates after the turn; making them the zoom centre brings it
    // back to the middle of the view.
    qd_world_to_view_xy(h, &pivot, &h->zoomCentre[0], &h->zoomCentre[1]);
    h->elevation = elevation;
    qd_invalidate(h);
    return 0;
}

int qd_viewinfo_get(qd_handle_type* h, double info[10])
{
    if (!qd_check_handle(h))
        return -1;
    // The order is shared with qd_viewinfo_set, which reads the same indices back; change both
    // together.
    const double values[10] = {h->zoomCentre[0], h->zoomCentre[1], h->scale[0],   h->scale[1],   h->viewPoint.x,
                               h->viewPoint.y,   h->viewPoint.z,   h->upVector.x, h->upVector.y, h->upVector.z};
    for (int i = 0; i < 10; ++i)
        info[i] = values[i];
    return 0;
}

int qd_viewinfo_set(qd_handle_type* h, const double info[10])
{
    if (!qd_check_handle(h))
        return -1;
    const gm_point n{info[4], info[5], info[6]};
    const gm_point up{info[7], info[8], info[9]};
    // Setting the view first means that a refused up vector leaves the zoom and scale untouched
    // too. The view point is stored as given, so it has to be a unit vector, as qd_viewinfo_get
    // returns it after qd_vpoint_set.
    if (qd_view_set(h, &n, &up) != 0)
        return -1;
    h->zoomCentre[0] = info[0];
    h->zoomCentre[1] = info[1];
    h->scale[0] = info[2];
    h->scale[1] = info[3];
    // The search distance in drawing units follows from the scale: 10 pixels at scale 4 are 2.5
    // units.
    h->searchUnits = h->searchPixels / h->scale[0];
    return 0;
}
