// The point element: a construction point that draws nothing and that other elements snap to.
#include "model/elements/qm_refelems.h"
#include "model/engine/qm_read_attr.h"

namespace qm_point_detail {

qm_point_elem* asPoint(qm_elemtype* e)
{
    return reinterpret_cast<qm_point_elem*>(e);
}

const qm_point_elem* asPoint(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_point_elem*>(e);
}

} // namespace qm_point_detail

void qm_point_register(qm_elemdesctype* desc)
{
    using namespace qm_point_detail;
    desc->size = sizeof(qm_point_elem);
    // The point goes into stored. Reset copies it to position, and moves and transforms act on
    // position alone, so another reset brings back the point as it was read.
    desc->read = [](qm_elemtype* e, qb_file_handle f, const qb_record* r) {
        qm_att_point(f, r, 1451, &asPoint(e)->stored);
    };
    desc->reset = [](qm_elemtype* e) { asPoint(e)->position = asPoint(e)->stored; };
    desc->point_count = [](const qm_elemtype*) { return 1; };
    // The caller's buffer needs room for one point, and the returned 1 has to agree with
    // point_count.
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asPoint(e)->position;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point& p = asPoint(e)->position;
        // p is both operand and result, so successive moves add up.
        gm_point_copy_sum(&p, &p, v);
    };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) { qm_point_cs(&asPoint(e)->position, cs, into); };
}
