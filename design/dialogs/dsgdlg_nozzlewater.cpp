// Dialog 207's switch between the two water inputs.
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_nozzle.h"

void dsgdlg_nozzle_water_mode_switch(HWND dialog)
{
    const int n = dsgdlg_nozzle_devices();
    if (n < 1)
        return;
    // The water inputs are the normal operation's, whichever position is
    // shown: the Min and Boost positions are rated with the mass flow the
    // normal one gives, and the Min position may have no figures at all.
    // The results take the room temperature at the device too.
    dsg_valuestype& v = dsgdlg_nozzle.state->values;
    const int16_t shown = v.airflow_case;
    v.airflow_case = 1;
    dsgdlg_beam_water_convert(dialog, dsgdlg_nozzle.state, n, dsgdlg_nozzle.water_min, dsgdlg_nozzle.water_max, 0);
    v.airflow_case = shown;
}
