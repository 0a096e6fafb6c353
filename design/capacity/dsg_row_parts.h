// The case parts of the call block's device rows (cooling or heating part
// of a beam row or a panel row) as groups of their fields, read and written
// by value: the design values, the design preparation and the defaults
// address the same fields by the same roles.
#pragma once

#include <string.h>

#include "ombr_methoddata.h"

namespace dsg_row_parts {

// A field of a packed record, read and written by value (its address may
// be misaligned for its type).
template <class T>
class Packed {
public:
    Packed() = default;
    Packed(T* field) : p_(static_cast<void*>(field)) {}
    explicit operator bool() const { return p_ != nullptr; }
    T get() const
    {
        T v;
        memcpy(&v, p_, sizeof v);
        return v;
    }
    void set(T v) const { memcpy(p_, &v, sizeof v); }

private:
    void* p_ = nullptr;
};

// The fields of one case part of a beam row (cooling or heating).
struct BeamPart {
    Packed<int16_t> flag1, flag2;
    Packed<float> aq;
    Packed<uint8_t> flags;
    Packed<int8_t> mode1, mode2;
    Packed<float> q1, r1, q3, t1, v1;
    Packed<float> t2, t3, t4, ta, q2;       // t3, t4, ta: water out of the normal, boost, minimum case
    Packed<float> primary[3], water[3];    // by airflow case: minimum, normal, boost
    Packed<float> element;                  // heating element, null in the cooling part
    Packed<float> d1, e1, d2, e2, c3, d3, d4;   // d3: the water pressure drop
    Packed<uint8_t> byte;
    Packed<float> c2, c4, ca;
    Packed<float> level[3];                 // sound levels by airflow case
    Packed<float> dpm_min;                  // measuring pressure of the minimum airflow
};

inline BeamPart beamPart(dsg_devicetype& r, bool heating)
{
    if (!heating)
        return {&r.coolflag1, &r.coolflag2, &r.ba1, &r.bcs, &r.bas, &r.bat, &r.bq1, &r.br1, &r.bq3, &r.bt1, &r.bv1,
                &r.bt2, &r.bt3, &r.bt4, &r.bta, &r.bq2, {&r.bp4, &r.bp1, &r.bp3}, {&r.b4p, &r.bp2, &r.b3p}, Packed<float>(),
                &r.bd1, &r.be1, &r.bd2, &r.be2, &r.bc3, &r.bd3, &r.bd4, &r.bc1, &r.bc2, &r.bc4, &r.bca,
                {&r.bl1, &r.bl2, &r.bl3}, &r.bm1};
    return {&r.heatflag1, &r.heatflag2, &r.ba5, &r.bcw, &r.baw, &r.bax, &r.bq5, &r.br5, &r.bq7, &r.bt5, &r.bv5,
            &r.bt6, &r.bt7, &r.bt8, &r.bt9, &r.bq6, {&r.bp9, &r.bp5, &r.bp8}, {&r.b9p, &r.bp6, &r.b8p}, &r.bp7,
            &r.bd5, &r.be5, &r.bd6, &r.be6, &r.bc7, &r.bd7, &r.bd8, &r.bc5, &r.bc6, &r.bc8, &r.bc9,
            {&r.bl5, &r.bl6, &r.bl7}, &r.bm2};
}

// The fields of one case part of a panel row.
struct PanelPart {
    Packed<int16_t> flag1, flag2;
    Packed<uint8_t> flags;
    Packed<int8_t> mode1, mode2;
    Packed<float> q1, r1, t1, t2, t3, q2, d2, e2, dp, water;
};

inline PanelPart panelPart(dsg_panelrowtype& r, bool heating)
{
    if (!heating)
        return {&r.coolflag1, &r.coolflag2, &r.pcs, &r.pas, &r.pat, &r.pq1, &r.pr1, &r.pt1,
                &r.pt2,       &r.pt3,       &r.pq2, &r.pd2, &r.pe2, &r.pe3, &r.pp1};
    return {&r.heatflag1, &r.heatflag2, &r.pcw, &r.paw, &r.pax, &r.pq5, &r.pr5, &r.pt5,
            &r.pt6,       &r.pt7,       &r.pq6, &r.pd6, &r.pe6, &r.pe7, &r.pp5};
}

} // namespace dsg_row_parts
