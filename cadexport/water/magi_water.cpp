/*
 * Works out the water attributes of a chilled beam or radiant panel and inserts them into its
 * product record. magi_water_attributes drives the rest: it reads the coil from the technical
 * database, then takes cooling and heating in turn, computing flows and pressure drops by the beam
 * or the panel rule. Both rules end in finish, which rounds the range and obtains the exponent.
 * The coil structure carries the data between the steps, and its kind must be settled before the
 * present flags, because panels and beams are judged differently. The technical database has to be
 * open beforehand.
 */
#include "water/magi_water.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/cadexp_lookup.h"
#include "base/cadexp_recset.h"
#include "beams/qpbe_code.h"
#include "database/velda_records.h"
#include "db/qtd_database.h"
#include "varbuf/qa_varbuf.h"
#include "water/qpca_water.h"

namespace magi_water_detail {

// A pipe length up to this counts as no pipe, both when a panel is recognised and when a circuit
// is dropped.
const float kPipeLengthMin = 0.05f;

// Reads float items of an attribute into values (at most n); absent keeps them.
void readFloats(CCadexpRecordSet& set, int16_t attribute, float* values, int n)
{
    // Room for eight floats, so n must not exceed 8. When the attribute is found, items that find
    // leaves unfilled are copied as 0.
    float buffer[8] = {};
    if (set.find(attribute, buffer, static_cast<int>(sizeof(float)) * n) > 0)
        std::memcpy(values, buffer, sizeof(float) * n);
}

// One 4-byte value, taken only when the attribute holds exactly one item
// (or, with anyCount, any number of items).
void readSingle(CCadexpRecordSet& set, int16_t attribute, float* value, bool anyCount)
{
    float buffer[8] = {};
    const int count = set.find(attribute, buffer, sizeof buffer);
    if (count == 1 || (anyCount && count > 0))
        *value = buffer[0];
}

// Connection item and exponent of a circuit from its range and pressure drops.
void finish(int side, int16_t size, float q1, float q, float q2, float dp1, float dp, float dp2,
            magi_water_item* item, magi_water_point* point, double* exponent)
{
    // The low end picks the rounding step for both ends. Drops of 0.055 and 0.495 use 100 and
    // become 0.05 and 0.50; drops of 0.25 and 1.23 use 10 and become 0.2 and 1.3.
    const float unit = dp1 < 0.2f ? 100.0f : 10.0f;
    if (item) {
        item->type = 10;
        item->size = size;
        item->qmin = q1;
        item->qmax = q2;
        item->dpmin = std::floor(unit * dp1) / unit;
        item->dpmax = std::ceil(unit * dp2) / unit;
    }
    if (point) {
        point->q = q;
        point->dp = dp;
    }
    // The fit gets the unrounded drops, since the rounded ones would distort the exponent.
    const double n = magi_water_exponent(side, q1, q, q2, dp1, dp, dp2);
    if (exponent)
        *exponent = n;
}

} // namespace magi_water_detail

void magi_water_coil_init(magi_water_coil* coil)
{
    // Zero also sets kind to MAGI_COIL_NOT_READ. A failed read leaves the coil in this state with
    // both circuits marked present, so callers must go by the return value, not by the flags.
    std::memset(coil, 0, sizeof *coil);
    coil->cooling = true;
    coil->heating = true;
    coil->coolsize = 15;
    coil->heatsize = 10;
}

bool magi_water_coil_read(magi_water_coil* coil, const char* cls, const char* code, const char* partext)
{
    using namespace magi_water_detail;
    magi_water_coil_init(coil);
    if (qtd_gethandle() < 0 || !cls || !*cls || !code || !*code)
        return false;
    CCadexpRecordSet set(cls, code, partext);
    if (!set.ok())
        return false;
    coil->kind = MAGI_COIL_BEAM;
    readFloats(set, 3605, coil->coolcoef, 3);
    readFloats(set, 3606, coil->heatcoef, 3);
    readFloats(set, 3613, coil->coolflow, 4);
    readFloats(set, 3629, coil->heatflow, 6);
    // Goes through a local variable so that the default sizes 15 and 10 stay when the attributes
    // are absent.
    int16_t size = 0;
    if (set.find(1115, &size, sizeof size) > 0)
        coil->coolsize = size;
    if (set.find(1116, &size, sizeof size) > 0)
        coil->heatsize = size;
    readSingle(set, 1331, &coil->coolpipe, true);
    readSingle(set, 1332, &coil->heatpipe, true);
    // The water values are taken only from a single item; an attribute with several leaves them 0,
    // while the pipe values above accept the first of several.
    readSingle(set, 1318, &coil->coolwater, false);
    readSingle(set, 1320, &coil->heatwater, false);
    readFloats(set, 3723, coil->coolpanel, 3);
    // Without heating panel data of its own, the heating circuit takes over the cooling values,
    // including the pipe length.
    float heatpanel[3] = {-1.0f, -1.0f, -1.0f};
    if (set.find(3724, heatpanel, sizeof heatpanel) > 0)
        std::memcpy(coil->heatpanel, heatpanel, sizeof heatpanel);
    else
        std::memcpy(coil->heatpanel, coil->coolpanel, sizeof coil->heatpanel);

    int16_t jets[20] = {};
    set.find(3650, jets, 39);
    // The kind is decided by the last match: beam by default, passive when the first value here is
    // 7, and panel over both as soon as either circuit has a pipe length.
    if (jets[0] == 7)
        coil->kind = MAGI_COIL_PASSIVE_BEAM;
    if (coil->coolpanel[2] > kPipeLengthMin || coil->heatpanel[2] > kPipeLengthMin)
        coil->kind = MAGI_COIL_PANEL;
    // Has to come last, as it reads the kind, the coefficients and the panel values set above.
    magi_water_flags(coil, partext);
    return true;
}

void magi_water_flags(magi_water_coil* coil, const char* partext)
{
    coil->cooling = true;
    coil->heating = true;
    if (coil->kind == MAGI_COIL_PANEL) {
        if (coil->coolpanel[2] < magi_water_detail::kPipeLengthMin)
            coil->cooling = false;
        if (coil->heatpanel[2] < magi_water_detail::kPipeLengthMin)
            coil->heating = false;
        // "MW" overrides what the pipe lengths said; another value, or none, leaves that result. A
        // circuit switched on here without enough pipe is still refused later by
        // magi_water_panel_point.
        char mw[16] = {};
        if (partext && qa_varbuf_find_sz(partext, "MW", mw, sizeof mw) == 1) {
            if (!std::strcmp(mw, "B")) {
                coil->cooling = coil->heating = true;
            } else if (!std::strcmp(mw, "C")) {
                coil->cooling = true;
                coil->heating = false;
            } else if (!std::strcmp(mw, "H") || !std::strcmp(mw, "HC")) {
                coil->cooling = false;
                coil->heating = true;
            }
        }
        return;
    }
    // With both coefficients practically zero the pressure drop would be zero at every flow and
    // beam length, so the circuit counts as absent.
    if (std::fabs(coil->coolcoef[0]) < 1e-4f && std::fabs(coil->coolcoef[1]) < 1e-4f)
        coil->cooling = false;
    if (std::fabs(coil->heatcoef[0]) < 1e-4f && std::fabs(coil->heatcoef[1]) < 1e-4f)
        coil->heating = false;
    // The state can only switch circuits off: 0 removes both, 1 and 3 remove heating, and other
    // values keep what the coefficients allow.
    switch (magi_water_coil_state(coil->kind == MAGI_COIL_PASSIVE_BEAM, partext)) {
    case 0:
        coil->cooling = coil->heating = false;
        break;
    case 1:
    case 3:
        coil->heating = false;
        break;
    default:
        break;
    }
}

int magi_water_coil_state(bool passive, const char* partext)
{
    // State 1 makes the caller drop heating, so a passive beam is left with cooling at most.
    return passive ? 1 : hbn_get_beam_coil_state(partext ? partext : "");
}

int magi_water_beam_code(magi_beam_code* out, const char* code, const char* partext, bool passive)
{
    // The parsers fill different sets of fields; zeroing first leaves the others at 0, and a null
    // code gives length 0.
    std::memset(out, 0, sizeof *out);
    const char* text = partext ? partext : "";
    if (!code)
        return -1;
    // Tested before passive, so a code of this family goes to its own parser whatever the coil
    // kind.
    if (hbn_is_zunt_pelmo_beam(code))
        return qpbe_parse_code_zunt(code, text, out->s, out->p, &out->diameter, &out->position, &out->damper,
                                    &out->length, &out->activelength, &out->dvalue);
    if (passive)
        return qpbe_parse_code_passive(code, text, &out->length, &out->width, &out->height, &out->activelength);
    return qpbe_parse_code(code, text, out->s, &out->diameter, &out->position, &out->damper, &out->length,
                           &out->activelength);
}

bool magi_water_beam_point(const magi_water_coil* coil, int length, int side, magi_water_item* item,
                           magi_water_point* point, double* exponent)
{
    const bool heating = side == MAGI_WATER_HEATING;
    // The length is a whole number, so this refuses 0 and below, which is also what an unfilled
    // beam code carries.
    if (!(heating ? coil->heating : coil->cooling) || length <= 0.5)
        return false;
    const float* coef = heating ? coil->heatcoef : coil->coolcoef;
    const float q1 = heating ? coil->heatflow[0] : coil->coolflow[0];
    const float q2 = heating ? coil->heatflow[1] : coil->coolflow[1];
    const float q = (q1 + q2) / 2.0f;
    if (q <= 0.0005f)
        return false;
    // The drop is (e + d * length) * q^n. With e 10, d 0.5, n 2 and length 24 the factor is 22;
    // flows of 0.05 to 0.15 give the middle flow 0.1 and drops of 0.055, 0.22 and 0.495.
    const float g = static_cast<float>(length) * coef[1] + coef[0];
    const float n = coef[2];
    const float dp = std::pow(q, n) * g;
    const float dp1 = std::pow(q1, n) * g;
    const float dp2 = std::pow(q2, n) * g;
    magi_water_detail::finish(side, heating ? coil->heatsize : coil->coolsize, q1, q, q2, dp1, dp, dp2, item, point,
                              exponent);
    return true;
}

bool magi_water_panel_point(const magi_water_coil* coil, int side, magi_water_item* item, magi_water_point* point,
                            double* exponent)
{
    const bool heating = side == MAGI_WATER_HEATING;
    if (!(heating ? coil->heating : coil->cooling))
        return false;
    const float q1 = heating ? coil->heatflow[0] : coil->coolflow[0];
    const float q2 = heating ? coil->heatflow[1] : coil->coolflow[1];
    const float q = (q1 + q2) / 2.0f;
    const float pipelength = heating ? coil->heatpanel[2] : coil->coolpanel[2];
    // The flow limit is a tenth of the one for beams. The pipe is checked again because "MW" can
    // mark a circuit present without one.
    if (q <= 0.00005f || pipelength <= magi_water_detail::kPipeLengthMin)
        return false;
    const float water = heating ? coil->heatwater : coil->coolwater;
    const float pipe = heating ? coil->heatpipe : coil->coolpipe;
    // One division by 1000 turns the pipe length from mm into metres, the other turns Pa into kPa:
    // 200 Pa per metre over 12000 mm gives 2.4.
    auto overPipe = [&](float flow) {
        return static_cast<float>(qpca_panel_dp_per_meter_Pa(flow, water, pipe, nullptr) * pipelength / 1000.0 /
                                  1000.0);
    };
    magi_water_detail::finish(side, heating ? coil->heatsize : coil->coolsize, q1, q, q2, overPipe(q1), overPipe(q),
                              overPipe(q2), item, point, exponent);
    return true;
}

int magi_water_attributes(qb_file_handle database, qb_record** record, const char* cls,
                          const cadfamily_member* member)
{
    if (!member || !record || !*record)
        return -1;
    char partext[CADFAMILY_PARTEXT_SIZE * 4];
    cadexp_params_text(&member->pairs, partext, sizeof partext);
    const char* code = member->code;
    magi_water_coil coil;
    if (!magi_water_coil_read(&coil, cls, code, partext))
        return -1;
    int written = 0;
    // Each circuit stands alone: one that is absent or has no usable flow is skipped and the other
    // is still written.
    for (int side : {MAGI_WATER_COOLING, MAGI_WATER_HEATING}) {
        magi_water_item item{};
        magi_water_point point{};
        double exponent = 2.0;
        bool ok;
        if (coil.kind == MAGI_COIL_PANEL) {
            ok = magi_water_panel_point(&coil, side, &item, &point, &exponent);
        } else {
            magi_beam_code beam;
            // The result is not checked here; what matters to the beam rule is the length, and 0
            // makes it refuse the circuit.
            magi_water_beam_code(&beam, code, partext, coil.kind == MAGI_COIL_PASSIVE_BEAM);
            ok = magi_water_beam_point(&coil, beam.length, side, &item, &point, &exponent);
        }
        if (!ok)
            continue;
        const bool cooling = side == MAGI_WATER_COOLING;
        // The numbers do not run in parallel: cooling has the lower one for the item but the
        // higher one for the point and the exponent.
        qbinsertatt(database, record, cooling ? 1648 : 1649, &item, 1);
        qbinsertatt(database, record, cooling ? 1632 : 1631, &point, 1);
        // Only a clear departure from 2 is stored: 2.005 is left out, 1.85 is written.
        if (std::fabs(exponent - 2.0) > 0.01) {
            const float n = static_cast<float>(exponent);
            qbinsertatt(database, record, cooling ? 1367 : 1366, &n, 1);
        }
        ++written;
    }
    // 0 means the coil was read but neither circuit could be written, unlike -1.
    return written;
}
