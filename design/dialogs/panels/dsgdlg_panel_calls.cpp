// The design core's routines behind the panel dialogs.
#include "dialogs/panels/dsgdlg_panel_calls.h"

#include "beams/beam_water_defaults.h"
#include "support/dsg_support.h"

namespace dsgdlg_panel_calls_detail {

constexpr dsgdlg_panelcallstype kCore = {beam_row_capacity_rounded, dsg_panel_has_type_st, dsg_device_count};

} // namespace dsgdlg_panel_calls_detail

dsgdlg_panelcallstype dsgdlg_panel_calls = dsgdlg_panel_calls_detail::kCore;

void dsgdlg_panel_calls_reset(void)
{
    dsgdlg_panel_calls = dsgdlg_panel_calls_detail::kCore;
}
