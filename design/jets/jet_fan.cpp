// The 3-D jet fan: rays, their wall cut, their points and the streaks
// between them.
#include "jets/jet_fan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/objects/qd_obj_edit.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_poly.h"
#include "gwext/gwrandom.h"
#include "jets/jet_draw.h"
#include "jets/jet_nozzle.h"
#include "jets/jet_room.h"
#include "params/dsg_codes.h"

namespace jet_fan_detail {

// Turns the computed path of a device's first jet into a fan of short random streaks and adds it
// as one drawing object. jet_model_build drives the work: jet_rays_build spreads the rays,
// jet_rays_clip shortens them at the walls, jet_ray_points lays the path along each ray, and
// neighbouring rays are then joined by streaks. Clipping has to come before the points, because a
// ray's points stop at the length it left. The path arrives in metres and is converted to
// millimetres before use.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kClosedWithin = 0.017453292519943278; // 1 degree
constexpr double kStep = 0.08726646259971639;          // 5 degrees
constexpr double kStreakStep = 200.0;                  // mm between streaks down a segment
constexpr int16_t kStreakLine = 7;

struct P3 {
    double x, y, z;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(double k, P3 a) { return {k * a.x, k * a.y, k * a.z}; }
double norm(P3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
P3 unitOf(P3 a)
{
    const double n = norm(a);
    // A zero vector comes back as zero instead of dividing by zero, so a streak between two equal
    // points shrinks to a point.
    return n > 0.0 ? (1.0 / n) * a : P3{0.0, 0.0, 0.0};
}

// A streak of (r'' + 1) x 25 mm along from -> to, starting r' x 0.75 of the
// way.
void streak(gm_model* model, P3 from, P3 to)
{
    const double r1 = gwrandom_table(), r2 = gwrandom_table();
    const P3 u = unitOf(to - from);
    // The start depends on the gap, the length does not: over 400 mm with r1 = 0.5 and r2 = 0.2
    // the streak begins 150 mm along and is 30 mm long. Across a very small gap it runs past the
    // target point.
    const P3 a = from + (norm(to - from) * r1 * 0.75) * u;
    const P3 b = a + ((r2 + 1.0) * 25.0) * u;
    const gm_point p = {a.x, a.y, a.z}, q = {b.x, b.y, b.z};
    gm_line(model, kStreakLine, &p, &q);
}

// Streaks falling down each segment every 200 mm of height.
void edgeStreaks(gm_model* model, const P3* points, int count)
{
    for (int k = 0; k + 1 < count; ++k) {
        const P3 p = points[k], q = points[k + 1];
        // p.z is the divisor below, so a segment that starts at height 0 or lower gets no streaks.
        if (!(p.z > 0.0))
            continue;
        // Counts down from the height of the segment's far end while above 200 mm: q.z = 500 gives
        // passes at 500 and 300, q.z = 200 gives none.
        for (double t = q.z; t > kStreakStep; t -= kStreakStep) {
            const double r = gwrandom_table();
            const double h = t - r * kStreakStep;
            // The streak falls in the same ratio as the segment itself: with p.z = 1000, q.z = 500
            // and h = 400 it heads for height 200.
            streak(model, {p.x, p.y, h}, {q.x, q.y, h / p.z * q.z});
        }
    }
}

// One streak across from the ray a -> b to its neighbour a' -> b'.
void streakBetween(gm_model* model, P3 a, P3 a2, P3 b)
{
    const double r = gwrandom_table();
    // b only supplies the direction and reach of the shift. Both ends move by the same vector, so
    // the streak stays parallel to the line from a to a2.
    const P3 offset = (r * norm(b - a)) * unitOf(b - a);
    streak(model, a + offset, a2 + offset);
}

bool readRay(const gwarray* rays, int32_t i, jet_raytype* ray)
{
    // The loops over the rays end at the first failed read, so they rely on gwarray_get failing
    // past the last item.
    return gwarray_get(rays, i, ray) == 0;
}

} // namespace jet_fan_detail

int jet_rays_build(const double start[3], const double dir[3], double w, double phi, double length, gwarray* rays)
{
    using namespace jet_fan_detail;
    if (!rays || rays->itemsize != static_cast<int32_t>(sizeof(jet_raytype)))
        return -1;
    gwarray_reset(rays);
    const bool closed = std::fabs(phi - kTwoPi) <= kClosedWithin;
    // No spread makes no fan (the arc routine would take equal ends for a
    // full turn).
    if (!closed && !(phi > 0.0 && phi < kTwoPi))
        return -1;
    // An open fan lies evenly about dir: a phi of 90 degrees runs from -45 to 45 degrees.
    const double a1 = closed ? 0.0 : -phi / 2.0, a2 = closed ? kTwoPi : phi / 2.0;
    const P3 s = {start[0], start[1], start[2]};
    const P3 ring = s + w * P3{dir[0], dir[1], dir[2]};
    const gm_point centre = {s.x, s.y, s.z}, normal = {0.0, 0.0, 1.0};
    // The arc is computed in a horizontal plane, so the radius drops the slope of dir. Each ray
    // gets it back below, where its start takes the height of the ring.
    const gm_point radius = {ring.x - s.x, ring.y - s.y, 0.0};
    std::vector<gm_point> points(128);
    // A full turn at 5 degrees is 72 steps, which the 128 points hold.
    const int n = gm_poly_ellipse_nmax(&centre, &normal, &radius, a1, a2, 1.0, kStep, points.data(),
                                       static_cast<int>(points.size()));
    if (n < 2)
        return -1;
    for (int i = 0; i < n; ++i) {
        jet_raytype ray{};
        ray.length = length;
        ray.start[0] = points[static_cast<size_t>(i)].x;
        ray.start[1] = points[static_cast<size_t>(i)].y;
        ray.start[2] = ring.z;
        // Pointing from the jet's start through the ring point gives each ray the same slope. With
        // w = 0 both points coincide and the direction would be zero.
        const P3 d = unitOf(P3{ray.start[0], ray.start[1], ray.start[2]} - s);
        ray.dir[0] = d.x;
        ray.dir[1] = d.y;
        ray.dir[2] = d.z;
        if (gwarray_append(rays, &ray) != 0)
            return -1;
    }
    return n;
}

void jet_rays_clip(const loc_roomtype* room, gwarray* rays)
{
    jet_raytype ray;
    for (int32_t i = 0; jet_fan_detail::readRay(rays, i, &ray); ++i) {
        double end[3];
        for (int k = 0; k < 3; ++k)
            end[k] = ray.start[k] + ray.length * ray.dir[k];
        double d = 0.0;
        // A negative d is the part of the ray beyond the wall: a length of 5000 with d = -1200
        // becomes 3800. Any other d from a successful call leaves the length as it is.
        if (room_wall_crossing(room, ray.start, end, &d, nullptr, nullptr) != 0)
            ray.length = 0.0;
        else if (d < 0.0)
            ray.length += d;
        // ray is a copy of the item, so the new length has to be written back.
        gwarray_set(rays, i, &ray);
    }
}

int jet_ray_points(const jet_raytype* ray, const double (*path)[2], int n, double z0, double (*out)[3])
{
    out[0][0] = ray->start[0];
    out[0][1] = ray->start[1];
    out[0][2] = z0;
    int count = 1;
    for (int k = 1; k < n && count < JET_FAN_POINTS; ++k) {
        // The ray ends at the last path point within its length, with no extra point at the wall:
        // for a length of 3800 and points at 3700 and 3900 it stops at 3700. Leaving at the first
        // point beyond assumes that the distances do not decrease.
        if (path[k][0] > ray->length)
            break;
        out[count][0] = ray->start[0] + path[k][0] * ray->dir[0];
        out[count][1] = ray->start[1] + path[k][0] * ray->dir[1];
        // The height comes from the path alone; the ray's own slope plays no part here.
        out[count][2] = path[k][1];
        ++count;
    }
    return count;
}

int32_t jet_model_build(qd_handle_type* qd, const loc_roomtype* room, const loc_devicetype* device,
                        const gwarray* path)
{
    using namespace jet_fan_detail;
    if (!qd || !room || !device || !path || path->itemsize != static_cast<int32_t>(sizeof(jet_nozzlepointtype)) ||
        path->count < 1)
        return -1;
    double start[3], dir[3], w = 0.0, phi = 0.0;
    jet_start_point(device, 0, 0.0, start, dir, 0, &w, &phi);
    // Keeps the ring points off the start point, since the rays take their directions from the
    // difference.
    w = std::max(w, 5.0);
    const bool closed = std::fabs(phi - kTwoPi) <= 0.00001;
    // The path as (distance from the start, height) in mm.
    std::vector<double> pairs(static_cast<size_t>(path->count) * 2);
    const auto* points = static_cast<const jet_nozzlepointtype*>(path->items);
    for (int32_t k = 0; k < path->count; ++k) {
        pairs[2 * static_cast<size_t>(k)] = points[k].x_t * 1000.0;
        pairs[2 * static_cast<size_t>(k) + 1] = points[k].z_t * 1000.0;
    }
    const double length = pairs[pairs.size() - 2], z0 = pairs[1];
    for (size_t k = 0; k < pairs.size(); k += 2)
        pairs[k] += w;

    gwarray rays;
    gwarray_init(&rays, sizeof(jet_raytype));
    if (jet_rays_build(start, dir, w, phi, length, &rays) < 0) {
        gwarray_release(&rays);
        return -1;
    }
    jet_rays_clip(room, &rays);
    std::vector<std::vector<P3>> lines;
    jet_raytype ray;
    std::vector<double> xyz(3 * JET_FAN_POINTS);
    for (int32_t i = 0; readRay(&rays, i, &ray); ++i) {
        // pairs and xyz are flat arrays read as rows of two and three doubles. xyz is reused for
        // each ray, so its points are copied into line before the next pass.
        const int n = jet_ray_points(&ray, reinterpret_cast<const double(*)[2]>(pairs.data()), path->count, z0,
                                     reinterpret_cast<double(*)[3]>(xyz.data()));
        std::vector<P3> line(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            line[static_cast<size_t>(k)] = {xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]};
        lines.push_back(line);
    }
    gwarray_release(&rays);

    gm_model model;
    gm_model_init(&model);
    float factor = 0.0f;
    int16_t red = 0, green = 0, blue = 0;
    jet_color(0, &factor, &red, &green, &blue);
    gm_surface_color_rgb(&model, static_cast<uint16_t>(factor * 100.0f), red, green, blue);
    // An open fan has two outer rays without a neighbour on one side, so they get falling streaks
    // of their own here and after the loop. front() and back() exist because jet_rays_build
    // returns at least two rays.
    if (!closed)
        edgeStreaks(&model, lines.front().data(), static_cast<int>(lines.front().size()));
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<P3>& a = lines[i];
        const std::vector<P3>& b = lines[i + 1];
        // A ray cut to its ring point has no segment to join, so both gaps beside it stay empty.
        if (a.size() < 2 || b.size() < 2)
            continue;
        // Clipped rays differ in length; streaks run only as far as the shorter of the two.
        const size_t m = std::min(a.size(), b.size());
        for (size_t k = 0; k + 1 < m; ++k)
            streakBetween(&model, a[k], b[k], a[k + 1]);
        // Where the common part ends above 200 mm, its last segment on ray a also gets falling
        // streaks. m is at least 2 here, so a[m - 2] is valid.
        if (a[m - 1].z > kStreakStep)
            edgeStreaks(&model, &a[m - 2], 2);
    }
    if (!closed)
        edgeStreaks(&model, lines.back().data(), static_cast<int>(lines.back().size()));
    const gm_point origin = {0.0, 0.0, 0.0}, x = {1.0, 0.0, 0.0}, z = {0.0, 0.0, 1.0};
    const int32_t id = qd_obj_add(qd, dsg_make_long(device->id, JET_FAN_OBJECT), &origin, &x, &z, &model, 126);
    gm_model_release(&model);
    return id;
}
