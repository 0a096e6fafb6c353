// The Solid element's record: creation, copying, reading per kind, calculation of its value,
// resolution of its profiles and reference, its snap points, visibility and the build dispatch.
#include "model/solids/qm_solid.h"

#include <cstdlib>
#include <cstring>

#include "database/velda_records.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_read_attr.h"

namespace qm_solid_detail {

// Most profiles read from a file.
constexpr int kMostProfiles = 256;

// Supplies the functions through which the engine handles a Solid, entered in a descriptor by
// qm_solid_register. Reading stores ids, the stored value and names; resolving turns the ids into
// element pointers; calculating settles visibility and the value; building passes the solid to the
// builder of its kind. Only extrusions and revolves carry a value, which a named variable can
// replace. Profile pointers stay null from reading until resolving, so code that follows them has
// to come after it.
qm_solid* asSolid(qm_elemtype* e)
{
    return reinterpret_cast<qm_solid*>(e);
}

// The cast checks nothing, so the element must be known to be a Solid, as it is when the call
// comes through the descriptor.
const qm_solid* asSolid(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_solid*>(e);
}

// The array keeps its items untyped. The result is writable even for a const solid, which
// resolving and marking rely on.
qm_solid_profile* profilesOf(const qm_solid* s)
{
    return static_cast<qm_solid_profile*>(s->profiles.items);
}

// For an extrusion the value is a length, for a revolve an angle. The other kinds take their
// extent from profiles and reference and skip the calculation.
bool hasValue(const qm_solid* s)
{
    return s->kind == QM_SOLID_EXTRUSION || s->kind == QM_SOLID_REVOLVE;
}

// The profile array learns its item size here, which must happen before anything is appended.
// Returns null when the allocation fails.
qm_elemtype* createSolid()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_SOLID, sizeof(qm_solid));
    if (e)
        qdarray_init(&asSolid(e)->profiles, sizeof(qm_solid_profile));
    return e;
}

// The array and the node model own separate storage, so both must be released before the record
// that holds them.
void freeSolid(qm_elemtype* e)
{
    qdarray_free(&asSolid(e)->profiles);
    gm_model_release(&e->model);
    free(e);
}

void copySolid(qm_elemtype* target, const qm_elemtype* source)
{
    qm_solid* t = asSolid(target);
    // The target's own profiles must go first, because the plain copy may overwrite the only
    // pointer to them.
    qdarray_free(&t->profiles);
    qm_elem_copy_plain(target, source, sizeof(qm_solid));
    // Starts a fresh array, so that target and source do not share one block and free it twice.
    // The entries are then appended to the target's own storage.
    qdarray_init(&t->profiles, sizeof(qm_solid_profile));
    qm_array_append_array(&t->profiles, &asSolid(source)->profiles);
}

void readSolid(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_solid* s = asSolid(e);
    qm_elem_read_common(e, f, r, 1);
    s->limit_mode = 0;
    s->stored_value = 0;
    s->value = 0;
    // Drops entries of an earlier read, which would otherwise stay in front of the new ones.
    s->profiles.count = 0;
    s->kind = static_cast<uint16_t>(qm_att_i16(f, r, 1149, 0));
    s->flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    s->end_cap_material = qm_att_i16(f, r, 1151, 0);
    s->start_cap_material = qm_att_i16(f, r, 1152, 0);
    int32_t ids[kMostProfiles] = {};
    uint16_t count = 0;
    if (qbcopyatt(f, r, 1206, &count, ids, static_cast<short>(sizeof ids))) {
        // The stored count may exceed the buffer: a count of 300 reads only the first 256 ids.
        const int n = count < kMostProfiles ? count : kMostProfiles;
        for (int i = 0; i < n; ++i) {
            // Only the id is known here, since the curve may not have been read yet; resolveSolid
            // fills in the pointer.
            const qm_solid_profile p = {ids[i], nullptr};
            if (qm_array_append(&s->profiles, &p) != 0)
                break;
        }
    }
    if (s->kind == QM_SOLID_EXTRUSION) {
        s->stored_value = qm_att_f32(f, r, 1303, 100);
        qm_att_text(f, r, 1513, s->value_name, sizeof s->value_name);
        const int32_t plane = qm_att_i32(f, r, 1208, 0);
        const int32_t duct = qm_att_i32(f, r, 1209, 0);
        // A plane wins over a duct: with plane 7 and duct 9 the reference is 7 and the limit mode
        // 1. Without either the mode stays 0.
        if (plane > 0) {
            s->ref_id = plane;
            s->limit_mode = 1;
        } else if (duct > 0) {
            s->ref_id = duct;
            s->limit_mode = 2;
        }
    } else if (s->kind == QM_SOLID_REVOLVE || s->kind == QM_SOLID_SWEEP || s->kind == QM_SOLID_SWEPT_BLEND) {
        // For these kinds the reference comes from a single attribute, and the limit mode stays 0.
        s->ref_id = qm_att_i32(f, r, 1207, 0);
        if (s->kind == QM_SOLID_REVOLVE) {
            // A revolve without a stored angle makes a full turn of 360 degrees.
            s->stored_value = qm_att_f32(f, r, 1310, 360);
            qm_att_text(f, r, 1521, s->value_name, sizeof s->value_name);
        }
    }
    // The value starts as the stored one, so it is usable before the first calculation.
    s->value = s->stored_value;
    qm_att_text(f, r, 1510, s->vis_name, sizeof s->vis_name);
}

int calculateSolid(HWND, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_solid* s = asSolid(e);
    e->hidden = m ? static_cast<uint8_t>(
                        qm_elem_hidden_by_variable(m->detail_mode, m->submode_a, m->submode_b, e, set))
                  : 0;
    // Construction solids are hidden whatever the variables say, so this comes after the check by
    // variable.
    if (s->flags & QM_SOLID_CONSTRUCTION)
        e->hidden = 1;
    if (!hasValue(s))
        return 0;
    // Starting from the stored value discards the result of an earlier calculation. It also
    // remains when the variable below cannot be read and the function returns -1.
    s->value = s->stored_value;
    if (s->value_name[0] == 0)
        return 0;
    // One character longer than the field, so a name that fills the field completely still ends in
    // a zero.
    char name[sizeof s->value_name + 1] = {};
    memcpy(name, s->value_name, sizeof s->value_name);
    double v = 0;
    if (qfncparams_get_nmbv(set, name, &v) != 1)
        return -1;
    s->value = static_cast<float>(v);
    return 0;
}

int resolveSolid(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_solid* s = asSolid(e);
    int rc = 0;
    // Clears the old pointer first, so that a reference no longer found cannot leave a stale one
    // behind.
    s->ref = nullptr;
    if (s->ref_id != 0) {
        s->ref = qm_elem_find(m, static_cast<uint32_t>(s->ref_id));
        if (!s->ref)
            rc = -1;
    }
    for (int i = 0; i < s->profiles.count; ++i) {
        qm_solid_profile& p = profilesOf(s)[i];
        p.element = qm_elem_find(m, static_cast<uint32_t>(p.id));
        // A profile must be a curve. Any other element counts as unresolved, and the loop goes on,
        // so that one bad id gives -1 but the remaining profiles still get their pointers.
        if (!p.element || p.element->type != QM_ELEM_CURVE) {
            p.element = nullptr;
            rc = -1;
        }
    }
    return rc;
}

// Offers the points of the first profile, moved along the extrusion direction by the current
// value, as the snap points of the far end. Other kinds append nothing.
void farEndPoints(const qm_elemtype* e, CGmPointArray* points)
{
    const qm_solid* s = asSolid(e);
    gm_point dir;
    if (s->kind != QM_SOLID_EXTRUSION || s->profiles.count < 1 || qm_solid_get_direction(s, &dir) != 0)
        return;
    const qm_elemtype* c = profilesOf(s)[0].element;
    CGmPointArray first;
    qm_elem_get_points(c, &first);
    for (int i = 0; i < first.length(); ++i)
        points->append(CGmPoint(qm_point_along(first[i], dir, s->value)));
}

void visName(const qm_elemtype* e, int mode, char* buffer, int size)
{
    if (size < 1)
        return;
    // Mode 2 takes the name common to all elements, every other mode the Solid's own.
    const char* name = mode == 2 ? e->vis_name : asSolid(e)->vis_name;
    int n = 0;
    // Stops at 6 characters, at the end of the name or when the buffer is full, whichever comes
    // first. A size of 4 and the name ABCDEF give ABC and the final zero.
    while (n < size - 1 && n < 6 && name[n])
        ++n;
    memcpy(buffer, name, static_cast<size_t>(n));
    buffer[n] = 0;
}

} // namespace qm_solid_detail

void qm_solid_mark_members(qm_elemtype* e, uint8_t value)
{
    using namespace qm_solid_detail;
    if (!e || e->type != QM_ELEM_SOLID)
        return;
    qm_solid* s = asSolid(e);
    // Profiles that did not resolve have a null pointer and are skipped.
    for (int i = 0; i < s->profiles.count; ++i)
        if (qm_elemtype* p = profilesOf(s)[i].element)
            p->member = value;
    // The reference may also be the plane or duct that limits an extrusion. Those are not parts of
    // the solid, so only a curve is marked.
    if (s->ref && s->ref->type == QM_ELEM_CURVE)
        s->ref->member = value;
}

int qm_solid_build(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    qm_solid* s = qm_solid_detail::asSolid(e);
    if (s->profiles.count < 1)
        return -1;
    // The builders work on a part of their own, so nodes from a builder that gives up halfway
    // never reach out.
    CGmModel part;
    int rc = -1;
    switch (s->kind) {
    case QM_SOLID_EXTRUSION:
        rc = qm_extrusion_build(m, s, part);
        break;
    case QM_SOLID_BLEND:
        rc = qm_blend_build(m, s, part);
        break;
    case QM_SOLID_SWEEP:
        rc = qm_sweep_build(m, s, part);
        break;
    case QM_SOLID_SWEPT_BLEND:
        rc = qm_sweptblend_build(m, s, part);
        break;
    case QM_SOLID_REVOLVE:
        rc = qm_revolve_build(m, s, part);
        break;
    default:
        break;
    }
    if (rc == 0)
        part.appendModeldataTo(out);
    return 0;
}

void qm_solid_register(qm_elemdesctype* desc)
{
    using namespace qm_solid_detail;
    desc->size = sizeof(qm_solid);
    desc->create = createSolid;
    desc->free = freeSolid;
    desc->copy = copySolid;
    desc->read = readSolid;
    // Undoes the effect of a variable by going back to the value read from the file.
    desc->reset = [](qm_elemtype* e) {
        qm_solid* s = asSolid(e);
        if (hasValue(s))
            s->value = s->stored_value;
    };
    desc->calculate = calculateSolid;
    desc->build = qm_solid_build;
    desc->resolve_refs = resolveSolid;
    desc->point_count = [](const qm_elemtype* e) {
        const qm_solid* s = asSolid(e);
        // These conditions match the cases in which farEndPoints has points to give, so the count
        // agrees with the array. An unresolved profile counts as no points.
        if (s->kind != QM_SOLID_EXTRUSION || s->profiles.count < 1 || !profilesOf(s)[0].element)
            return 0;
        return qm_elem_point_count(profilesOf(s)[0].element);
    };
    desc->get_point_array = farEndPoints;
    desc->vis_name_for_mode = visName;
    desc->shows_in_submode_a = [](const qm_elemtype* e, int mode) {
        // Mode 0 shows every solid; otherwise one shared bit is enough. Mode 2 with mask 6 shows
        // it, mode 2 with mask 4 does not.
        return mode == 0 || (mode & e->submode_mask_a) != 0 ? 1 : 0;
    };
    desc->shows_in_submode_b = [](const qm_elemtype* e, int mode) {
        return mode == 0 || (mode & e->submode_mask_b) != 0 ? 1 : 0;
    };
}
