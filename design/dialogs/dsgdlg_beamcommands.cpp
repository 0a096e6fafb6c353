// The commands the beam design dialogs (201, 204 and 207) give alike: one
// switch, so that no dialog lacks one of them.
#include "dialogs/dsgdlg_beam.h"

#include "dialogs/dsgdlg_shared.h"
#include "eto/eto_jetdebug.h"
#include "eto/eto_manager.h"

int dsgdlg_beam_common_command(HWND dialog, int id, const dsgdlg_beamcommontype* common)
{
    dsgdlg_statetype& s = *common->state;
    dsg_valuestype& v = s.values;
    switch (id) {
    case 241:
        eto_jet_debug_dlg(dialog);
        return 1;
    case 242:
        eto_velda_manager_open(dialog);
        return 1;
    case 245:
        s.layout.ivf ^= 1;
        common->recalc(dialog);
        return 1;
    case 321:
    case 322: {
        const uint8_t mode = static_cast<uint8_t>(id - 321);
        // The radios' group runs through the edits and labels between them,
        // which the dialog lays out again: the button's own unchecking of
        // its partner cannot be relied on.
        CheckRadioButton(dialog, 321, 322, id);
        if (mode != v.massflow_given) {
            v.massflow_given = mode;
            common->water_switch(dialog);
            common->recalc(dialog);
        }
        return 1;
    }
    case 331:
    case 332:
        s.layout.ivp = static_cast<int16_t>(id - 331);
        CheckRadioButton(dialog, 331, 332, id);
        if (dsg_st.eto_beam)
            common->view_recalc(dialog);
        return 1;
    case 504:
        dsgdlg_room_absorption(dialog, &s.room);
        return 1;
    case 520:
        dsgdlg_save_default_room(dialog, &s, common->room_page);
        return 1;
    case 521:
        dsgdlg_restore_default_room(dialog, &s, common->room_page);
        return 1;
    default:
        return 0;
    }
}
