// The profile curves of a family description from curve elements, and its solids from Solid
// elements with their void cutters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/engine/qm_array.h"
#include "model/family/rfa_build.h"
#include "model/solids/qm_solid.h"

namespace rfa_build_solids_detail {

// Host planes of one point of a curve, its sketch plane left out.
class PointHosts {
public:
    // Keeps only a reference to the model, so the object must not outlive it. The sketch plane is
    // passed in already chosen because of() has to leave it out.
    PointHosts(const pyrrin_datatype& model, uint32_t id, long sketchPlane)
        : model_(model), id_(id), sketchPlane_(sketchPlane)
    {
    }
    // The planes that host point i (and point j too, when j is given).
    CInt32Array of(int i, int j = rfa_build::kAnyPoint) const
    {
        std::vector<long> ids = rfa_build::hostingPlanes(model_, id_, i);
        // With two points only the planes common to both stay, in the order of the first list: if
        // i is hosted by 20 and 21 and j by 21 and 22, the result is 21. The default kAnyPoint for
        // j skips this narrowing.
        if (j != rfa_build::kAnyPoint) {
            const std::vector<long> other = rfa_build::hostingPlanes(model_, id_, j);
            ids.erase(std::remove_if(ids.begin(), ids.end(),
                                     [&other](long id) {
                                         return std::find(other.begin(), other.end(), id) == other.end();
                                     }),
                      ids.end());
        }
        CInt32Array out;
        for (long id : ids) {
            // The sketch plane is recorded once on the curve itself, so listing it again at each
            // point would count the same host twice.
            if (id != sketchPlane_)
                out.append(id);
        }
        return out;
    }

private:
    const pyrrin_datatype& model_;
    uint32_t id_;
    long sketchPlane_;
};

void addPoint(CQmrProfileCurve& curve, const gm_point& at, PyrrinRfa::profilePointTypeId type, double value,
              const char* name, size_t nameSize, const CInt32Array& hosts)
{
    CQmrProfilePoint p;
    p.setPos(CGmPoint(at));
    p.setPtyId(type);
    p.setValue(value);
    // A null name leaves the point without a variable, which is how plain corners are passed. The
    // length is bounded by the field size because a name that fills its field has no terminator.
    if (name)
        p.setVariableName(std::string(name, strnlen(name, nameSize)).c_str());
    p.addHostPlaneIds(hosts);
    curve.addCopyOfPoint(p);
}

// Adds the points of a free curve from its path. If the path cannot be built the curve simply
// stays without points and no code is returned. The index of a path item is also used as the point
// index when the hosting planes are looked up, so the two numberings have to agree.
void addFreePoints(const pyrrin_datatype& model, const qm_elemtype* e, const PointHosts& hosts,
                   CQmrProfileCurve& curve)
{
    qdarray path;
    qdarray_init(&path, sizeof(qm_pathitem));
    uint32_t warnings = 0;
    if (qm_curve_build_path(&model, e, &path, QM_PATH_LIMITS_FAMILY, &warnings) == 0) {
        const auto* items = static_cast<const qm_pathitem*>(path.items);
        const int n = path.count;
        const CInt32Array none;
        for (int i = 0; i < n; ++i) {
            const qm_pathitem& item = items[i];
            // Neighbours wrap around the ends: with n = 4, item 0 has prev 3 and next 1, and item
            // 3 has next 0. Adding n before the remainder keeps the left side from being negative
            // at i = 0.
            const int prev = (i + n - 1) % n, next = (i + 1) % n;
            if (item.kind == QM_PATH_ROUNDED) {
                // A rounded corner becomes three points and its sharp tip is not stored. The start
                // of the arc lies on the edge from the previous corner, so it takes only planes
                // hosting both corners; the end does the same with the next corner. A plane that
                // hosts the tip alone therefore reaches neither.
                addPoint(curve, item.arc_start, PyrrinRfa::pointSharpCorner, 0, nullptr, 0, hosts.of(i, prev));
                addPoint(curve, item.arc_middle, PyrrinRfa::pointArcByRadius, item.radius, item.radius_name,
                         sizeof item.radius_name, none);
                addPoint(curve, item.arc_end, PyrrinRfa::pointSharpCorner, 0, nullptr, 0, hosts.of(i, next));
            } else if (item.kind == QM_PATH_ARC) {
                // Unlike a rounded corner, an arc item adds no end point of its own, only its
                // start and its middle, and the start keeps the hosts of its single point.
                addPoint(curve, item.arc_start, PyrrinRfa::pointSharpCorner, 0, nullptr, 0, hosts.of(i));
                addPoint(curve, item.arc_middle, PyrrinRfa::pointArcByHeight, item.radius, item.radius_name,
                         sizeof item.radius_name, none);
            } else {
                addPoint(curve, item.point, PyrrinRfa::pointSharpCorner, 0, nullptr, 0, hosts.of(i));
            }
        }
    }
    // Reached whether or not the path was built, so the array is released on both ways out.
    qdarray_free(&path);
}

// Adds the centre and then the corners of a circle, rectangle or polygon. The caller must have set
// the curve's type before, since isCircle and isRectangle decide here which points follow.
void addShapePoints(const qm_curve_elem* c, const PointHosts& hosts, CQmrProfileCurve& curve)
{
    const auto* points = static_cast<const qm_curvepoint*>(c->points.items);
    const auto* defs = static_cast<const qm_curvedefpoint*>(c->defpoints.items);
    if (c->defpoints.count < 1 || c->points.count < 1)
        return;
    addPoint(curve, points[0].point, PyrrinRfa::pointCenter, defs[0].radius, defs[0].radius_name,
             sizeof defs[0].radius_name, hosts.of(0));
    // Centre and radius describe a circle completely, so no outline is asked for.
    if (curve.isCircle())
        return;
    CGmPointArray outline;
    qm_elem_get_points(&c->head, &outline);
    const CInt32Array none;
    // Index 0 of the outline is skipped; the centre added above takes its place.
    for (int k = 1; k < outline.length(); ++k) {
        const gm_point at = {outline.arrayPtr()[k][0], outline.arrayPtr()[k][1], outline.arrayPtr()[k][2]};
        // The first corner of a rectangle also carries the radius and name of the second defining
        // point. If that point is lacking, the rectangle keeps only its centre.
        if (curve.isRectangle() && k == 1) {
            if (c->defpoints.count < 2 || c->points.count < 2)
                return;
            addPoint(curve, at, PyrrinRfa::pointSharpCorner, defs[1].radius, defs[1].radius_name,
                     sizeof defs[1].radius_name, none);
        } else {
            addPoint(curve, at, PyrrinRfa::pointSharpCorner, 0, nullptr, 0, none);
        }
    }
}

// A void cutter extruded from curve id along direction by height: its id, or 0.
long addVoidCutter(CPyrrinRfa& family, long curveId, const CGmVector& direction, double height)
{
    // The reference comes first, so a curve that cannot be used leaves no half-made cutter behind.
    // The cutter is a solid of the family in its own right; the solid it cuts refers to it by id.
    const long profile = family.addReferenceToCurve(curveId, &direction);
    if (profile == 0)
        return 0;
    CQmrSolid cutter;
    cutter.setId(family.nextId());
    cutter.setTypeId(PyrrinRfa::solidExtrusion);
    cutter.addProfileId(profile);
    cutter.setValue(height);
    cutter.setIsVoidCutter(true);
    return family.addCopyOfSolid(cutter) ? cutter.id() : 0;
}

const qm_solid_profile* profileAt(const qm_solid* s, int i)
{
    // Gives null past the end, which addSolids relies on for a Solid without profiles. The index
    // must not be negative, as only the upper end is checked.
    return i < s->profiles.count ? &static_cast<const qm_solid_profile*>(s->profiles.items)[i] : nullptr;
}

std::string nameText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// Completes an extrusion whose border profile addSolids has already added: the remaining profiles
// are its holes, and a limiting element becomes a void cutter. Returns -83 for an unusable hole
// and -95 for a cutter that could not be made.
int extrusion(rfa_build::Context& c, const qm_solid* s, const CGmVector& d, CQmrSolid& solid)
{
    solid.setTypeId(PyrrinRfa::solidExtrusion);
    solid.setValue(s->value);
    solid.setVariableName(nameText(s->value_name, sizeof s->value_name).c_str());
    for (int i = 1; i < s->profiles.count; ++i) {
        const qm_solid_profile* hole = profileAt(s, i);
        const long id = hole->id > 0 ? c.family.addReferenceToCurve(hole->id, &d) : 0;
        if (id == 0)
            return -83;
        solid.addProfileId(id);
    }
    // Three states: -1 means no cutter is needed, 0 that one was needed but failed, and a positive
    // value is its id. Only 0 ends in -95.
    long cutter = -1;
    // A limiting curve is extruded along this solid's own direction and height, so the cutter runs
    // as far as the solid does.
    if (s->limit_mode == 1 && s->ref_id > 0) {
        cutter = addVoidCutter(c.family, s->ref_id, d, s->value);
    } else if (s->limit_mode == 2 && s->ref && s->ref->type == QM_ELEM_SOLID) {
        const auto* limit = reinterpret_cast<const qm_solid*>(s->ref);
        gm_point centre, direction;
        int32_t curveId = 0;
        // Here the cutter takes direction and height from the limiting Solid, not from this one. A
        // limit that is not a circular extrusion leaves cutter at -1, and the extrusion is built
        // uncut without an error.
        if (qm_solid_get_circle_extrusion(limit, &centre, &direction, nullptr, &curveId) == 0)
            cutter = addVoidCutter(c.family, curveId, CGmVector(direction), limit->value);
    }
    if (cutter == 0)
        return -95;
    if (cutter > 0)
        solid.addVoidCutterId(cutter);
    return 0;
}

// The path curve of a sweep or swept blend and its profile location; missingPath when there is none.
int sweepPath(rfa_build::Context& c, const qm_solid* s, CQmrSolid& solid, int missingPath)
{
    const long path = s->ref_id > 0 ? c.family.addReferenceToCurve(s->ref_id, nullptr) : 0;
    if (path == 0)
        return missingPath;
    solid.setPathId(path);
    gm_point origin, profileNormal, xDirection;
    // Asked only after the path has been referenced, so a missing path is reported with the
    // caller's code and -93 is left for a path that gives no location, such as one of a single
    // point.
    if (qm_solid_get_sweep_location(&c.model, s, &origin, &profileNormal, &xDirection) != 0)
        return -93;
    solid.setOrigin(CGmPoint(origin));
    solid.setUx(CGmVector(profileNormal));
    solid.setUz(CGmVector(xDirection));
    return 0;
}

// Fills in what depends on the kind, with profile 0 already in place. The kinds return different
// codes for similar failures, for example -85, -90 and -84 for a missing sweep path, swept blend
// path and revolve axis, so a caller can tell them apart.
int byKind(rfa_build::Context& c, const qm_solid* s, const CGmVector& d, CQmrSolid& solid)
{
    switch (s->kind) {
    case QM_SOLID_EXTRUSION:
        return extrusion(c, s, d, solid);
    case QM_SOLID_BLEND: {
        solid.setTypeId(PyrrinRfa::solidBlend);
        if (s->profiles.count < 2)
            return -86;
        // Only the second profile is taken; further ones are ignored. It gets the same direction d
        // as the first, whereas a swept blend below passes none.
        const long id = profileAt(s, 1)->id > 0 ? c.family.addReferenceToCurve(profileAt(s, 1)->id, &d) : 0;
        if (id == 0)
            return -87;
        solid.addProfileId(id);
        return 0;
    }
    case QM_SOLID_REVOLVE: {
        solid.setTypeId(PyrrinRfa::solidRevolve);
        solid.setValue(s->value);
        solid.setVariableName(nameText(s->value_name, sizeof s->value_name).c_str());
        const long axis = s->ref_id > 0 ? c.family.addReferenceToCurve(s->ref_id, nullptr) : 0;
        if (axis == 0)
            return -84;
        // The axis of a revolve is kept in the path id, the field that sweeps use for their path.
        solid.setPathId(axis);
        return 0;
    }
    case QM_SOLID_SWEEP:
        solid.setTypeId(PyrrinRfa::solidSweep);
        return sweepPath(c, s, solid, -85);
    case QM_SOLID_SWEPT_BLEND: {
        solid.setTypeId(PyrrinRfa::solidSweptBlend);
        if (s->profiles.count < 2)
            return -88;
        const long id = profileAt(s, 1)->id > 0 ? c.family.addReferenceToCurve(profileAt(s, 1)->id, nullptr) : 0;
        if (id == 0)
            return -89;
        solid.addProfileId(id);
        return sweepPath(c, s, solid, -90);
    }
    default:
        return -91;
    }
}

} // namespace rfa_build_solids_detail

// Converts the curves that addSolids later refers to by id, so it has to run first. On a failure
// the curves added so far stay in the family.
int rfa_build::addProfileCurves(Context& c)
{
    using namespace rfa_build_solids_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_CURVE || !c.takesPart(e))
            continue;
        const auto* x = reinterpret_cast<const qm_curve_elem*>(e);
        // Points and defining points are paired by index, so their counts must match. The check
        // also guarantees the points.items[0] read below.
        if (x->defpoints.count < 1 || x->defpoints.count != x->points.count)
            return -3;
        CQmrProfileCurve curve;
        curve.setId(static_cast<long>(e->id));
        const CGmVector normal(x->normal);
        curve.setPlaneNormal(normal);
        curve.setIsClosed((x->closing_flags & 1) != 0);
        if (!curve.isClosed())
            curve.setWidth(x->open_width);
        std::vector<long> hosts = hostingPlanes(c.model, e->id, kAnyPoint);
        const CGmPoint first(static_cast<const qm_curvepoint*>(x->points.items)[0].point);
        // May add a new plane to the family when no host fits, which uses up an id. It must come
        // before PointHosts, which needs the chosen plane in order to leave it out.
        const long sketchPlane = chooseSketchPlane(c.family, first, normal, hosts);
        curve.setSketchPlaneId(sketchPlane);
        const PointHosts pointHosts(c.model, e->id, sketchPlane);
        // The shape mode doubles as a corner count: 0 or less is a free curve, 1 a circle, 2 a
        // rectangle, and from 3 on a polygon with that many corners, so 6 gives a hexagon.
        if (x->shape_mode <= 0) {
            curve.setTypeId(PyrrinRfa::profileFree);
            curve.setXDirection(normal.defaultNormal());
            addFreePoints(c.model, e, pointHosts, curve);
        } else {
            if (x->shape_mode == 1) {
                curve.setTypeId(PyrrinRfa::profileCircle);
            } else if (x->shape_mode == 2) {
                curve.setTypeId(PyrrinRfa::profileRectangle);
            } else {
                curve.setTypeId(PyrrinRfa::profilePolygon);
                curve.setNPolygonCorners(x->shape_mode);
            }
            curve.setDimIsDiameter((x->shape_flags & 1) != 0);
            gm_point xDirection;
            qm_axis_angle_to_vector(&x->normal, x->angle, &xDirection);
            curve.setXDirection(CGmVector(xDirection));
            addShapePoints(x, pointHosts, curve);
        }
        curve.setRefCounter(0);
        c.family.addCopyOfCurve(curve);
    }
    return 0;
}

// Converts the Solids that take part and stops at the first failure with its code; solids and
// cutters added before it stay in the family.
int rfa_build::addSolids(Context& c)
{
    using namespace rfa_build_solids_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_SOLID || !c.takesPart(e))
            continue;
        const auto* s = reinterpret_cast<const qm_solid*>(e);
        // Construction solids are passed over before any check, so a faulty one cannot fail the
        // build.
        if (s->flags & QM_SOLID_CONSTRUCTION)
            continue;
        CQmrSolid solid;
        solid.setId(static_cast<long>(e->id));
        if (c.family.detailMode() == PyrrinRfa::detailLOD) {
            solid.setMaterialId(e->material);
            solid.setTopMaterialId(s->end_cap_material);
            solid.setBottomMaterialId(s->start_cap_material);
        }
        char visibility[8] = {};
        qm_elem_vis_name(e, c.model.detail_mode, visibility, sizeof visibility);
        solid.setExistenceVariableName(visibility);
        if (c.model.detail_mode == 2)
            solid.setLODLevels(static_cast<short>(e->submode_mask_a));
        // The first profile must be resolved to a curve element, because its normal gives the
        // direction handed to the other profiles and to cutters.
        const qm_solid_profile* first = profileAt(s, 0);
        if (!first || !first->element || first->element->type != QM_ELEM_CURVE)
            return -81;
        gm_point normal;
        qm_curve_get_normal(first->element, &normal);
        CGmVector d(normal);
        // A reversed extrusion turns the direction and leaves the height as it is. This must
        // happen before the references below, which all receive d.
        if (s->kind == QM_SOLID_EXTRUSION && (s->flags & QM_SOLID_REVERSE))
            d.negate();
        // A curve already in use can come back as a copy with a new id, so the returned id is
        // stored and not first->id.
        const long firstId = c.family.addReferenceToCurve(first->id, &d);
        if (firstId == 0)
            return -82;
        solid.addProfileId(firstId);
        const int rc = byKind(c, s, d, solid);
        if (rc != 0)
            return rc;
        if (!c.family.addCopyOfSolid(solid))
            return -89;
    }
    return 0;
}
