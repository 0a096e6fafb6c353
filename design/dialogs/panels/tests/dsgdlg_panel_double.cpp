// The design core behind the panel dialogs in tests.
#include "dsgdlg_panel_double.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>

#include "coil/coil_panel.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/panels/dsgdlg_panel2.h"
#include "dialogs/panels/dsgdlg_panel_calls.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"

namespace dsgdlgtest {

// The doubles below read this one object at the moment they are called, so a test can change an
// answer while its dialog is open. enterPanelCore replaces it whole, which also empties the
// recorded calls.
PanelCore g_panel;

namespace dsgdlg_panel_double_detail {

// Records a copy of the design values first, then answers from g_panel. Only the entries with
// index 1 are filled. The result is filled even when the code reports a failure, so failing_flow
// is there for the message that needs it.
int16_t panelCapacity(int16_t, const dsg_valuestype* values, const dsg_layouttype*, double, double, double, double,
                      double, double, dsg_capacitytype* result)
{
    g_panel.calls.push_back(*values);
    result->group[1].water = g_panel.water;
    result->group[1].primary = g_panel.primary;
    result->massflow = g_panel.massflow;
    result->t_water_out[1] = g_panel.outlet;
    result->dp = g_panel.dp;
    result->flag = g_panel.laminar;
    result->failing_flow = g_panel.failing;
    return g_panel.code;
}
void panelData(const dsg_userlimitstype*, int16_t, float* data)
{
    // Copies all five floats, so the caller's array must have room for at least that many.
    std::memcpy(data, g_panel.data, sizeof g_panel.data);
}
void panelOutletRange(const dsg_roomdatatype*, const dsg_valuestype*, int16_t, const dsg_layouttype*, float, float,
                      float* lowest, float* highest)
{
    *lowest = g_panel.outletLow;
    *highest = g_panel.outletHigh;
}
int panelUninsulated(float, float)
{
    return g_panel.uninsulated;
}
int16_t panelWater(const dsg_layouttype* layout)
{
    // The water panels are the layout's own count, so the totals follow the layout: seven panels
    // at 100 W each show 700 W.
    return layout->nplain;
}
int panelRecalc(const dsg_valuestype*, const ombr_methoddatatype*)
{
    return 0;
}

} // namespace dsgdlg_panel_double_detail

void enterPanelCore()
{
    using namespace dsgdlg_panel_double_detail;
    unit_set_system("NORDIC");
    dsg_state_init(&dsg_st);
    dsg_layoutinputs_clear();
    dsg_dlgcore_hooks_reset();
    dsg_st.kind = 6;
    dsg_st.category = 90;
    g_panel = PanelCore{};
    // The double stands in for the panel calculation, which stores the
    // coverage ratio the dialogs show: start from none stored, not from
    // whatever an earlier design left.
    coil_last_value_store(0.0);
    // Only these two entries of the table are replaced. A test may replace another one itself,
    // because leavePanelCore resets the table.
    dsgdlg_beam_calls.capacity = panelCapacity;
    dsgdlg_beam_calls.beam_data = panelData;
    dsgdlg_panel_calls = {panelOutletRange, panelUninsulated, panelWater};
    dsgdlg_calls.design_recalc = panelRecalc;
    dsgdlg_statetype& s = dsgdlg_state;
    dsgdlg_state_clear(&s);
    s.room.rle = 10.0f;
    s.room.rwi = 5.0f;
    s.room.rhe = 3.0f;
    s.room.rhz = 1.8f;
    s.room.rdz = 0.5f;
    s.room.rts = 24.0f;
    s.room.rtw = 21.0f;
    s.room.rrs = 50.0f;
    s.room.rrw = 40.0f;
    s.room.rph = 600.0f;
    layout_init(&s.layout, 10.0f, 5.0f, 3.0f, 90);
    // Equal to the room height of 3 m, so the panel starts with no distance to the ceiling.
    s.layout.iih = 3.0f;
    s.values.inlet = 15.0f;
    s.values.outlet = 17.0f;
    s.values.panel_connection = 1;
}

// Undoes enterPanelCore. Some tests call the two again for each row of a table, so the pair must
// stay repeatable within one test.
void leavePanelCore()
{
    dsgdlg_beam_calls_reset();
    dsgdlg_panel_calls_reset();
    dsgdlg_calls_reset();
    dsgdlg_state_release(&dsgdlg_state);
    dsg_state_release(&dsg_st);
}

std::wstring unitText(int property, float value, int label)
{
    wchar_t text[64];
    unit_set_wsz(text, 64, property, value, label);
    return text;
}

int controlTop(HWND dlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // GetWindowRect gives screen coordinates. The rectangle is mapped as its two corner points,
    // hence the count of 2.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}

int recordedTop(int id)
{
    RECT r{};
    EXPECT_EQ(dsgdlg_panel2_recorded_rect(id, &r), 0) << id;
    return r.top;
}

void selectTab(HWND dlg, int id, int index)
{
    HWND tab = GetDlgItem(dlg, id);
    TabCtrl_SetCurSel(tab, index);
    // TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the notification is sent by hand, after the
    // selection has changed.
    NMHDR header{tab, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dlg, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
}

} // namespace dsgdlgtest
