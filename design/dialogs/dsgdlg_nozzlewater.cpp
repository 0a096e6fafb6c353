// Dialog 207's switch between the two water inputs.
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_nozzle.h"

void dsgdlg_nozzle_water_mode_switch(HWND dialog)
{
    const int n = dsgdlg_nozzle_devices();
    if (n < 1)
        return;
    dsgdlg_beam_water_convert(dialog, dsgdlg_nozzle.state, n, dsgdlg_nozzle.water_min, dsgdlg_nozzle.water_max);
}
