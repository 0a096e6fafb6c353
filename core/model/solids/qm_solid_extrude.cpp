// The extrusion: a border profile with optional holes pushed along its normal by the Solid's
// length. A circle becomes a duct so that round ducts stay exact in every output; other profiles
// become arc faces and polyfaces, closed by cap faces.
#include <cmath>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/solids/qm_solid.h"
#include "model/solids/qm_solid_limiter.h"

namespace qm_solid_extrude_detail {

// Builds the side walls and then the caps, making the parts in temporary models and appending them
// once their material is set. The build entry point takes the direction from the border profile's
// normal and tries the limiter first; when that refuses, a circle goes to the duct routine and
// other shapes to the wall routine. With holes, the same two routines run again for the hole
// profiles while the cap is being cut. A single material state passes through these calls, so
// their order decides where the material changes.
double distanceBetween(const gm_point& a, const gm_point& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The start of an item's side: a plain item's own point, an arc's or rounded corner's start point.
gm_point sideStart(const qm_pathitem& it)
{
    // The side before a rounded corner ends where the arc begins, not at the corner point itself.
    return it.kind == QM_PATH_ARC || it.kind == QM_PATH_ROUNDED ? it.arc_start : it.point;
}

// Profile p sampled about dir and carried into cs's plane.
bool localRing(const pyrrin_datatype* m, const qdarray* path, const gm_point& dir, const CGmCoordSystem& cs,
               CGmPointArray* ring)
{
    // Corner flags are not needed to cut a hole, so none are asked for. The ring must go into the
    // border's coordinate system, or it would not lie in the same plane coordinates as the border
    // it is cut from.
    qm_solid_sample_path(path, &dir, ring, nullptr, qm_solid_segments(m));
    ring->transTo(cs);
    return ring->length() >= 3;
}

// The cap of a holed profile: the border with each hole profile's walls built and its ring cut out.
int holedCap(pyrrin_datatype* m, qm_solid* s, const qdarray* border, const gm_point& dir, uint16_t pen,
             gm_model* out, int* materialState, CGmModel& cap)
{
    CGmPointArray ring;
    qm_solid_sample_path(border, &dir, &ring, nullptr, qm_solid_segments(m));
    if (ring.length() < 3)
        return -1;
    gm_point x;
    // Any direction square to dir will do for x, because the cap is carried back through the same
    // system at the end.
    gm_vector_default_normal(&dir, &x);
    CGmCoordSystem cs;
    cs.init(ring[0], CGmVector(x), CGmVector(dir));
    ring.transTo(cs);
    CGmPolyArea area;
    area.setBorder(ring);
    // Profile 0 is the border, so the holes start at 1. A hole that gives no path fails the cap,
    // while one sampled to fewer than three points is left uncut.
    for (int i = 1; i < s->profiles.count; ++i) {
        qm_solid_path hole;
        if (!hole.fetch(m, s, i))
            return -1;
        if (hole.isCircle)
            qm_extrusion_duct(m, &hole.items, false, false, s, &dir, pen, false, false, out, materialState);
        else
            qm_extrusion_walls(m, &hole.items, hole.closed, s, &dir, pen, false, false, out, materialState, m->tolerance);
        CGmPointArray holeRing;
        if (localRing(m, &hole.items, dir, cs, &holeRing))
            area.addHole(holeRing);
    }
    if (!area.createTriangleModel(cap, 99, 0.0))
        return -1;
    // The triangles were made in the local system; this takes them back to model coordinates.
    cap.transFrom(cs);
    return 0;
}

} // namespace qm_solid_extrude_detail

void qm_extrusion_walls(const pyrrin_datatype* m, const qdarray* path, bool closed, const qm_solid* s,
                        const gm_point* direction, uint16_t pen, bool startHidden, bool endHidden, gm_model* out,
                        int* materialState, double tolerance)
{
    using namespace qm_solid_extrude_detail;
    const double length = s->value;
    const short p = static_cast<short>(pen);
    const short bottom = startHidden ? 99 : p;
    const short top = endHidden ? 99 : p;
    const gm_point& dir = *direction;
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    const int n = path->count;
    // The direction must have unit length here, since the lambdas scale it by the length directly.
    auto up = [&](const gm_point& q) { return CGmPoint(qm_point_along(q, dir, length)); };
    auto half = [&](const gm_point& q) { return CGmPoint(qm_point_along(q, dir, length / 2)); };
    for (int i = 0; i < n; ++i) {
        const qm_pathitem& it = items[i];
        const qm_pathitem& next = items[i + 1 < n ? i + 1 : 0];
        // A wall draws the upright edge at its own start and leaves the far one to the next wall.
        // In an open path the last wall has no successor, so it draws both: with 4 items the walls
        // are 0, 1 and 2, and wall 2 gets the pen on its far edge.
        const short closingPen = (!closed && i == n - 2) ? p : 99;
        CGmModel faces;
        switch (it.kind) {
        case QM_PATH_PLAIN: {
            const gm_point side = sideStart(next);
            // The last item of an open path has no side, as next has wrapped round to item 0. A
            // side no longer than the tolerance would give a face without area. Skipping here also
            // leaves the material state untouched.
            if ((!closed && i == n - 1) || distanceBetween(it.point, side) <= tolerance)
                continue;
            // The pens follow their points: far upright edge, top edge, near upright edge, bottom
            // edge. The near one is hidden where the wall continues a tangent smoothly.
            faces.addPolyFace4(CGmPoint(side), closingPen, up(side), top, up(it.point),
                               (it.flags & QM_PATH_TANGENT_START) ? 99 : p, CGmPoint(it.point), bottom);
            break;
        }
        case QM_PATH_ARC: {
            const bool cw = (it.flags & QM_PATH_CLOCKWISE) != 0;
            // The arc face is given by three points at half height plus the full height: with
            // length 3 the arc is lifted by 1.5. For a clockwise arc the top and bottom pens
            // change places, so a hidden outline stays hidden at its own end.
            faces.addArcFace3p(half(it.arc_start), half(it.arc_middle), half(it.arc_end), length, cw ? bottom : top,
                               cw ? top : bottom, (it.flags & QM_PATH_TANGENT_START) ? 99 : p, 99, p);
            break;
        }
        case QM_PATH_ROUNDED: {
            const bool cw = (it.flags & QM_PATH_CLOCKWISE) != 0;
            // A rounded corner makes two faces, the arc and the straight side from the arc's end
            // to the next item. The upright edges between them get pen 99 because the surface runs
            // on smoothly there.
            faces.addArcFace3p(half(it.arc_start), half(it.arc_middle), half(it.arc_end), length, cw ? bottom : top,
                               cw ? top : bottom, 99, 99, p);
            const gm_point side = sideStart(next);
            faces.addPolyFace4(CGmPoint(side), closingPen, up(side), top, up(it.arc_end), 99, CGmPoint(it.arc_end),
                               bottom);
            break;
        }
        default:
            continue;
        }
        qm_solid_set_pen(m, it.value_a, materialState, s, out);
        faces.appendModeldataTo(out);
    }
}

void qm_extrusion_duct(const pyrrin_datatype* m, const qdarray* path, bool startFace, bool endFace,
                       const qm_solid* s, const gm_point* direction, uint16_t pen, bool startHidden, bool endHidden,
                       gm_model* out, int* materialState)
{
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    // Tested before the pen is set, so a path that is not a circle leaves no trace in the output.
    if (path->count < 1 || items[0].kind != QM_PATH_CIRCLE)
        return;
    qm_solid_set_pen(m, items[0].value_a, materialState, s, out);
    // The bits are independent of each other: a hidden start outline with both faces and the duct
    // flag gives 1 + 16 + 32 + 256 = 305.
    int flags = 0;
    if (startHidden)
        flags |= 1;
    if (endHidden)
        flags |= 2;
    if (startFace)
        flags |= 16;
    if (endFace)
        flags |= 32;
    if (!(s->flags & QM_SOLID_NO_DUCT_FLAG))
        flags |= 0x100;
    CGmModel duct;
    // The duct is placed by its middle, so the start centre moves by half the length: 2 for a
    // value of 4. It takes the diameter, hence twice the radius.
    duct.addDuct(CGmPoint(qm_point_along(items[0].point, *direction, s->value / 2)), CGmVector(*direction),
                 2.0 * items[0].radius, s->value, static_cast<short>(pen), flags);
    duct.appendModeldataTo(out);
}

int qm_extrusion_build(pyrrin_datatype* m, qm_solid* s, gm_model* out)
{
    using namespace qm_solid_extrude_detail;
    qm_solid_path border;
    if (!border.fetch(m, s, 0))
        return -1;
    const bool closed = border.closed, isCircle = border.isCircle;
    gm_point dir = border.normal;
    // A normal of zero length gives no direction to extrude in, so the build stops before adding
    // anything.
    if (gm_vector_normalize(&dir) != 0)
        return -1;
    // Reversing turns the direction and not the profile, so the start cap stays in the profile's
    // plane.
    if (s->flags & QM_SOLID_REVERSE)
        dir = {-dir.x, -dir.y, -dir.z};
    int state = -1;
    const bool holes = s->profiles.count > 1;
    const bool startCap = (s->flags & QM_SOLID_START_CAP) != 0;
    const bool endCap = (s->flags & QM_SOLID_END_CAP) != 0;
    const bool startHidden = (s->flags & QM_SOLID_START_OUTLINE_HIDDEN) != 0;
    const bool endHidden = (s->flags & QM_SOLID_END_OUTLINE_HIDDEN) != 0;
    const uint16_t pen = s->head.cur_pen;
    const auto* items = static_cast<const qm_pathitem*>(border.items.items);
    qm_extrusion_limiter limiter;
    // When the setup refuses the limiting element, the code falls through and builds a plain
    // extrusion of full length.
    if (s->limit_mode >= 1 && qm_limiter_setup(&limiter, m, s, &border.items, &dir)) {
        // A limited extrusion ignores its holes and has no end face.
        qm_extrusion_limited_walls(m, &limiter, &border.items, closed, isCircle, s, &dir, pen, startHidden,
                                   endHidden, out, &state, m->tolerance);
        if (!startCap)
            return 0;
        CGmModel cap;
        if (qm_solid_cap_face(m, &border.items, &dir, cap) != 0)
            return -1;
        qm_solid_set_pen(m, s->start_cap_material, &state, s, out);
        cap.appendModeldataTo(out);
        return 0;
    }
    if (isCircle) {
        // The duct can bring its own end faces, but they share its material. They are used where
        // the cap material is 0; a cap with a material above 0 is added below as a separate
        // circular face. With holes neither applies, since a full disc would cover them.
        const bool ownStart = !holes && startCap && s->start_cap_material == 0;
        const bool ownEnd = !holes && endCap && s->end_cap_material == 0;
        qm_extrusion_duct(m, &border.items, ownStart, ownEnd, s, &dir, pen, startHidden, endHidden, out, &state);
        if (!holes) {
            const double r = border.items.count > 0 ? items[0].radius : 0;
            CGmModel faces;
            if (startCap && s->start_cap_material > 0) {
                qm_solid_set_pen(m, s->start_cap_material, &state, s, out);
                faces.addCircularFace(CGmPoint(items[0].point), CGmVector(dir), 0, r, 99, 99);
                faces.appendModeldataTo(out);
            }
            if (endCap && s->end_cap_material > 0) {
                // Without the reset the start face would still be in the model and go out a second
                // time in the end cap's material.
                faces.reset();
                qm_solid_set_pen(m, s->end_cap_material, &state, s, out);
                faces.addCircularFace(CGmPoint(qm_point_along(items[0].point, dir, s->value)), CGmVector(dir), 0, r,
                                      99, 99);
                faces.appendModeldataTo(out);
            }
            return 0;
        }
    } else {
        qm_extrusion_walls(m, &border.items, closed, s, &dir, pen, startHidden, endHidden, out, &state,
                           m->tolerance);
    }
    if (!startCap && !endCap)
        return 0;
    CGmModel cap;
    if (holes) {
        if (holedCap(m, s, &border.items, dir, pen, out, &state, cap) != 0)
            return -1;
    } else if (qm_solid_cap_face(m, &border.items, &dir, cap) != 0) {
        return -1;
    }
    if (startCap) {
        qm_solid_set_pen(m, s->start_cap_material, &state, s, out);
        cap.appendModeldataTo(out);
    }
    if (endCap) {
        qm_solid_set_pen(m, s->end_cap_material, &state, s, out);
        // One cap model serves both ends, so the move must follow the start cap's append. With
        // direction (0, 0, 1) and value 3 the end cap lies 3 above the start.
        cap.move(CGmVector(dir.x * s->value, dir.y * s->value, dir.z * s->value));
        cap.appendModeldataTo(out);
    }
    return 0;
}
