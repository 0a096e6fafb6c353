// Coordinate conversions of the view and point snapping.
#include "drawing/view/qd_view_transform.h"

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_intersect.h"

#include <algorithm>
#include <cmath>

// Converts points between world, view and pixel coordinates and snaps world points. The view
// system leads from world to view; zoom centre, scale and centre pixel lead from view to pixel. A
// pixel has no depth, so the way back to the world follows the view direction to the horizontal
// plane at the current elevation.
gm_point qd_world_to_view(const qd_handle_type* h, const gm_point* p)
{
    gm_point v{};
    gm_point_trans_to_cs(p, &h->viewSystem, &v);
    return v;
}

gm_point qd_view_to_world(const qd_handle_type* h, const gm_point* v)
{
    gm_point p{};
    gm_point_trans_from_cs(v, &h->viewSystem, &p);
    return p;
}

void qd_world_to_view_xy(const qd_handle_type* h, const gm_point* p, double* vx, double* vy)
{
    const gm_point v = qd_world_to_view(h, p);
    *vx = v.x;
    *vy = v.y;
}

gm_point qd_world_to_pixel_d(const qd_handle_type* h, const gm_point* p)
{
    const gm_point v = qd_world_to_view(h, p);
    // With zoom centre 50, scale 2 and centre pixel (200, 150), the view point (60, 60) lands on
    // (220, 130): y is subtracted because pixel rows count downwards.
    return {(v.x - h->zoomCentre[0]) * h->scale[0] + h->centrePixel[0],
            h->centrePixel[1] - (v.y - h->zoomCentre[1]) * h->scale[1], 0.0};
}

POINT qd_world_to_pixel(const qd_handle_type* h, const gm_point* p)
{
    const gm_point d = qd_world_to_pixel_d(h, p);
    // Far points are held to the range of GDI coordinates rather than overflowing.
    const auto toPixel = [](double x) {
        // Halves round upwards for negative values too: 2.5 becomes 3 and -0.5 becomes 0.
        return static_cast<LONG>(std::clamp(std::floor(x + 0.5), -2147483648.0, 2147483647.0));
    };
    return {toPixel(d.x), toPixel(d.y)};
}

// Inverse of qd_world_to_pixel_d for x and y, so neither scale may be 0.
void qd_pixel_to_view(const qd_handle_type* h, int px, int py, double* vx, double* vy)
{
    *vx = (px - h->centrePixel[0]) / h->scale[0] + h->zoomCentre[0];
    *vy = (h->centrePixel[1] - py) / h->scale[1] + h->zoomCentre[1];
}

gm_point qd_view_to_plane(const qd_handle_type* h, double vx, double vy)
{
    // Depth 0 is as good as any other, since all points along the view direction share this x and
    // y.
    const gm_point v{vx, vy, 0.0};
    const gm_point onRay = qd_view_to_world(h, &v);
    const gm_point planePoint{0.0, 0.0, h->elevation};
    const gm_point planeNormal{0.0, 0.0, 1.0};
    gm_point out{};
    gm_line_plane_intersection(&onRay, &h->viewDirection, &planePoint, &planeNormal, &out);
    return out;
}

gm_point qd_pixel_to_plane(const qd_handle_type* h, int px, int py)
{
    double vx = 0, vy = 0;
    qd_pixel_to_view(h, px, py, &vx, &vy);
    return qd_view_to_plane(h, vx, vy);
}

// The result is the length that 25 pixels cover on the plane, averaged over a step across and a
// step down because a tilted view stretches them differently. Seen from straight above at scale 2
// it is 12.5.
double qd_pixels_to_length(const qd_handle_type* h)
{
    const gm_point origin = qd_pixel_to_plane(h, 0, 0);
    const gm_point right = qd_pixel_to_plane(h, 25, 0);
    const gm_point down = qd_pixel_to_plane(h, 0, 25);
    return (gm_distance(&origin, &right) + gm_distance(&origin, &down)) / 2;
}

namespace {

double snapTo(double v, double step)
{
    // Goes to the nearest multiple, halves upwards: with step 10, 14 gives 10, 15 gives 20 and -15
    // gives -10.
    return std::floor(v / step + 0.5) * step;
}

} // namespace

void qd_grid_snap(const qd_handle_type* h, gm_point* p)
{
    // Written as a negated test so that a NaN step is turned away along with zero and negative
    // ones.
    if (!h->snapOn || !(h->snapStep > 0))
        return;
    p->x = snapTo(p->x, h->snapStep);
    p->y = snapTo(p->y, h->snapStep);
}

int qd_keys_held(void)
{
    int keys = 0;
    // GetKeyState returns a negative value while the key is down.
    if (GetKeyState('X') < 0)
        keys |= QD_KEY_X;
    if (GetKeyState('Y') < 0)
        keys |= QD_KEY_Y;
    if (GetKeyState('Z') < 0)
        keys |= QD_KEY_Z;
    return keys;
}

void qd_constrain_point(const qd_handle_type* h, const gm_point* reference, gm_point* p, int keys)
{
    // Snapping comes first, so the coordinate copied from the reference below stays exact even
    // when the reference is off the grid.
    qd_grid_snap(h, p);
    if (keys & QD_KEY_X) {
        p->y = reference->y;
        return;
    }
    if (keys & QD_KEY_Y) {
        p->x = reference->x;
        return;
    }
    if (h->ortho) {
        // The larger offset stays free; when both are equal, x is taken from the reference.
        if (std::fabs(p->x - reference->x) > std::fabs(p->y - reference->y))
            p->y = reference->y;
        else
            p->x = reference->x;
    }
}

gm_point qd_snap_along_line(const qd_handle_type* h, const gm_point* base, const gm_point* direction, const gm_point* p)
{
    gm_point nearest{};
    // Looks for the point of the line closest to the sight line through p, which is where the line
    // appears under p. If that fails, the point of the line nearest to p itself serves.
    if (gm_line_p_nearest_to_line(base, direction, p, &h->viewDirection, &nearest) != 0)
        gm_line_p_nearest_to_p(base, direction, p, &nearest);
    const gm_point offset{nearest.x - base->x, nearest.y - base->y, nearest.z - base->z};
    // This is a distance along the line only if direction has length 1. With step 10, an offset of
    // 14 then becomes 10.
    double t = gm_vector_dotproduct(&offset, direction);
    if (h->snapStep > 0)
        t = snapTo(t, h->snapStep);
    return {base->x + t * direction->x, base->y + t * direction->y, base->z + t * direction->z};
}

RECT qd_viewport_rect(const qd_handle_type* h)
{
    RECT r{};
    if (h->window) {
        GetClientRect(h->window, &r);
    } else {
        r.left = h->viewport[0];
        r.top = h->viewport[1];
        r.right = h->viewport[0] + h->viewport[2];
        r.bottom = h->viewport[1] + h->viewport[3];
    }
    return r;
}

void qd_visible_rect(const qd_handle_type* h, double bounds[4])
{
    const RECT r = qd_viewport_rect(h);
    // At least 10 pixels each way, so a collapsed window still yields a rectangle with an area.
    const int w = std::max<int>(r.right - r.left, 10);
    const int hgt = std::max<int>(r.bottom - r.top, 10);
    const int xm = (r.left + r.right) / 2;
    const int ym = (r.top + r.bottom) / 2;
    // Measured out from the middle, so an enlarged rectangle stays centred. The bounds are left,
    // bottom, right, top in view units: the larger pixel row gives the smaller y.
    qd_pixel_to_view(h, xm - w / 2, ym + hgt / 2, &bounds[0], &bounds[1]);
    qd_pixel_to_view(h, xm + w / 2, ym - hgt / 2, &bounds[2], &bounds[3]);
}
