// The element type switch and the generic element operations that dispatch through a type's
// descriptor, each with its fallback for an empty slot.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_intersect.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_dimtext.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/elements/qm_markers.h"
#include "model/elements/qm_smplacement.h"
#include "model/elements/qm_tagtext.h"
#include "model/elements/qm_primitive.h"
#include "model/elements/qm_refelems.h"
#include "model/solids/qm_solid.h"
#include "model/engine/qm_elem_index.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_warning.h"

namespace qm_registry_detail {

// Null in normal use. While set, qm_elem_type_setup asks it first, so it affects all the
// operations below, which build a new descriptor on each call.
qm_elem_registrar testRegistrar = nullptr;

// A descriptor built for one call; none outlives it.
qm_elemdesctype descriptorOf(int type)
{
    qm_elemdesctype d;
    qm_elem_type_setup(type, &d);
    return d;
}

const char kSizeMissing[] = "Objtype size missing";

} // namespace qm_registry_detail

// Fills desc for one type. A slot the registrar leaves alone stays null from the memset, and the
// generic operations test for that. An unknown type leaves the whole descriptor zero, so
// qm_elem_create reports it and returns nullptr.
void qm_elem_type_setup(int type, qm_elemdesctype* desc)
{
    memset(desc, 0, sizeof *desc);
    // A test's stand-in descriptor replaces the type's own, so the generic operations can be
    // driven for any code.
    if (qm_registry_detail::testRegistrar) {
        qm_registry_detail::testRegistrar(type, desc);
        // A size or a create function shows that the test registrar knows this type; with neither,
        // the type's own registrar runs.
        if (desc->size != 0 || desc->create)
            return;
    }
    switch (type) {
    case QM_ELEM_POINT:
        qm_point_register(desc);
        break;
    case QM_ELEM_COORDSYS:
        qm_coordsys_register(desc);
        break;
    case QM_ELEM_COORDPLANE:
        qm_coordplane_register(desc);
        break;
    case QM_ELEM_POSVECTOR:
        qm_posvector_register(desc);
        break;
    case QM_ELEM_CURVE:
        qm_curve_register(desc);
        break;
    case QM_ELEM_PLANEFACE:
        qm_planeface_register(desc);
        break;
    case QM_ELEM_ARC3P:
        qm_arc3p_register(desc);
        break;
    case QM_ELEM_POLYLINE:
        qm_polyline_register(desc);
        break;
    case QM_ELEM_SKIN:
        qm_skin_register(desc);
        break;
    case QM_ELEM_SOLID:
        qm_solid_register(desc);
        break;
    case QM_ELEM_CONNECTION:
        qm_connection_register(desc);
        break;
    case QM_ELEM_POINTNODE:
        qm_pointnode_register(desc);
        break;
    case QM_ELEM_BITMAP:
        qm_bitmap_register(desc);
        break;
    case QM_ELEM_PLACEMENT:
        qm_placement_register(desc);
        break;
    case QM_ELEM_TAGTEXT:
        qm_tagtext_register(desc);
        break;
    case QM_ELEM_DIMTEXT:
        qm_dimtext_register(desc);
        break;
    default:
        // The parametric types share one registrar; the other types take their case above as
        // each is built.
        if (qm_prim_is_type(type))
            qm_prim_register(type, desc);
        break;
    }
}

// Returns the previous registrar so that a test can put it back afterwards.
qm_elem_registrar qm_elem_set_test_registrar(qm_elem_registrar registrar)
{
    qm_elem_registrar old = qm_registry_detail::testRegistrar;
    qm_registry_detail::testRegistrar = registrar;
    return old;
}

// An element's formulas fill the end of its block, counted backwards from k = 1. In a block of 400
// bytes with formulas of 40, k = 1 starts at byte 360 and k = 2 at 320. So size must be the very
// size the element was allocated with, and a type's formulas must be its last fields.
qfnc_type* qm_elem_formula(qm_elemtype* e, int32_t size, int k)
{
    char* end = reinterpret_cast<char*>(e) + size;
    return reinterpret_cast<qfnc_type*>(end - static_cast<int>(sizeof(qfnc_type)) * k);
}

// Allocates a zeroed block, so formulas and model start empty. A size smaller than the common part
// is refused, since the fields set below would lie outside the block. The caller owns the result
// and gives it back through qm_elem_free.
qm_elemtype* qm_elem_alloc(uint16_t type, int32_t size)
{
    if (size < static_cast<int32_t>(sizeof(qm_elemtype))) {
        qm_msg(nullptr, qm_registry_detail::kSizeMissing);
        return nullptr;
    }
    auto* e = static_cast<qm_elemtype*>(calloc(1, static_cast<size_t>(size)));
    if (!e) {
        qm_msg(nullptr, "Out of memory");
        return nullptr;
    }
    e->type = type;
    e->pen = 1;
    e->cur_pen = 1;
    e->material = 0;
    e->color[0] = 255;
    return e;
}

// A type's own create function comes before its size. The result may be nullptr, which
// Reader::element handles by skipping the record.
qm_elemtype* qm_elem_create(uint16_t type)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(type);
    if (d.create)
        return d.create();
    if (d.size >= 1)
        return qm_elem_alloc(type, d.size);
    qm_msg(nullptr, qm_registry_detail::kSizeMissing);
    return nullptr;
}

// Releases what an element owns and then the element. It does not unlink it, so the caller must
// first take it out of the list and the index, as checkPass does. Null is accepted.
void qm_elem_free(qm_elemtype* e)
{
    if (!e)
        return;
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    // A type with its own free function does the whole job, the block included; nothing below may
    // run after it.
    if (d.free) {
        d.free(e);
        return;
    }
    // Formulas are found from the end of the block, which cannot be done without a size.
    if (d.nformulas >= 1 && d.size < 1) {
        qm_msg(nullptr, qm_registry_detail::kSizeMissing);
        return;
    }
    // Formulas and model are released before the block, because both lie inside it.
    for (int k = 1; k <= d.nformulas; ++k)
        qfnc_reset(qm_elem_formula(e, d.size, k));
    gm_model_release(&e->model);
    free(e);
}

void qm_elem_read(qm_elemtype* e, qb_file_handle file, const qb_record* record)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.read)
        d.read(e, file, record);
}

// cur_pen is restored before the type's own reset, which can therefore still choose another pen.
void qm_elem_reset(qm_elemtype* e)
{
    e->cur_pen = e->pen;
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.reset)
        d.reset(e);
}

// Compiles all formulas of the element even after one fails, so one call covers them all; a single
// failure is enough for -1.
int qm_elem_precompile(HWND owner, qm_elemtype* e, const qfnc_paramstype* set)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.precompile)
        return d.precompile(owner, e, set);
    int rc = 0;
    for (int k = 1; k <= d.nformulas && d.size > 0; ++k)
        if (qfnc_precompile(owner, qm_elem_formula(e, d.size, k), set) != 0)
            rc = -1;
    return rc;
}

int qm_elem_calculate(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    // A type with nothing to calculate counts as a success.
    return d.calculate ? d.calculate(owner, e, set, m) : 0;
}

int qm_elem_build(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    // Unlike calculation, an empty slot here is a failure, as no geometry was put into out.
    return d.build ? d.build(e, out, m) : -1;
}

uint16_t qm_elem_filter_flags(const qm_elemtype* e)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    return d.filter_flags ? d.filter_flags(e) : 0;
}

// A type without references gives 0, the same as resolved ones, so checkPass keeps it.
int qm_elem_resolve_refs(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    return d.resolve_refs ? d.resolve_refs(e, m) : 0;
}

// An empty slot leaves the buffer as it was, so the caller should set it to a known text first.
void qm_elem_vis_name(const qm_elemtype* e, int mode, char* buffer, int size)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.vis_name_for_mode)
        d.vis_name_for_mode(e, mode, buffer, size);
}

int qm_elem_point_count(const qm_elemtype* e)
{
    if (!e)
        return 0;
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    return d.point_count ? d.point_count(e) : 0;
}

// Appends an element's points to the array, which is not emptied first. The array slot is
// preferred because it is not bound to the fixed buffer used below.
void qm_elem_get_points(const qm_elemtype* e, CGmPointArray* points)
{
    if (!e)
        return;
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.get_point_array) {
        d.get_point_array(e, points);
        return;
    }
    if (!d.get_points)
        return;
    gm_point buffer[QM_ELEM_POINTS_MAX];
    memset(buffer, 0, sizeof buffer);
    // The slot is given no size, so a type using it must write at most QM_ELEM_POINTS_MAX points;
    // types with more need get_point_array.
    int n = d.get_points(e, buffer);
    if (n > QM_ELEM_POINTS_MAX)
        n = QM_ELEM_POINTS_MAX;
    if (n > 0)
        points->append(reinterpret_cast<const double(*)[3]>(buffer), n);
}

// Collects all points to return one, so a loop over many indexes is better served by a single
// qm_elem_get_points. An index out of range gives -1 with out at (0, 0, 0).
int qm_elem_get_point(const qm_elemtype* e, int index, gm_point* out)
{
    gm_point_set(out, 0, 0, 0);
    if (!e || index < 0)
        return -1;
    CGmPointArray points;
    qm_elem_get_points(e, &points);
    if (index >= points.length())
        return -1;
    const double* p = points.arrayPtr()[index];
    gm_point_set(out, p[0], p[1], p[2]);
    return 0;
}

void qm_elem_translate(qm_elemtype* e, const gm_point* v)
{
    if (!e)
        return;
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.translate)
        d.translate(e, v);
}

// Without a slot for single points the whole element moves so that the point lands on p: from (1,
// 2, 3) to (4, 2, 3) it is shifted by (3, 0, 0).
void qm_elem_set_point(qm_elemtype* e, int index, const gm_point* p)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.set_point) {
        d.set_point(e, index, p);
        return;
    }
    gm_point at;
    qm_elem_get_point(e, index, &at);
    gm_point v = {p->x - at.x, p->y - at.y, p->z - at.z};
    qm_elem_translate(e, &v);
}

// Moves a point along dir until it lies in the plane through planePoint square to dir. With the
// point at (1, 2, 3), dir (0, 0, 1) and planePoint (9, 9, 10) it lands on (1, 2, 10), so only the
// distance along dir is taken over.
void qm_elem_set_point_along(qm_elemtype* e, int index, const gm_point* planePoint, const gm_point* dir)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.set_point_along) {
        d.set_point_along(e, index, planePoint, dir);
        return;
    }
    gm_point at;
    if (qm_elem_get_point(e, index, &at) < 0)
        return;
    gm_point hit;
    // With no intersection there is no target, and the element stays where it is.
    if (gm_line_plane_intersection(&at, dir, planePoint, dir, &hit) != 0)
        return;
    if (d.set_point) {
        d.set_point(e, index, &hit);
    } else {
        gm_point v = {hit.x - at.x, hit.y - at.y, hit.z - at.z};
        qm_elem_translate(e, &v);
    }
}

void qm_elem_transform(qm_elemtype* e, const gm_cs* cs, int into)
{
    qm_elemdesctype d = qm_registry_detail::descriptorOf(e->type);
    if (d.transform)
        d.transform(e, cs, into);
}

qm_elemtype* qm_elem_find(const pyrrin_datatype* m, uint32_t id)
{
    // When an index is attached its answer is final and the list is not searched, so code that
    // removes elements must keep it in step.
    if (m->element_index)
        return m->element_index->find(id);
    for (qm_elemtype* e = m->elements; e; e = e->next)
        if (e->id == id)
            return e;
    return nullptr;
}

// Decides which pass of qm_check_references looks at an element: 1 in the first, 2 in the repeated
// one, 0 in neither. A new type with references to resolve must be added here, or its failures
// will not be acted on.
int qm_elem_class(const qm_elemtype* e)
{
    if (!e)
        return 0;
    switch (e->type) {
    case QM_ELEM_SKIN:
    case QM_ELEM_SOLID:
        return 1;
    case QM_ELEM_POSVECTOR:
    case QM_ELEM_DIMTEXT:
    case QM_ELEM_COORDPLANE:
        return 2;
    default:
        return 0;
    }
}

// Covers the same five types as the non-zero classes of qm_elem_class, since checkPass names only
// those in its message. Keep the two switches together. The texts are constants and must not be
// freed.
const char* qm_elem_type_name(int type)
{
    switch (type) {
    case QM_ELEM_SKIN:
        return "Skin";
    case QM_ELEM_SOLID:
        return "Solid";
    case QM_ELEM_POSVECTOR:
        return "Position vector";
    case QM_ELEM_DIMTEXT:
        return "Dimension text";
    case QM_ELEM_COORDPLANE:
        return "Coordinate plane";
    default:
        return "";
    }
}
