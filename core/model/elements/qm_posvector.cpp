// The position vector: positions one element relative to another by an offset, or describes the
// copies (moved, mirrored, repeated, turned) the picture builder makes of an element.
#include <cmath>

#include "model/elements/qm_refelems.h"
#include "model/elements/qm_smplacement.h"
#include "model/engine/qm_read_attr.h"

namespace qm_posvector_detail {

constexpr double kPi = 3.14159265358979323846;
// The stored z limit beyond which a direction counts as straight up or down.
constexpr double kVerticalZ = 5150.890665652527;
// A direction whose horizontal part is shorter than this has no azimuth of its own.
constexpr double kNoHorizontal = 1e-9;
// Read default that marks an absent angle; readVector looks for values below -998 instead of
// testing for equality.
constexpr float kAngleMissing = -999.0f;

// Slots count from 1, the numbering qm_posvector_formula takes, so a flag array indexed by them
// carries an unused entry 0.
enum Slot { kX = 1, kY, kZ, kCount, kAngle, kArc };

qm_posvector_elem* asVector(qm_elemtype* e)
{
    return reinterpret_cast<qm_posvector_elem*>(e);
}

// The formula slots are counted on top of the fixed part of the record. Creation and slot lookup
// both take the size from here, so they agree on the layout.
constexpr int32_t recordSize()
{
    return static_cast<int32_t>(sizeof(qm_posvector_elem) + QM_POSVECTOR_FORMULAS * sizeof(qfnc_type));
}

bool positions(int kind)
{
    return kind == 0 || kind == 1 || kind == 5 || kind > 7;
}

bool copiesSource(int kind)
{
    return kind >= 2 && kind <= 4;
}

bool hasCount(int kind)
{
    return kind == 3 || kind == 5 || kind == 6 || kind == 7;
}

// Azimuth and elevation of a kind-6 direction.
void anglesOfDirection(qm_posvector_elem* v)
{
    const gm_point& d = v->direction;
    double horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    // The vertical cases come first because the last branch divides by horizontal. (0, 0, 1) gives
    // angles 0 and 90, while (0, 0, 0) falls to the third branch and gets 0 for both.
    if (d.z > kVerticalZ || (horizontal < kNoHorizontal && d.z > 0)) {
        v->angle1 = 0;
        v->angle2 = 90;
    } else if (d.z < -kVerticalZ || (horizontal < kNoHorizontal && d.z < 0)) {
        v->angle1 = 0;
        v->angle2 = -90;
    } else if (horizontal < kNoHorizontal) {
        v->angle1 = 0;
        v->angle2 = 0;
    } else {
        // For (3, 4, 5) horizontal is 5 and angle2 becomes atan(1), 45 degrees. z is dropped from
        // flat so that angle1 measures the turn about the vertical.
        v->angle2 = static_cast<float>(std::atan(d.z / horizontal) * 180.0 / kPi);
        const gm_point up = {0, 0, 1};
        const gm_point flat = {d.x, d.y, 0};
        v->angle1 = qm_vector_to_axis_angle(&up, &flat);
    }
}

void readVector(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_posvector_elem* v = asVector(e);
    // The kind decides which attributes follow. The cast turns a negative stored kind into a large
    // one, and kinds above 7 get the offset formulas and the source but enter neither branch
    // below.
    v->kind = static_cast<uint16_t>(qm_att_i16(f, r, 1118, 0));
    qm_att_formula(nullptr, f, r, 1514, qm_posvector_formula(v, kX));
    qm_att_formula(nullptr, f, r, 1515, qm_posvector_formula(v, kY));
    qm_att_formula(nullptr, f, r, 1516, qm_posvector_formula(v, kZ));
    v->source_id = qm_att_i32(f, r, 1201, 0);
    v->source_point = static_cast<uint16_t>(qm_att_i16(f, r, 1101, 0));
    int kind = v->kind;
    if (kind == 0 || kind == 1 || kind == 5 || kind == 7) {
        v->target_id = qm_att_i32(f, r, 1202, 0);
        v->target_point = static_cast<uint16_t>(qm_att_i16(f, r, 1102, 0));
        v->copy_pass = kind == 5 ? static_cast<uint16_t>(qm_att_i16(f, r, 1123, 0)) : 0;
        if (kind == 5)
            qm_att_point(f, r, 1466, &v->direction);
        else
            gm_vector_set(&v->direction, 0, 0, 1);
        if (kind == 5 || kind == 7) {
            qm_att_formula(nullptr, f, r, 1523, qm_posvector_formula(v, kCount));
            qm_att_formula(nullptr, f, r, 1521, qm_posvector_formula(v, kAngle));
        }
        if (kind == 7)
            qm_att_formula(nullptr, f, r, 1522, qm_posvector_formula(v, kArc));
    } else if (kind >= 2 && kind <= 6) {
        // Kind 5 was taken by the branch above, so this one serves 2, 3, 4 and 6, which have no
        // target.
        v->copy_pass = static_cast<uint16_t>(qm_att_i16(f, r, 1123, 0));
        qm_att_direction(f, r, 1461, &v->direction);
        v->target_id = 0;
        v->target_point = 0;
        if (kind == 3 || kind == 6)
            qm_att_formula(nullptr, f, r, 1523, qm_posvector_formula(v, kCount));
        if (kind == 6) {
            v->angle1 = qm_att_f32(f, r, 1310, kAngleMissing);
            v->angle2 = qm_att_f32(f, r, 1311, kAngleMissing);
            // One missing angle is enough to replace both: a stored angle1 of 30 without an angle2
            // is overwritten from the direction, which therefore has to be read first.
            if (v->angle1 < -998 || v->angle2 < -998)
                anglesOfDirection(v);
        }
    }
}

int precompileVector(HWND owner, qm_elemtype* e, const qfnc_paramstype* set)
{
    qm_posvector_elem* v = asVector(e);
    int kind = v->kind;
    // Entry k belongs to slot k. Kind 6 uses X as a distance and skips Y and Z; for kind 7 the
    // flags select X, count, angle and arc.
    bool slots[QM_POSVECTOR_FORMULAS + 1] = {false, true, kind != 6 && kind != 7, kind != 6 && kind != 7,
                                              hasCount(kind), kind == 5 || kind == 7, kind == 7};
    int rc = 0;
    // A failing slot does not stop the loop, so the remaining ones are still compiled before -1 is
    // returned.
    for (int k = kX; k <= kArc; ++k)
        if (slots[k] && qfnc_precompile(owner, qm_posvector_formula(v, k), set) != 0)
            rc = -1;
    return rc;
}

// The formula's value, 0 for an empty formula: false when it cannot be evaluated.
bool valueOf(HWND owner, qm_posvector_elem* v, int k, const qfnc_paramstype* set, double* out)
{
    *out = 0;
    const qfnc_type* f = qm_posvector_formula(v, k);
    if (qfnc_is_empty(f))
        return true;
    return qfnc_calc(owner, f, set, out) == 0;
}

int calculateVector(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype*)
{
    qm_posvector_elem* v = asVector(e);
    int kind = v->kind;
    int rc = 0;
    if (kind == 6) {
        gm_point_set(&v->offset, 0, 0, 0);
        double d = 0;
        if (!valueOf(owner, v, kX, set, &d))
            rc = -1;
        // A copy is normalised, which leaves direction as it was. Direction (0, 0, 2) with
        // distance 50 gives the offset (0, 0, 50); when normalising fails the offset stays zero.
        gm_point unit = v->direction;
        if (gm_vector_normalize(&unit) == 0)
            gm_point_set(&v->offset, unit.x * d, unit.y * d, unit.z * d);
    } else if (kind != 7) {
        // Kind 7 does not come here: its offset is the one qm_posvector_take_placement_axis asks
        // the placement for.
        double xyz[3] = {};
        for (int k = kX; k <= kZ; ++k)
            if (!valueOf(owner, v, k, set, &xyz[k - kX]))
                rc = -1;
        gm_point_set(&v->offset, xyz[0], xyz[1], xyz[2]);
    }
    v->copies = 0;
    if (kind == 2 || kind == 4) {
        v->copies = 1;
    } else if (hasCount(kind)) {
        double count = 0;
        if (valueOf(owner, v, kCount, set, &count)) {
            // The 0.1 absorbs rounding just below a whole number: 2.95 gives 3, but 2.85 gives 2.
            // The clamp to 0..65535 keeps the cast in range.
            double n = std::floor(count + 0.1);
            v->copies = n < 0 ? 0 : n > 65535 ? 65535 : static_cast<uint16_t>(n);
            // Kinds 6 and 7 make one copy fewer than the count, so 4 gives 3. The test keeps a
            // count of 0 at 0.
            if ((kind == 6 || kind == 7) && v->copies >= 1)
                --v->copies;
        } else {
            rc = -1;
        }
    }
    if (kind == 5 || kind == 7) {
        double angle = 0;
        if (!valueOf(owner, v, kAngle, set, &angle))
            rc = -1;
        v->angle1 = static_cast<float>(angle);
        // This has to follow the count, which it overrides: a kind 5 angle under 0.1 either way
        // makes no copies.
        if (kind == 5 && std::fabs(v->angle1) < 0.1f)
            v->copies = 0;
    }
    if (kind == 7) {
        double arc = 0;
        if (!valueOf(owner, v, kArc, set, &arc))
            rc = -1;
        v->angle2 = static_cast<float>(arc);
    }
    return rc;
}

int resolveVector(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_posvector_elem* v = asVector(e);
    // Both pointers are cleared first, so an id of 0 leaves null instead of an element from an
    // earlier call.
    v->source = nullptr;
    v->target = nullptr;
    int rc = 0;
    if (v->source_id != 0) {
        v->source = qm_elem_find(m, static_cast<uint32_t>(v->source_id));
        if (!v->source)
            rc = -1;
    }
    if (copiesSource(v->kind))
        return rc;
    if (v->target_id != 0) {
        v->target = qm_elem_find(m, static_cast<uint32_t>(v->target_id));
        if (!v->target)
            rc = -1;
    }
    return rc;
}

// Kinds other than 6 and 7 are left unchanged. calculateVector rewrites the kind 6 offset from the
// unturned direction, so a transform has to come after the calculation to have an effect.
void transformVector(qm_elemtype* e, const gm_cs* cs, int into)
{
    qm_posvector_elem* v = asVector(e);
    if (v->kind == 6 || v->kind == 7)
        qm_vector_cs(&v->offset, cs, into);
    if (v->kind == 7)
        qm_vector_cs(&v->direction, cs, into);
}

} // namespace qm_posvector_detail

void qm_posvector_register(qm_elemdesctype* desc)
{
    using namespace qm_posvector_detail;
    desc->size = recordSize();
    desc->nformulas = QM_POSVECTOR_FORMULAS;
    desc->create = []() {
        qm_elemtype* e = qm_elem_alloc(QM_ELEM_POSVECTOR, recordSize());
        if (e)
            gm_vector_set(&asVector(e)->direction, 0, 0, 1);
        return e;
    };
    desc->read = readVector;
    desc->reset = [](qm_elemtype* e) { qm_posvector_take_placement_axis(asVector(e)); };
    desc->precompile = precompileVector;
    desc->calculate = calculateVector;
    desc->resolve_refs = resolveVector;
    desc->transform = transformVector;
}

qfnc_type* qm_posvector_formula(qm_posvector_elem* v, int k)
{
    return qm_elem_formula(&v->head, qm_posvector_detail::recordSize(), k);
}

// Takes null and elements of other types and answers 0 for them; the type is tested before the
// cast.
int qm_posvector_positions(const qm_elemtype* e)
{
    return e && e->type == QM_ELEM_POSVECTOR &&
                   qm_posvector_detail::positions(reinterpret_cast<const qm_posvector_elem*>(e)->kind)
               ? 1
               : 0;
}

// The source pointer is set by resolveVector, so references have to be resolved before the reset
// that calls this.
void qm_posvector_take_placement_axis(qm_posvector_elem* v)
{
    if (v->kind == 7)
        qm_placement_get_stored(v->source, nullptr, &v->direction, &v->offset);
}
