// The sweep: one profile carried along a polyline path. A circle becomes ducts, mitred plane
// outlets and elbow chains; any other profile becomes skins between rings projected leg by leg,
// bent through rounded corners by revolve skins.
#include <cmath>
#include <vector>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_namespace.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_limits.h"
#include "model/solids/qm_solid.h"

namespace qm_solid_sweep_detail {

// Carries a profile along a path by first turning the path into a list of steps, each a plane to
// pass or an arc to bend round. The circle and polygon sweeps then walk neighbouring steps: two
// planes make a straight leg, a plane followed by an arc makes a bend, and a pair that starts with
// an arc is passed over because the bend already covers it. The polygon sweep also hands a ring of
// points from leg to leg, so its steps must be taken in order. Caps come last, on the first and
// last planes of an open path.
gm_point unitBetween(const gm_point& a, const gm_point& b)
{
    gm_point d = {b.x - a.x, b.y - a.y, b.z - a.z};
    gm_vector_normalize(&d);
    return d;
}

// One step along the path: a position (a plane the profile passes) or the rounded corner
// between the position before and the one after it.
struct SweepStep {
    bool corner;
    gm_point point;     // position: the plane's point; corner: the arc's centre
    gm_point normal;    // position: the plane's normal; corner: the arc's axis
    bool mitred;        // position at a plain vertex inside the path
    double angle;       // corner: the arc's angle
};

// What one sweep build carries between its steps.
struct SweepContext {
    const pyrrin_datatype* model;
    const qm_solid* solid;
    std::vector<SweepStep> steps;
    bool pathClosed;
    short pen;
    bool startHidden;
    bool endHidden;
    // The material last applied, as qm_solid_set_pen keeps it; -1 before the first call.
    int state;
    double tolerance;
};

// Fails when the three arc points give no centre. The angle is measured from arc_start to arc_end
// about the normal found from the same points, so their order must not change.
bool cornerStep(const qm_pathitem& it, SweepStep* step)
{
    CGmPoint c;
    CGmVector n;
    if (!Gm::calcArcCenterAndNormal(CGmPoint(it.arc_start), CGmPoint(it.arc_middle), CGmPoint(it.arc_end), c, n))
        return false;
    step->corner = true;
    step->point = c;
    step->normal = n;
    step->mitred = false;
    step->angle = Gm::arcFii(c, n, CGmPoint(it.arc_start), CGmPoint(it.arc_end));
    return true;
}

SweepStep position(const gm_point& p, const gm_point& n, bool mitred)
{
    return {false, p, n, mitred, 0};
}

// The normal of the mitre plane between two legs: in (1,0,0) and out (0,1,0) give about
// (0.707,0.707,0). When the path doubles back the sum is zero and has no direction, so the
// outgoing leg's direction is used.
gm_point bisector(const gm_point& in, const gm_point& out)
{
    gm_point n = {in.x + out.x, in.y + out.y, in.z + out.z};
    if (gm_vector_normalize(&n) != 0)
        n = out;
    return n;
}

// The positions and corners of the path in order; a closed path ends back at its first position.
bool sweepSteps(const qdarray* path, bool closed, std::vector<SweepStep>* steps)
{
    const auto* it = static_cast<const qm_pathitem*>(path->items);
    const int n = path->count;
    if (n < 2)
        return false;
    // Wraps round the path at both ends: at(-1) is the last item and at(n) the first.
    auto at = [&](int i) { return it[(i % n + n) % n]; };
    if (!closed) {
        // The ends of an open path are cut square to their legs, so they are not mitred.
        steps->push_back(position(it[0].point, unitBetween(it[0].point, it[1].point), false));
        for (int i = 1; i < n; ++i) {
            const gm_point in = unitBetween(it[i - 1].point, it[i].point);
            if (i == n - 1) {
                steps->push_back(position(it[i].point, in, false));
                break;
            }
            const gm_point out = unitBetween(it[i].point, it[i + 1].point);
            if (it[i].kind == QM_PATH_ROUNDED) {
                SweepStep c;
                if (!cornerStep(it[i], &c))
                    return false;
                // A rounded vertex becomes three steps: a square plane where the arc starts, the
                // arc, and a square plane where it ends. An open path of three vertices gives 5
                // steps with a rounded middle and 3 with a plain one.
                steps->push_back(position(it[i].arc_start, in, false));
                steps->push_back(c);
                steps->push_back(position(it[i].arc_end, out, false));
            } else {
                steps->push_back(position(it[i].point, bisector(in, out), true));
            }
        }
        return true;
    }
    // Vertex 0 is visited twice, to open the ring and to close it: a square of four plain vertices
    // gives 5 positions, the last equal to the first.
    for (int i = 0; i <= n; ++i) {
        const qm_pathitem v = at(i);
        const gm_point in = unitBetween(at(i - 1).point, v.point);
        const gm_point out = unitBetween(v.point, at(i + 1).point);
        if (v.kind == QM_PATH_ROUNDED) {
            SweepStep c;
            if (!cornerStep(v, &c))
                return false;
            // At a rounded first vertex, pass 0 adds only the arc's end; its start and the arc
            // itself follow in pass n.
            if (i > 0) {
                steps->push_back(position(v.arc_start, in, false));
                steps->push_back(c);
            }
            if (i < n)
                steps->push_back(position(v.arc_end, out, false));
        } else {
            steps->push_back(position(v.point, bisector(in, out), true));
        }
    }
    return true;
}

// Builds one straight leg and picks the shape by which of its ends are mitred. A mitred end needs
// an outlet cut by a slanted plane, while two square ends need only a plain duct.
int ductPiece(SweepContext& c, CGmModel& out, const SweepStep& a, const SweepStep& b, double diameter,
              bool startsPath, bool endsPath)
{
    // An end that joins another piece gets the fixed value 5; only the true ends of an open path
    // follow the hidden settings.
    const int uStart = startsPath ? (c.startHidden ? 1 : 0) : 5;
    const int uEnd = endsPath ? (c.endHidden ? 1 : 0) : 5;
    bool ok;
    if (!a.mitred && !b.mitred) {
        // The same scheme as in the elbow chain: a lone leg with both ends hidden gets 1 + 2 = 3,
        // and a leg between two bends gets 5 + 10 = 15.
        int flags = uStart;
        if (endsPath && c.endHidden)
            flags += 2;
        if (!endsPath)
            flags += 10;
        ok = out.addDuct(CGmPoint(a.point), CGmPoint(b.point), diameter, c.pen, flags);
    } else if (!a.mitred) {
        ok = out.addCircPlaneOutlet(CGmPoint(b.point), CGmVector(b.normal), CGmPoint(a.point), CGmVector(a.normal),
                                    diameter, 0, c.pen, uStart);
    } else if (!b.mitred) {
        ok = out.addCircPlaneOutlet(CGmPoint(a.point), CGmVector(a.normal), CGmPoint(b.point), CGmVector(b.normal),
                                    diameter, 0, c.pen, uEnd + 2);
    } else {
        // An outlet has one slanted end and one square end, so a leg mitred at both ends is made
        // of two that meet at its middle. A leg from (0,0,0) to (10,0,0) is split at (5,0,0), on a
        // plane square to the leg.
        const gm_point mid = {(a.point.x + b.point.x) / 2, (a.point.y + b.point.y) / 2, (a.point.z + b.point.z) / 2};
        const CGmVector d(unitBetween(a.point, b.point));
        ok = out.addCircPlaneOutlet(CGmPoint(a.point), CGmVector(a.normal), CGmPoint(mid), d, diameter, 0, c.pen, 7) &&
             out.addCircPlaneOutlet(CGmPoint(b.point), CGmVector(b.normal), CGmPoint(mid), d, diameter, 0, c.pen, 5);
    }
    return ok ? 0 : -1;
}

int circleSweep(SweepContext& c, double r, gm_model* out)
{
    CGmModel body;
    const size_t n = c.steps.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const SweepStep& a = c.steps[i];
        const SweepStep& b = c.steps[i + 1];
        if (a.corner)
            continue;
        if (b.corner) {
            gm_point startDir, endCentre, endDir;
            // The elbows start at the plane before the arc, with the arc's centre as bend centre.
            // Both outlines are hidden because neighbouring pieces join there.
            if (i + 2 >= n || qm_revolve_elbows(&b.point, &b.normal, &a.point, r, b.angle, static_cast<uint16_t>(c.pen),
                                                true, true, body, &startDir, &endCentre, &endDir) != 0)
                return -1;
            continue;
        }
        // A closed path has no true ends, so each of its legs is treated as an inner one.
        const bool startsPath = !c.pathClosed && i == 0;
        const bool endsPath = !c.pathClosed && i + 2 == n;
        if (ductPiece(c, body, a, b, 2 * r, startsPath, endsPath) != 0)
            return -1;
    }
    // Appended only after the loop, so a leg that fails leaves no part of the body in the output.
    body.appendModeldataTo(out);
    return 0;
}

// Each point of source moved along dir onto the plane: false when one cannot meet it.
bool projectRing(const gm_point& planePoint, const gm_point& planeNormal, const gm_point& dir,
                 const CGmPointArray& source, CGmPointArray* target)
{
    target->reset();
    for (int i = 0; i < source.length(); ++i) {
        const gm_point p = source[i];
        gm_point hit;
        // Fails when the leg runs parallel to the plane. At a mitre the points travel unequal
        // distances: along x, with the plane through (10,0,0) and normal (0.707,0.707,0), the
        // point (0,1,0) stops at x = 9 and (0,-1,0) at x = 11.
        if (gm_line_plane_intersection(&p, &dir, &planePoint, &planeNormal, &hit) != 0)
            return false;
        target->append(CGmPoint(hit));
    }
    return true;
}

// Builds a skin for each leg and each bend, with ring holding the profile on the current plane.
// Point k of every ring comes from point k of the profile, so the flags stay valid all along the
// path. first and last return the end rings for the caps.
int polygonSweep(SweepContext& c, const CGmPointArray& profile, const qdarray* flags, bool closed, bool hasArcs,
                 CGmPointArray* first, CGmPointArray* last, gm_model* out)
{
    const size_t n = c.steps.size();
    const auto* corner = static_cast<const uint16_t*>(flags->items);
    CGmModel body;
    CGmPointArray ring;
    const gm_point firstDir = n > 1 ? unitBetween(c.steps[0].point, c.steps[1].point) : c.steps[0].normal;
    // The profile may be drawn anywhere along the first leg's direction: it is slid along that
    // direction onto the first plane and keeps its sideways offset from the path.
    if (!projectRing(c.steps[0].point, c.steps[0].normal, firstDir, profile, &ring))
        return -1;
    *first = ring;
    bool firstLeg = true;
    for (size_t i = 0; i + 1 < n; ++i) {
        const SweepStep& a = c.steps[i];
        const SweepStep& b = c.steps[i + 1];
        if (a.corner)
            continue;
        CGmPointArray next;
        if (b.corner) {
            // The ring already lies on the plane where the arc starts, and the skin returns the
            // turned ring for the next leg. A ring point on the arc's axis makes the sweep fail.
            if (qm_revolve_skin(ring, flags, closed, hasArcs, &b.point, &b.normal, b.angle,
                                static_cast<uint16_t>(c.pen), true, true, body, c.tolerance, &next) != 0)
                return -1;
            ring = next;
            continue;
        }
        const bool lastLeg = i + 2 == n;
        // A closing leg reuses the very first ring instead of projecting again, so the surface
        // meets itself without rounding gaps.
        if (lastLeg && c.pathClosed)
            next = *first;
        else if (!projectRing(b.point, b.normal, unitBetween(a.point, b.point), ring, &next))
            return -1;
        // Arcs add 16 and a closed profile 256, as in the revolve skin; 1 goes with a hidden start
        // and 4 with a hidden end.
        int skinFlags = hasArcs ? 1050 : 1034;
        if (c.startHidden || c.pathClosed || !firstLeg)
            skinFlags += 1;
        if (closed)
            skinFlags += 0x100;
        // The end also counts as hidden when a bend follows, because the bend's skin starts on the
        // same ring.
        if ((lastLeg && !c.pathClosed && c.endHidden) || (i + 2 < n && c.steps[i + 2].corner))
            skinFlags += 4;
        body.addSkin(static_cast<short>(ring.length()), 0, c.pen, skinFlags);
        // One line is added for each point announced to addSkin, joining it to its place on the
        // next plane. Points inside sampled curves get pen 99.
        for (int k = 0; k < ring.length(); ++k)
            body.addLine(ring[k], next[k], k < flags->count && corner[k] == 0 ? 99 : c.pen);
        ring = next;
        firstLeg = false;
    }
    *last = ring;
    body.appendModeldataTo(out);
    return 0;
}

} // namespace qm_solid_sweep_detail

// The reference curve is the path and profile 0 is what travels along it. The path is checked
// before anything is fetched, and a closed path hides both outlines and gets no caps.
int qm_sweep_build(pyrrin_datatype* m, qm_solid* s, gm_model* out)
{
    using namespace qm_solid_sweep_detail;
    int error = 0;
    if (s->profiles.count < 1 || !qm_solid_check_path(s->ref, &error))
        return -1;
    qm_solid_path path, profile;
    if (!path.fetch(m, s, -1) || !profile.fetch(m, s, 0))
        return -1;
    SweepContext c = {m, s, {}, path.closed, static_cast<short>(s->head.cur_pen), false, false, -1, m->tolerance};
    c.startHidden = path.closed || (s->flags & QM_SOLID_START_OUTLINE_HIDDEN);
    c.endHidden = path.closed || (s->flags & QM_SOLID_END_OUTLINE_HIDDEN);
    if (!sweepSteps(&path.items, path.closed, &c.steps) || c.steps.size() < 2)
        return -1;
    qm_solid_set_pen(m, 0, &c.state, s, out);
    const bool startCap = !path.closed && (s->flags & QM_SOLID_START_CAP);
    const bool endCap = !path.closed && (s->flags & QM_SOLID_END_CAP);
    // These refer into c.steps, so the list must not be changed from here on.
    const SweepStep& first = c.steps.front();
    const SweepStep& last = c.steps.back();
    const auto* items = static_cast<const qm_pathitem*>(profile.items.items);
    if (profile.isCircle && profile.items.count > 0) {
        const double r = items[0].radius;
        if (circleSweep(c, r, out) != 0)
            return -1;
        CGmModel faces;
        if (startCap) {
            qm_solid_set_pen(m, s->start_cap_material, &c.state, s, out);
            faces.addCircularFace(CGmPoint(first.point), CGmVector(first.normal), 0, r, 99, 99);
            faces.appendModeldataTo(out);
        }
        if (endCap) {
            faces.reset();
            qm_solid_set_pen(m, s->end_cap_material, &c.state, s, out);
            faces.addCircularFace(CGmPoint(last.point), CGmVector(last.normal), 0, r, 99, 99);
            faces.appendModeldataTo(out);
        }
        return 0;
    }
    CGmPointArray ring, startPoints, endPoints;
    qdarray flags;
    qdarray_init(&flags, sizeof(uint16_t));
    const gm_point up = {0, 0, 1};
    qm_solid_sample_path(&profile.items, &up, &ring, &flags, qm_solid_segments(m));
    // Every step of the path carries a ring of the profile's points.
    if (!QmPictureWork::allows(static_cast<int64_t>(ring.length()) * static_cast<int64_t>(c.steps.size()))) {
        qdarray_free(&flags);
        return -1;
    }
    const int rc = polygonSweep(c, ring, &flags, profile.closed, profile.hasArcs, &startPoints, &endPoints, out);
    qdarray_free(&flags);
    if (rc != 0)
        return -1;
    CGmModel startFace;
    bool haveStart = false;
    // The face is kept after the start cap is appended so that the end cap can reuse its split;
    // without a start cap the end builds its own face.
    if (startCap && startPoints.length() >= 3 &&
        qm_solid_polygon_face(m, startPoints, &first.normal, startFace) == 0) {
        haveStart = true;
        qm_solid_set_pen(m, s->start_cap_material, &c.state, s, out);
        startFace.appendModeldataTo(out);
    }
    if (endCap && endPoints.length() >= 3) {
        qm_solid_set_pen(m, s->end_cap_material, &c.state, s, out);
        if (haveStart) {
            CGmCoordSystem cs;
            // Moves the first ring's point and normal onto the last ring's, with the path's normal
            // held fixed so that the face does not twist about the path.
            cs.initForMoveAndRotate(endPoints[0], CGmVector(last.normal), CGmVector(path.normal), startPoints[0],
                                    CGmVector(first.normal), CGmVector(path.normal));
            startFace.transFrom(cs);
            startFace.appendModeldataTo(out);
        } else {
            qm_solid_polygon_face(m, endPoints, &last.normal, out);
        }
    }
    return 0;
}
