// Measuring a jet path and reading a finished one.
#include "jet/jet_measure.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "geometry/kernel/gm_intersect.h"
#include "jet/jet_outlet_data.h"
#include "jet/jet_path.h"
#include "jets/jet_trace.h"

namespace jet_measure_detail {

using JmPoints = std::vector<jet_pointtype>;

// Turns a computed jet path into stored outlines and room readings, and answers later questions
// from the stored points. In jet_path_measure a scratch array receives the path, then half widths
// are set, jumps may be smoothed and corners rounded, and one outline array is filled per velocity
// level and direction. The helpers copy a gwarray into a vector, change the vector and write it
// back. A path needs jet_path_init before measuring and jet_path_release after use.
JmPoints jmRead(const gwarray* a)
{
    JmPoints out(a && a->count > 0 ? static_cast<size_t>(a->count) : 0u);
    for (size_t k = 0; k < out.size(); ++k)
        gwarray_get(a, static_cast<int32_t>(k), &out[k]);
    return out;
}

void jmWrite(gwarray* a, const JmPoints& pts)
{
    for (size_t k = 0; k < pts.size(); ++k)
        gwarray_set(a, static_cast<int32_t>(k), &pts[k]);
}

struct JmXz {
    double x, z;
};

JmXz jmAt(const jet_pointtype& p) { return {p.x, p.z}; }
double jmDist(JmXz a, JmXz b) { return std::hypot(a.x - b.x, a.z - b.z); }
JmXz jmSub(JmXz a, JmXz b) { return {a.x - b.x, a.z - b.z}; }

JmXz jmUnit(JmXz a)
{
    const double l = std::hypot(a.x, a.z);
    return l > 0.0 ? JmXz{a.x / l, a.z / l} : JmXz{0.0, 0.0};
}

// Angle in radians, 0 to pi. A zero-length vector has a zero unit vector, so the cosine is 0 and
// the result is a right angle.
double jmAngle(JmXz a, JmXz b)
{
    const JmXz ua = jmUnit(a);
    const JmXz ub = jmUnit(b);
    double c = ua.x * ub.x + ua.z * ub.z;
    // Rounding can push the cosine of parallel vectors past 1, and acos would then return NaN.
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    return std::acos(c);
}

// Moves a point onto the circle (c, r) along the ray from c through it.
void jmOntoCircle(jet_pointtype& p, JmXz c, double r)
{
    const JmXz u = jmUnit(jmSub(jmAt(p), c));
    p.x = c.x + u.x * r;
    p.z = c.z + u.z * r;
}

// Rounds the corner at point i with a circle that touches both legs, in the x-z plane. Points are
// shifted, not added. Neighbours too close to the corner are passed over, because they give no
// reliable direction.
void jmFillet(const jet_contexttype& cx, JmPoints& pts, int i)
{
    const int n = static_cast<int>(pts.size());
    if (i < 2 || i > n - 2)
        return;
    JmXz p1 = jmAt(pts[static_cast<size_t>(i)]);
    int ia = -1;
    for (int k = i - 1; k >= 0 && ia < 0; --k)
        if (jmDist(jmAt(pts[static_cast<size_t>(k)]), p1) > 0.02)
            ia = k;
    if (ia < 0)
        return;
    const JmXz pa = jmAt(pts[static_cast<size_t>(ia)]);
    int ib = -1;
    for (int k = ia - 1; k >= 0 && ib < 0; --k)
        if (jmDist(jmAt(pts[static_cast<size_t>(k)]), pa) > 0.02)
            ib = k;
    int ic = -1;
    for (int k = i + 1; k < n && ic < 0; ++k)
        if (jmDist(jmAt(pts[static_cast<size_t>(k)]), p1) > 0.05)
            ic = k;
    if (ic < 0 || ic >= n - 1)
        return;
    const JmXz pc = jmAt(pts[static_cast<size_t>(ic)]);
    const JmXz last = jmAt(pts[static_cast<size_t>(n - 1)]);
    // More than 90 degrees between the outgoing leg and the way to the path's end means the path
    // doubles back, so the corner stays.
    if (jmAngle(jmSub(pc, p1), jmSub(last, pc)) > 1.570796326794895)
        return;
    const JmXz d2 = jmSub(pc, p1);
    JmXz d1 = jmSub(pa, p1);
    // With a second point behind, the incoming leg is the line from pb to pa. Its nearest approach
    // to the outgoing line replaces the sampled corner if it lies farther from pc.
    if (ib >= 0) {
        const JmXz pb = jmAt(pts[static_cast<size_t>(ib)]);
        const JmXz u1 = jmUnit(jmSub(pb, pa));
        const JmXz u2 = jmUnit(d2);
        const gm_point a0{pa.x, 0.0, pa.z}, da{u1.x, 0.0, u1.z}, c0{pc.x, 0.0, pc.z}, dc{u2.x, 0.0, u2.z};
        gm_point x{0, 0, 0};
        if (gm_line_p_nearest_to_line(&a0, &da, &c0, &dc, &x) >= 0 && jmDist({x.x, x.z}, pc) > jmDist(p1, pc)) {
            p1 = {x.x, x.z};
            d1 = jmSub(pb, pa);
        }
    }
    // Both directions point away from the corner, so a straight path gives 180 degrees. Only
    // corners from 89 to 160 degrees are rounded.
    const double a = jmAngle(d1, d2);
    if (a < 1.5533430342749517 || a > 2.7925268031909245)
        return;
    jet_pointtype probe = pts[static_cast<size_t>(i)];
    jet_outline_point(&cx, &pts[static_cast<size_t>(i - 1)], &probe, &pts[static_cast<size_t>(i + 1)]);
    const double r = 1.5 * (pts[static_cast<size_t>(i)].z - probe.side[2]);
    if (!(r > 0.0))
        return;
    const JmXz u1 = jmUnit(d1);
    const JmXz u2 = jmUnit(d2);
    const JmXz mid = jmUnit({u1.x + u2.x, u1.z + u2.z});
    // The centre lies on the bisector at r / sin(a/2), and the circle touches the legs at r /
    // tan(a/2) from the corner. For 90 degrees and r = 0.3 that is 0.424 and 0.3.
    const double dc = r / std::sin(a / 2.0);
    const JmXz c{p1.x + mid.x * dc, p1.z + mid.z * dc};
    const double t = r / std::tan(a / 2.0);
    jmOntoCircle(pts[static_cast<size_t>(i)], c, r);
    // Going back, the shift ends at the first point beyond the tangent length or already within
    // the circle. Point 0 is never moved.
    for (int k = i - 1; k >= 1; --k) {
        jet_pointtype& p = pts[static_cast<size_t>(k)];
        if (!(jmDist(jmAt(p), p1) < t && jmDist(jmAt(p), c) > r))
            break;
        jmOntoCircle(p, c, r);
    }
    for (int k = i + 1; k < n; ++k) {
        jet_pointtype& p = pts[static_cast<size_t>(k)];
        if (!(jmDist(jmAt(p), p1) < t))
            break;
        jmOntoCircle(p, c, r);
    }
}

gwarray* jmArrayAt(jet_pathtype* path, int k)
{
    return static_cast<gwarray*>(path->arrays.items) + k;
}

const gwarray* jmFirstArray(const jet_pathtype* path)
{
    if (!path || path->arrays.count < 1 || !path->arrays.items)
        return nullptr;
    return static_cast<const gwarray*>(path->arrays.items);
}

} // namespace jet_measure_detail

extern "C" {

// Sets up four directions and one level, with an empty point array for each pair. Code that raises
// level_count must append arrays too, because jet_path_measure skips pairs without one.
void jet_path_init(jet_pathtype* path)
{
    std::memset(path, 0, sizeof *path);
    path->dir_count = 4;
    const int16_t dirs[4] = {0, 90, 180, 270};
    std::memcpy(path->dirs, dirs, sizeof dirs);
    path->level_count = 1;
    path->levels[0] = jet_type_coeff(dsg_st.layout.ivl);
    gwarray_init(&path->arrays, sizeof(gwarray));
    for (int k = 0; k < path->dir_count * path->level_count; ++k) {
        gwarray a;
        gwarray_init(&a, sizeof(jet_pointtype));
        gwarray_append(&path->arrays, &a);
    }
}

void jet_path_release(jet_pathtype* path)
{
    if (!path)
        return;
    // The inner arrays go first, as their records live in the outer array's items.
    for (int32_t k = 0; k < path->arrays.count && path->arrays.items; ++k)
        gwarray_release(jet_measure_detail::jmArrayAt(path, k));
    gwarray_release(&path->arrays);
    std::memset(path, 0, sizeof *path);
}

// Estimates the speed at a distance from path point p by testing the outline half width at levels
// rising by 0.05 m/s. The first contour narrower than the distance and the one before it bracket
// the answer.
double jet_velocity_at_band(const jet_spacetype* sp, const jet_outlettype* o, const jet_pointtype* p,
                            double distance, int jet)
{
    const double v = p->v;
    if (v < 0.05)
        return 0.0;
    // From 0.054 upwards the loop below runs at least once, so last_h is a computed width.
    if (v < 0.054 || distance < 0.01)
        return v;
    jet_contexttype cx;
    jet_context_init(&cx, sp, o, 270, 0.05, jet);
    bool have_prev = false;
    double prev_l = 0.0, prev_h = 0.0, last_l = 0.0, last_h = 0.0;
    double result = -1.0;
    for (int k = 1; k * 0.05 <= v - 0.001; ++k) {
        const double l = k * 0.05;
        cx.level_v = l;
        const double h = jet_halfwidth_at(&cx, p);
        // Half widths of 0.14 at 0.10 m/s and 0.08 at 0.15 m/s give 0.133 for a distance of 0.10.
        // If even the first contour is too narrow, the speed counts as 0.
        if (h < distance) {
            if (!have_prev)
                result = 0.0;
            else if (std::fabs(prev_h - h) < 0.001)
                result = prev_l;
            else
                result = prev_l + (l - prev_l) * (distance - prev_h) / (h - prev_h);
            break;
        }
        have_prev = true;
        prev_l = last_l = l;
        prev_h = last_h = h;
    }
    // No tested contour was narrower than the distance, so the value lies between the last contour
    // and the point's own speed: v = 0.30, last_l = 0.25, last_h = 0.2 and distance 0.1 give
    // 0.275.
    if (result < 0.0)
        result = last_h > 0.0 ? v - (v - last_l) * (distance / last_h) : 0.0;
    return result < 0.05 ? 0.0 : result;
}

double jet_throw_at(const jet_pathtype* path, double v, double* dt_out)
{
    const gwarray* a = jet_measure_detail::jmFirstArray(path);
    if (!a || a->count < 1)
        return -1.0;
    const jet_measure_detail::JmPoints pts = jet_measure_detail::jmRead(a);
    // Searching from the end finds the farthest point still at v or faster, even if the speed dips
    // on the way. The point after it is slower, so the two bracket v.
    for (size_t k = pts.size(); k-- > 0;) {
        if (pts[k].v < v)
            continue;
        if (k + 1 == pts.size() || std::fabs(pts[k + 1].v - pts[k].v) < 1e-5) {
            if (dt_out)
                *dt_out = pts[k].dt_neg;
            return pts[k].s;
        }
        const jet_pointtype& p = pts[k];
        const jet_pointtype& q = pts[k + 1];
        if (dt_out)
            *dt_out = jet_interp(v, p.v, p.dt_neg, q.v, q.dt_neg);
        return jet_interp(v, p.v, p.s, q.v, q.s);
    }
    return -1.0;
}

double jet_end_height(const jet_pathtype* path)
{
    const gwarray* a = jet_measure_detail::jmFirstArray(path);
    if (!a || a->count < 1)
        return -1.0;
    jet_pointtype p;
    gwarray_get(a, a->count - 1, &p);
    return p.z < 0.0 ? 0.0 : p.z;
}

// Evens out sudden jumps in half width, walking from the end of the path to its start. The
// correction spans a tenth of the points, so paths under ten points stay as they are.
void jet_smooth_thickness(gwarray* points)
{
    using namespace jet_measure_detail;
    JmPoints pts = jmRead(points);
    const int count = static_cast<int>(pts.size());
    const int n = static_cast<int>(0.1 * count);
    if (count < 5 || n == 0)
        return;
    // The walk compares with the thicknesses as it read them.
    std::vector<double> seen(static_cast<size_t>(count));
    for (int k = count - 2; k < count; ++k)
        seen[static_cast<size_t>(k)] = pts[static_cast<size_t>(k)].thick;
    bool prev_started = false;
    for (int i = count - 3; i >= 3; --i) {
        seen[static_cast<size_t>(i)] = pts[static_cast<size_t>(i)].thick;
        const double a = seen[static_cast<size_t>(i)];
        const double b = seen[static_cast<size_t>(i) + 1];
        const double c = seen[static_cast<size_t>(i) + 2];
        const double d0 = std::fabs(b - a);
        const double d1 = std::fabs(c - b);
        // A jump is one step over ten times the other: 0.10, 0.50, 0.51 has steps 0.40 and 0.01.
        // The index after a jump is passed over, since its thickness may be rewritten while seen
        // holds the old neighbour.
        const bool starts = !prev_started && pts[static_cast<size_t>(i)].phase != JET_PHASE_WALL &&
                            pts[static_cast<size_t>(i) + 1].phase != JET_PHASE_WALL && d0 > 1e-5 && d1 > 1e-5 &&
                            std::fmax(d0, d1) > 10.0 * std::fmin(d0, d1);
        prev_started = starts;
        if (!starts)
            continue;
        const double t = pts[static_cast<size_t>(i) + 1].thick;
        const bool grows = b > a;
        const int j0 = i - n;
        bool through = true;
        for (int j = i; j >= j0 && j > 0; --j) {
            double& th = pts[static_cast<size_t>(j)].thick;
            if ((grows && th < t) || (!grows && th > t)) {
                th = t;
            } else {
                through = false;
                break;
            }
        }
        // If the whole window was levelled, a slope towards the point before it replaces the flat
        // stretch. With t = 0.5, 0.3 before the window and n = 4, points from i backwards get
        // 0.45, 0.40 and so on.
        if (through && j0 - 1 > 0) {
            const double step = (pts[static_cast<size_t>(j0) - 1].thick - t) / n;
            int k = 1;
            for (int j = i; j >= j0; --j, ++k)
                pts[static_cast<size_t>(j)].thick = t + k * step;
        }
    }
    jmWrite(points, pts);
}

// Calls jmFillet where the phase changes to attached or wall. The limit of ten counts corners
// found, including those jmFillet leaves alone.
void jet_corner_fillets(const jet_spacetype* sp, const jet_outlettype* o, gwarray* points, int jet)
{
    using namespace jet_measure_detail;
    JmPoints pts = jmRead(points);
    jet_contexttype cx;
    jet_context_init(&cx, sp, o, 270, 0.2, jet);
    int remembered = 0;
    int corners = 0;
    for (size_t i = 1; i < pts.size() && corners < 10; ++i) {
        const int ph = pts[i].phase;
        const bool corner = (ph == JET_PHASE_ATTACHED || ph == JET_PHASE_WALL) && remembered != ph;
        remembered = ph;
        if (!corner)
            continue;
        ++corners;
        jmFillet(cx, pts, static_cast<int>(i));
    }
    jmWrite(points, pts);
}

// Fills the outline arrays of path and writes the readings into jr. The order matters: smoothing
// needs the half widths set first, and the outlines are taken from the rounded path.
int jet_path_measure(const jet_spacetype* sp, jet_outlettype* o, jet_type* jr, jet_pathtype* path, int jet,
                     int16_t device_no)
{
    using namespace jet_measure_detail;
    if (!sp || !o || !jr || !path)
        return -1;
    gwarray tmp;
    gwarray_init(&tmp, sizeof(jet_pointtype));
    int32_t zone = -1, floor_at = -1;
    const int32_t n = jet_path_compute(sp, o, &zone, &floor_at, &tmp, jet);
    if (n <= 0) {
        gwarray_release(&tmp);
        return -1;
    }
    {
        JmPoints pts = jmRead(&tmp);
        jet_contexttype cx;
        jet_context_init(&cx, sp, o, 270, 0.2, jet);
        for (size_t k = 1; k < pts.size(); ++k)
            pts[k].thick = jet_halfwidth_at(&cx, &pts[k]);
        jmWrite(&tmp, pts);
    }
    if (dsg_st.kind == 3 && o->attach_len < 0.5f)
        jet_smooth_thickness(&tmp);
    jet_corner_fillets(sp, o, &tmp, jet);
    // Smoothing and fillets keep the number of points, so zone and floor_at still index this copy.
    const JmPoints pts = jmRead(&tmp);

    for (int lv = 0; lv < path->level_count; ++lv) {
        for (int di = 0; di < path->dir_count; ++di) {
            const int idx = lv * path->dir_count + di;
            if (idx >= path->arrays.count)
                break;
            jet_contexttype cx;
            jet_context_init(&cx, sp, o, path->dirs[di], path->levels[lv], jet);
            JmPoints out = pts;
            // Neighbours come from pts and not from out, so no outline point depends on an earlier
            // turn of this loop. Point 0 has no predecessor and borrows the side of point 1.
            for (size_t k = 1; k < out.size(); ++k)
                jet_outline_point(&cx, &pts[k - 1], &out[k], k + 1 < pts.size() ? &pts[k + 1] : nullptr);
            if (out.size() > 1)
                std::memcpy(out[0].side, out[1].side, sizeof out[0].side);
            // One growth per array: the point arrays are filled from the
            // scratch array, which already has the path's length.
            jmWrite(&tmp, out);
            gwarray* a = jmArrayAt(path, idx);
            gwarray_reset(a);
            gwarray_append_array(a, &tmp);
        }
    }

    gwarray_release(&tmp);
    jet_trace_after_measure(sp, o, path, static_cast<int16_t>(jet), device_no);

    const double band = sp->reach - sp->wall_margin;
    if (zone >= 0) {
        const jet_pointtype& p = pts[static_cast<size_t>(zone)];
        // How far past the start of the near-wall band the jet reaches the zone. With reach 4.0,
        // margin 0.5 and p.x = 3.8 the band starts at 3.5, and the speed is read 0.3 from the path
        // point.
        const double d = p.x - band;
        if (jr->meets_jet || d <= 0.01) {
            jr->v_zone = static_cast<float>(p.v);
            jr->zone_point[0] = p.x * 1000.0;
            jr->zone_point[1] = 0.0;
            jr->zone_point[2] = sp->occupied_height * 1000.0 - jr->start[2];
            if (jr->v_zone > 0.05f && p.v > 0.05)
                jr->dt_zone = static_cast<float>(jr->v_zone / p.v * p.dt_neg);
        } else {
            jr->v_wall = static_cast<float>(jet_velocity_at_band(sp, o, &p, d, jet));
            jr->zone_point[0] = band * 1000.0;
            jr->zone_point[1] = 0.0;
            jr->zone_point[2] = sp->occupied_height * 1000.0 - jr->start[2];
            // The temperature difference is scaled with the speed, so half the speed gives half
            // the difference. At 0.05 m/s or less dt_wall keeps its previous value.
            if (jr->v_wall > 0.05f && p.v > 0.05)
                jr->dt_wall = static_cast<float>(jr->v_wall / p.v * p.dt_neg);
        }
    }
    if (floor_at >= 0) {
        const jet_pointtype& p = pts[static_cast<size_t>(floor_at)];
        jr->dt_floor = static_cast<float>(p.dt_neg);
        // A jet that lands before the band or meets another jet keeps the unscaled difference, and
        // v_floor and floor_point are not written.
        if (!jr->meets_jet && p.x - band > 0.01) {
            jr->v_floor = static_cast<float>(jet_velocity_at_band(sp, o, &p, 0.1, jet));
            jr->floor_point[0] = band * 1000.0;
            jr->floor_point[1] = 0.0;
            jr->floor_point[2] = 10.0 - jr->start[2];
            if (jr->v_floor > 0.05f && p.v > 0.05)
                jr->dt_floor = static_cast<float>(jr->v_floor / p.v * p.dt_neg);
        }
    }
    // The head reading: the speed at the first point down at 1.2 m, less
    // 0.07 m/s for the head's own draught band, never below 0.
    jr->v_head = 0.0f;
    // Points are tried in path order, and a path that stays above 1.2 m leaves 0. A speed of 0.19
    // gives 0.12.
    for (const jet_pointtype& p : pts) {
        if (p.z <= 1.2) {
            jr->v_head = static_cast<float>(std::fmax(p.v - 0.07, 0.0));
            break;
        }
    }
    return 0;
}

} // extern "C"
