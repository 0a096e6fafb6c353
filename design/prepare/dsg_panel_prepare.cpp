// The panel branch of the design preparation: the panel values of the
// product, the panel pattern and the supply device check.
#include <cstdio>
#include <cstring>
#include <string>

#include "capacity/dsg_row_parts.h"
#include "coil/coil_panel.h"
#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "readers/dsg_tdcache.h"
#include "support/dsg_support.h"

namespace dsg_panel_prepare_detail {

float flowsumMinimum()
{
    float q = 0.0f;
    std::memcpy(&q, dsg_st.flowsum + 6, sizeof q);
    return q;
}

// The panels a split such as "2-1" holds: its group counts summed.
int panelsIn(const char* text)
{
    int sum = 0;
    for (int i = 0;; ++i) {
        const int16_t n = dsg_code_part_number(text, i);
        if (n == 0)
            return sum;
        sum += n;
    }
}

} // namespace dsg_panel_prepare_detail

int16_t dsg_panel_pattern_check(const ombr_methoddatatype* block)
{
    const dsg_panelpatterntype pattern = dsg_panel_pattern_get(&block->layout);
    return dsg_panel_prepare_detail::panelsIn(pattern.text) == dsg_device_count(&block->layout) ? 0 : -1;
}

void dsg_panel_pattern_reset(ombr_methoddatatype* block)
{
    dsg_panelpatterntype pattern = {};
    pattern.flag = 1;
    // The layout's pattern is not part of the design-data text: the split
    // the design dialog kept in the row's sections is, and it stays the
    // pattern while it still holds every panel.
    const dsg_panelrowtype& row = block->panelrows[block->modulerow];
    const std::string sections(row.pws, strnlen(row.pws, sizeof row.pws));
    if (row.pqd >= 1 && sections.size() < sizeof pattern.text &&
        dsg_panel_prepare_detail::panelsIn(sections.c_str()) == dsg_device_count(&block->layout)) {
        pattern.count = row.pqd;
        std::memcpy(pattern.text, sections.c_str(), sections.size());
        dsg_panel_pattern_set(&block->layout, &pattern);
        return;
    }
    pattern.count = dsg_device_count(&block->layout);
    // As many groups of one panel as the text holds ("1-1-...").
    const int most = static_cast<int>(sizeof pattern.text) / 2;
    const int groups = pattern.count < most ? pattern.count : most;
    for (int i = 0; i < groups; ++i)
        std::strcat(pattern.text, i == 0 ? "1" : "-1");
    dsg_panel_pattern_set(&block->layout, &pattern);
}

int16_t dsg_panel_supply_check(ombr_methoddatatype* block)
{
    if (dsg_st.kind != DSG_KIND_PANEL)
        return 0;
    std::memcpy(dsg_st.code3, dsg_st.code, sizeof dsg_st.code3);
    std::memcpy(dsg_st.params3, dsg_st.params, sizeof dsg_st.params3);
    dsg_st.pairs3 = dsg_st.pairs;
    const float qv_min = dsg_panel_prepare_detail::flowsumMinimum();
    if (!(qv_min > 0.05f))
        return 0;
    if (dsg_panel_has_type_st(0.05f, qv_min) == 1)
        return DSG_PANEL_SUPPLY_REQUIRED;
    // The supply panel's exhaust twin and the panel family's configuration.
    if (!dsg_code_has_e())
        dsg_panel_e_from_s();
    dsg_panel_e_params(block);
    dsg_panel_configure();
    return 0;
}

void dsg_panel_values_read(void)
{
    dsg_case_attrs(dsg_st.dbh, dsg_st.code, dsg_st.params, &dsg_st.panel_value, &dsg_st.panel_pressure);
    // The case's panel value is the inner diameter of the panel's water pipe
    // (mm), which the sections' water pressure drop is worked with.
    dsg_st.panel_pipe_d = dsg_st.panel_value;
    // Only a panel whose flow data reach an airflow carries air.
    float lowest = 0.0f, highest = 0.0f;
    if (dsg_qv_range(dsg_st.tdclass, dsg_st.code, dsg_st.params, &lowest, &highest) != 0 || lowest < 0.05f)
        dsg_st.panel_value = 0.0f;
}

void dsg_panel_sections_default(ombr_methoddatatype* block)
{
    dsg_panelrowtype& row = block->panelrows[block->modulerow];
    // The connection the panel dialog preselects: the water shared by the
    // groups' pressure loss.
    if (row.pwp != 1 && row.pwp != 2)
        row.pwp = 1;
    if (row.pqd >= 1 && row.pws[0])
        return;
    // No sections yet: the panel pattern's groups, each a section in
    // parallel, as the layout's panel lists were built from it.
    const dsg_panelpatterntype pattern = dsg_panel_pattern_get(&block->layout);
    int16_t groups = 0;
    while (dsg_code_part_number(pattern.text, groups) != 0)
        ++groups;
    if (groups < 1)
        return;
    row.pqd = groups;
    std::memset(row.pws, 0, sizeof row.pws);
    std::strncpy(row.pws, pattern.text, sizeof row.pws - 1);
}

void dsg_prepare_panel_branch(ombr_methoddatatype* block)
{
    dsg_panel_values_read();
    dsg_st.panel_all_counts =
        coil_panel_pipe_length(dsg_st.dbh, dsg_st.code, dsg_st.params, dsg_st.opcase) > 0.001 ? 1 : 0;
    // When the supply and exhaust panels carry water too, the water sections
    // group every panel in slot order, not the plain panels alone.
    dsg_layoutinputs.panels_slot_order = dsg_st.panel_all_counts;
    if (dsg_panel_pattern_get(&block->layout).flag == 0 || dsg_panel_pattern_check(block) != 0)
        dsg_panel_pattern_reset(block);
    dsg_panel_sections_default(block);

    dsg_panelrowtype& row = block->panelrows[block->modulerow];
    const int16_t opcase = dsg_st.opcase;
    const dsg_row_parts::PanelPart cool = dsg_row_parts::panelPart(row, false);
    const dsg_row_parts::PanelPart heat = dsg_row_parts::panelPart(row, true);
    if (cool.flag1.get() <= 0 && opcase == 0)
        dsg_panel_air_cooling_defaults(block);
    if (heat.flag1.get() <= 0 && (opcase == 1 || opcase == 2))
        dsg_panel_air_heating_defaults(block);
    if (opcase == 0)
        dsg_panel_water_cooling_defaults(block);
    else
        dsg_panel_water_heating_defaults(block, opcase);
}
