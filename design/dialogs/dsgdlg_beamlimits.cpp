// Set limits of the beam design dialogs: the user limits dialog, opened
// with the limits the user has not set pre-filled from the product, so that
// switching a limit on starts from what the product allows.
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_shared.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_limits.h"

void dsgdlg_beam_set_limits(HWND dialog)
{
    dsgdlg_statetype& s = dsgdlg_beam_state();
    dsg_userlimitstype& u = s.userlimits;
    const int16_t mask = dsg_user_limit_mask();
    const bool heat = dsgdlg_beam_heating();
    const int16_t flags = heat ? u.usw : u.uss;
    if (mask & (0x10 | 0x20)) {
        float data[5] = {};
        dsgdlg_beam_calls.beam_data(&u, dsg_st.opcase, data);
        if ((flags & 0x10) == 0) {
            (heat ? u.uw1 : u.um1) = data[0];
            (heat ? u.uw2 : u.um2) = data[1];
        }
        if ((flags & 0x20) == 0) {
            (heat ? u.uv1 : u.ut1) = data[2];
            (heat ? u.uv2 : u.ut2) = data[3];
        }
    }
    if ((mask & 4) && ((u.uss | u.usw) & 4) == 0) {
        u.uc1 = 0.0f;
        u.uc2 = 99999.0f;
        // A nozzle-chamber beam starts from its product's pair.
        float lowest = 0.0f, highest = 0.0f;
        if (s.values.class4 && dsgdlg_beam_calls.chamber_pressures(&lowest, &highest) == 0) {
            u.uc1 = lowest;
            u.uc2 = highest;
        }
    }
    if ((mask & 2) && ((u.uss | u.usw) & 2) == 0) {
        float lowest = 0.0f, highest = 0.0f;
        dsgdlg_beam_calls.row_range(&s.values, 1, &u, &lowest, &highest);
        u.uq1 = lowest;
        u.uq2 = highest;
    }
    if ((mask & 0x40) && (flags & 0x40) == 0) {
        (heat ? u.uv5 : u.ut5) = s.supply_range[0];
        (heat ? u.uv6 : u.ut6) = s.supply_range[1];
    }
    if (eto_user_limits_dlg(dialog, &u) == 0)
        dsgdlg_beam_update_results(dialog, 0, 2);
}
