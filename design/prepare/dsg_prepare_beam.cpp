// The beam branch of the design preparation: AQ limits, the code parse,
// the passive beam's accessory, the custom-nozzle check, the defaults of
// the parts and their consistency with the coil state.
#include <cstring>

#include "beams/nozzle_table.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "capacity/dsg_row_parts.h"
#include "dialogs/dsg_accessory.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "engview/engview_calc.h"
#include "symbols/adevice.h"

namespace dsg_prepare_beam_detail {

using dsg_row_parts::BeamPart;

// Completes a beam or coil device's row before design: reads the product's AQ limits, parses the
// product code into the shared design state dsg_st, checks a custom nozzle, then fills in defaults
// for parts not yet calculated. Data passes between the steps through dsg_st and the row's flags,
// where a flag of 0 asks for defaults. So the nozzle check, which may clear flags, has to run
// before the defaults, and the coil fix, which may clear the heating part again, after them.
struct AqLimits {
    float aq_min = -1.0f, aq_max = -1.0f, minpos_lo = -1.0f, minpos_hi = -1.0f;
};

// Limits that could not be read stay at -1. A series beam goes on even when its parameters name no
// AQ, and for it the call also refreshes dsg_st.minpos_flag, which is reset to 0 first so that a
// failed read leaves no flag of an earlier product.
AqLimits aqLimits()
{
    AqLimits l;
    if (qpbe_has_aq(dsg_st.params) != 1 && !dsg_st.zunt_series)
        return l;
    float lo = 0.0f, hi = 0.0f;
    if (qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &lo, &hi) == 0) {
        l.aq_min = lo;
        l.aq_max = hi;
    }
    if (dsg_st.zunt_series) {
        dsg_st.minpos_flag = 0;
        int16_t flag = 0;
        if (qpbe_get_minpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &flag, &lo, &hi) == 0) {
            dsg_st.minpos_flag = flag;
            l.minpos_lo = lo;
            l.minpos_hi = hi;
        }
    }
    return l;
}

// The side letter into the row's two side texts (each two characters).
void sideTexts(dsg_devicetype& row)
{
    // The buffers start zeroed and the last byte of each row text is set to 0, so both texts end
    // properly even when the letter maps to nothing.
    char first[4] = {}, second[4] = {};
    code_letter_map(dsg_st.beam_side, first, second);
    std::memcpy(row.bzl, first, sizeof row.bzl - 1);
    row.bzl[sizeof row.bzl - 1] = 0;
    std::memcpy(row.bzr, second, sizeof row.bzr - 1);
    row.bzr[sizeof row.bzr - 1] = 0;
}

// A passive beam has no side letter, so the side texts are blanked. The accessory code stored here
// is the one whose range the operating-range check later reads in place of its general limit.
void passiveAccessory(dsg_devicetype& row)
{
    std::memset(row.bzl, 0, sizeof row.bzl);
    std::memset(row.bzr, 0, sizeof row.bzr);
    dsg_st.accessory_count = dsg_accessory_list_read(
        dsg_st.code, dsg_st.params, reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list));
    char accessory[DSG_CODE_SIZE] = {};
    std::memcpy(accessory, row.bsi, sizeof accessory - 1);
    if (dsg_accessory_code(dsg_st.code, dsg_st.params, 1, accessory, nullptr, nullptr) == 1) {
        std::memcpy(dsg_st.accessory_code, accessory, sizeof dsg_st.accessory_code);
        dsg_st.accessory_value = row.bsd;
        dsg_st.accessory_a = row.bsp;
        dsg_st.accessory_b = row.bsn;
    }
}

// Everything is zeroed first because each parser fills only some fields: beam_len3 comes only from
// the series parser, beam_w and beam_h only from the passive one. Without the reset, sizes of the
// previous product would remain. A category with no parser keeps the zeros.
void parseCode(dsg_devicetype& row)
{
    // The beam fields of the record, beam_coil_len to beam_p, in order.
    dsg_st.beam_coil_len = dsg_st.beam_len3 = dsg_st.beam_len = dsg_st.beam_nozzle = 0;
    dsg_st.beam_w = dsg_st.beam_h = 0;
    std::memset(dsg_st.beam_side, 0, sizeof dsg_st.beam_side);
    std::memset(dsg_st.beam_p, 0, sizeof dsg_st.beam_p);
    int16_t position = 0, damper = 0;
    const int16_t c = dsg_st.category;
    if (dsg_st.zunt_series) {
        qpbe_parse_code_zunt(dsg_st.code, dsg_st.params, dsg_st.beam_side, dsg_st.beam_p, &dsg_st.beam_nozzle,
                             &position, &damper, &dsg_st.beam_len, &dsg_st.beam_coil_len, &dsg_st.beam_len3);
        sideTexts(row);
    } else if (c == 30 || c == 31 || c == 32 || c == 90) {
        qpbe_parse_code(dsg_st.code, dsg_st.params, dsg_st.beam_side, &dsg_st.beam_nozzle, &position, &damper,
                        &dsg_st.beam_len, &dsg_st.beam_coil_len);
        sideTexts(row);
    } else if (c == 40) {
        qpbe_parse_code_passive(dsg_st.code, dsg_st.params, &dsg_st.beam_len, &dsg_st.beam_w, &dsg_st.beam_h,
                                &dsg_st.beam_coil_len);
        passiveAccessory(row);
    }
}

bool valid(const BeamPart& p)
{
    return p.flag1.get() > 0;
}

bool waterValid(const BeamPart& p)
{
    return p.flag2.get() > 0;
}

} // namespace dsg_prepare_beam_detail

// Only mode 6 on the part of the current operating case is checked; everything else passes with 0.
// A non-zero result makes the branch stop before any default is written.
int16_t dsg_nozzle_check(ombr_methoddatatype* block)
{
    const int16_t kind = dsg_st.kind;
    if (kind != DSG_KIND_BEAM && kind != DSG_KIND_DIFFUSER_COIL && kind != DSG_KIND_PANEL)
        return 0;
    if (block->modulerow < 0 || block->modulerow >= OMBR_BEAM_ROWS)
        return 0;
    dsg_devicetype& row = block->beamrows[block->modulerow];
    const dsg_row_parts::BeamPart p = dsg_row_parts::beamPart(row, dsg_st.opcase != 0);
    if (static_cast<uint8_t>(p.mode1.get()) != 6)
        return 0;
    // Without the nozzle table both parts lose their airflow and water flags, so the branch treats
    // them as never calculated and runs the defaults of the current case.
    if (nozzle_table_load() != 0) {
        for (bool heating : {false, true}) {
            const dsg_row_parts::BeamPart part = dsg_row_parts::beamPart(row, heating);
            part.flag1.set(0);
            part.flag2.set(0);
        }
        return 0;
    }
    float nozzles = 0.0f, aq = 0.0f;
    const float total = p.q1.get();
    // Falls back to the whole airflow when the split between nozzles and AQ cannot be found.
    if (qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, p.aq.get(), total, &nozzles, &aq) != 0)
        nozzles = total;
    // The airflow is the total of the installation, while a nozzle is calculated for one device:
    // 120 over 4 supply devices gives 30. A count of 0 is taken as 1 to avoid dividing by zero.
    const int16_t count = block->layout.nsupply > 0 ? block->layout.nsupply : int16_t(1);
    if (nozzle_calc(nozzles / static_cast<float>(count), p.d1.get(), 0.0f) != 0) {
        // An interactive call goes on with 0 and no nozzle selected; only a batch call gets the
        // error.
        if (!block->interactive)
            return DSG_AIRFLOW_OUT_OF_RANGE;
        return 0;
    }
    nozzle_select(-1);
    return 0;
}

void dsg_heating_coil_fix(ombr_methoddatatype* block)
{
    dsg_devicetype& row = block->beamrows[block->modulerow];
    const dsg_row_parts::BeamPart heat = dsg_row_parts::beamPart(row, true);
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    // The heating part survives only if bit 0x02 agrees with the coil state: set with state 1,
    // clear with any other. State 2 with the bit set is cleared, for example, and category 40 is
    // cleared regardless.
    const bool bit = (heat.flags.get() & 0x02) != 0;
    if (dsg_st.category == 40 || (state == 1 && !bit) || (state != 1 && bit)) {
        heat.flag1.set(0);
        heat.flag2.set(0);
    }
}

int16_t dsg_prepare_beam_branch(ombr_methoddatatype* block, int16_t full)
{
    namespace d = dsg_prepare_beam_detail;
    dsg_devicetype& row = block->beamrows[block->modulerow];
    const d::AqLimits limits = d::aqLimits();
    d::parseCode(row);
    row.blb = dsg_st.beam_len;
    row.blc = dsg_st.beam_coil_len;
    row.bld = dsg_st.beam_len3;

    const d::BeamPart cool = dsg_row_parts::beamPart(row, false);
    const d::BeamPart heat = dsg_row_parts::beamPart(row, true);
    // Tested before the nozzle check, so flags cleared there do not set bub.
    if (!d::valid(cool) && !d::valid(heat))
        row.bub = 1;
    const int16_t rc = dsg_nozzle_check(block);
    if (rc != 0)
        return rc;

    // Limits of 10 and 40 give 30 for a series beam and 10 for the others.
    const float p = dsg_st.zunt_series ? limits.aq_min + 0.5f * limits.aq_max : limits.aq_min;
    // A series beam's default design reads its airflows at the row's AQ
    // position: raised to the lowest the row keeps before the defaults, the
    // airflows stored are those of the position stored with them.
    if (dsg_st.zunt_series)
        for (const d::BeamPart* part : {&cool, &heat})
            if (part->aq.get() < p)
                part->aq.set(p);
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    const int16_t opcase = dsg_st.opcase;
    if (!d::valid(cool) && opcase == 0)
        dsg_beam_cooling_defaults(block);
    // The water flag is read after the airflow defaults have run, so water they already completed
    // is not filled in again. Coil state 0 gets no water defaults.
    if (!d::waterValid(cool) && opcase == 0 && state != 0)
        dsg_beam_water_defaults(block);
    if (!d::valid(heat) && opcase != 0)
        dsg_beam_heating_defaults(block);
    if ((state == 1 || state == 2) && opcase != 0 && !d::waterValid(heat))
        dsg_beam_heating_water_defaults(block, opcase);
    dsg_heating_coil_fix(block);

    // Runs last because the coil fix may just have invalidated the heating part; an invalid part
    // takes position p, a valid one is only raised to it.
    for (const d::BeamPart* part : {&cool, &heat})
        if (!d::valid(*part) || part->aq.get() < p)
            part->aq.set(p);
    // The command's result is dropped, so a check that changes nothing does not fail the
    // preparation.
    if (full)
        dsg_engview_row_command(block, "CHECK");
    return 0;
}
