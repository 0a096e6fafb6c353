// The family entities that stand on planes and coordinate systems: coordinate systems, design
// planes, connection points, sub-model references and copy arrays, with the sketch-plane choice;
// and the materials.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formula/qfnc.h"
#include "geometry/classes/gm_line_plane.h"
#include "geometry/kernel/gm_cs.h"
#include "model/elements/qm_markers.h"
#include "model/elements/qm_refelems.h"
#include "model/elements/qm_smplacement.h"
#include "model/family/rfa_build.h"

namespace rfa_build_entities_detail {

const double kPi = 3.14159265358979323846;
// A hosting plane serves as sketch plane when its normal is within 15 degrees of the direction.
const double kHostParallelTolerance = 0.2617993877991494;
// Components below this count as zero when a new pinned plane picks its direction.
const double kAxisComponentTolerance = 0.001;
// The least rotation angle of a coordinate system, in degrees, that turns its axes.
const double kLeastRotation = 0.1;
// Steps of a design plane's base chain.
const int kMostChainSteps = QM_PLANE_CHAIN_MAX;

CGmVector rotationDirection(const gm_point& axis, float angle)
{
    gm_point out;
    qm_axis_angle_to_vector(&axis, angle, &out);
    return CGmVector(out);
}

CInt32Array toIdArray(const std::vector<long>& ids)
{
    CInt32Array out;
    for (long id : ids)
        out.append(id);
    return out;
}

// A narrow field of fixed size as a terminated text.
std::string fieldText(const char* field, size_t size)
{
    // A field filled to its last byte has no terminator, so strnlen stops the search at size
    // instead of reading into whatever follows the field.
    return std::string(field, strnlen(field, size));
}

// Adds a design plane through p and returns its id, or 0 when the family does not take it. A
// normal close to a coordinate axis becomes one of the three standard directions with a plain
// coordinate as offset; any other is stored by its normal.
long newPinnedPlane(CPyrrinRfa& family, const CGmPoint& p, const CGmVector& normal)
{
    CQmrDsgPlane plane;
    plane.setId(family.nextId());
    CGmVector n = normal;
    // The normal is brought to unit length before the component tests, so that
    // kAxisComponentTolerance measures tilt and does not depend on how long the caller's vector
    // is.
    n.norm();
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay < kAxisComponentTolerance && az < kAxisComponentTolerance) {
        plane.setDirectionId(PyrrinRfa::planeYZ);
        // The exact positive axis replaces the given normal, which drops both a small tilt and the
        // sign. For a normal of (0, 0, -5) the XY branch below stores (0, 0, 1) with p.z as the
        // offset.
        n.set(1, 0, 0);
        plane.setOffsetValue(p.x);
    } else if (ax < kAxisComponentTolerance && az < kAxisComponentTolerance) {
        plane.setDirectionId(PyrrinRfa::planeXZ);
        n.set(0, 1, 0);
        plane.setOffsetValue(p.y);
    } else if (ax < kAxisComponentTolerance && ay < kAxisComponentTolerance) {
        plane.setDirectionId(PyrrinRfa::planeXY);
        n.set(0, 0, 1);
        plane.setOffsetValue(p.z);
    } else {
        plane.setDirectionId(PyrrinRfa::planeByNormal);
        const double distance = CGmPlane(p, n).distanceTo(CGmPoint(0, 0, 0));
        plane.setOffsetValue(distance);
        CGmVector toP;
        toP.buildUnitVector(CGmPoint(0, 0, 0), p);
        // The normal is turned to point from the origin towards the plane. With n = (0.6, 0, 0.8)
        // and p = (-10, 0, 0) the angle is about 127 degrees, so n becomes (-0.6, 0, -0.8). A
        // plane through the origin has no such side, hence the distance test.
        if (distance > 1e-5 && toP.angleTo(n) > kPi / 2)
            n.negate();
    }
    plane.initPlaneGeometry(p, n);
    return family.addCopyOfDsgPlane(plane) ? plane.id() : 0;
}

// The coordinate system at the end of a plane's base chain: 0 (world) or its id; -32 for a chain
// that meets another type or does not end, -31 for a base that is not resolved.
long chainCoordSystem(const qm_coordplane_elem* plane)
{
    const qm_coordplane_elem* at = plane;
    // The step limit ends the walk when planes refer to each other in a circle; such a chain falls
    // out of the loop and gives -32.
    for (int step = 0; step < kMostChainSteps; ++step) {
        if (at->base_id == 0)
            return 0;
        const qm_elemtype* base = at->base;
        // A base id without a pointer is an unresolved reference. It must be caught here, before
        // base->type is read.
        if (!base)
            return -31;
        if (base->type == QM_ELEM_COORDSYS)
            return static_cast<long>(base->id);
        if (base->type != QM_ELEM_COORDPLANE)
            return -32;
        // The cast depends on the type test just above. For a plane standing on coordinate system
        // 7, the walk returns 7 as soon as it reaches that plane's base.
        at = reinterpret_cast<const qm_coordplane_elem*>(base);
    }
    return -32;
}

} // namespace rfa_build_entities_detail

std::vector<long> rfa_build::hostingPlanes(const pyrrin_datatype& model, uint32_t id, int pointIndex)
{
    std::vector<long> out;
    for (const qm_elemtype* e = model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_COORDPLANE)
            continue;
        const auto* p = reinterpret_cast<const qm_coordplane_elem*>(e);
        // A plane may list the same element several times with different point indices. Leaving
        // the loop at the first match puts the plane's id into the result once.
        for (int i = 0; i < p->hosted_count; ++i) {
            if (p->hosted[i].id == id && (pointIndex == kAnyPoint || p->hosted[i].point_index == pointIndex)) {
                out.push_back(static_cast<long>(e->id));
                break;
            }
        }
    }
    return out;
}

// Tries three sources in turn: a plane that already hosts the entity, a pinned plane of the family
// that passes close to p, and last a new plane. The family's design planes must be in place before
// this is called, because both searches look only there.
long rfa_build::chooseSketchPlane(CPyrrinRfa& family, const CGmPoint& p, const CGmVector& d, std::vector<long>& hosts)
{
    using namespace rfa_build_entities_detail;
    for (size_t i = 0; i < hosts.size(); ++i) {
        // The host ids come from the model's element list, which includes elements excluded from
        // the build, so an id may have no plane in the family. The null test passes over it.
        const CQmrDsgPlane* plane = family.dsgPlanePtr(hosts[i]);
        if (plane && plane->wcsNormal().isParallelTo(d, kHostParallelTolerance)) {
            const long id = hosts[i];
            // Callers store what is left in hosts as the further host planes, so the chosen one is
            // removed to keep it from being listed twice. The id is read first, since erasing
            // shifts the later entries into its place.
            hosts.erase(hosts.begin() + static_cast<long>(i));
            return id;
        }
    }
    for (const CQmrDsgPlane* plane = family.firstDsgPlane(); plane; plane = plane->next()) {
        // This test is stricter than the one for hosts: the plane must also lie within the
        // family's distance tolerance of p, as nothing in the model ties it to the entity.
        if (plane->isPinned() && plane->wcsNormal().isParallelTo(d) &&
            CGmPlane(plane->wcsPos(), plane->wcsNormal()).distanceTo(p) <= family.planeDistTolerance())
            return plane->id();
    }
    return newPinnedPlane(family, p, d);
}

std::string rfa_build::formulaText(const qfnc_type& f, int size)
{
    // One extra element leaves room for the terminator, which is set again after the call. A text
    // that fills all size characters therefore still ends inside the buffer.
    std::vector<char> text(static_cast<size_t>(size) + 1, 0);
    qfnc_tosz(&f, text.data(), size);
    text[static_cast<size_t>(size)] = 0;
    return text.data();
}

std::string rfa_build::variableFormulaText(const qfnc_type& f)
{
    std::string text = formulaText(f, kFieldFormulaChars);
    // The first character alone decides. "250" and ".5" are plain values and give an empty text,
    // while "W/2" is kept.
    if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
        text.clear();
    return text;
}

void rfa_build::addCoordSystems(Context& c)
{
    using namespace rfa_build_entities_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_COORDSYS || !c.takesPart(e))
            continue;
        const auto* s = reinterpret_cast<const qm_coordsys_elem*>(e);
        CQmrCoordSystem cs;
        cs.setId(static_cast<long>(e->id));
        cs.setOriginWcs(CGmPoint(s->origin));
        CGmVector vx(s->axis_x), vy(s->axis_y);
        // With all three angles at or below the threshold, the stored axes are used as they are.
        // Otherwise qm_coordsys_cs supplies the turned system and both axes are replaced from it,
        // so they stay a matching pair.
        if (std::fabs(s->rotation[0]) > kLeastRotation || std::fabs(s->rotation[1]) > kLeastRotation ||
            std::fabs(s->rotation[2]) > kLeastRotation) {
            gm_cs turned;
            qm_coordsys_cs(e, &turned);
            gm_cs_get_x(&turned, &vx);
            gm_cs_get_y(&turned, &vy);
        }
        vx.norm();
        vy.norm();
        cs.setVxWcs(vx);
        cs.setVyWcs(vy);
        // The order of the setters must follow the order of rotation_text, because index k picks
        // both the text and the axis it belongs to.
        void (CQmrCoordSystem::*setters[3])(const char*) = {&CQmrCoordSystem::setXRotationVarName,
                                                             &CQmrCoordSystem::setYRotationVarName,
                                                             &CQmrCoordSystem::setZRotationVarName};
        for (int k = 0; k < 3; ++k) {
            const std::string name = fieldText(s->rotation_text[k], sizeof s->rotation_text[k]);
            // The field can hold a typed angle instead of a variable. Texts that start with a
            // minus sign or a digit, such as "-30" or "45", are not passed on as variable names.
            if (!name.empty() && name[0] != '-' && !(name[0] >= '0' && name[0] <= '9'))
                (cs.*setters[k])(name.c_str());
        }
        for (long plane : hostingPlanes(c.model, e->id, kAnyPoint))
            cs.addHostPlaneId(plane);
        c.family.addCopyOfCs(cs);
    }
}

// Works in two passes, and the coordinate systems must already be in the family for the second one
// to mark them. On an error the planes added so far stay in the family, and the caller gets the
// negative code.
int rfa_build::addDsgPlanes(Context& c)
{
    using namespace rfa_build_entities_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_COORDPLANE || !c.takesPart(e))
            continue;
        const auto* p = reinterpret_cast<const qm_coordplane_elem*>(e);
        CQmrDsgPlane plane;
        plane.setId(static_cast<long>(e->id));
        if (p->base_id > 0) {
            if (!p->base)
                return -31;
            if (p->base->type == QM_ELEM_COORDPLANE) {
                // The search starts at the base plane, so a plane on plane B, which stands on
                // coordinate system 7, gets B as host plane and 7 as host system. A result of 0
                // means the world and is valid; only negative results are errors.
                const long cs = chainCoordSystem(reinterpret_cast<const qm_coordplane_elem*>(p->base));
                if (cs < 0)
                    return static_cast<int>(cs);
                plane.setHostPlaneId(static_cast<long>(p->base->id));
                plane.setHostCsId(cs);
            } else if (p->base->type == QM_ELEM_COORDSYS) {
                plane.setHostCsId(static_cast<long>(p->base->id));
            } else {
                // This code is for a wrong type directly under the plane; a wrong type further
                // down the chain gives -32 from chainCoordSystem.
                return -33;
            }
        }
        plane.setDirectionId(p->axis == 0   ? PyrrinRfa::planeYZ
                             : p->axis == 1 ? PyrrinRfa::planeXZ
                                            : PyrrinRfa::planeXY);
        plane.setOffsetValue(p->offset);
        plane.setOffsetVariableName(fieldText(p->offset_name, sizeof p->offset_name).c_str());
        c.family.addCopyOfDsgPlane(plane);
    }
    // The geometry waits until the first pass has added the planes, because a host plane can come
    // later in the element list than the plane standing on it.
    for (CQmrDsgPlane* plane = c.family.firstDsgPlane(); plane; plane = plane->next()) {
        plane->initPlaneGeometry(c.family);
        CQmrCoordSystem* cs = plane->hostCsId() ? c.family.csPtr(plane->hostCsId()) : nullptr;
        if (!cs)
            continue;
        if (plane->directionId() == PyrrinRfa::planeYZ)
            cs->setHasYZplanes(true);
        else if (plane->directionId() == PyrrinRfa::planeXZ)
            cs->setHasXZplanes(true);
        else if (plane->directionId() == PyrrinRfa::planeXY)
            cs->setHasXYplanes(true);
    }
    return 0;
}

void rfa_build::addConnectionPoints(Context& c)
{
    using namespace rfa_build_entities_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_CONNECTION || !c.takesPart(e))
            continue;
        const auto* x = reinterpret_cast<const qm_connection_elem*>(e);
        CQmrConnectionPoint point;
        const CGmPoint pos(x->pos);
        const CGmVector direction(x->direction);
        point.setPos(pos);
        point.setDirection(direction);
        point.setNormal(rotationDirection(x->direction, x->rotation));
        point.setConnectionId(static_cast<short>(x->number));
        point.setShapeId(static_cast<short>(x->kind));
        point.setDimensions(static_cast<short>(x->dims[0]), static_cast<short>(x->dims[1]));
        // Width and height keep their formula only when it is not a plain number, since the
        // numeric sizes are already set through setDimensions. The existence text is taken whole,
        // even if it is a number.
        const std::string width = variableFormulaText(x->formulas[0]);
        const std::string height = variableFormulaText(x->formulas[1]);
        const std::string existence = formulaText(x->formulas[4], kFieldFormulaChars);
        point.setVariableNames(width.c_str(), height.c_str(), existence.c_str());
        std::vector<long> hosts = hostingPlanes(c.model, e->id, kAnyPoint);
        // chooseSketchPlane must run before the hosts are stored, because it removes the plane it
        // picks from the list.
        point.setSketchPlaneId(chooseSketchPlane(c.family, pos, direction, hosts));
        point.addHostPlaneIds(toIdArray(hosts));
        c.family.addCopyOfConnectionPt(point);
    }
}

void rfa_build::addSubmodelRefs(Context& c)
{
    using namespace rfa_build_entities_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_PLACEMENT || !c.takesPart(e))
            continue;
        const auto* x = reinterpret_cast<const qm_placement_elem*>(e);
        CQmrSubmodelRef ref;
        const CGmPoint pos(x->origin);
        const CGmVector direction(x->direction);
        ref.setPos(pos);
        ref.setDirection(direction);
        ref.setNormal(rotationDirection(x->direction, x->angle));
        ref.setSubmodelId(static_cast<long>(x->submodel_id));
        ref.setId(static_cast<long>(e->id));
        ref.setExistanceVariable(fieldText(x->vis_param, sizeof x->vis_param).c_str());
        std::vector<long> hosts = hostingPlanes(c.model, e->id, kAnyPoint);
        ref.setSketchPlaneId(chooseSketchPlane(c.family, pos, direction, hosts));
        ref.addHostPlaneIds(toIdArray(hosts));
        CWsz mapping;
        const auto* assignments = static_cast<const qm_placement_assign*>(x->assignments.items);
        for (int i = 0; i < x->assignments.count; ++i) {
            const std::string name = fieldText(assignments[i].name, sizeof assignments[i].name);
            const std::string value = fieldText(assignments[i].value, sizeof assignments[i].value);
            // Separators go only between entries, so entry i of the text is assignment i and no
            // empty entry is added at either end. Two assignments give, for example, "B=W1;H=250",
            // the form that entrySides takes apart.
            if (i > 0)
                mapping.cat(L";");
            // In a wide format string Microsoft's %S stands for a narrow string, which is what
            // c_str() gives here.
            mapping.catFmt(L"%S=%S", name.c_str(), value.c_str());
        }
        ref.setParameterMapping(mapping);
        // The same text is used for the second mapping. As cat and catFmt append, the material
        // entries would otherwise follow the parameter entries.
        mapping.reset();
        const auto* maps = static_cast<const qm_placement_map*>(x->mappings.items);
        for (int i = 0; i < x->mappings.count; ++i) {
            const short sub = maps[i].sub_material, own = maps[i].material;
            if (i > 0)
                mapping.cat(L";");
            // The sub-model's material goes on the left and this model's on the right, as in
            // "1=12;2=7". getMatColorOnMapping returns them in that order, and addMaterials relies
            // on it.
            mapping.catFmt(L"%hd=%hd", sub, own);
        }
        ref.setMatColorMapping(mapping);
        c.family.addCopyOfSubmodelRef(ref);
    }
}

void rfa_build::addCopyArrays(Context& c)
{
    using namespace rfa_build_entities_detail;
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type != QM_ELEM_POSVECTOR || !c.takesPart(e))
            continue;
        auto* v = reinterpret_cast<qm_posvector_elem*>(const_cast<qm_elemtype*>(e));
        // Only these two kinds describe an array. The source test is needed because the source's
        // id is read a few lines below.
        if ((v->kind != 6 && v->kind != 7) || !v->source)
            continue;
        CQmrCopyArray array;
        array.setId(static_cast<long>(e->id));
        array.setCopiedObjectId(static_cast<long>(v->source->id));
        // The copies do not include the source object, so 3 copies make an array of 4 objects.
        array.setNumberOfObjects(v->copies + 1);
        array.setNumberOfObjectsVar(variableFormulaText(*qm_posvector_formula(v, 4)).c_str());
        if (v->kind == 6) {
            array.setArrayTypeId(PyrrinRfa::arrayDirect);
            CGmVector offset(v->offset);
            // The length has to be read before norm() scales the vector. An offset of (3, 4, 0)
            // gives the distance 5 and then the direction (0.6, 0.8, 0).
            array.setTotalDistance(offset.length());
            offset.norm();
            array.setDirection(offset);
            array.setTotalDistanceVar(variableFormulaText(*qm_posvector_formula(v, 1)).c_str());
        } else {
            array.setArrayTypeId(PyrrinRfa::arraySector);
            array.setNormal(CGmVector(v->direction));
            array.setSectorStartAngle(v->angle1);
            array.setSectorArcAngle(v->angle2);
            array.setSectorStartAngleVar(variableFormulaText(*qm_posvector_formula(v, 5)).c_str());
            array.setSectorArcAngleVar(variableFormulaText(*qm_posvector_formula(v, 6)).c_str());
        }
        c.family.addCopyOfCopyArray(array);
    }
}

// Collects material ids from the solids and sub-model references already in the family, so those
// steps must have run before. Each id is kept once, in the order first met, and ids of 0 or less
// are left out.
void rfa_build::addMaterials(Context& c)
{
    std::vector<long> ids;
    auto addId = [&ids](long id) {
        if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    for (const CQmrSolid* s = c.family.firstSolid(); s; s = s->next()) {
        addId(s->materialId());
        addId(s->topMaterialId());
        addId(s->bottomMaterialId());
    }
    for (const CQmrSubmodelRef* r = c.family.firstSubmodelRef(); r; r = r->next()) {
        const int n = r->nMatColorInMapping();
        for (int i = 0; i < n; ++i) {
            long sub = 0, own = 0;
            // An entry whose sides are not both numbers is skipped. Only the right side is
            // collected, because the left one is a material number of the sub-model.
            if (r->getMatColorOnMapping(i, sub, own))
                addId(own);
        }
    }
    for (long id : ids) {
        qm_material found;
        // The range test must come before the cast: 65537 would be cut to 1 and fetch a different
        // material. An id the model does not know adds nothing, and the loop goes on to the next.
        if (id > 0xFFFF || qm_material_find(&c.model, static_cast<uint16_t>(id), &found) < 0)
            continue;
        CQmrMaterial material;
        material.setId(id);
        material.setName(found.name);
        material.setColor(found.color[0], found.color[1], found.color[2]);
        material.setShininessPrs(static_cast<unsigned char>(found.shininess & 0xFF));
        material.setTransparencyPrs(static_cast<unsigned char>(found.transparency & 0xFF));
        material.setUseExactRGBColor(found.exact_color != 0);
        c.family.addCopyOfMaterial(material);
    }
}
