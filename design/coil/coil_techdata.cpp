// Reading the technical coil data and its three-slot cache.
#include "coil/coil_techdata.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "coil/coil_curve.h"
#include "coil/coil_prepare.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"

namespace coil_techdata_detail {

// Reads a product's coil attributes from a record set into one fixed-size entry and keeps three
// such entries for reuse. A lookup compares the code and the design state's parameter text with
// the slots; a miss opens the record set and fills the next slot, the scalar attributes first and
// then both curve blocks. The readers turn a missing attribute into a zero count, a cleared flag
// or a default, and the counts then decide whether a block is valid. The design state must hold
// the parameter text and device kind before a call.
int16_t curve(int16_t handle, qpdrecsettype* set, int16_t attribute, coil_curvetype* out)
{
    uint8_t bytes[COIL_CURVE_BYTES] = {};
    uint16_t n = 0;
    if (qpdrecset_findatt(set, handle, attribute, &n, bytes, sizeof bytes) != 1) {
        memset(out, 0, sizeof *out);
        return 0;
    }
    return coil_curve_from_bytes(bytes, sizeof bytes, n, out);
}

// Leaves out untouched when the attribute is missing, so the zeros set by the caller stand.
int16_t frame(int16_t handle, qpdrecsettype* set, int16_t attribute, float* out)
{
    uint16_t n = 0;
    float f[3] = {};
    if (qpdrecset_findatt(set, handle, attribute, &n, f, sizeof f) != 1) {
        return 0;
    }
    memcpy(out, f, sizeof f);
    return static_cast<int16_t>(n);
}

void induction(int16_t handle, qpdrecsettype* set, int16_t attribute, coil_curveblocktype* b)
{
    float rows[COIL_INDUCTION_ROWS][4] = {};
    uint16_t n = 0;
    if (qpdrecset_findatt(set, handle, attribute, &n, rows, sizeof rows) != 1) {
        return;
    }
    const int count = std::min<int>(n, COIL_INDUCTION_ROWS);
    for (int i = 0; i < count; ++i) {
        // Only x and y are checked, as the other two floats are unused. One bad row drops the
        // whole table and leaves ninduction at 0.
        if (!isfinite(rows[i][0]) || !isfinite(rows[i][1])) {
            return;
        }
    }
    memcpy(b->induction, rows, sizeof rows);
    b->ninduction = static_cast<int16_t>(count);
}

bool panel(void)
{
    return dsg_st.kind == DSG_KIND_PANEL;
}

// Works from the counts alone, so it has to run after the readers. Panels need the panel curves
// and the frame but not the QEZ, pressure or induction data that other kinds need; heatdiff is
// required for neither.
void validate(coil_curveblocktype* b, bool heating)
{
    if (panel()) {
        const bool frame_ok = heating ? b->nframe != 0 : b->nframe > 0;
        b->valid = b->nwater > 0 && b->nexponent > 0 && b->npanel_exponent > 0 && b->nreference > 0 &&
                   b->npanel_reference > 0 && frame_ok;
    } else {
        b->valid = b->nqez > 0 && b->nwater > 0 && b->npressure > 0 && b->nexponent > 0 && b->nreference > 0 &&
                   b->ninduction > 0;
    }
}

void block(int16_t handle, qpdrecsettype* set, coil_curveblocktype* b, bool heating)
{
    memset(b, 0, sizeof *b);
    // The five common curves are numbered 5 higher for heating: QEZ is 3701 for cooling and 3706
    // for heating.
    const int16_t a = heating ? 5 : 0;
    b->nqez = curve(handle, set, 3701 + a, &b->qez);
    b->nwater = curve(handle, set, 3702 + a, &b->water);
    b->npressure = curve(handle, set, 3703 + a, &b->pressure);
    b->nexponent = curve(handle, set, 3704 + a, &b->exponent);
    b->nreference = curve(handle, set, 3705 + a, &b->reference);
    induction(handle, set, heating ? 3712 : 3711, b);
    if (heating) {
        b->nheatdiff = curve(handle, set, 3718, &b->heatdiff);
    }
    if (panel()) {
        b->nframe = frame(handle, set, heating ? 3724 : 3723, b->frame);
        // Heating without frame data of its own takes the cooling attribute instead.
        if (heating && b->nframe == 0) {
            b->nframe = frame(handle, set, 3723, b->frame);
        }
        b->npanel_exponent = curve(handle, set, heating ? 3720 : 3719, &b->panel_exponent);
        b->npanel_reference = curve(handle, set, heating ? 3722 : 3721, &b->panel_reference);
    }
    validate(b, heating);
}

float f32_at(const uint8_t* p)
{
    float v;
    // Copied bytewise because the offsets read, such as 10 and 30, need not be aligned for a
    // float.
    memcpy(&v, p, sizeof v);
    return v;
}

// Caps the count at the ten rows of the entry's table: 12 becomes 10, while zero or a negative
// result passes unchanged.
int16_t bounded_rows(int16_t stored)
{
    return static_cast<int16_t>(std::min<int>(stored, COIL_QEZ_ROWS));
}

float correction(int16_t handle, qpdrecsettype* set, int16_t attribute)
{
    float v = 0.0f;
    uint16_t n = 0;
    if (qpdrecset_findatt(set, handle, attribute, &n, &v, sizeof v) != 1 || !isfinite(v)) {
        return 0.94f;
    }
    return v;
}

// next is the slot the coming miss overwrites, however recently its entry was used.
struct techdata_cache {
    std::unique_ptr<coil_techdatatype[]> slot;
    int next = 0;
};

techdata_cache& cache()
{
    static techdata_cache c;
    if (!c.slot) {
        // The parentheses zero the slots; an empty code marks a slot as unused.
        c.slot.reset(new coil_techdatatype[3]());
    }
    return c;
}

} // namespace coil_techdata_detail

void coil_curveblock_read_cooling(int16_t handle, qpdrecsettype* set, coil_curveblocktype* block)
{
    if (set && block) {
        coil_techdata_detail::block(handle, set, block, false);
    }
}

void coil_curveblock_read_heating(int16_t handle, qpdrecsettype* set, coil_curveblocktype* block)
{
    if (set && block) {
        coil_techdata_detail::block(handle, set, block, true);
    }
}

int coil_techdata_read(int16_t handle, const char* code, coil_techdatatype* entry)
{
    namespace d = coil_techdata_detail;
    if (!code || !entry) {
        return -1;
    }
    // Clearing first means that a failed open leaves an empty code, which the lookup skips.
    memset(entry, 0, sizeof *entry);
    DsgRecordSet set;
    if (set.open(handle, "NEJ", code, dsg_st.params) != 0) {
        return -1;
    }
    qpdrecsettype* s = set.get();
    // Two bytes are skipped, four 2-byte lengths fill bytes 2 to 9, then qmin starts at 10 and
    // qmax at 14.
    uint8_t limits[18] = {};
    if (dsg_attr3611(handle, s, limits) > 0) {
        entry->has_airlimits = 1;
        memcpy(entry->airlimits.reflen, limits + 2, sizeof entry->airlimits.reflen);
        entry->airlimits.qmin = d::f32_at(limits + 10);
        entry->airlimits.qmax = d::f32_at(limits + 14);
    }
    entry->has_coolcoef = dsg_attr3612(handle, s, &entry->coolcoef) > 0;
    entry->has_coolwater = dsg_attr3613(handle, s, entry->coolwater) > 0;
    entry->has_heatcoef = dsg_attr3628(handle, s, &entry->heatcoef) > 0;
    entry->has_heatlimits = dsg_attr3629(handle, s, entry->heatlimits) > 0;
    entry->nqez_cool = d::bounded_rows(dsg_attr3670(handle, s, entry->qez_cool, COIL_QEZ_BYTES));
    entry->nqez_heat = d::bounded_rows(dsg_attr3671(handle, s, entry->qez_heat, COIL_QEZ_BYTES));
    const int32_t count = dsg_cond_entry3690_formula(handle, s, dsg_st.params, nullptr);
    // Without a positive count the linked values are not read and their flags stay 0 from the
    // clearing.
    if (count > 0) {
        entry->nsecondary = static_cast<int16_t>(count > 32767 ? 32767 : count);
        entry->has_heatsec = dsg_linked_attr3691(handle, s, dsg_st.params, entry->heatsec) == 1;
        entry->has_coolsec = dsg_linked_attr3692(handle, s, dsg_st.params, entry->coolsec) == 1;
    }
    uint8_t boost[DSG_ATTR3696_ENTRY] = {};
    if (dsg_cond_entry3696(handle, s, dsg_st.params, boost) == 1) {
        entry->has_boost = 1;
        entry->boost_cool = d::f32_at(boost + 30);
        entry->boost_heat = d::f32_at(boost + 34);
    }
    coil_curveblock_read_cooling(handle, s, &entry->coolblock);
    coil_curveblock_read_heating(handle, s, &entry->heatblock);
    entry->corr_cool = d::correction(handle, s, 1334);
    entry->corr_heat = d::correction(handle, s, 1335);
    // Copying at most one character less than the size leaves the last zero from the memset as
    // terminator.
    strncpy(entry->code, code, COIL_CODE_SIZE - 1);
    strncpy(entry->params, dsg_st.params, COIL_PARAMS_SIZE - 1);
    return 0;
}

coil_techdatatype* coil_techdata_lookup(int16_t handle, const char* code)
{
    if (!code) {
        return nullptr;
    }
    coil_techdata_detail::techdata_cache& c = coil_techdata_detail::cache();
    for (int i = 0; i < 3; ++i) {
        coil_techdatatype& e = c.slot[i];
        if (e.code[0] && strncmp(e.code, code, COIL_CODE_SIZE) == 0 &&
            strncmp(e.params, dsg_st.params, COIL_PARAMS_SIZE) == 0) {
            return &e;
        }
    }
    coil_techdatatype& e = c.slot[c.next];
    // The turn advances before the read, so a failed read uses up the slot too: its old entry is
    // already cleared, and the following miss goes to the next slot.
    c.next = (c.next + 1) % 3;
    return coil_techdata_read(handle, code, &e) == 0 ? &e : nullptr;
}

void coil_techdata_cache_clear(void)
{
    coil_techdata_detail::techdata_cache& c = coil_techdata_detail::cache();
    for (int i = 0; i < 3; ++i) {
        // Pointers handed out earlier still point into these slots but now see zeros.
        memset(&c.slot[i], 0, sizeof c.slot[i]);
    }
    c.next = 0;
    coil_prepare_caches_clear();
}
