// Times the capacity calculation on the sample data (bin\data beside the
// program): beams of the curve and the formula model with the mass flow or
// the temperatures given (first call with empty caches and repeated calls),
// sectioned panels of 1 to 16 sections (doubling) and 20 with equal pressure
// drop and temperatures given, and the airflow step search of a design row.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "coil/coil_prepare.h"
#include "coil/coil_techdata.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "database/velda_access.h"

namespace dsg_capacity_bench_detail {

using Clock = std::chrono::steady_clock;

double cbSeconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Cuts the program's path after its last separator. If there is none, npos + 1 wraps to 0, the
// whole text is erased and the path becomes relative.
std::wstring cbDataPath(const wchar_t* name)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"data\\" + name;
}

// Empties the coil, preparation, VOJ attribute and technical data caches together; one left filled
// would make the next first call look faster than it is.
void cbClearCaches()
{
    coil_techdata_cache_clear();
    coil_prepare_caches_clear();
    beam_techdata_attr1315_clear();
    dsg_tdcache_clear();
}

// The flow and the outlet temperature are both filled in, and massflow_given alone decides which
// one the calculation uses. The position fields get the unset mark because the 0 of the memset
// would be a value.
void cbValues(dsg_valuestype* v, bool massflow)
{
    std::memset(v, 0, sizeof *v);
    v->boost = 1;
    v->airflow_case = 1;
    v->chamber1 = 80.0f;
    v->qez1 = v->qez2 = 50;
    v->massflow_given = massflow ? 1 : 0;
    v->massflow = 0.05f;
    v->inlet = 14.0f;
    v->outlet = 15.5f;
    v->qv1 = 30.0f;
    v->supply1 = 16.0f;
    v->outer_pos = v->inner_pos = v->damper_pos = v->aq_split = DSG_VALUES_UNSET;
}

void cbBeam(int16_t handle, const char* code, bool massflow)
{
    dsg_state_init(&dsg_st);
    dsg_st.dbh = handle;
    dsg_st.kind = DSG_KIND_BEAM;
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, code);
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400");
    dsg_st.beam_coil_len = 2250;
    dsg_valuestype v;
    cbValues(&v, massflow);
    dsg_layouttype layout = {};
    layout.nsupply = 1;
    dsg_capacitytype r;
    // Done after the setup and directly before the clock starts, so the first call pays for all
    // the loading and the 200 calls after it run on filled caches.
    cbClearCaches();
    auto t0 = Clock::now();
    const int16_t first_code = beam_capacity_calc(0, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r);
    const double first = cbSeconds(t0);
    const int n = 200;
    t0 = Clock::now();
    for (int i = 0; i < n; ++i)
        beam_capacity_calc(0, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r);
    const double each = cbSeconds(t0) / n;
    // The ratio is repeated time over first time; the smaller it is, the more the caches save.
    std::printf("%-16s %-12s code %3d  first %9.1f us  repeated %9.1f us  ratio %.3f\n", code,
                massflow ? "mass flow" : "temperatures", first_code, first * 1e6, each * 1e6, each / first);
    dsg_state_release(&dsg_st);
}

// One timing of a panel row of the given sections; the result's flow,
// outlet and mean water power show that it does not change with the speed.
double cbPanels(int16_t handle, int sections, const char* scale)
{
    dsg_state_init(&dsg_st);
    dsg_st.dbh = handle;
    dsg_st.kind = DSG_KIND_PANEL;
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "MUQ/S-600-2400");
    std::strcpy(dsg_st.params, "S=S|W=600|L=2400");
    dsg_st.panel_pipe_d = 15.0f;
    dsg_st.panel_all_counts = 1;
    // Splits each text into a key of one letter and the value after the equals sign: "W=600" gives
    // W and 600. A longer key would not fit this split.
    for (const char* kv : {"W=600", "L=2400"}) {
        qa_propar& p = dsg_st.pairs.pairs[dsg_st.pairs.count++];
        std::memcpy(p.key, kv, 1);
        std::strcpy(p.value, kv + 2);
    }
    dsg_valuestype v;
    cbValues(&v, false);
    v.qv1 = 0.0f;
    v.inlet = 15.0f;
    v.outlet = 16.5f;
    v.panel_connection = 1;
    v.section_count = static_cast<int16_t>(sections);
    dsg_layouttype layout = {};
    std::string text;
    // Builds two panels per section. Three sections give the text "2-2-2", and panel p of section
    // s sits in slot 2 * s + p, so section 1 fills slots 2 and 3. nsupply below must match this
    // count.
    for (int s = 0; s < sections; ++s) {
        text += (s ? "-" : "") + std::string("2");
        for (int p = 0; p < 2; ++p) {
            layout.ig[2 * s + p] = static_cast<int16_t>(s);
            layout.ij[2 * s + p] = static_cast<int16_t>(p);
        }
    }
    layout.nsupply = static_cast<int16_t>(2 * sections);
    // The last byte is never written and is still 0 from the memset in cbValues, so the text is
    // terminated.
    std::strncpy(v.section_text, text.c_str(), sizeof v.section_text - 1);
    dsg_capacitytype r;
    // An untimed call that fills the caches, so the three timed ones measure calculation and not
    // loading.
    beam_capacity_calc(0, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r);
    const int n = 3;
    const auto t0 = Clock::now();
    int16_t code = 0;
    for (int i = 0; i < n; ++i)
        code = beam_capacity_calc(0, &v, &layout, 24.0, 25.0, 50.0, 6.0, 4.0, 2.7, &r);
    const double each = cbSeconds(t0) / n;
    std::printf("panels %2d sections %4s  code %3d  %10.1f us per calculation  %9.1f us per section"
                "  (%.6f kg/s, %.4f C, %.3f W)\n",
                sections, scale, code, each * 1e6, each * 1e6 / sections, r.massflow, r.t_water_out[1],
                r.group[1].water);
    dsg_state_release(&dsg_st);
    return each;
}

void cbRowCheck(int16_t handle)
{
    dsg_state_init(&dsg_st);
    dsg_st.dbh = handle;
    dsg_st.kind = DSG_KIND_BEAM;
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400");
    dsg_st.beam_coil_len = 2250;
    const float lo = 6.0f, hi = 20.0f;
    // Two floats placed back to back at byte offsets 10 and 14. memcpy is used because such an
    // offset need not be aligned for a float.
    std::memcpy(dsg_st.beamrec + 10, &lo, sizeof lo);
    std::memcpy(dsg_st.beamrec + 14, &hi, sizeof hi);
    dsg_valuestype v;
    cbValues(&v, true);
    dsg_layouttype layout = {};
    layout.nsupply = 1;
    dsg_roomdatatype room = {};
    room.rts = 24.0f;
    room.rds = 1.0f;
    room.rrs = 50.0f;
    room.rle = 6.0f;
    room.rwi = 4.0f;
    room.rhe = 2.7f;
    room.rpc = 1.0e6f;
    float cap = 0.0f;
    const auto t0 = Clock::now();
    const int16_t code = beam_design_row_check(&room, &layout, nullptr, &v, &cap, DSG_SEARCH_AIRFLOW, 0);
    const double total = cbSeconds(t0);
    // The check receives v by pointer and leaves the airflow it ended on in qv1. Counted in steps
    // of 1 from 13, an end at 20 makes 8 steps.
    const double steps = v.qv1 - 13.0 + 1.0;
    std::printf("row check by airflow  code %d  %.0f steps  %9.1f us  %9.1f us per step\n", code, steps, total * 1e6,
                total * 1e6 / steps);
    dsg_state_release(&dsg_st);
}

} // namespace dsg_capacity_bench_detail

int main()
{
    using namespace dsg_capacity_bench_detail;
    const qb_file_handle db = qbopendatabasew(cbDataPath(L"TAVQTD.DDQ").c_str(), cbDataPath(L"TAVQTD.QTD").c_str(), 0);
    if (db < 0) {
        std::printf("the sample technical database is missing\n");
        return 1;
    }
    // The capacity functions take the handle as int16_t; the negative error value has been dealt
    // with before it is narrowed.
    const int16_t handle = static_cast<int16_t>(db);
    for (const char* code : {"JEN/A-125-2400", "QOK/A-125-2400"})
        for (bool massflow : {true, false})
            cbBeam(handle, code, massflow);
    std::printf("sectioned panels, equal drop, temperatures given: aim 20 sections under 100 ms, the time per "
                "section not growing with the sections\n");
    // The section count doubles from line to line, so growth shows at once: the time per section
    // should stay level while the total doubles.
    for (int sections : {1, 2, 4, 8, 16}) {
        char scale[8];
        std::snprintf(scale, sizeof scale, "x%d", sections);
        cbPanels(handle, sections, scale);
    }
    const double twenty = cbPanels(handle, 20, "");
    // The time is in seconds, so 0.1 is the 100 ms aim. Missing it only changes the printed word,
    // not the exit code.
    std::printf("20 sections: %.1f ms (aim under 100 ms): %s\n", twenty * 1e3, twenty < 0.1 ? "met" : "not met");
    cbRowCheck(handle);
    return 0;
}
