// What the Solid's builders share: a profile as a path, a path sampled into points with corner
// flags, outlines, cap and polygon faces, material switching, the direction and the circle
// extrusion the limiter and the family description ask for.
#include <cmath>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_limits.h"
#include "model/solids/qm_solid.h"

namespace qm_solid_shared_detail {

// Supplies the steps that the Solid's builders have in common. A builder fetches a profile or the
// reference curve as a path, samples it into points, and has caps made from those points or
// straight from the path. The optional flags array runs parallel to the points and marks the
// corners, so both must be filled together. Colour changes go through one state value that the
// caller keeps for the whole build, which avoids repeating a material already in force. The
// remaining functions read the direction, circle data and element ids from the Solid.
constexpr double kTwoPi = 6.283185307179586;

const qm_solid_profile* solidProfiles(const qm_solid* s)
{
    return static_cast<const qm_solid_profile*>(s->profiles.items);
}

// The first profile as a curve, for extrusions and blends.
const qm_curve_elem* firstProfileCurve(const qm_solid* s)
{
    if (s->profiles.count < 1)
        return nullptr;
    const qm_elemtype* c = solidProfiles(s)[0].element;
    return c && c->type == QM_ELEM_CURVE ? reinterpret_cast<const qm_curve_elem*>(c) : nullptr;
}

// Null flags are allowed for callers that need only the points, such as the cap face.
void appendFlag(qdarray* flags, uint16_t flag)
{
    if (flags)
        qm_array_append(flags, &flag);
}

// Appends the points of the arc of an item, all but the last when dropLast, the first flagged first.
void appendArc(const qm_pathitem& item, double step, bool dropLast, uint16_t first, CGmPointArray* points,
               qdarray* flags)
{
    // An arc that cannot be built adds neither points nor flags, so the two arrays stay in step.
    CGmPointArray arc;
    if (!arc.buildArc3p(CGmPoint(item.arc_start), CGmPoint(item.arc_middle), CGmPoint(item.arc_end), step))
        return;
    // With dropLast the arc's end is left for the next item to supply, which avoids a double
    // point. An arc of 5 points then adds 4, flagged first, 0, 0, 0.
    const int n = dropLast ? arc.length() - 1 : arc.length();
    for (int k = 0; k < n; ++k) {
        points->append(arc[k]);
        appendFlag(flags, k == 0 ? first : 0);
    }
}

} // namespace qm_solid_shared_detail

// Accepts a resolution from 12 to 64; anything else, including a null model, gives 32.
int qm_solid_segments(const pyrrin_datatype* m)
{
    const int r = m ? m->solid_resolution : 0;
    return r > 11 && r <= 64 ? r : 32;
}

double qm_solid_angle_step(const pyrrin_datatype* m)
{
    return qm_solid_shared_detail::kTwoPi / qm_solid_segments(m);
}

// A negative index selects the Solid's reference curve, and any other index a profile. The outputs
// other than path get defaults first, so they hold defined values even when the element is absent
// or is no curve and -1 is returned.
int qm_solid_get_profile_path(const pyrrin_datatype* m, const qm_solid* s, int index, bool* closed, bool* isCircle,
                              bool* hasArcs, uint16_t* pen, gm_point* normal, qdarray* path)
{
    *closed = false;
    *isCircle = false;
    *hasArcs = false;
    *pen = 1;
    *normal = {0, 0, 1};
    const qm_elemtype* e = nullptr;
    if (index >= 0) {
        if (index >= s->profiles.count)
            return -1;
        e = qm_solid_shared_detail::solidProfiles(s)[index].element;
    } else {
        e = s->ref;
    }
    if (!e || e->type != QM_ELEM_CURVE)
        return -1;
    const auto* c = reinterpret_cast<const qm_curve_elem*>(e);
    *closed = (c->closing_flags & 1) != 0;
    *isCircle = c->shape_mode == 1;
    *hasArcs = qm_curve_has_arcs(e) != 0;
    *pen = e->cur_pen;
    *normal = c->normal;
    // The path builder's warnings are dropped here; only its return code reaches the caller.
    uint32_t warnings = 0;
    return qm_curve_build_path(m, e, path, QM_PATH_LIMITS_NORMAL, &warnings);
}

bool qm_solid_path::fetch(const pyrrin_datatype* m, const qm_solid* s, int index)
{
    return qm_solid_get_profile_path(m, s, index, &closed, &isCircle, &hasArcs, &pen, &normal, &items) == 0;
}

// Replaces the contents of points and flags with the sampled path. A null normal means z up, and
// the normal is used only for a circle.
void qm_solid_sample_path(const qdarray* path, const gm_point* normal, CGmPointArray* points, qdarray* flags,
                          int segments)
{
    using namespace qm_solid_shared_detail;
    points->reset();
    if (flags)
        flags->count = 0;
    // This range starts at 16, so with 12 segments a circle gets 12 points while arcs still step
    // by a 32nd of a turn.
    const double step = segments >= 16 && segments <= 64 ? kTwoPi / segments : kTwoPi / 32;
    const gm_point up = {0, 0, 1};
    const gm_point* n = normal ? normal : &up;
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    for (int i = 0; i < path->count; ++i) {
        const qm_pathitem& it = items[i];
        switch (it.kind) {
        case QM_PATH_CIRCLE: {
            CGmPointArray circle;
            const int count = segments > 0 ? segments : 32;
            // The item after a circle is no vertex: its point gives the direction from the centre
            // that is handed to the circle builder.
            if (i + 1 < path->count) {
                const gm_point& q = items[i + 1].point;
                const CGmVector axis(q.x - it.point.x, q.y - it.point.y, q.z - it.point.z);
                circle.buildCircle(CGmPoint(it.point), it.radius, CGmVector(*n), axis, count);
            } else {
                circle.buildCircle(CGmPoint(it.point), it.radius, CGmVector(*n), count);
            }
            for (int k = 0; k < circle.length(); ++k) {
                points->append(circle[k]);
                appendFlag(flags, 0);
            }
            // Stops here so that the direction point after the circle is not sampled as a vertex.
            return;
        }
        case QM_PATH_ARC:
            appendArc(it, step, true, 1, points, flags);
            break;
        case QM_PATH_ROUNDED:
            // A rounded corner keeps its last point, since the next item starts elsewhere, and
            // flags no point, so no corner edge is drawn along it.
            appendArc(it, step, false, 0, points, flags);
            break;
        default:
            points->append(CGmPoint(it.point));
            appendFlag(flags, 1);
            break;
        }
    }
}

int qm_solid_add_outline(const qdarray* path, const gm_point* normal, uint16_t pen, bool isCircle, bool closed,
                         gm_model* out)
{
    if (!isCircle)
        return qm_path_add_curve(path, normal, closed ? 1 : 0, pen, out);
    if (path->count < 2)
        return -1;
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    const gm_point& c = items[0].point;
    // The vector from the centre to the second item carries both the radius and the start
    // direction, so it must not be normalised.
    const gm_point axis = {items[1].point.x - c.x, items[1].point.y - c.y, items[1].point.z - c.z};
    return gm_ellipse_ex(out, pen, &c, normal, &axis, 0, qm_solid_shared_detail::kTwoPi, 1.0, 0) == 0 ? 0 : -1;
}

int qm_solid_cap_face(const pyrrin_datatype* m, const qdarray* path, const gm_point* normal, gm_model* out)
{
    if (path->count < 2)
        return -1;
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    // Two items starting with an arc are an arc with its chord or two arcs sharing one chord. Each
    // arc fills the area up to its chord, so the face stays exact without sampling.
    if (path->count == 2 && items[0].kind == QM_PATH_ARC) {
        CGmModel faces;
        for (int i = 0; i < 2; ++i)
            if (items[i].kind == QM_PATH_ARC)
                faces.addSegmentFace3p(CGmPoint(items[i].arc_start), CGmPoint(items[i].arc_middle),
                                       CGmPoint(items[i].arc_end), 99, 99);
        faces.appendModeldataTo(out);
        return 0;
    }
    CGmPointArray points;
    qm_solid_sample_path(path, normal, &points, nullptr, qm_solid_segments(m));
    return qm_solid_polygon_face(m, points, normal, out);
}

// Splits the polygon into convex faces and appends them only when the split succeeds. Fewer than
// three points return -1; a null model falls back to a tolerance of 1e-5.
int qm_solid_polygon_face(const pyrrin_datatype* m, const CGmPointArray& points, const gm_point* normal,
                          gm_model* out)
{
    if (points.length() < 3)
        return -1;
    // Splitting a face into convex parts grows faster than its corners: a cap of more corners
    // than a curve may have refuses the picture.
    if (points.length() > QM_CURVE_POINTS_MAX) {
        QmPictureWork::refuse();
        return -1;
    }
    const double tolerance = m ? m->tolerance : 1e-5;
    // A polygon already lying in the plane z = 0 needs no transformation. The normal may point up
    // or down, and testing one point is enough because the normal fixes the height of the others.
    const bool flat = std::fabs(normal->z) >= 0.999 && std::fabs(points[0].z) <= tolerance;
    CGmModel faces;
    bool ok = false;
    if (flat) {
        ok = points.buildConvexPolygonModelXy(faces, 99, 99, false, 0.0);
    } else {
        gm_point x;
        gm_vector_default_normal(normal, &x);
        CGmCoordSystem cs;
        cs.init(points[0], CGmVector(x), CGmVector(*normal));
        // The split works in x and y only, so a copy is taken into a system on the polygon's plane
        // and the finished faces are brought back.
        CGmPointArray local(points);
        local.transTo(cs);
        ok = local.buildConvexPolygonModelXy(faces, 99, 99, false, 0.0);
        if (ok)
            faces.transFrom(cs);
    }
    if (!ok)
        return -1;
    faces.appendModeldataTo(out);
    return 0;
}

// Call this before appending the geometry it colours. A material below 1 means the Solid's own
// colour, and a state of -1 means nothing is applied yet. With own material 5, a cap of 7 sets
// state 7, and a following cap of 0 restores 5; a cap of 0 straight after the body emits nothing.
void qm_solid_set_pen(const pyrrin_datatype* m, int material, int* state, const qm_solid* s, gm_model* out)
{
    if (material < 1) {
        // The test for a negative state keeps the first call from being skipped when the Solid's
        // material is itself -1.
        if (*state >= 0 && *state == s->head.material)
            return;
        qm_elem_apply_color(&s->head, out, m);
        *state = s->head.material;
    } else if (material != *state) {
        qm_apply_material(out, m, static_cast<int16_t>(material));
        *state = material;
    }
}

// The direction is the profile's normal, negated by the reverse flag. On failure out still gets z
// up along with -1, so a caller may go on with it.
int qm_solid_get_direction(const qm_solid* s, gm_point* out)
{
    const qm_curve_elem* c = qm_solid_shared_detail::firstProfileCurve(s);
    if ((s->kind != QM_SOLID_EXTRUSION && s->kind != QM_SOLID_BLEND) || !c) {
        *out = {0, 0, 1};
        return -1;
    }
    *out = c->normal;
    if (s->flags & QM_SOLID_REVERSE)
        *out = {-out->x, -out->y, -out->z};
    return 0;
}

// Succeeds only for an extrusion whose first profile is a circle with a point. The outputs are set
// to defaults before that test, and radius and id may be null.
int qm_solid_get_circle_extrusion(const qm_solid* s, gm_point* centre, gm_point* direction, double* radius,
                                  int32_t* id)
{
    const qm_curve_elem* c = qm_solid_shared_detail::firstProfileCurve(s);
    *centre = {0, 0, 0};
    *direction = {1, 0, 0};
    if (radius)
        *radius = 0;
    if (id)
        *id = 0;
    if (s->kind != QM_SOLID_EXTRUSION || !c || c->shape_mode != 1 || c->points.count < 1)
        return -1;
    const auto* pts = static_cast<const qm_curvepoint*>(c->points.items);
    *centre = pts[0].point;
    *direction = c->normal;
    if (s->flags & QM_SOLID_REVERSE)
        *direction = {-direction->x, -direction->y, -direction->z};
    // With bit 1 of shape_flags the stored value is a diameter: 200 gives a radius of 100.
    if (radius)
        *radius = (c->shape_flags & 1) ? pts[0].radius / 2.0 : pts[0].radius;
    if (id)
        *id = static_cast<int32_t>(c->head.id);
    return 0;
}

// Appends to ids without clearing it: the reference first, then the profiles in their order.
void qm_solid_list_refs(const qm_solid* s, qdarray* ids)
{
    qm_array_append(ids, &s->ref_id);
    for (int i = 0; i < s->profiles.count; ++i)
        qm_array_append(ids, &qm_solid_shared_detail::solidProfiles(s)[i].id);
}
