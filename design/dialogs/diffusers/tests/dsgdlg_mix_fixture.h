// The design record and shared state both diffuser dialog pairs open on in
// the tests: a ceiling diffuser (category 61) in an 8 x 5 x 3 m room at 24
// (cooling, 1000 W) and 21 degC (heating, 600 W), supply at 16 degC within
// 12 ... 24 degC, adjustment 50 within 20 ... 100 and no blow angle.
#pragma once

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_test_room.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"

namespace mixtest {

inline void prepareDiffuserState(dsgdlg_statetype& s)
{
    unit_set_system("NORDIC");
    dsg_state_init(&dsg_st);
    dsg_layoutinputs_clear();
    dsg_dlgcore_hooks_reset();
    dsgdlg_optimize_forget();
    dsg_st.kind = 3;
    dsg_st.category = 61;
    dsgdlg_state_clear(&s);
    dsgdlgtest::setTestRoom(s, 61);
    s.values.supply1 = 16.0f;
    s.values.outer_pos = 50.0f;
    s.values.outer_min = 20.0f;
    s.values.outer_max = 100.0f;
    s.values.inner_pos = DSG_VALUES_UNSET;
    s.supply_range[0] = 12.0f;
    s.supply_range[1] = 24.0f;
}

} // namespace mixtest
