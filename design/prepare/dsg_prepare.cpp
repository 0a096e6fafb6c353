// The design preparation: design record from the block and the technical
// database, room and installation records, and the branch of the device
// kind.
#include "prepare/dsg_prepare.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "air/air_flowbuf.h"
#include "base/qpca_ndes.h"
#include "beams/qpbe_code.h"
#include "capacity/dsg_capservice.h"
#include "combine/qpca_twodamper.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "eto/eto_limits.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_layout_searchcode.h"
#include "prepare/dsg_product_memo.h"
#include "beams/dsg_row_checks.h"
#include "engview/engview_calc.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"
#include "services/dsg_view_services.h"
#include "symbols/adevice.h"

namespace dsg_prepare_detail {

bool finite(float v)
{
    return std::isfinite(v);
}

// A block the preparation can work on: its current device within the rows
// of its kind, a room of real sizes and temperatures.
bool blockUsable(const ombr_methoddatatype* block)
{
    const int16_t row = block->modulerow;
    if (dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL) {
        if (row < 0 || row >= OMBR_BEAM_ROWS)
            return false;
    } else if (dsg_st.kind == DSG_KIND_PANEL && (row < 0 || row >= OMBR_PANEL_ROWS)) {
        return false;
    }
    const dsg_roomdatatype& r = block->room;
    for (float size : {r.rle, r.rwi, r.rhe})
        if (!finite(size) || size <= 0.0f)
            return false;
    return finite(r.rts) && finite(r.rtw);
}

// A record set read for a code holds the records of its family; one of
// them must match the code itself.
bool hasMatch(qpdrecsettype* set)
{
    for (int32_t i = 0; i < set->records.count; ++i) {
        qpdrecitemtype item;
        if (gwarray_get(&set->records, i, &item) == 0 && item.matched)
            return true;
    }
    return false;
}

void copyPairs(dsg_pairstype* target, const qa_propar* pairs, int16_t count)
{
    std::memcpy(target->pairs, pairs, sizeof target->pairs);
    target->count = count;
}

void fromBlock(const ombr_methoddatatype* block, const char* cls)
{
    dsg_st.viewmode = block->layout.ivp;
    dsg_st.parent = block->parent;
    dsg_st.eto_beam = block->etobeam;
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE - 1);
    dsg_st.tdclass[DSG_CLASS_SIZE - 1] = 0;
    dsg_code_copy(dsg_st.code, block->productcode);
    dsg_code_copy(dsg_st.subcode, block->subproductcode);
    copyPairs(&dsg_st.pairs, block->params, block->nparams);
    copyPairs(&dsg_st.subpairs, block->subparams, block->nsubparams);
    std::memcpy(dsg_st.viewtab, block->viewtab, sizeof dsg_st.viewtab);
    // The layout's pattern lists and placements take the device form the
    // method number gave (displacement units: corner, wall, floor); left
    // from an earlier design, a displacement unit would get no pattern.
    dsg_layoutinputs.panel_layout_kind = dsg_st.dispvariant;
    // Set again by the panel branch.
    dsg_layoutinputs.panels_slot_order = 0;
}

// The device dimensions the layout, the installation height, the wall
// clearances and the supply-device ranges read, before the installation
// uses them; left from an earlier design they would place this one. A
// passive beam's code gives them: A its width (along the blow direction of
// its row), B its height, B2 its length (across the blow direction).
void layoutDimensions()
{
    dsg_layoutinputs.dim_a = dsg_layoutinputs.dim_b = dsg_layoutinputs.module_b2 = 0;
    if (dsg_st.category != 40)
        return;
    int16_t length = 0, width = 0, height = 0, active = 0;
    if (qpbe_parse_code_passive(dsg_st.code, dsg_st.params, &length, &width, &height, &active) != 0)
        return;
    dsg_layoutinputs.dim_a = width;
    dsg_layoutinputs.dim_b = height;
    dsg_layoutinputs.module_b2 = length;
}

// The layout's search-code inputs as the product's facts keep them, with
// the design's height offset cleared as a fresh read clears it.
void takeSearchCode(const dsg_layoutinputstype& kept)
{
    dsg_layoutinputstype& in = dsg_layoutinputs;
    in.height_offset = 0.0f;
    in.sc_read = kept.sc_read;
    in.sc_kind = kept.sc_kind;
    in.sc_flags = kept.sc_flags;
    in.sc_has_low = kept.sc_has_low;
    in.sc_has_high = kept.sc_has_high;
    in.sc_low_offset = kept.sc_low_offset;
    in.sc_high_offset = kept.sc_high_offset;
}

void symbolSize(const ombr_methoddatatype* block)
{
    if (std::strcmp(dsg_st.tdclass, "QEW") == 0 || std::strcmp(dsg_st.tdclass, "QEJ") == 0)
        return;
    float height = 0.0f;
    adevice_symbol_size(block, &height, &dsg_st.symbol_size[0], &dsg_st.symbol_size[1], &dsg_st.symbol_size[2]);
    dsg_st.symbol_height_m = std::ceil(height / 10.0f) / 100.0f;
}

void installation(ombr_methoddatatype* block)
{
    dsg_layouttype& layout = block->layout;
    const dsg_panelpatterntype pattern = dsg_panel_pattern_get(&layout);
    if (layout.status == 0) {
        layout_init(&layout, block->room.rle, block->room.rwi, block->room.rhe, dsg_st.category);
        layout_reset_panels(&layout, 1, pattern.count, pattern.text);
    } else {
        layout_update(&layout, &block->room, dsg_st.category);
        layout_reset_panels(&layout, 0, pattern.count, pattern.text);
    }
}

void mixingBranch(ombr_methoddatatype* block)
{
    dsg_mixingdatatype& m = block->mixing;
    if (!m.summerflag) {
        if (!m.winterflag) {
            m.mqw = 0.0f;
            m.mtw = 0.0f;
        }
        if (dsg_st.opcase == 0)
            dsg_mixing_cooling_defaults(block);
    }
    if (!m.winterflag && dsg_st.opcase != 0)
        dsg_mixing_heating_defaults(block);
}

void displacementBranch(ombr_methoddatatype* block)
{
    const dsg_displacementdatatype& d = block->displacement;
    if (!d.summerflag && dsg_st.opcase == 0)
        dsg_displacement_cooling_defaults(block);
    if (!d.winterflag && dsg_st.opcase != 1)
        dsg_displacement_heating_defaults(block);
}

} // namespace dsg_prepare_detail

dsg_panelpatterntype dsg_panel_pattern_get(const dsg_layouttype* layout)
{
    dsg_panelpatterntype p;
    std::memcpy(&p, layout->reserved, sizeof p);
    p.text[sizeof p.text - 1] = 0;
    return p;
}

void dsg_panel_pattern_set(dsg_layouttype* layout, const dsg_panelpatterntype* pattern)
{
    std::memcpy(layout->reserved, pattern, sizeof *pattern);
}

int16_t dsg_design_prepare(ombr_methoddatatype* block, const char* cls, int16_t full)
{
    namespace d = dsg_prepare_detail;
    if (!block || !cls || !d::blockUsable(block))
        return -1;
    if (dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL)
        dsg_st.lpa_floor = 19.5f;
    d::fromBlock(block, cls);
    d::layoutDimensions();
    dsg_productfactstype facts;
    const bool known = dsg_product_memo_find(&facts);
    if (known) {
        d::takeSearchCode(facts.layout);
        dsg_st.twodampers = facts.twodampers;
        dsg_st.adj_ndes = facts.adj_ndes;
        dsg_st.damper_ndes = facts.damper_ndes;
        dsg_st.twochamber = facts.twochamber;
        dsg_st.searchcode_state = facts.searchcode_state;
    } else {
        dsg_layoutinputs_searchcode(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params);
        dsg_st.twodampers = qpca_has_two_dampers(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params);
        dsg_st.adj_ndes = qpca_adj_ndes(dsg_st.code);
        dsg_st.damper_ndes = qpca_damper_ndes(dsg_st.code);
        dsg_st.twochamber = dsg_has_second_chamber();
        // Neither the panel rows nor the block carry the search-code lengths.
        dsg_st.searchcode_state =
            dsg_search_code_check(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, 0, 0);
    }
    if (dsg_st.searchcode_state < 1)
        dsg_st.layoutflags = static_cast<int16_t>(dsg_st.layoutflags | 0x02);
    d::symbolSize(block);

    int16_t rc = 0;
    if (known) {
        rc = facts.records_result;
        std::memcpy(dsg_st.beamrec, facts.beamrec, sizeof facts.beamrec);
        std::memcpy(dsg_st.beamrec2, facts.beamrec2, sizeof facts.beamrec2);
        std::memcpy(dsg_st.flowsum, facts.flowsum, sizeof facts.flowsum);
    } else {
        rc = dsg_product_records(dsg_st.code, dsg_st.params);
        facts.twodampers = dsg_st.twodampers;
        facts.adj_ndes = dsg_st.adj_ndes;
        facts.damper_ndes = dsg_st.damper_ndes;
        facts.twochamber = dsg_st.twochamber;
        facts.searchcode_state = dsg_st.searchcode_state;
        facts.records_result = rc;
        facts.layout = dsg_layoutinputs;
        std::memcpy(facts.beamrec, dsg_st.beamrec, sizeof facts.beamrec);
        std::memcpy(facts.beamrec2, dsg_st.beamrec2, sizeof facts.beamrec2);
        std::memcpy(facts.flowsum, dsg_st.flowsum, sizeof facts.flowsum);
        dsg_product_memo_keep(facts);
    }
    if (rc != 0)
        return rc;
    dsg_room_fix(block);
    if (dsg_st.kind == DSG_KIND_PANEL) {
        rc = dsg_panel_supply_check(block);
        if (rc != 0)
            return rc;
    }
    dsg_user_limits_mask_apply(&block->userlimits);
    // A panel's kinds follow whether it carries air, so its air value must
    // be known before the installation lays the panels out: set from a
    // value of 0, a panel with air would stay a plain panel and the design
    // would find no supply panel.
    if (dsg_st.kind == DSG_KIND_PANEL)
        dsg_panel_values_read();
    d::installation(block);

    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        rc = dsg_prepare_beam_branch(block, full);
        if (rc != 0)
            return rc;
        break;
    case DSG_KIND_PANEL:
        dsg_prepare_panel_branch(block);
        break;
    case DSG_KIND_DIFFUSER:
        d::mixingBranch(block);
        break;
    case DSG_KIND_DISPLACEMENT:
        d::displacementBranch(block);
        break;
    case DSG_KIND_AIRFLOW:
        dsg_airflow_device_defaults(block, dsg_st.opcase);
        break;
    default:
        break;
    }
    d::installation(block);

    if (block->person.status == 0)
        dsg_person_init(&block->person);
    else
        dsg_person_reset(&block->person, dsg_st.category != 40, dsg_st.category == 40);
    dsg_st.layout = block->layout;
    return 0;
}

void dsg_room_fix(ombr_methoddatatype* block)
{
    dsg_roomdatatype& room = block->room;
    if (dsg_st.kind != DSG_KIND_BEAM && dsg_st.zunt_series && dsg_st.twochamber) {
        room.rds = room.rdw = 0.0f;
        room.rcs = room.rcw = 0;
    }
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    if (room.rcw == 1 && (state == 0 || state == 3)) {
        room.rdw = 0.0f;
        room.rcw = 0;
    }
}

int16_t dsg_product_records(const char* code, const char* params)
{
    const int16_t onFailure = dsg_st.kind == DSG_KIND_PANEL ? 0 : -1;
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, dsg_st.tdclass, code, params) != 0 || !dsg_prepare_detail::hasMatch(set.get()))
        return onFailure;
    if (dsg_st.kind == DSG_KIND_BEAM) {
        dsg_attr3611(dsg_st.dbh, set.get(), dsg_st.beamrec);
        if (dsg_st.twochamber) {
            char second[DSG_CODE_SIZE];
            dsg_second_chamber_code(second);
            DsgRecordSet set2;
            if (set2.open(dsg_st.dbh, dsg_st.tdclass, second, params) != 0 ||
                dsg_attr3611(dsg_st.dbh, set2.get(), dsg_st.beamrec2) != 1)
                return -1;
        }
        return 0;
    }
    const int rc = dsg_flow_summary_ex(dsg_st.dbh, code, params, dsg_st.subparams, dsg_st.flowmode, set.get(),
                                       dsg_st.flowsum);
    if (rc == 0 || dsg_st.kind == DSG_KIND_PANEL)
        return 0;
    return rc == DSG_NO_COMBINATION_DATA ? DSG_NO_COMBINATION_DATA : -1;
}
