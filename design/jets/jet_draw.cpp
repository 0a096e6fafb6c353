// The outline model of a computed jet, its drawing object and the jet
// colours.
#include "jets/jet_draw.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "capacity/dsg_capservice_tests.h"
#include "drawing/objects/qd_obj_edit.h"
#include "entry/dsg_state.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/polygon/gm_poly.h"
#include "gwext/gwrandom.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"

namespace jet_draw_detail {

struct P3 {
    double x, y, z;
};

P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(double s, P3 a) { return {s * a.x, s * a.y, s * a.z}; }
double length(P3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero vector comes back unchanged instead of being divided by zero, so a dash between
// coinciding points shrinks to nothing rather than becoming NaN.
P3 unitOf(P3 a)
{
    const double l = length(a);
    return l > 0.0 ? (1.0 / l) * a : a;
}
P3 crossOf(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 fromArray(const double p[3]) { return {p[0], p[1], p[2]}; }
gm_point gmOf(P3 p) { return {p.x, p.y, p.z}; }

struct ColourEntry {
    float factor;
    int16_t red, green, blue;
};

// One entry per velocity level. jet_color writes blue into the entry it returns, so only the
// factor set here lasts.
ColourEntry colours[3] = {{1.0f, 0, 0, 255}, {1.0f, 0, 0, 255}, {1.0f, 0, 0, 255}};

// The arrays lie level by level, with the directions of one level side by side: with four
// directions, level 1 and direction index 2 give array 6. An index outside the list gives null.
const gwarray* levelArray(const jet_pathtype* path, int k, int di)
{
    const int idx = k * path->dir_count + di;
    if (idx < 0 || idx >= path->arrays.count || !path->arrays.items)
        return nullptr;
    return static_cast<const gwarray*>(path->arrays.items) + idx;
}

// The index is not checked; the caller keeps it from 0 to count - 1.
const jet_pointtype* pointAt(const gwarray* a, int32_t i)
{
    return static_cast<const jet_pointtype*>(a->items) + i;
}

// The array of a direction of level k, or null.
const gwarray* directionArray(const jet_pathtype* path, int k, int16_t direction)
{
    // Directions are matched by their angle, not by position, so they may be listed in any order.
    for (int di = 0; di < path->dir_count && di < JET_MAX_DIRS; ++di)
        if (path->dirs[di] == direction)
            return levelArray(path, k, di);
    return nullptr;
}

// Decides whether point i of level k is drawn. Three bits of layoutflags each switch on one test:
// the speed against the level, a least height, and a least width. With none of them set the point
// passes.
bool segmentPasses(const jet_pathtype* path, int k, int32_t i, const gwarray* a0, const gwarray* a180)
{
    const jet_pointtype* p = pointAt(a0, i);
    if ((dsg_st.layoutflags & 0x10) && p->v < path->levels[k])
        return false;
    // The limit sits 1 mm under 1.2 m, so a point at 1.2 m passes even when rounding puts it
    // slightly lower.
    if ((dsg_st.layoutflags & 0x04) && p->z < 1.199)
        return false;
    // The width needs paired points on both sides, so this test is left out when the 180 degree
    // side is missing or has another count.
    if ((dsg_st.layoutflags & 0x08) && a180 && a180->count == a0->count) {
        const auto across = [&](int32_t at) {
            return length(fromArray(pointAt(a0, at)->side) - fromArray(pointAt(a180, at)->side));
        };
        // The outline is cut where it narrows to less than a third of its first width: from 1.2 m
        // at the start, points narrower than 0.396 m are dropped.
        if (across(i) < 0.33 * across(0))
            return false;
    }
    return true;
}

// One dash from the three points (mm), clipped, pen by height, relative to
// the jet's start.
void addDash(gm_model* model, const loc_roomtype* room, const loc_devicetype* device, int j, P3 a, P3 b, P3 c)
{
    // All three numbers are drawn before clipping, so a dropped dash uses up as many as a drawn
    // one.
    const double r1 = gwrandom_table(), r2 = gwrandom_table(), r3 = gwrandom_table();
    const P3 u = unitOf(b - a);
    const double l = length(b - a);
    // a and b are neighbours on one ring and c is a's partner on the next. Both ends shift by the
    // same distance along the edge, so the dash leads from ring to ring at a random place between
    // the points.
    const P3 a1 = a + (l * r1) * u;
    const P3 c1 = c + (l * r1) * u;
    const P3 w = unitOf(c1 - a1);
    const double m = length(c1 - a1);
    // For draws from 0 to 1 the dash begins within the first three quarters of the gap and is 25
    // to 50 mm long, whatever the ring spacing. With a gap of 200 mm, r2 = 0.5 and r3 = 0.4, it
    // begins at 75 mm and is 35 mm long.
    const P3 d = a1 + (m * 0.75 * r2) * w;
    const P3 e = d + ((r3 + 1.0) * 25.0) * w;
    double ends[2][3] = {{d.x, d.y, d.z}, {e.x, e.y, e.z}};
    // Clipping moves the ends in place. A dash is dropped when either end is rejected, but kept
    // when an end was only moved to a limit.
    if (!jet_clip_point(device, j, ends[0]) || !jet_clip_point(device, j, ends[1]))
        return;
    const double z = ends[0][2];
    const double r = room->zone_height * 1000.0;
    uint16_t pen;
    // The pen follows the height of the dash's first end. With a zone of 1.8 m, 1700 mm takes pen
    // 20, 1500 mm pen 21 and 1000 mm pen 24. Categories 81 to 84 use the general jet pen at all
    // heights.
    if ((device->category >= 81 && device->category <= 84) || z > r)
        pen = static_cast<uint16_t>(dsg_st.jetpens[0]);
    else if (z > r - 200.0)
        pen = 20;
    else if (z > r - 400.0)
        pen = 21;
    else if (z > r - 600.0)
        pen = 22;
    else if (z > r - 800.0)
        pen = 23;
    else
        pen = 24;
    // Clipping needs heights above the floor, but jet_draw_object places the model at the jet's
    // start, so the start height comes off only now. x and y are already relative to the start.
    const double z0 = device->jets[j].start[2];
    const gm_point p1 = {ends[0][0], ends[0][1], ends[0][2] - z0};
    const gm_point p2 = {ends[1][0], ends[1][1], ends[1][2] - z0};
    gm_line(model, pen, &p1, &p2);
}

// The line form: dashes between the polygons of consecutive rings.
void lineForm(gm_model* model, const loc_roomtype* room, const loc_devicetype* device, int j,
              const std::vector<jet_segmenttype>& segments)
{
    // gm_poly_ellipse is not told the size of this buffer. The segments' step of 7.5 degrees
    // divides the full turn into 48 parts, which 64 points can hold; a finer step needs a larger
    // buffer.
    std::vector<gm_point> previous, current(64);
    bool havePrevious = false;
    for (const jet_segmenttype& s : segments) {
        if (s.skip) {
            // A skipped segment breaks the chain, so no dashes bridge the gap it leaves.
            havePrevious = false;
            continue;
        }
        const gm_point centre = {s.centre[0] * 1000.0, s.centre[1] * 1000.0, s.centre[2] * 1000.0};
        const gm_point normal = {s.normal[0], s.normal[1], s.normal[2]};
        const gm_point axis = {s.axis[0] * 1000.0, s.axis[1] * 1000.0, s.axis[2] * 1000.0};
        const int n = gm_poly_ellipse(&centre, &normal, &axis, s.a1, s.a2, s.ratio, s.step, current.data());
        std::vector<gm_point> ring(current.begin(), current.begin() + (n > 0 ? n : 0));
        // Points are paired by index, so two rings are joined only when they have the same number
        // of points.
        if (havePrevious && ring.size() == previous.size() && ring.size() > 1) {
            for (size_t k = 0; k + 1 < ring.size(); ++k) {
                const gm_point& a = previous[k];
                const gm_point& b = previous[k + 1];
                const gm_point& c = ring[k];
                addDash(model, room, device, j, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
            }
        }
        previous = ring;
        havePrevious = true;
    }
}

// A band across the path: ten points on each of its two edges (mm).
struct Band {
    P3 minus[10], plus[10];
};

// The axis gives half the band's width. Its points lie at tenths of the full width, starting one
// tenth in: for a half width of 500 mm they run from -400 to +500 mm around the centre. The two
// edges lie ratio times the half width to either side, at right angles to the path and the axis.
bool makeBand(const jet_segmenttype& s, Band* band)
{
    const P3 c = 1000.0 * fromArray(s.centre);
    const P3 axis = 1000.0 * fromArray(s.axis);
    const double l = length(axis);
    // Below a hundredth of a millimetre the axis has no usable direction, so there is no band.
    if (2.0 * l < 0.01)
        return false;
    const P3 u = unitOf(axis);
    const P3 n = unitOf(crossOf(fromArray(s.normal), u));
    const P3 from = c - l * u;
    for (int m = 0; m < 10; ++m) {
        const P3 along = from + (2.0 * l * (m + 1) / 10.0) * u;
        band->minus[m] = along - (s.ratio * l) * n;
        band->plus[m] = along + (s.ratio * l) * n;
    }
    return true;
}

// Joins consecutive bands as lineForm joins rings: nine dashes along each edge, 18 for a pair of
// bands. View mode 1 adds three between the edges at each step, which makes 45.
void bandForm(gm_model* model, const loc_roomtype* room, const loc_devicetype* device, int j,
              const std::vector<jet_segmenttype>& segments)
{
    Band previous, current;
    bool havePrevious = false;
    for (const jet_segmenttype& s : segments) {
        if (s.skip || !makeBand(s, &current)) {
            havePrevious = false;
            continue;
        }
        if (havePrevious) {
            for (int k = 1; k <= 9; ++k) {
                addDash(model, room, device, j, previous.minus[k - 1], previous.minus[k], current.minus[k - 1]);
                addDash(model, room, device, j, previous.plus[k - 1], previous.plus[k], current.plus[k - 1]);
                if (dsg_st.viewmode != 1)
                    continue;
                for (int extra = 0; extra < 3; ++extra) {
                    // For draws from 0 to 1 the share lies between 0.1 and 0.9, which keeps the
                    // extra dashes off the edges. The same share is used for all three points, so
                    // the dash follows the surface between the edges.
                    const double g = 0.1 + 0.8 * gwrandom_table();
                    const auto at = [g](const P3& lo, const P3& hi) { return lo + g * (hi - lo); };
                    addDash(model, room, device, j, at(previous.minus[k - 1], previous.plus[k - 1]),
                            at(previous.minus[k], previous.plus[k]), at(current.minus[k - 1], current.plus[k - 1]));
                }
            }
        }
        previous = current;
        havePrevious = true;
    }
}

std::vector<jet_segmenttype> readSegments(const gwarray* a)
{
    std::vector<jet_segmenttype> out(static_cast<size_t>(a->count > 0 ? a->count : 0));
    for (size_t i = 0; i < out.size(); ++i)
        gwarray_get(a, static_cast<int32_t>(i), &out[i]);
    return out;
}

} // namespace jet_draw_detail

// An index outside 0 to 2 takes the nearest entry, so levels beyond the third share its colour.
void jet_color(int index, float* factor, int16_t* red, int16_t* green, int16_t* blue)
{
    using jet_draw_detail::colours;
    const int i = index < 0 ? 0 : (index > 2 ? 2 : index);
    colours[i].red = 0;
    colours[i].green = 0;
    colours[i].blue = 255;
    *factor = colours[i].factor;
    *red = colours[i].red;
    *green = colours[i].green;
    *blue = colours[i].blue;
}

int jet_draw_enabled(const loc_devicetype* device)
{
    if (dsg_st.jets_done)
        return 0;
    if (std::strncmp(device->code, "AQ/", 3) == 0 && dsg_qtdid_attr3650_for(device->code, dsg_st.params) == 2) {
        const double shown = unit_trans(12, device->qv, 0);
        // The limit of 7 is rounded to a whole number in the display unit, less a half, so a
        // device whose airflow would be shown as that number still has its jets drawn. If 7
        // converted to 25.2, the limit would be 24.5.
        const double limit = std::floor(unit_trans(12, 7.0f, 0) + 0.5) - 0.5;
        if (shown < limit)
            return 0;
    }
    return 1;
}

// Turns the points of one level into ring segments, one for each point after the first, and
// returns their count including the skipped ones. Directions 0, 90 and 270 must exist with equal
// counts, otherwise the list stays empty; 180 serves only the width test.
int32_t jet_outline_segments(const jet_pathtype* path, int k, gwarray* segments)
{
    using namespace jet_draw_detail;
    gwarray_reset(segments);
    const gwarray* a0 = directionArray(path, k, 0);
    const gwarray* a90 = directionArray(path, k, 90);
    const gwarray* a180 = directionArray(path, k, 180);
    const gwarray* a270 = directionArray(path, k, 270);
    if (!a0 || !a90 || !a270 || a90->count != a0->count || a270->count != a0->count)
        return 0;
    // Starts at 1 because the ring's normal comes from the step between a point and the one before
    // it.
    for (int32_t i = 1; i < a0->count; ++i) {
        const jet_pointtype* p = pointAt(a0, i);
        const jet_pointtype* q = pointAt(a0, i - 1);
        jet_segmenttype s;
        std::memset(&s, 0, sizeof s);
        s.a2 = 6.28318530717958;
        s.step = 0.1308996938995746;
        if (!segmentPasses(path, k, i, a0, a180)) {
            // The skipped point still gets its segment, so the drawing forms see where the outline
            // is interrupted.
            s.skip = 1;
            gwarray_append(segments, &s);
            continue;
        }
        const P3 ci = {p->x, 0.0, p->z};
        const P3 cp = {q->x, 0.0, q->z};
        const P3 normal = unitOf(cp - ci);
        const P3 axis = fromArray(p->side) - ci;
        const double l = length(axis);
        const double up = pointAt(a90, i)->side[2] - p->z;
        const double down = p->z - pointAt(a270, i)->side[2];
        // The larger of the extents above and below sets the ring's height. With 0.1 m up, 0.2 m
        // down and a half width of 0.5 m, the ratio is 0.4.
        const double o = up > down ? up : down;
        // A half width of 1 cm or less is no useful divisor, so the ring is taken as a circle.
        double t = l <= 0.01 ? 1.0 : o / l;
        if (t > 1.0)
            t = 1.0;
        // A flat or negative extent would collapse the ring to a line, so it keeps a hundredth of
        // its width.
        if (t < 1e-5)
            t = 0.01;
        // The ring sits at the previous point but takes its axis from this one. The copies rely on
        // P3 being three doubles in x, y, z order, like the arrays.
        std::memcpy(s.centre, &cp, sizeof s.centre);
        std::memcpy(s.normal, &normal, sizeof s.normal);
        std::memcpy(s.axis, &axis, sizeof s.axis);
        s.ratio = t;
        gwarray_append(segments, &s);
    }
    return segments->count;
}

int jet_outline_model(int j, const loc_roomtype* room, const loc_devicetype* device, const jet_pathtype* path,
                      gm_model* model, int band)
{
    using namespace jet_draw_detail;
    if (!room || !device || !path || !model || j < 0 || j >= LOC_JETS)
        return -1;
    // The band form needs both the caller's request and a wide jet, kind 3 or 9 with five jets;
    // otherwise rings are drawn.
    const bool useBand = band && (device->jet_kind == 3 || device->jet_kind == 9) && device->jet_count == 5;
    gwarray segments;
    gwarray_init(&segments, sizeof(jet_segmenttype));
    for (int k = 0; k < path->level_count && k < JET_MAX_LEVELS; ++k) {
        float factor;
        int16_t red, green, blue;
        jet_color(k, &factor, &red, &green, &blue);
        // The colour is set before the level's dashes are added, so each level gets its own.
        gm_surface_color_rgb(model, static_cast<uint16_t>(factor * 100.0f), red, green, blue);
        jet_outline_segments(path, k, &segments);
        const std::vector<jet_segmenttype> list = readSegments(&segments);
        if (useBand)
            bandForm(model, room, device, j, list);
        else
            lineForm(model, room, device, j, list);
    }
    gwarray_release(&segments);
    return 0;
}

// Reshapes the side distance of the first level's first direction, in place: it widens with the
// path up to about half its length, then rounds off towards the tip as a quarter cosine. Later
// steps read the changed values, so it belongs before jet_outline_segments when a rounded tip is
// wanted.
void jet_outline_tip(const loc_devicetype* device, float size_mm, jet_pathtype* path)
{
    using namespace jet_draw_detail;
    gwarray* a = path && path->arrays.count > 0 ? static_cast<gwarray*>(path->arrays.items) : nullptr;
    if (!a || a->count < 1)
        return;
    jet_pointtype* pts = static_cast<jet_pointtype*>(a->items);
    const int32_t n = a->count;
    const double level = path->levels[0];
    int32_t e = 0;
    // Ends at the last point of the unbroken run from the start that still holds the level's
    // speed, with 0.01 of slack.
    while (e + 1 < n && pts[e + 1].v >= level - 0.01 && pts[e].v >= level - 0.01)
        ++e;
    const double sEnd = pts[e].s;
    const bool wide = (device->jet_kind == 3 || device->jet_kind == 9) && device->jet_count == 5;
    const double thr = (wide ? 0.6 : 0.5) * sEnd;
    double w = 0.0;
    int32_t b = -1;
    double sBefore = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double s = pts[i].s;
        double y;
        // Half the outlet size in metres is added to the previous point's distance: for 200 mm and
        // a previous point at 1.0 m the side lies at 1.1 m. Without a size the side equals the
        // distance itself.
        if (size_mm > 0.5f)
            y = s <= 0.0 ? 0.0 : size_mm / 2000.0 + sBefore;
        else
            y = s;
        pts[i].side[1] = y;
        sBefore = s;
        if (s > thr) {
            w = y;
            // The narrowing begins one point after the widest, which keeps its full width w.
            b = i + 1;
            break;
        }
    }
    // No point beyond the threshold, or none left before the end, means there is no tip to round.
    if (b < 0 || b >= e)
        return;
    // The extra 1 keeps the last point short of 90 degrees. With b = 11 and e = 20 the step is 9
    // degrees, and point 19 gets cos 72, about 0.31 of w.
    const double step = 1.570796326794895 / (e - b + 1);
    for (int32_t i = b, k = 0; i < e && i < n; ++i, ++k) {
        const int kk = k < 63 ? k : 63;
        pts[i].side[1] = w * std::fabs(std::cos(kk * step));
    }
}

// Moves a point (mm, x and y from the jet's start, z above the floor) inside the jet's space and
// returns 0 when its dash should be dropped. Ceiling and plain side limits only flatten the
// outline; the floor, the plane behind a mount 10 device and a meeting with another jet reject the
// point. The height goes first, since the attachment distance needs x and y unclipped.
int jet_clip_point(const loc_devicetype* device, int j, double point[3])
{
    using namespace jet_draw_detail;
    const jet_type& jet = device->jets[j];
    double limit = jet.room_h * 1000.0;
    if (device->attach_mm > 0.5f) {
        // The jet frame: x along the jet, y across it, z the height.
        P3 v = {1.0, 0.0, 0.0};
        const gm_point along = {device->direction[0], device->direction[1], device->direction[2]};
        const gm_point xAxis = {1.0, 0.0, 0.0};
        // The tolerance is 10 degrees. A device facing along the jet has its attachment line
        // across the jet instead of along it.
        if (gm_vector_are_parallel(&along, &xAxis, 0.17453292519943295))
            v = {0.0, -1.0, 0.0};
        const P3 rel = {point[0], point[1], point[2] - jet.start[2]};
        // With a unit vector v the cross product's length is the distance from the line through
        // the jet's start: for v along x and an offset of (500, 30, -40) it is 50 mm. Closer than
        // attach_mm, the device's own height is the ceiling.
        const double d = length(crossOf(rel, v));
        if (d < device->attach_mm)
            limit = device->position[2];
    }
    bool ok = true;
    if (point[2] > limit)
        point[2] = limit;
    if (point[2] < 0.0) {
        point[2] = 0.0;
        ok = false;
    }
    if (device->mount == 10 && point[0] < 0.0) {
        point[0] = 0.0;
        ok = false;
    }
    if (point[0] > jet.reach * 1000.0) {
        point[0] = jet.reach * 1000.0;
        if (jet.meets_jet)
            ok = false;
    }
    // The distance behind the start counts only once the jet has been placed. reach and back are
    // in metres, while left_mm and right_mm need no conversion.
    if (jet.placed && point[0] < -jet.back * 1000.0)
        point[0] = -jet.back * 1000.0;
    if (point[1] > jet.left_mm) {
        point[1] = jet.left_mm;
        if (jet.meets_left)
            ok = false;
    }
    if (point[1] < -jet.right_mm) {
        point[1] = -jet.right_mm;
        if (jet.meets_right)
            ok = false;
    }
    return ok ? 1 : 0;
}

int32_t jet_draw_object(qd_handle_type* qd, const loc_devicetype* device, int j, const gm_model* model)
{
    if (!qd || !device || !model || j < 0 || j >= LOC_JETS)
        return 0;
    const jet_type& jet = device->jets[j];
    const gm_point origin = {jet.start[0], jet.start[1], jet.start[2]};
    const gm_point x = {jet.dir[0], jet.dir[1], jet.dir[2]};
    gm_point z = {device->up[0], device->up[1], device->up[2]};
    // For a device facing mainly up or down the model's z is the room's vertical instead of the
    // device's up vector, matching the heights that addDash stores.
    if ((device->mount == 0 || device->mount == 20) && std::fabs(device->direction[2]) >= 0.5)
        z = {0.0, 0.0, 1.0};
    // The object number combines the device id with the jet index plus 6, so jet 0 of a device is
    // 6 and jet 3 is 9.
    return qd_obj_add(qd, dsg_make_long(device->id, static_cast<int16_t>(j + 6)), &origin, &x, &z, model, 126);
}
