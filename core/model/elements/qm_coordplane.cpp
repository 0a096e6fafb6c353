// The coordinate plane: a plane normal to one axis of a coordinate system (or of the world), at an
// offset that a parameter may drive, standing on further planes and hosting other elements.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/elements/qm_refelems.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_read_attr.h"

namespace qm_coordplane_detail {

// Supplies the functions an element description needs for a coordinate plane, and answers where
// the plane lies by following its bases. Reading stores ids and the offset from the record,
// calculation sets the working offset, and resolving turns ids into the element pointers that the
// chain walks follow. Positions are therefore dependable only after calculation and resolving. The
// walks stop after QM_PLANE_CHAIN_MAX steps, so planes that stand on each other in a circle cannot
// hang them.
qm_coordplane_elem* asPlane(qm_elemtype* e)
{
    return reinterpret_cast<qm_coordplane_elem*>(e);
}

const qm_coordplane_elem* asPlane(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_coordplane_elem*>(e);
}

void readPlane(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_coordplane_elem* p = asPlane(e);
    p->base_id = static_cast<uint32_t>(qm_att_i32(f, r, 1201, 0));
    qm_att_point(f, r, 1451, &p->point);
    // No list holds more items than the record has bytes for.
    const int most = r ? (r[0] | (r[1] << 8)) / static_cast<int>(sizeof(int16_t)) + 1 : 1;
    // The first two record bytes are its length, low byte first: 16 and 1 give 272, so there is
    // room for 137 items. Without a record the room is 1, so the vectors are never empty.
    std::vector<int32_t> ids(static_cast<size_t>(most));
    std::vector<int16_t> values(static_cast<size_t>(most));
    int nIds = qm_att_items(f, r, 1202, sizeof(int32_t), ids.data(), most);
    int nValues = qm_att_items(f, r, 1102, sizeof(int16_t), values.data(), most);
    // An element may be read again, so its earlier list goes first; hosted must be null or heap
    // memory on entry.
    free(p->hosted);
    p->hosted = nullptr;
    p->hosted_count = 0;
    // Ids and point indices are parallel lists. If their lengths differ no pairing is possible,
    // and the plane hosts nothing.
    if (nIds > 0 && nIds == nValues) {
        p->hosted = static_cast<qm_hosted_item*>(calloc(static_cast<size_t>(nIds), sizeof(qm_hosted_item)));
        if (p->hosted) {
            for (int i = 0; i < nIds; ++i) {
                p->hosted[i].id = static_cast<uint32_t>(ids[static_cast<size_t>(i)]);
                p->hosted[i].point_index = values[static_cast<size_t>(i)];
            }
            // The count is set only once the array exists, so a count above zero implies a valid
            // list.
            p->hosted_count = nIds;
        }
    }
    p->axis = static_cast<uint16_t>(qm_att_i16(f, r, 1150, 0));
    p->stored_offset = qm_att_f32(f, r, 1304, 0);
    p->offset = p->stored_offset;
    qm_att_text(f, r, 1537, p->offset_name, sizeof p->offset_name);
}

int calculatePlane(HWND, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype*)
{
    qm_coordplane_elem* p = asPlane(e);
    // Starting from the stored value means that a plane without a parameter, or with one that is
    // not found, keeps the offset from its record.
    p->offset = p->stored_offset;
    if (!p->offset_name[0])
        return 0;
    // A leading minus negates the parameter: with H = 25, the name -H gives an offset of -25. A
    // minus alone is an error.
    bool negative = p->offset_name[0] == '-';
    double v = 0;
    const char* name = negative ? p->offset_name + 1 : p->offset_name;
    if (!name[0] || qfncparams_get_nmbv(set, name, &v) != 1)
        return -1;
    p->offset = static_cast<float>(negative ? -v : v);
    return 0;
}

int resolvePlane(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_coordplane_elem* p = asPlane(e);
    int rc = 0;
    p->base = nullptr;
    if (p->base_id != 0) {
        p->base = qm_elem_find(m, p->base_id);
        if (!p->base)
            rc = -1;
    }
    for (int i = 0; i < p->hosted_count; ++i) {
        p->hosted[i].element = qm_elem_find(m, p->hosted[i].id);
        // The loop goes on after a missing element, so every other reference is still resolved and
        // the missing ones are null.
        if (!p->hosted[i].element)
            rc = -1;
    }
    return rc;
}

void freePlane(qm_elemtype* e)
{
    // Only the list is freed, not the hosted elements it points to.
    free(asPlane(e)->hosted);
    gm_model_release(&e->model);
    free(e);
}

void copyPlane(qm_elemtype* target, const qm_elemtype* source)
{
    qm_coordplane_elem* t = asPlane(target);
    const qm_coordplane_elem* s = asPlane(source);
    // The target's own list has to be freed before the copy below overwrites its pointer.
    free(t->hosted);
    qm_elemtype* next = target->next;
    memcpy(t, s, sizeof *t);
    // After the bytewise copy both elements would refer to the same model data and release it
    // twice, so the target starts with an empty model. Its place in the element list is kept
    // through next.
    memset(&target->model, 0, sizeof target->model);
    target->next = next;
    // The copied pointer belongs to the source. Clearing it first means that a failed allocation
    // leaves an empty list instead of a shared one.
    t->hosted = nullptr;
    t->hosted_count = 0;
    if (s->hosted_count > 0) {
        size_t bytes = static_cast<size_t>(s->hosted_count) * sizeof(qm_hosted_item);
        t->hosted = static_cast<qm_hosted_item*>(malloc(bytes));
        if (t->hosted) {
            memcpy(t->hosted, s->hosted, bytes);
            t->hosted_count = s->hosted_count;
        }
    }
}

void worldAxis(int axis, gm_point* out)
{
    // Any axis other than 0 or 1 counts as z.
    gm_vector_set(out, axis == 0 ? 1 : 0, axis == 1 ? 1 : 0, axis != 0 && axis != 1 ? 1 : 0);
}

} // namespace qm_coordplane_detail

void qm_coordplane_register(qm_elemdesctype* desc)
{
    using namespace qm_coordplane_detail;
    desc->size = sizeof(qm_coordplane_elem);
    desc->read = readPlane;
    desc->calculate = calculatePlane;
    desc->resolve_refs = resolvePlane;
    desc->free = freePlane;
    desc->copy = copyPlane;
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asPlane(e)->point;
        return 1;
    };
}

int qm_coordplane_plane(const qm_elemtype* e, gm_point* point, gm_point* normal)
{
    using namespace qm_coordplane_detail;
    const qm_coordplane_elem* asked = asPlane(e);
    int axis = asked->axis;
    // The axis is that of the plane asked for, and the planes below add only their offsets: 10 on
    // a plane with offset 5 gives 15 along this axis.
    double sum = asked->offset;
    const qm_coordplane_elem* p = asked;
    for (int step = 0; step < QM_PLANE_CHAIN_MAX; ++step) {
        if (static_cast<int32_t>(p->base_id) < 1) {
            worldAxis(axis, normal);
            gm_point_set(point, normal->x * sum, normal->y * sum, normal->z * sum);
            return 0;
        }
        const qm_elemtype* base = p->base;
        if (!base)
            break;
        if (base->type == QM_ELEM_COORDSYS) {
            if (qm_coordsys_axis(base, axis, normal) != 0)
                break;
            gm_point origin;
            qm_elem_get_point(base, 0, &origin);
            gm_point_set(point, origin.x + normal->x * sum, origin.y + normal->y * sum, origin.z + normal->z * sum);
            return 0;
        }
        if (base->type != QM_ELEM_COORDPLANE)
            break;
        p = asPlane(base);
        sum += p->offset;
    }
    // A missing base, another element type, a failing axis or too long a chain ends here, with
    // both outputs still set to defined values.
    gm_vector_set(normal, 1, 0, 0);
    gm_point_set(point, 0, 0, 0);
    return -1;
}

int qm_coordplane_cs_id(const qm_elemtype* e, uint32_t* id)
{
    using namespace qm_coordplane_detail;
    const qm_coordplane_elem* p = asPlane(e);
    *id = 0;
    for (int step = 0; step < QM_PLANE_CHAIN_MAX; ++step) {
        // An unresolved base gives the same answer as the world: success with id 0.
        if (p->base_id == 0 || !p->base)
            return 0;
        if (p->base->type == QM_ELEM_COORDSYS) {
            *id = p->base->id;
            return 0;
        }
        if (p->base->type != QM_ELEM_COORDPLANE)
            return -1;
        p = asPlane(p->base);
    }
    return -1;
}

int qm_coordplane_in_chain(const qm_elemtype* e, uint32_t id)
{
    using namespace qm_coordplane_detail;
    const qm_coordplane_elem* p = asPlane(e);
    for (int step = 0; step < QM_PLANE_CHAIN_MAX && p; ++step) {
        // The stored id is compared, so a match is found even where the base pointer is null. The
        // id of e itself is not tested.
        if (p->base_id == id)
            return 1;
        if (!p->base || p->base->type != QM_ELEM_COORDPLANE)
            return 0;
        p = asPlane(p->base);
    }
    return 0;
}

int qm_coordplane_hosted_ids(const qm_elemtype* e, qdarray* ids)
{
    const qm_coordplane_elem* p = qm_coordplane_detail::asPlane(e);
    int32_t base = static_cast<int32_t>(p->base_id);
    // The base id always comes first, even when it is 0 for the world; ids appended before a
    // failure stay in the array.
    if (qm_array_append(ids, &base) < 0)
        return -2;
    for (int i = 0; i < p->hosted_count; ++i) {
        int32_t id = static_cast<int32_t>(p->hosted[i].id);
        if (qm_array_append(ids, &id) < 0)
            return -2;
    }
    return 0;
}
