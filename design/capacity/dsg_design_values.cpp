// Design values: the build from the call block and the write-back of the
// values and the capacity results.
#include "capacity/dsg_design_values.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "capacity/dsg_operating_points.h"
#include "capacity/dsg_row_parts.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "jet/jet_outlet_data.h"
#include "kfactor/qpca_kfactor.h"
#include "memo/qa_guid.h"
#include "params/dsg_codes.h"
#include "params/dsg_partext.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_product_memo.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_searchcode.h"
#include "readers/dsg_tdcache.h"

namespace dsg_design_values_detail {

constexpr float kUnset = DSG_VALUES_UNSET;
static_assert(sizeof(ombr_methoddatatype::viewtab) == DSG_VIEWTAB_SIZE, "the design state holds the whole view tab");

using dsg_row_parts::beamPart;
using dsg_row_parts::BeamPart;
using dsg_row_parts::Packed;
using dsg_row_parts::panelPart;
using dsg_row_parts::PanelPart;

struct QezCache {
    std::string code, partext;
    bool valid = false;
    int16_t answer = 0;
};

QezCache& qezCache(int16_t case_flag)
{
    static QezCache cache[2];
    return cache[case_flag ? 1 : 0];
}

int32_t g_flowdataReads = 0;

// The ends of the damper table of the product's flow data. A beam's
// adjustable part is its AQ opening, whose flow data are those of the
// opening's own record.
dsg_outerrangetype outerRange()
{
    ++g_flowdataReads;
    qpca_flowdatatype fd;
    int16_t found = qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, nullptr, dsg_st.params, nullptr, 1,
                                       0, &fd);
    if ((found != 0 || fd.ndamper < 1) && qpbe_has_aq(dsg_st.params) == 1) {
        char id[QPBE_VOJ_ID_SIZE] = {};
        qpbe_voj_qtdId(dsg_st.code, id);
        found = qpca_find_flowdata(dsg_st.dbh, "MEZ", id, nullptr, dsg_st.params, nullptr, 1, 0, &fd);
    }
    if (found != 0 || fd.ndamper < 1)
        return {0, 0.0f, 0.0f};
    return {1, fd.dampertable[0][0], fd.dampertable[fd.ndamper - 1][0]};
}

bool zuntPelmo()
{
    return hbn_is_zunt_pelmo_beam(dsg_st.code) == 1;
}

bool startsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

float mode(int8_t stored)
{
    return static_cast<float>(static_cast<uint8_t>(stored));
}

// A stored position inside the range stays; else the fallback, stored
// back with flag 3.
float positionIn(Packed<int16_t> flag, Packed<float> stored, float lo, float hi, float fallback)
{
    const float s = stored.get();
    if (flag.get() && s != kUnset && s >= lo && s <= hi)
        return s;
    stored.set(fallback);
    flag.set(3);
    return fallback;
}

// A stored position when its flag is set, else unset. Read by value: a
// conditional over the packed field itself would be a float lvalue at a
// misaligned address.
float storedPosition(Packed<int16_t> flag, Packed<float> stored)
{
    return flag.get() ? stored.get() : kUnset;
}

void damperPosition(dsg_valuestype* v, Packed<int16_t> flag, Packed<float> stored)
{
    float lo = 0.0f, hi = 0.0f;
    if (dsg_inner_adj_limits(dsg_st.code, dsg_st.tdclass, dsg_st.params, &lo, &hi) != 0) {
        v->damper_pos = kUnset;
        return;
    }
    v->damper_min = lo;
    v->damper_max = hi;
    v->damper_pos = positionIn(flag, stored, lo, hi, hi);
}

// The outer adjustment of a diffuser or panel product: its limits, a stored
// position inside them, else the maximum.
void outerAdjustment(const char* code, const char* params, float* lo, float* hi, Packed<int16_t> flag,
                     Packed<float> stored, float* position)
{
    float a = 0.0f, b = 0.0f;
    if (dsg_outer_adj_limits(code, dsg_st.tdclass, params, &a, &b) != 0)
        return;
    *lo = a;
    *hi = b;
    *position = positionIn(flag, stored, a, b, b);
}

// The stored adjustment split; slot outlets (outlet kind 5) take the total
// from their outlet count, and the stored parts only when they add up to it.
void adjustmentSplit(dsg_valuestype* v, const dsg_searchcodetype* sc, int16_t first, int16_t second)
{
    v->split_first = first;
    v->split_second = second;
    v->split_total = static_cast<int16_t>(first + second);
    if (!sc || sc->n3650 <= 0)
        return;
    int16_t kind = 0, count = 0;
    memcpy(&kind, sc->a3650, sizeof kind);
    memcpy(&count, sc->a3650 + 4, sizeof count);
    if (kind != 5 || count < 1)
        return;
    v->split_total = count;
    if (first < 0 || second < 0 || first + second != count) {
        v->split_first = count;
        v->split_second = 0;
    }
}

void modeRules(dsg_valuestype* v)
{
    if (zuntPelmo()) {
        uint8_t m = v->mode1 == 3 ? 8 : v->mode1;
        if (m != 0 && m != 8)
            m = 0;
        v->mode1 = v->mode2 = m;
        return;
    }
    if ((qpbe_has_aq(dsg_st.params) != 1 && v->outer_pos == kUnset) || v->mode1 == 8) {
        for (uint8_t* m : {&v->mode1, &v->mode2})
            if (*m == 1 || *m == 3 || *m == 8)
                *m = 0;
    }
    if (v->mode1 == 2 && qpca_has_chamber_pressure(dsg_st.dbh, dsg_st.code, dsg_st.params) != 1)
        v->mode1 = 0;
    if (dsg_st.twochamber) {
        char second[DSG_CODE_SIZE];
        dsg_second_chamber_code(second);
        if (v->mode2 == 2 && qpca_has_chamber_pressure(dsg_st.dbh, second, dsg_st.params) != 1)
            v->mode2 = 0;
        if (v->mode2 == 255)
            v->mode2 = 0;
    } else if (!(dsg_st.kind == DSG_KIND_PANEL && dsg_st.panel_value >= 0.05f)) {
        v->mode2 = 255;
    }
    if (v->mode1 == 7 && !dsg_code_in_family_set())
        v->mode1 = 0;
    if (v->mode2 == 7 && !dsg_code_in_family_set())
        v->mode2 = 0;
}

// A beam whose outlets turn (a blow angle range, attribute 3654) blows at
// the row's stored angle when that lies in the range, else at its outlet
// data's own angle. The row is left as it is: a row without a stored angle
// goes on reading as the product's.
void blowAngle(dsg_valuestype* v, const dsg_searchcodetype& sc, const dsg_devicetype& row)
{
    if (sc.n3654 <= 0 || sc.n3650 <= 0)
        return;
    float range[2] = {};
    memcpy(range, sc.a3654, sizeof range);
    float own = 0.0f;
    memcpy(&own, sc.a3650 + JET_A3650_BLOW, sizeof own);
    v->blow_min = range[0];
    v->blow_max = range[1];
    const float stored = row.bba;
    v->blow = row.bbaflag != 0 && stored >= range[0] && stored <= range[1] ? stored : own;
}

void buildBeam(dsg_valuestype* v, ombr_methoddatatype* block, dsg_devicetype& row, int16_t case_flag)
{
    v->class4 = dsg_st.kind == DSG_KIND_DIFFUSER_COIL;
    dsg_beam_accessory_state(dsg_st.code, dsg_st.kind, dsg_st.params, &row, v, case_flag);
    dsg_searchcodetype sc;
    if (dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, &sc) == 0) {
        dsg_flowdata_points(v, &row);
        damperPosition(v, &row.bapflag, &row.bap);
        blowAngle(v, sc, row);
    }
    if (startsWith(block->productcode, "MOJ")) {
        v->twosided = 1;
        v->massflow_given = 1;
    }
}

void buildDiffuser(dsg_valuestype* v, ombr_methoddatatype* block, int16_t case_flag)
{
    dsg_mixingdatatype& m = block->mixing;
    const bool adjust = dsg_st.twodampers != 0;
    if (dsg_searchcode.code[0] || adjust) {
        v->outer_pos = storedPosition(&m.mjaflag, &m.mja);
        v->inner_pos = storedPosition(&m.mppflag, &m.mpp);
    }
    auto sc = std::make_unique<dsg_searchcodetype>();
    const bool found = dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, sc.get()) == 0;
    if (found) {
        outerAdjustment(dsg_st.code, dsg_st.params, &v->outer_min, &v->outer_max, &m.mjaflag, &m.mja,
                        &v->outer_pos);
        // A diffuser with one damper has one setting, its adjustment: the
        // inner limits of its data are that damper's again. A second
        // setting is the second damper's, or its plenum's.
        if (dsg_st.twodampers || dsg_st.subcode[0])
            damperPosition(v, &m.mapflag, &m.map);
    }
    adjustmentSplit(v, found ? sc.get() : nullptr, m.msf, m.msb);
    if (case_flag) {
        v->mode1 = static_cast<uint8_t>(m.maw);
        v->qv1 = m.mqw;
        v->supply1 = m.mtw;
        v->chamber1 = m.md5;
    } else {
        v->mode1 = static_cast<uint8_t>(m.mas);
        v->qv1 = m.mqs;
        v->supply1 = m.mts;
        v->chamber1 = m.md1;
    }
}

void buildPanel(dsg_valuestype* v, ombr_methoddatatype* block, int16_t row_index, int16_t case_flag)
{
    dsg_panelrowtype& row = block->panelrows[row_index];
    const PanelPart p = panelPart(row, case_flag != 0);
    v->massflow_given = p.flags.get() & 1;
    v->panel_by_range = (p.flags.get() & 4) ? 0 : 1;
    v->mode1 = static_cast<uint8_t>(p.mode1.get());
    v->mode2 = static_cast<uint8_t>(p.mode2.get());
    v->inlet = p.t2.get();
    v->outlet = p.t3.get();
    v->massflow = p.q2.get();
    v->chamber1 = v->chamber2 = v->supply2 = 0.0f;
    if (dsg_st.panel_value > 0.05f) {
        v->qv1 = p.q1.get();
        v->qv2 = p.r1.get();
        v->oppressure1 = p.d2.get();
        v->oppressure2 = p.e2.get();
        v->supply1 = p.t1.get();
    }
    v->panel_connection = row.pwp;
    v->section_count = row.pqd;
    memcpy(v->section_text, row.pws, sizeof v->section_text);
    v->section_text[sizeof v->section_text - 1] = 0;
    auto sc = std::make_unique<dsg_searchcodetype>();
    const bool found = dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, sc.get()) == 0;
    adjustmentSplit(v, found ? sc.get() : nullptr, row.psflag ? row.psf : int16_t(0),
                    row.psflag ? row.psb : int16_t(0));
    if (found) {
        outerAdjustment(dsg_st.code, dsg_st.params, &v->outer_min, &v->outer_max, &row.papflag, &row.pap,
                        &v->outer_pos);
        if (row_index + 1 < OMBR_PANEL_ROWS && dsg_st.code2[0]) {
            dsg_panelrowtype& second = block->panelrows[row_index + 1];
            float lo = 0.0f, hi = 0.0f;
            outerAdjustment(dsg_st.code2, dsg_st.params2, &lo, &hi, &second.papflag, &second.pap, &v->outer_pos2);
        }
    }
    v->damper_pos = kUnset;
    if (dsg_st.panel_value < 0.05f)
        v->mode1 = v->mode2 = 255;
}

// An airflow device's damper stands where its row's supply zone set it
// (the engineer view's damper position), else fully open: the last
// position of its damper table, where the pressure drop is least. Unset
// without a damper.
void airflowDevicePosition(dsg_valuestype* v, const ombr_methoddatatype* block)
{
    float lo = 0.0f, hi = 0.0f;
    if (dsg_inner_adj_limits(dsg_st.code, dsg_st.tdclass, dsg_st.params, &lo, &hi) != 0)
        return;
    v->damper_min = lo < hi ? lo : hi;
    v->damper_max = lo < hi ? hi : lo;
    const float set = block->air.oad;
    v->damper_pos = block->air.oadflag >= 1 && set >= v->damper_min && set <= v->damper_max ? set : hi;
}

void buildOther(dsg_valuestype* v, ombr_methoddatatype* block, int16_t case_flag)
{
    const dsg_displacementdatatype& d = block->displacement;
    if (dsg_st.kind == DSG_KIND_AIRFLOW)
        airflowDevicePosition(v, block);
    if (case_flag) {
        v->qv1 = d.dqw;
        v->supply1 = d.dtw;
    } else {
        v->qv1 = d.dqs;
        v->supply1 = d.dts;
        v->other1 = d.dto;
        v->other2 = d.dzp;
    }
    v->device_byte = d.dsw;
}

bool rowInRange(const ombr_methoddatatype* block)
{
    if (!block || block->modulerow < 0)
        return false;
    if (dsg_st.kind == DSG_KIND_PANEL)
        return block->modulerow < OMBR_PANEL_ROWS;
    return block->modulerow < OMBR_BEAM_ROWS;
}

// The capacity of the row's device into its case part.
void storeBeamResults(ombr_methoddatatype* block, const dsg_valuestype* v, const BeamPart& p, bool heating)
{
    dsg_capacitytype cap;
    beam_capacity_of_row(v, &block->room, &block->layout, &cap);
    const int16_t n = beam_layout_devices(&block->layout);
    for (int g = 0; g < 3; ++g) {
        p.primary[g].set(cap.group[g].primary * n);
        p.water[g].set(cap.group[g].water * n);
    }
    if (p.element)
        p.element.set(cap.heating_element * n);
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    const bool water = heating ? (state == 2 || dsg_st.opcase == 2) : state != 0;
    if (!water)
        return;
    int total = v->section_count;
    if (total < 1)
        total = block->layout.nsupply + block->layout.nexhaust + block->layout.nplain;
    p.q2.set(cap.massflow * static_cast<float>(total));
    p.t3.set(cap.t_water_out[1]);
    p.t4.set(cap.t_water_out[2]);
    p.ta.set(cap.t_water_out[0]);
    p.d3.set(cap.dp);
}

// The AQ position that gives the minimum airflow per device at the first
// operating pressure, to a tenth, and the total pressure of its operating
// point. A search that fails leaves both fields as they were.
void storeAqSearch(ombr_methoddatatype* block, const dsg_valuestype* v, const BeamPart& p)
{
    const int16_t n = beam_layout_devices(&block->layout);
    const float qm = v->qv_min / n;
    float pos = 0.0f;
    if (!(qm > 0.0f) ||
        qpbe_get_aq_by_qvdp(dsg_st.dbh, dsg_st.code, dsg_st.params, qm, v->oppressure1, v->damper_pos, &pos) != 0)
        return;
    pos = floorf(10.0f * pos + 0.5f) / 10.0f;
    p.c4.set(pos);
    float setting = v->damper_pos, qv = qm, dp = 0.0f;
    if (air_flowdata_load(0, -1, v->class4, "", &pos, &setting, kUnset, &block->userlimits) == 0 &&
        air_point_calc(&qv, &pos, &setting, &dp, nullptr, nullptr) == 0)
        p.c3.set(dp);
}

void storeBeam(ombr_methoddatatype* block, dsg_devicetype& row, const dsg_valuestype* v, int16_t case_flag)
{
    const bool heating = case_flag != 0;
    block->npictures = dsg_picture_count(block);
    row.bsw = v->device_byte;
    // The boost setting has its own field: BNB is the beam's number in a
    // beam group, which a design leaves as the row had it.
    row.bub = v->boost;
    memcpy(row.bsi, dsg_st.accessory_code, sizeof row.bsi);
    row.bsp = dsg_st.accessory_a;
    row.bsn = dsg_st.accessory_b;
    row.bsd = dsg_st.accessory_value;
    if (v->damper_pos != kUnset) {
        row.bap = v->damper_pos;
        row.bapflag = 3;
    }
    if (v->blow != kUnset && v->blow_max > v->blow_min) {
        row.bba = v->blow;
        row.bbaflag = 3;
    }
    if (row.mjaflag)
        row.mja = v->outer_pos;
    row.bps = v->voj_count;
    row.bpd = v->voj[0];
    row.bph = v->voj[1];
    row.bpa = v->voj[2];
    if (v->qez_sides > 0) {
        row.bil = v->qez1;
        row.bir = v->qez_sides == 2 ? v->qez2 : -1;
    }
    const BeamPart p = beamPart(row, heating);
    double nozzle = 0.0, aq = 0.0;
    if (beam_airflow_split(v, &nozzle, &aq) == 0)
        p.q3.set(static_cast<float>(aq));
    const uint8_t given = v->massflow_given ? 1 : 0;
    p.flags.set(heating ? static_cast<uint8_t>(dsg_st.opcase == 2 ? 2 + given : given) : given);
    p.mode1.set(static_cast<int8_t>(v->mode1));
    p.mode2.set(static_cast<int8_t>(v->mode2));
    p.t2.set(v->inlet);
    p.t3.set(v->outlet);
    p.q2.set(v->massflow);
    p.q1.set(v->qv1);
    p.t1.set(v->supply1);
    p.v1.set(v->supply2);
    if (dsg_st.twochamber)
        p.r1.set(v->qv2);
    p.d1.set(v->qv1 < 0.5f ? 0.0f : v->chamber1);
    p.d2.set(v->qv1 < 0.5f ? 0.0f : v->oppressure1);
    p.e1.set(v->qv2 < 0.5f ? 0.0f : v->chamber2);
    p.e2.set(v->qv2 < 0.5f ? 0.0f : v->oppressure2);
    p.d3.set(v->other1);
    p.d4.set(v->other2);
    p.c2.set(v->qv_min);
    p.ca.set(v->second_position);
    if (zuntPelmo()) {
        row.ba1 = row.ba5 = v->aq_split;
        row.bca = row.bc9 = v->second_position;
        p.c4.set(v->zunt_setting);
    } else if (qpbe_has_aq(dsg_st.params) == 1) {
        p.aq.set(v->aq_split);
    }
    p.flag1.set(1);
    p.flag2.set(heating ? static_cast<int16_t>(dsg_has_water_coil())
                       : static_cast<int16_t>(hbn_get_beam_coil_state(dsg_st.params)));
    dsg_store_operating_points(block, &row, v, case_flag);
    storeBeamResults(block, v, p, heating);
    if (v->aq_search && !zuntPelmo())
        storeAqSearch(block, v, p);
}

void storePanel(ombr_methoddatatype* block, int16_t row_index, const dsg_valuestype* v, int16_t case_flag)
{
    dsg_panelrowtype& row = block->panelrows[row_index];
    // A designed module of the block's panel group: the host clears the
    // group kind before every call and adds such a block as module rows.
    if (row_index < block->nmodulerows)
        block->designstate = 2;
    memcpy(row.coolcode, dsg_st.code, sizeof row.coolcode);
    memcpy(row.heatcode, dsg_st.code, sizeof row.heatcode);
    memcpy(row.params, dsg_st.pairs.pairs, sizeof row.params);
    row.nparams = dsg_st.pairs.count;
    memcpy(row.accessories, block->accessories, sizeof row.accessories);
    if (!row.pnb[0]) {
        char id[QA_GUID_SIZE];
        if (qa_create_guid(id) == 0)
            memcpy(row.pnb, id, sizeof id);
    }
    if (v->outer_pos != kUnset) {
        row.pap = v->outer_pos;
        row.papflag = 3;
    }
    if (v->inner_pos != kUnset) {
        row.pfa = v->inner_pos;
        row.pfaflag = 3;
    }
    const PanelPart p = panelPart(row, case_flag != 0);
    p.flags.set(static_cast<uint8_t>((v->massflow_given ? 1 : 0) | (v->panel_by_range ? 0 : 4)));
    p.mode1.set(static_cast<int8_t>(v->mode1));
    p.mode2.set(static_cast<int8_t>(v->mode2));
    p.t2.set(v->inlet);
    p.t3.set(v->outlet);
    p.q2.set(v->massflow);
    p.q1.set(v->qv1);
    p.r1.set(v->qv2);
    p.t1.set(v->supply1);
    p.d2.set(v->qv1 < 0.5f ? 0.0f : v->oppressure1);
    p.e2.set(v->qv2 < 0.5f ? 0.0f : v->oppressure2);
    dsg_capacitytype cap;
    if (beam_capacity_of_row(v, &block->room, &block->layout, &cap) == BEAM_CAP_OK) {
        // The water quantity the mode does not give is the calculation's,
        // as the dialog showed it: the outlet for a given mass flow, else
        // the flow of all sections.
        if (v->massflow_given)
            p.t3.set(cap.t_water_out[1]);
        else
            p.q2.set(cap.massflow * static_cast<float>(v->section_count > 0 ? v->section_count : 1));
    }
    p.dp.set(cap.dp);
    p.water.set(cap.group[1].water);
    p.flag1.set(1);
    // Every panel carries water, with or without air: its water part is
    // valid once designed, so that the design-data text keeps it and the
    // next call does not take the defaults again.
    p.flag2.set(1);
    row.pwp = v->panel_connection;
    row.pqd = v->section_count;
    memcpy(row.pws, v->section_text, sizeof row.pws);
    row.psflag = 3;
    row.psf = v->split_first;
    row.psb = v->split_second;
    if (dsg_st.panel_value > 0.05f && row_index + 2 < OMBR_PANEL_ROWS) {
        const struct {
            const char* code;
            const dsg_pairstype* pairs;
        } others[] = {{dsg_st.code2, &dsg_st.pairs2}, {dsg_st.code3, &dsg_st.pairs3}};
        for (int i = 0; i < 2; ++i) {
            dsg_panelrowtype& next = block->panelrows[row_index + 1 + i];
            const int16_t papflag = next.papflag;
            const float pap = next.pap;
            next = row;
            memcpy(next.coolcode, others[i].code, sizeof next.coolcode);
            memcpy(next.heatcode, others[i].code, sizeof next.heatcode);
            memcpy(next.params, others[i].pairs->pairs, sizeof next.params);
            next.nparams = others[i].pairs->count;
            next.papflag = i == 0 && v->outer_pos2 != kUnset ? int16_t(3) : papflag;
            next.pap = i == 0 && v->outer_pos2 != kUnset ? v->outer_pos2 : pap;
        }
    }
}

// An airflow device's operating point, as its dialog and its page show it:
// one device's airflow and, at it, the pressure drop and the damper's
// opening, in the supply side's air data that the dampers' views read. A
// point that does not calculate is left out.
void storeAirflowPoint(ombr_methoddatatype* block, const dsg_valuestype* v)
{
    const int16_t devices = beam_layout_devices(&block->layout);
    const float each = v->qv1 / static_cast<float>(devices > 0 ? devices : 1);
    float qv = each;
    float aqpos = kUnset, opening = v->damper_pos, dp = 0.0f, pst = 0.0f;
    if (air_point_calc(&qv, &aqpos, &opening, &dp, &pst, nullptr) != 0)
        return;
    dsg_airdatatype& air = block->air;
    snprintf(air.code, sizeof air.code, "%s", block->productcode);
    air.oqv = each;
    air.oqvflag = 1;
    air.odp = dp;
    air.odpflag = 1;
    const bool damper = fabsf(v->damper_pos - kUnset) > 0.1f;
    air.oad = damper ? opening : 0.0f;
    air.oadflag = damper ? 1 : 0;
}

// The pressure drop at a diffuser design's operating point: one device's
// airflow on the product's flow data at its adjustment, as its page shows
// it. Where that does not calculate the design's own value stands.
float diffuserDrop(ombr_methoddatatype* block, const dsg_valuestype* v)
{
    const int16_t devices = beam_layout_devices(&block->layout);
    if (devices < 1 || v->qv1 < 0.01f)
        return v->chamber1;
    float position = v->outer_pos, setting = v->inner_pos, qv = v->qv1 / devices, dp = 0.0f, pst = 0.0f;
    if (air_flowdata_load(0, -1, -1, dsg_st.accessory_code, &position, &setting, kUnset, &block->userlimits) != 0 ||
        air_point_calc(&qv, &position, &setting, &dp, &pst, nullptr) != 0)
        return v->chamber1;
    return dp;
}

void storeDiffuser(ombr_methoddatatype* block, const dsg_valuestype* v, int16_t case_flag)
{
    dsg_mixingdatatype& m = block->mixing;
    if (v->outer_pos != kUnset) {
        m.mja = v->outer_pos;
        m.mjaflag = 3;
    }
    if (v->inner_pos != kUnset) {
        m.mpp = v->inner_pos;
        m.mppflag = 3;
    }
    if (v->damper_pos != kUnset) {
        m.map = v->damper_pos;
        m.mapflag = 3;
    }
    // A slot outlet's split is the design's: flagged, so that the
    // design-data text keeps it.
    if (v->split_total > 0)
        m.msflag = 3;
    m.msf = v->split_first;
    m.msb = v->split_second;
    const bool outerWithoutData = v->outer_pos != kUnset && !dsg_searchcode.code[0] && !dsg_st.twodampers;
    const float drop = outerWithoutData ? 0.0f : diffuserDrop(block, v);
    if (case_flag) {
        m.maw = static_cast<int8_t>(v->mode1);
        m.mqw = v->qv1;
        m.mtw = v->supply1;
        m.md5 = drop;
    } else {
        m.mas = static_cast<int8_t>(v->mode1);
        m.mqs = v->qv1;
        m.mts = v->supply1;
        m.md1 = drop;
    }
}

} // namespace dsg_design_values_detail

int16_t dsg_has_qez_data(const char* code, const char* cls, const char* partext, int16_t case_flag)
{
    using namespace dsg_design_values_detail;
    if (!code || !code[0])
        return 0;
    QezCache& cache = qezCache(case_flag);
    const std::string text = partext ? partext : "";
    if (cache.valid && cache.code == code && cache.partext == text)
        return cache.answer;
    static const int16_t cooling[] = {3687, 3670, 3711}, heating[] = {3689, 3671, 3712};
    int16_t answer = 0;
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, cls, code, text.c_str()) == 0) {
        uint8_t bytes[512];
        for (int16_t id : case_flag ? heating : cooling) {
            uint16_t n = 0;
            if (qpdrecset_findatt(set.get(), dsg_st.dbh, id, &n, bytes, sizeof bytes) == 1 && n > 0) {
                answer = 1;
                break;
            }
        }
    }
    cache.code = code;
    cache.partext = text;
    cache.answer = answer;
    cache.valid = true;
    return answer;
}

void dsg_design_values_cache_clear(void)
{
    dsg_design_values_detail::qezCache(0) = {};
    dsg_design_values_detail::qezCache(1) = {};
}

void dsg_beam_accessory_state(const char* code, int16_t device_class, const char* partext, dsg_devicetype* row,
                              dsg_valuestype* v, int16_t case_flag)
{
    using namespace dsg_design_values_detail;
    if (!code || !row || !v)
        return;
    const char* text = partext ? partext : "";
    if (dsg_has_qez_data(code, "NEJ", text, case_flag)) {
        v->qez_sides = device_class == DSG_KIND_DIFFUSER_COIL || startsWith(code, "QON") || startsWith(code, "ZEW")
                           ? 1
                           : 2;
        v->qez1 = row->bil < 0 ? int16_t(0) : row->bil;
        v->qez2 = v->qez_sides == 2 && row->bir < 0 ? int16_t(0) : row->bir;
    } else {
        v->qez_sides = 0;
        v->qez1 = v->qez2 = 0;
    }
    const bool heating = case_flag != 0;
    const BeamPart p = beamPart(*row, heating);
    v->massflow_given = p.flags.get() & 1;
    v->mode1 = static_cast<uint8_t>(p.mode1.get());
    v->mode2 = static_cast<uint8_t>(p.mode2.get());
    v->inlet = p.t2.get();
    v->outlet = p.t3.get();
    v->massflow = p.q2.get();
    v->qv1 = p.q1.get();
    v->chamber1 = p.d1.get();
    v->chamber2 = p.e1.get();
    v->oppressure1 = p.d2.get();
    v->oppressure2 = p.e2.get();
    v->other1 = p.d3.get();
    v->other2 = p.d4.get();
    v->supply1 = p.t1.get();
    v->supply2 = p.v1.get();
    if (dsg_st.twochamber)
        v->qv2 = p.r1.get();
    if (hbn_is_zunt_pelmo_beam(code) == 1) {
        v->aq_split = p.aq.get();
        v->aq_search = heating ? p.byte.get() : 0;
        v->qv_min = p.c2.get();
        v->second_position = p.ca.get();
        v->zunt_setting = p.c4.get();
    } else if (qpbe_has_aq(text) == 1) {
        v->aq_split = p.aq.get();
        v->aq_search = heating ? p.byte.get() : 0;
        v->qv_min = p.c2.get();
    }
    if (dsg_st.category == 40) {
        v->category40 = 1;
        float slope = 0.0f, offset = 0.0f;
        if (beam_techdata_attr1315(dsg_st.dbh, code, text, &slope, &offset) == 1) {
            v->voj[0] = row->bpd;
            v->voj[1] = row->bph;
            v->voj[2] = row->bpa;
            v->voj_count = row->bps;
        }
        v->chamber1 = v->chamber2 = v->oppressure1 = v->oppressure2 = 0.0f;
    }
    v->device_byte = row->bsw;
    if (qpbe_is_boost_available(text) == 1)
        v->boost = row->bub;
}

int16_t dsg_flowdata_points(dsg_valuestype* v, dsg_devicetype* row)
{
    using namespace dsg_design_values_detail;
    if (!v || !row)
        return 0;
    dsg_outerrangetype range;
    if (!dsg_product_memo_outer_find(&range)) {
        range = outerRange();
        dsg_product_memo_outer_keep(range);
    }
    if (!range.found) {
        row->mjaflag = 0;
        return 0;
    }
    const float first = range.first, last = range.last;
    v->outer_min = first < last ? first : last;
    v->outer_max = first < last ? last : first;
    v->outer_pos = positionIn(&row->mjaflag, &row->mja, v->outer_min, v->outer_max, last);
    return 1;
}

int32_t dsg_flowdata_read_count(void)
{
    return dsg_design_values_detail::g_flowdataReads;
}

int16_t dsg_design_values_build(dsg_valuestype* v, ombr_methoddatatype* block, int16_t case_flag)
{
    using namespace dsg_design_values_detail;
    if (!v)
        return -1;
    memset(v, 0, sizeof *v);
    v->aq_split = v->inner_pos = v->outer_pos = v->outer_pos2 = v->inner_pos2 = v->damper_pos = kUnset;
    v->blow = kUnset;
    v->boost = 1;
    v->airflow_case = 1;
    if (!rowInRange(block))
        return -1;
    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        buildBeam(v, block, block->beamrows[block->modulerow], case_flag);
        break;
    case DSG_KIND_DIFFUSER:
        buildDiffuser(v, block, case_flag);
        break;
    case DSG_KIND_PANEL:
        buildPanel(v, block, block->modulerow, case_flag);
        break;
    default:
        buildOther(v, block, case_flag);
        break;
    }
    modeRules(v);
    return 0;
}

int16_t dsg_design_values_store(ombr_methoddatatype* block, const dsg_valuestype* v, int16_t case_flag)
{
    using namespace dsg_design_values_detail;
    if (!v || !rowInRange(block))
        return -1;
    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        storeBeam(block, block->beamrows[block->modulerow], v, case_flag);
        break;
    case DSG_KIND_DIFFUSER:
        storeDiffuser(block, v, case_flag);
        break;
    case DSG_KIND_PANEL:
        storePanel(block, block->modulerow, v, case_flag);
        break;
    default: {
        // An airflow device has no defaults that would mark its part: an
        // airflow given makes it a design.
        dsg_displacementdatatype& d = block->displacement;
        const bool given = dsg_st.kind == DSG_KIND_AIRFLOW && v->qv1 > 0.0f;
        d.dsw = v->device_byte;
        if (case_flag) {
            d.dqw = v->qv1;
            d.dtw = v->supply1;
            if (given)
                d.winterflag = 1;
        } else {
            d.dqs = v->qv1;
            d.dts = v->supply1;
            d.dto = v->other1;
            d.dzp = v->other2;
            if (given) {
                d.summerflag = 1;
                storeAirflowPoint(block, v);
            }
        }
        break;
    }
    }
    memcpy(block->viewtab, dsg_st.viewtab, sizeof block->viewtab);
    return 0;
}
