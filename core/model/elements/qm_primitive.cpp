// The frame the parametric elements share: creation, reading, reset, calculation with the
// visibility, value and pen formulas, moving and transforming, snap points and building.
#include "model/elements/qm_primitive.h"

#include "model/elements/qm_face_line_shapes.h"
#include "model/elements/qm_primitive_shapes.h"
#include "model/engine/qm_read_attr.h"

namespace qm_primitive_detail {

// The cast relies on head being the first member of qm_prim_elem.
qm_prim_elem* asPrim(qm_elemtype* e)
{
    return reinterpret_cast<qm_prim_elem*>(e);
}

const qm_prim_elem* asPrim(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_prim_elem*>(e);
}

// The formula slots the type uses, in table order.
qfnc_type* firstFormula(qm_prim_elem* e, const qm_prim_shape* s)
{
    // The used slots are packed against the end of the array. A box has 4 values plus the
    // visibility formula, 5 slots, and starts at index 3; a block reference adds the pen formula
    // and starts at index 2.
    int slots = s->nvalues + 1 + (s->pen_formula ? 1 : 0);
    return &e->formulas[QM_PRIM_FORMULAS_MAX - slots];
}

// Has to give the same count as firstFormula, because the descriptor announces it as nformulas.
int slotCount(const qm_prim_shape* s)
{
    return s->nvalues + 1 + (s->pen_formula ? 1 : 0);
}

} // namespace qm_primitive_detail

qm_elemtype* qm_prim_create(uint16_t type)
{
    using namespace qm_primitive_detail;
    // The type has to be one with a shape, since the table is used below without a null test.
    const qm_prim_shape* s = qm_prim_shape_of(type);
    qm_elemtype* e = qm_elem_alloc(type, sizeof(qm_prim_elem));
    if (!e)
        return nullptr;
    qm_prim_elem* x = asPrim(e);
    gm_vector_set(&x->stored_normal, 0, 0, 1);
    gm_vector_set(&x->normal, 0, 0, 1);
    // Both arrays are filled, so a new element has working values before its first reset and keeps
    // them after it.
    for (int i = 0; i < s->nvalues; ++i)
        x->stored[i] = x->value[i] = s->values[i].new_value;
    if (type == QM_ELEM_NUT)
        x->corners = 6;
    return e;
}

namespace qm_primitive_detail {

void readPrim(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_prim_elem* x = asPrim(e);
    const qm_prim_shape* s = qm_prim_shape_of(e->type);
    // A block reference reads its own pen, 1 when absent, in place of the common attributes.
    if (e->type == QM_ELEM_BLOCKREF) {
        e->pen = static_cast<uint16_t>(qm_att_i16(f, r, 1104, 1));
        x->block_id = static_cast<uint32_t>(qm_att_i32(f, r, 1201, 0));
    } else {
        qm_elem_read_common(e, f, r, qm_line_is_colourless(e->type) ? 0 : 1);
    }
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    qm_att_point(f, r, 1451, &x->stored_position);
    qm_att_point(f, r, 1466, &x->stored_normal);
    if (e->type == QM_ELEM_NUT)
        x->corners = qm_att_i16(f, r, 1120, 5);
    for (int i = 0; i < s->nvalues; ++i)
        x->stored[i] = qm_att_f32(f, r, s->values[i].attribute, s->values[i].read_default);
    qfnc_type* formulas = firstFormula(x, s);
    for (int i = 0; i < s->nvalues; ++i)
        qm_att_formula(nullptr, f, r, s->values[i].formula, &formulas[i]);
    qm_att_formula(nullptr, f, r, 1510, &formulas[s->nvalues]);
    if (s->pen_formula)
        qm_att_formula(nullptr, f, r, 1535, &formulas[s->nvalues + 1]);
    if (e->type == QM_ELEM_ARCFACE)
        qm_arcface_read_position(x, f, r);
}

void resetPrim(qm_elemtype* e)
{
    qm_prim_elem* x = asPrim(e);
    // Moves, formulas and clamps change position, normal and value. Starting again from the stored
    // ones keeps repeated calculations from piling up.
    x->position = x->stored_position;
    x->normal = x->stored_normal;
    // A record without a normal (1466) reads (0, 0, 0), which has no in-plane directions: the new
    // element's normal stands in.
    if (gm_vector_get_len(&x->normal) <= 0)
        gm_vector_set(&x->normal, 0, 0, 1);
    for (int i = 0; i < QM_PRIM_VALUES_MAX; ++i)
        x->value[i] = x->stored[i];
}

int calculatePrim(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_prim_elem* x = asPrim(e);
    const qm_prim_shape* s = qm_prim_shape_of(e->type);
    qfnc_type* formulas = firstFormula(x, s);
    e->hidden = static_cast<uint8_t>(m ? qm_elem_hidden_by_formula(owner, m->detail_mode, m->submode_a,
                                                                   m->submode_b, e, &formulas[s->nvalues], set)
                                       : 0);
    // A nut without a stored height keeps its height formula unused.
    int evaluated = e->type == QM_ELEM_NUT && x->stored[2] <= 0.01f ? 2 : s->nvalues;
    // With 2, a nut evaluates its width and rotation, and value[2] keeps the stored height.
    int rc = qm_elem_eval_formulas(owner, evaluated, formulas, x->value, set);
    if (s->pen_formula)
        qm_elem_pen_from_formula(owner, e, &formulas[s->nvalues + 1], set);
    // The check comes after the formulas because it judges, and for some types clamps, their
    // results. It can hide an element but does not reveal one that the visibility formula hid.
    if (s->check(x))
        e->hidden = 1;
    return rc;
}

int buildPrim(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_prim_shape* s = qm_prim_shape_of(e->type);
    if (e->type != QM_ELEM_BLOCKREF && !qm_line_is_colourless(e->type))
        qm_elem_apply_color(e, out, m);
    s->build(asPrim(e), out, m);
    return 0;
}

void transformPrim(qm_elemtype* e, const gm_cs* cs, int into)
{
    qm_prim_elem* x = asPrim(e);
    const qm_prim_shape* s = qm_prim_shape_of(e->type);
    qm_point_cs(&x->position, cs, into);
    // The rotation is an angle about the normal, so the two have to change together. Its index
    // depends on the type: 3 for a box, 1 for a nut.
    qm_direction_cs(&x->normal, &x->value[s->rotation], cs, into);
}

} // namespace qm_primitive_detail

int qm_prim_is_type(int type)
{
    return qm_prim_shape_of(type) ? 1 : 0;
}

int qm_prim_value_attribute(int type, int i)
{
    const qm_prim_shape* s = qm_prim_shape_of(type);
    // An unknown type or an index outside the table gives 0: for a box, value 2 gives 1303 and
    // value 4 gives 0.
    return s && i >= 0 && i < s->nvalues ? s->values[i].attribute : 0;
}

void qm_prim_register(int type, qm_elemdesctype* desc)
{
    using namespace qm_primitive_detail;
    const qm_prim_shape* s = qm_prim_shape_of(type);
    // An unknown type leaves the descriptor untouched.
    if (!s)
        return;
    desc->size = sizeof(qm_prim_elem);
    desc->nformulas = slotCount(s);
    desc->create = s->create;
    desc->read = readPrim;
    desc->reset = resetPrim;
    desc->calculate = calculatePrim;
    desc->build = buildPrim;
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point_copy_sum(&asPrim(e)->position, &asPrim(e)->position, v);
    };
    desc->transform = transformPrim;
    desc->point_count = [](const qm_elemtype* e) {
        // Counting runs the real snap function into a scratch array, so the count matches
        // get_points even where it depends on the element, as with a nut's corners.
        gm_point points[QM_ELEM_POINTS_MAX];
        return qm_prim_shape_of(e->type)->snaps(asPrim(e), points);
    };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        return qm_prim_shape_of(e->type)->snaps(asPrim(e), points);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asPrim(e)->display_flags); };
}
