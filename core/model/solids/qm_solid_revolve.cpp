// The revolve: a profile turned about an axis curve. A circle becomes a torus or a chain of
// elbows so that round ducts stay exact; other profiles become a skin of arcs or full circles.
#include <cmath>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_namespace.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_limits.h"
#include "model/solids/qm_solid.h"

namespace qm_solid_revolve_detail {

// Swings a profile about an axis line and closes the two ends with caps when asked. The build
// reads the axis and the profile path, then takes one of two routes: a circle goes to a torus or
// to the elbow chain, any other profile is sampled into points for the skin. The elbow and skin
// builders gather their pieces in a local model and append it at the end, so an early return from
// them adds nothing to the output. They take the angle in radians, while the Solid's value is in
// degrees. Each material switch has to come before the geometry it colours.
constexpr double kPi = 3.14159265358979323846;
constexpr double kOneDegree = 0.017453292519943295;
constexpr double kSmallestPiece = 0.1;
// About 90.05 degrees, so a quarter turn that carries a little rounding error still passes as one
// piece.
constexpr double kLongestPiece = 1.5716689914208937;
constexpr double kSplitAbove = 2.0943951023931953;
constexpr double kShortenBy = 0.5235987755982988;
// About 352.8 degrees; above it the skin is made of whole circles instead of arcs.
constexpr double kFullSkin = 6.157521601035988;

gm_point diff(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double norm(const gm_point& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// The unit cross product a x b; false when it has no direction.
bool unitCross(const gm_point& a, const gm_point& b, gm_point* out)
{
    gm_vector_crossproduct(&a, &b, out);
    return gm_vector_normalize(out) == 0;
}

// The axis of a revolve: an open curve of two defining points.
bool revolveAxis(const pyrrin_datatype* m, const qm_solid* s, gm_point* point, gm_point* dir)
{
    if (!s->ref || s->ref->type != QM_ELEM_CURVE)
        return false;
    const auto* c = reinterpret_cast<const qm_curve_elem*>(s->ref);
    if ((c->closing_flags & 1) || c->defpoints.count != 2 || c->points.count < 2)
        return false;
    const auto* pts = static_cast<const qm_curvepoint*>(c->points.items);
    *point = pts[0].point;
    *dir = diff(pts[1].point, pts[0].point);
    // Two axis points closer than the tolerance give no reliable direction, so the length is
    // tested before dir is normalised in place.
    return norm(*dir) >= m->tolerance && gm_vector_normalize(dir) == 0;
}

} // namespace qm_solid_revolve_detail

// Covers the turn with elbows, each starting where the one before it ended. Below one degree it
// returns -1. From there up to kSmallestPiece, about 5.7 degrees, it returns 0 with no geometry,
// endCentre equal to startCentre and both directions unwritten, so a caller that needs them must
// work them out itself.
int qm_revolve_elbows(const gm_point* bendCentre, const gm_point* axis, const gm_point* startCentre, double r,
                      double angle, uint16_t pen, bool startHidden, bool endHidden, gm_model* out, gm_point* startDir,
                      gm_point* endCentre, gm_point* endDir)
{
    using namespace qm_solid_revolve_detail;
    if (angle < kOneDegree)
        return -1;
    *endCentre = *startCentre;
    if (angle <= kSmallestPiece)
        return 0;
    // startDir points back against the turn and the end tangent points on along it, so both face
    // out of the elbow. With the axis along z, the bend centre at the origin and the start at
    // (1,0,0), startDir is (0,-1,0); at an end point (0,1,0) the tangent is (-1,0,0).
    if (!unitCross(diff(*startCentre, *bendCentre), *axis, startDir))
        return -1;
    gm_point at = *startCentre, dir = *startDir;
    double rest = angle;
    CGmModel elbows;
    for (bool first = true; rest > kSmallestPiece; first = false) {
        double piece = rest;
        // Taking 30 degrees off a rest between 90 and 120 avoids a sliver at the end. 200 degrees
        // gives 90, then 110 - 30 = 80, then 30; cutting 90 from a rest of 91 would leave one
        // degree, which the loop would drop.
        if (rest > kLongestPiece)
            piece = rest > kSplitAbove ? kPi / 2 : rest - kShortenBy;
        rest -= piece;
        const bool last = rest <= kSmallestPiece;
        CGmPoint end;
        if (!Gm::calcArcEndPoint(CGmPoint(*bendCentre), CGmPoint(at), CGmVector(*axis), piece, end))
            return -1;
        gm_point endTangent;
        if (!unitCross(*axis, diff(end, *bendCentre), &endTangent))
            return -1;
        gm_point corner;
        // The elbow is described by the point where its two end tangents meet. The tangents of a
        // half turn would be parallel and never meet, which is why pieces stay near a quarter turn
        // at most.
        if (gm_line_p_nearest_to_line(&at, &dir, &end, &endTangent, &corner) != 0)
            return -1;
        // Only the first piece looks at startHidden and only the last at endHidden; joints between
        // pieces use fixed values. Three elbows with nothing hidden get 10, 15 and 5.
        int flags = first ? (startHidden ? 1 : 0) : 5;
        if (!last)
            flags += 10;
        else if (endHidden)
            flags += 2;
        if (!elbows.addElbow(CGmPoint(corner), CGmVector(dir), CGmVector(endTangent), 2 * r,
                             norm(diff(corner, end)), static_cast<short>(pen), flags))
            return -1;
        at = end;
        // Reversed, because the next elbow's start direction has to face back out of that elbow.
        dir = {-endTangent.x, -endTangent.y, -endTangent.z};
        *endCentre = end;
        *endDir = endTangent;
    }
    elbows.appendModeldataTo(out);
    return 0;
}

// Gives each profile point its own arc or circle about the axis, in the order of the points.
// endPoints receives the turned points of a partial turn only; a full turn leaves it as it was.
int qm_revolve_skin(const CGmPointArray& points, const qdarray* flags, bool closed, bool hasArcs,
                    const gm_point* axisPoint, const gm_point* axis, double angle, uint16_t pen, bool startHidden,
                    bool endHidden, gm_model* out, double tolerance, CGmPointArray* endPoints)
{
    using namespace qm_solid_revolve_detail;
    const bool full = angle > kFullSkin;
    // Arcs in the profile add 16 and a closed profile adds 256. The bits 1 and 4 are clear in all
    // four values, so the additions below simply set them.
    int skinFlags = closed ? (hasArcs ? 314 : 298) : (hasArcs ? 58 : 42);
    if (full || startHidden)
        skinFlags += 1;
    if (full || endHidden)
        skinFlags += 4;
    CGmModel skin;
    skin.addSkin(static_cast<short>(points.length()), 0, static_cast<short>(pen), skinFlags);
    const auto* corner = flags ? static_cast<const uint16_t*>(flags->items) : nullptr;
    for (int i = 0; i < points.length(); ++i) {
        const gm_point p = points[i];
        gm_point a;
        gm_line_p_nearest_to_p(axisPoint, axis, &p, &a);
        gm_point u = diff(p, a);
        const double d = norm(u);
        // A point on the axis has no radius to turn, so the whole skin is refused.
        if (d <= tolerance)
            return -1;
        u = {u.x / d, u.y / d, u.z / d};
        // A point flagged 0 lies inside a sampled curve and gets pen 99; only flagged corners get
        // the Solid's pen.
        const short edgePen = corner && i < flags->count && corner[i] == 0 ? 99 : static_cast<short>(pen);
        if (full) {
            skin.addEllipse(CGmPoint(a), CGmVector(*axis), CGmVector(diff(p, a)), 1.0, edgePen, 0);
            continue;
        }
        gm_point w;
        unitCross(*axis, u, &w);
        // Rotation in the plane of u and w: with the axis along z through the origin, p = (2,0,0)
        // and 90 degrees, u is (1,0,0), w is (0,1,0) and e is (0,2,0).
        const gm_point e = qm_point_along(qm_point_along(a, u, d * std::cos(angle)), w, d * std::sin(angle));
        skin.addArc(CGmPoint(a), CGmVector(*axis), CGmPoint(p), CGmPoint(e), edgePen, 0);
        if (endPoints)
            endPoints->append(CGmPoint(e));
    }
    skin.appendModeldataTo(out);
    return 0;
}

int qm_revolve_build(pyrrin_datatype* m, qm_solid* s, gm_model* out)
{
    using namespace qm_solid_revolve_detail;
    gm_point axisPoint, axis;
    if (!revolveAxis(m, s, &axisPoint, &axis))
        return -1;
    qm_solid_path path;
    if (!path.fetch(m, s, 0))
        return -1;
    const double degrees = s->value;
    // From 359 degrees the turn counts as full: both outlines are hidden and neither cap is built.
    const bool full = degrees >= 359;
    const bool startHidden = full || (s->flags & QM_SOLID_START_OUTLINE_HIDDEN);
    const bool endHidden = full || (s->flags & QM_SOLID_END_OUTLINE_HIDDEN);
    const bool startCap = !full && (s->flags & QM_SOLID_START_CAP);
    const bool endCap = !full && (s->flags & QM_SOLID_END_CAP);
    const double angle = degrees * kPi / 180;
    const uint16_t pen = s->head.cur_pen;
    int state = -1;
    qm_solid_set_pen(m, 0, &state, s, out);
    const auto* items = static_cast<const qm_pathitem*>(path.items.items);
    if (path.isCircle && path.items.count > 0 && items[0].kind == QM_PATH_CIRCLE) {
        const gm_point c = items[0].point;
        const double r = items[0].radius;
        gm_point a0;
        gm_line_p_nearest_to_p(&axisPoint, &axis, &c, &a0);
        const double bend = norm(diff(c, a0));
        CGmModel faces;
        if (full)
            return faces.addTorus(CGmPoint(a0), CGmVector(axis), bend, r, static_cast<short>(pen), 0) &&
                           faces.appendModeldataTo(out)
                       ? 0
                       : -1;
        // These values cover a turn too small for an elbow, where the call leaves the directions
        // unwritten.
        gm_point startDir = {0, 0, 1}, endCentre = c, endDir = {0, 0, 1};
        if (qm_revolve_elbows(&a0, &axis, &c, r, angle, pen, startHidden, endHidden, out, &startDir, &endCentre,
                              &endDir) != 0)
            return -1;
        if (angle <= kSmallestPiece) {
            // No elbow was built: the caps still face along the turn.
            unitCross(diff(c, a0), axis, &startDir);
            CGmPoint e;
            Gm::calcArcEndPoint(CGmPoint(a0), CGmPoint(c), CGmVector(axis), angle, e);
            endCentre = e;
            unitCross(axis, diff(endCentre, a0), &endDir);
        }
        if (startCap) {
            qm_solid_set_pen(m, s->start_cap_material, &state, s, out);
            faces.addCircularFace(CGmPoint(c), CGmVector(startDir), 0, r, 99, 99);
            faces.appendModeldataTo(out);
        }
        if (endCap) {
            // Without the reset the start disc would be appended a second time under the end cap's
            // material.
            faces.reset();
            qm_solid_set_pen(m, s->end_cap_material, &state, s, out);
            faces.addCircularFace(CGmPoint(endCentre), CGmVector(endDir), 0, r, 99, 99);
            faces.appendModeldataTo(out);
        }
        return 0;
    }
    CGmPointArray points;
    qdarray flags;
    qdarray_init(&flags, sizeof(uint16_t));
    const gm_point up = {0, 0, 1};
    // The normal passed here matters only for a circle item; other items are sampled from their
    // own points.
    qm_solid_sample_path(&path.items, &up, &points, &flags, qm_solid_segments(m));
    // The turn carries every point of the profile round its segments.
    if (!QmPictureWork::allows(static_cast<int64_t>(points.length()) * qm_solid_segments(m))) {
        qdarray_free(&flags);
        return -1;
    }
    const int rc = qm_revolve_skin(points, &flags, path.closed, path.hasArcs, &axisPoint, &axis, angle, pen, startHidden,
                                   endHidden, out, m->tolerance, nullptr);
    qdarray_free(&flags);
    if (rc != 0)
        return -1;
    if (full || (!startCap && !endCap) || points.length() < 1)
        return 0;
    const gm_point p0 = points[0];
    gm_point a0;
    gm_line_p_nearest_to_p(&axisPoint, &axis, &p0, &a0);
    gm_point startNormal;
    if (!unitCross(axis, diff(p0, a0), &startNormal))
        return 0;
    CGmModel startFace;
    // The face is built even when only the end cap is wanted, because the end cap is this same
    // face turned.
    const bool haveStart = qm_solid_polygon_face(m, points, &startNormal, startFace) == 0;
    if (startCap && haveStart) {
        qm_solid_set_pen(m, s->start_cap_material, &state, s, out);
        startFace.appendModeldataTo(out);
    }
    if (endCap) {
        qm_solid_set_pen(m, s->end_cap_material, &state, s, out);
        CGmPoint pe;
        Gm::calcArcEndPoint(CGmPoint(a0), CGmPoint(p0), CGmVector(axis), angle, pe);
        gm_point endNormal;
        if (!unitCross(axis, diff(pe, a0), &endNormal))
            return 0;
        CGmCoordSystem cs;
        // Carries the first profile point and the start normal to their turned places and keeps
        // the axis direction fixed. The start cap has already been appended, so startFace may be
        // moved in place.
        cs.initForMoveAndRotate(pe, CGmVector(endNormal), CGmVector(axis), CGmPoint(p0), CGmVector(startNormal),
                                CGmVector(axis));
        if (haveStart) {
            startFace.transFrom(cs);
            startFace.appendModeldataTo(out);
        } else {
            CGmPointArray turned(points);
            turned.transFrom(cs);
            qm_solid_polygon_face(m, turned, &endNormal, out);
        }
    }
    return 0;
}
