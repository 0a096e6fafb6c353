// The analytic beam behind the beam dialogs' calculation seam, shared by
// the tests of dialogs 201 and 204, and the fixture that opens a dialog on
// a four-beam room with it.
#pragma once

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dialogs/tests/dsgdlg_test_room.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"

namespace dsgdlgtest {

// A call of the design core with the inputs it was given: the routine's
// name, the flow-data key (modes, boost state, second flow value, related
// code) where it takes one, the AQ position and opening, and the airflow
// and pressure it was asked at. The routines are "point", "split",
// "unsplit", "limits" (at the AQ position and opening), "chamber_limits"
// (at the opening), "nozzle_search", "nozzle_choose", "nozzle_minimum"
// (the induction class as mode), and the second chamber's "twin_point" and
// "twin_limits".
struct Call {
    std::string fn;
    int16_t mode = -1, mode2 = -1, boost = -1;
    float extra = 0.0f;
    std::string code;
    float aqpos = 0.0f, opening = 0.0f, airflow = 0.0f, pressure = 0.0f;
};
inline std::vector<Call> g_calls;

inline Call& record(const char* fn, const dsgdlg_flowkeytype* key = nullptr)
{
    Call call;
    call.fn = fn;
    if (key != nullptr) {
        call.mode = key->mode;
        call.mode2 = key->mode2;
        call.boost = key->boost;
        call.extra = key->extra;
        call.code = key->code;
    }
    g_calls.push_back(call);
    return g_calls.back();
}

// The calls of one routine, in order.
inline std::vector<Call> callsOf(const char* fn)
{
    std::vector<Call> found;
    for (const Call& c : g_calls)
        if (c.fn == fn)
            found.push_back(c);
    return found;
}

// The last call of the routine; a test failure and an empty call when
// there was none.
inline Call lastCall(const char* fn)
{
    const std::vector<Call> found = callsOf(fn);
    EXPECT_FALSE(found.empty()) << fn << " was not called";
    return found.empty() ? Call{} : found.back();
}

// The routines called, in order, from the first call of from on.
inline std::vector<std::string> callOrder(const char* from)
{
    std::vector<std::string> order;
    for (const Call& c : g_calls)
        if (!order.empty() || c.fn == from)
            order.push_back(c.fn);
    return order;
}

// A beam whose numbers can be worked out by hand: total pressure drop
// k q^2 per device (boost on: 1.25 k), chamber pressure 0.8 of it,
// LpA = 20 + 10 log10 q, air power 1.2 q (room - supply), water power
// 30 (room - inlet) per device.
struct Beam {
    double k = 0.05;
    int pointResult = 0;
    int soundResult = 0;
    int16_t capacityResult = 0;
    int16_t checkResult = 0;
    float checkAirflowPerDevice = 37.3f;
    float checkCapacity = 0.0f;   // W, the power the search reports
    float lowest = 10.0f, highest = 60.0f;
    int hasAq = 0;
    int coil = 1;
    int rowLimits = 0;
    int capacityCalls = 0;
    float outletOut = 16.27f;
    double lastHeight = 0.0;
    int aqForAirflowResult = 0;
    float lastMinPerDevice = 0.0f;
    float waterDropPa = 5000.0f;
    // The AQ positions the last point and the last split were asked at.
    float pointPosition = -1.0f, splitPosition = -1.0f;
    // The outlet water temperatures the row reaches at the lowest and the
    // highest water flow (cooling: the highest flow gives the lowest), and
    // the flows the range was asked for.
    float outletAtLowestFlow = 19.9f, outletAtHighestFlow = 14.5f;
    float outletFlowA = 0.0f, outletFlowB = 0.0f;
    const wchar_t* nozzleText = L"";
    // The product has the data of a perforated ceiling below it.
    int ceilingData = 0;
    // The airflow limits per device at an AQ position and opening: the
    // range above, its maximum scaled by the share.
    float limitsShare = 1.0f;
    // The AQ position a mode-3 solve finds (negative: it keeps the one
    // given).
    float solvedPosition = -1.0f;
    // A nozzle-chamber beam's chamber pressure pair (found or not).
    int chamberPairFound = 0;
    float chamberPair[2] = {20.0f, 150.0f};
    // The nozzle airflow per device below which the nozzles refuse it with
    // the induction off (0: any is enough).
    float leastNozzleAirflow = 0.0f;
    // The custom nozzle search: its result, and the product and nozzle
    // count the chosen nozzle brings.
    int nozzleResult = -1;
    const char* nozzleCode = "JEN/NOZZLE-7";
    int nozzleCount = 12;
};
inline Beam g_beam;

inline int beamPoint(const dsgdlg_flowkeytype* key, float* q, float* aqpos, float* opening, float* dp, float* pst)
{
    Call& call = record("point", key);
    call.aqpos = *aqpos;
    call.opening = *opening;
    call.airflow = *q;
    call.pressure = key->mode == 2 ? *pst : *dp;
    g_beam.pointPosition = *aqpos;
    if (g_beam.pointResult != 0)
        return -1;
    const double k = key->boost == 1 ? 1.25 * g_beam.k : g_beam.k;
    if (key->mode == 2) {
        *dp = *pst / 0.8f;
        *q = static_cast<float>(std::sqrt(*dp / k));
        return 0;
    }
    if (key->mode == 3) {
        if (g_beam.solvedPosition >= 0.0f)
            *aqpos = g_beam.solvedPosition;
        return 0;
    }
    *dp = static_cast<float>(k * *q * *q);
    *pst = 0.8f * *dp;
    return 0;
}
inline int beamSound(float q, float, float* lpa, float* nr, float* nc)
{
    *lpa = static_cast<float>(20.0 + 10.0 * std::log10(q));
    *nr = *lpa - 5.0f;
    *nc = *lpa - 7.0f;
    return g_beam.soundResult;
}
inline int16_t beamCapacity(int16_t, const dsg_valuestype* v, const dsg_layouttype* layout, double room, double, double,
                     double, double, double height, dsg_capacitytype* r)
{
    ++g_beam.capacityCalls;
    const int n = layout_count_devices(const_cast<dsg_layouttype*>(layout));
    // Both chambers' air enters the room.
    const double per = (v->qv1 + v->qv2) / (n > 0 ? n : 1);
    g_beam.lastHeight = height;
    r->group[1].primary = static_cast<float>(1.2 * per * (room - v->supply1));
    r->group[1].water = static_cast<float>(30.0 * (room - v->inlet));
    r->massflow = v->massflow_given ? v->massflow / n : 0.05f;
    r->t_water_out[1] = g_beam.outletOut;
    r->dp = g_beam.waterDropPa;
    r->t_air_out[1] = 20.0f;
    return g_beam.capacityResult;
}
inline int16_t beamCheck(const dsg_roomdatatype*, const dsg_layouttype* layout, const dsg_userlimitstype*,
                  dsg_valuestype* v, float* capacity, int16_t)
{
    *capacity = g_beam.checkCapacity;
    v->qv1 = g_beam.checkAirflowPerDevice * layout_count_devices(const_cast<dsg_layouttype*>(layout));
    v->supply1 = 15.0f;
    return g_beam.checkResult;
}
inline void beamDeviceRange(const dsg_valuestype*, const dsg_userlimitstype*, float* lo, float* hi)
{
    *lo = g_beam.lowest;
    *hi = g_beam.highest;
}
inline void beamRowRange(const dsg_valuestype*, int16_t n, const dsg_userlimitstype*, float* lo, float* hi)
{
    *lo = n * g_beam.lowest;
    *hi = n * g_beam.highest;
}
inline int beamSplit(const dsgdlg_flowkeytype* key, float opening, float aqpos, float total, float* nozzle, float* aq)
{
    Call& call = record("split", key);
    call.aqpos = aqpos;
    call.opening = opening;
    call.airflow = total;
    g_beam.splitPosition = aqpos;
    *nozzle = 0.8f * total;
    *aq = 0.2f * total;
    return 0;
}
inline int beamUnsplit(const dsgdlg_flowkeytype* key, float opening, float aqpos, float nozzle, float* total,
                       float* aq)
{
    Call& call = record("unsplit", key);
    call.aqpos = aqpos;
    call.opening = opening;
    call.airflow = nozzle;
    *total = nozzle / 0.8f;
    *aq = *total - nozzle;
    return 0;
}
inline int beamAq(float* lo, float* hi)
{
    *lo = 0.0f;
    *hi = 10.0f;
    return g_beam.hasAq;
}
inline int beamCoil()
{
    return g_beam.coil;
}
inline void beamData(const dsg_userlimitstype*, int16_t, float* d)
{
    const float data[5] = {0.01f, 0.1f, 14.0f, 18.0f, 500.0f};
    std::memcpy(d, data, sizeof data);
}
inline int beamChamber()
{
    return 1;
}
inline int beamRowLimits(float, float)
{
    return g_beam.rowLimits;
}
inline int beamNozzleTable()
{
    return -1;
}
inline int beamNozzleSearch(float q, float p, wchar_t* text)
{
    Call& call = record("nozzle_search");
    call.airflow = q;
    call.pressure = p;
    if (g_beam.nozzleResult == 0)
        return 0;
    std::wcscpy(text, L"#No nozzle");
    return -1;
}
// The chosen nozzle becomes the design's product, as the nozzle table
// makes it.
inline int beamNozzleChoose()
{
    record("nozzle_choose");
    std::strcpy(dsg_st.code, g_beam.nozzleCode);
    return g_beam.nozzleCount;
}
inline int beamPerson(HWND, dsg_persontype*, int)
{
    return -1;
}
inline int beamAqForAirflow(float q, float, float, float* aqpos)
{
    g_beam.lastMinPerDevice = q;
    *aqpos = 2.0f;
    return g_beam.aqForAirflowResult;
}

inline void beamOutletRange(const dsg_roomdatatype*, const dsg_valuestype*, int16_t, const dsg_layouttype*, float a,
                            float b, float* out1, float* out2)
{
    g_beam.outletFlowA = a;
    g_beam.outletFlowB = b;
    *out1 = g_beam.outletAtHighestFlow;
    *out2 = g_beam.outletAtLowestFlow;
}

inline void beamNozzleText(wchar_t* text, size_t size)
{
    std::wcsncpy(text, g_beam.nozzleText, size - 1);
    text[size - 1] = L'\0';
}

inline int beamCeilingData()
{
    return g_beam.ceilingData;
}

inline void beamLimits(const dsg_userlimitstype*, int16_t, float aqpos, float opening, float* lo, float* hi)
{
    Call& call = record("limits");
    call.aqpos = aqpos;
    call.opening = opening;
    *lo = g_beam.lowest;
    *hi = g_beam.highest * g_beam.limitsShare;
}

inline void beamChamberLimits(const dsg_userlimitstype*, int16_t, float opening, float* lo, float* hi)
{
    record("chamber_limits").opening = opening;
    *lo = g_beam.lowest;
    *hi = g_beam.highest * g_beam.limitsShare;
}

inline int beamChamberPressures(float* lo, float* hi)
{
    *lo = g_beam.chamberPair[0];
    *hi = g_beam.chamberPair[1];
    return g_beam.chamberPairFound ? 0 : -1;
}

inline int beamNozzleMinimum(int16_t induction, float q)
{
    Call& call = record("nozzle_minimum");
    call.mode = induction;
    call.airflow = q;
    return induction == 0 && q < g_beam.leastNozzleAirflow ? -1 : 0;
}

// Moves a slider of the dialog to the position as the user's drag ends.
inline void moveSlider(DialogDriver& d, int id, int position)
{
    HWND slider = GetDlgItem(d.dlg(), id);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

// The hand-worked beam behind the seam and a 8 x 5 x 3 m room with a
// 2 x 2 layout in the shared state, in the NORDIC unit system.
inline void useBeamDoubleState()
{
    unit_set_system("NORDIC");
    dsg_state_init(&dsg_st);
    dsg_layoutinputs_clear();
    dsg_dlgcore_hooks_reset();
    dsgdlg_optimize_forget();
    dsg_st.kind = 1;
    dsg_st.category = 10;
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    g_beam = Beam{};
    g_calls.clear();
    dsgdlg_beam_calls = {beamPoint,     beamSound,       beamCapacity, beamCheck,    beamDeviceRange,
                         beamRowRange,  beamSplit,       beamUnsplit,  beamAq,       beamCoil,
                         beamData,      beamChamber,     beamRowLimits, beamNozzleTable, beamNozzleSearch,
                         beamNozzleChoose, beamPerson,   beamAqForAirflow, beamOutletRange, beamNozzleText,
                         beamCeilingData, beamLimits,    beamChamberLimits, beamChamberPressures,
                         beamNozzleMinimum};
    dsgdlg_statetype& s = dsgdlg_state;
    dsgdlg_state_clear(&s);
    dsgdlgtest::setTestRoom(s, 10);
    s.room.rhz = 1.8f;
    s.room.rdz = 0.5f;
    s.room.rrs = 50.0f;
    s.room.rrw = 30.0f;
    s.layout.inc = 2;
    s.layout.inr = 2;
    s.values.qv1 = 100.0f;
    s.values.supply1 = 18.0f;
    s.values.inlet = 15.0f;
    s.values.outlet = 17.0f;
    s.values.massflow = 0.2f;
    s.values.massflow_given = 1;
    s.values.airflow_case = 1;
    s.values.boost = -1;
}

// A one-way beam's search-code check, as preparing the design and opening
// the dialog both take it from the beam's search-code record: its location
// patterns are 107 to 118 and each beam blows its first direction alone.
inline void useOneWayBeamSearchCode()
{
    dsg_st.searchcode_state = 1;
    dsgdlg_state.search_check = 1;
}

// The location tab of a one-way beam as a picture test draws it: the eight
// patterns offered, the first chosen, the layout's columns and rows shown,
// all three enabled.
template <class Driver>
void expectFirstLocationPattern(Driver& d, const wchar_t* columns, const wchar_t* rows)
{
    EXPECT_EQ(d.comboCount(173), 8);
    EXPECT_EQ(d.comboText(173, d.comboSelection(173)), L"1");
    EXPECT_EQ(d.comboText(174, d.comboSelection(174)), columns);
    EXPECT_EQ(d.comboText(175, d.comboSelection(175)), rows);
    for (int id : {173, 174, 175})
        EXPECT_TRUE(d.enabled(id)) << id;
}

// The movable-rows rule of the beam dialogs as rows of their tables, on the
// 8 x 5 m room of two by two one-way beams: after the opening and after a
// command the shared state tells whether the rows and the columns may be
// moved, from a trial placement of the layout: not across a device that
// comes within 0.3 m of a wall, always for a passive beam (category 40).
// A beam of category 30 in its first pattern stands 0.25 m from the far
// end wall, in its second 0.25 m from the first long wall. The flags start
// unset (-1), so a row sees them computed.
inline std::vector<TableRow> movableRowsRule()
{
    static const auto category = [](int16_t c) {
        return [c] {
            useOneWayBeamSearchCode();
            dsg_st.category = c;
            dsgdlg_state.values.category40 = c == 40;
            dsgdlg_state.layout.inc = 2;
            dsgdlg_state.layout.inr = 2;
            dsgdlg_state.rows_movable = dsgdlg_state.columns_movable = -1;
        };
    };
    static const auto movable = [](int32_t rows, int32_t columns) {
        return [rows, columns](DialogDriver&) {
            EXPECT_EQ(dsgdlg_state.rows_movable, rows) << "rows";
            EXPECT_EQ(dsgdlg_state.columns_movable, columns) << "columns";
        };
    };
    return {
        {"movable: every device clear of the walls", category(10), movable(1, 1), nullptr},
        {"movable: a column 0.25 m from the end wall", category(30), movable(1, 0), nullptr},
        {"movable: a passive beam whatever the walls", category(40), movable(1, 1), nullptr},
        {"movable: recomputed after a command", category(30),
         [](DialogDriver& d) {
             d.select(DSGDLG_PATTERN_ID, 1);
             movable(0, 1)(d);
         },
         nullptr},
    };
}

// The dialog state of a 8 x 5 x 3 m room with two by two beams and the
// analytic beam behind the seam.
class BeamFixture : public ::testing::Test {
protected:
    void SetUp() override { useBeamDoubleState(); }
    void TearDown() override
    {
        dsgdlg_beam_calls_reset();
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
    }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
    static int devices() { return layout_count_devices(&dsgdlg_state.layout); }
};

} // namespace dsgdlgtest
