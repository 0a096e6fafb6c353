// A stand-in element type for the tests of the generic element operations and the reader: types
// 325, 330 to 332 and 400 to 402 get a descriptor whose record holds display flags (1105), one reference by
// id (1203, resolved against the model) and a point (1451).
#pragma once

#include "model/engine/qm_element.h"
#include "model/engine/qm_read_attr.h"

namespace qmdtest {

// The element record of the test descriptor: display flags, one reference by id, one formula.
struct FakeElem {
    qm_elemtype head;
    uint16_t display_flags;
    uint32_t ref_id;
    qm_elemtype* ref;
    gm_point point;
    qfnc_type formula;
};

inline void fakeRead(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    auto* x = reinterpret_cast<FakeElem*>(e);
    qm_elem_read_common(e, f, r, 1);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    x->ref_id = static_cast<uint32_t>(qm_att_i32(f, r, 1203, 0));
    qm_att_point(f, r, 1451, &x->point);
}

inline int fakeResolve(qm_elemtype* e, pyrrin_datatype* m)
{
    auto* x = reinterpret_cast<FakeElem*>(e);
    x->ref = x->ref_id ? qm_elem_find(m, x->ref_id) : nullptr;
    return x->ref_id && !x->ref ? -1 : 0;
}

inline int fakeGetPoints(const qm_elemtype* e, gm_point* points)
{
    points[0] = reinterpret_cast<const FakeElem*>(e)->point;
    return 1;
}

inline void fakeTranslate(qm_elemtype* e, const gm_point* v)
{
    gm_point& p = reinterpret_cast<FakeElem*>(e)->point;
    p.x += v->x;
    p.y += v->y;
    p.z += v->z;
}

// Gives the stand-in types the test descriptor.
inline void fakeRegistrar(int type, qm_elemdesctype* d)
{
    bool standIn = type == QM_ELEM_SKIN || (type >= QM_ELEM_POINT && type <= QM_ELEM_CONNECTION) ||
                   (type >= QM_ELEM_POSVECTOR && type <= QM_ELEM_COORDPLANE);
    if (!standIn)
        return;
    d->size = sizeof(FakeElem);
    d->nformulas = 1;
    d->read = fakeRead;
    d->resolve_refs = fakeResolve;
    d->get_points = fakeGetPoints;
    d->translate = fakeTranslate;
}

// Installs the stand-in registrar while it lives.
class StandInTypes {
public:
    StandInTypes() { qm_elem_set_test_registrar(fakeRegistrar); }
    ~StandInTypes() { qm_elem_set_test_registrar(nullptr); }
    StandInTypes(const StandInTypes&) = delete;
    StandInTypes& operator=(const StandInTypes&) = delete;
};

} // namespace qmdtest
