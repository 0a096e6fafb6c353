// Load and unload of the design module.
#include "entry/dsg_entry.h"

#include "drawing/control/qd_module.h"
#include "gwext/gwstatic.h"
#include "gwstate.h"
#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"

gwarray qsel_beams_results;
gwarray qsel_320_results;

void dsg_module_attach(HINSTANCE instance)
{
    gwinit(instance);
    gwst.caption = "TAV";
    gwshade_registerclass();
    gwstatic_registerclass();
    qd_register_wndclasses(instance);
    locwnd_registerclass(instance);
    // Both result arrays are set up once per load, with the element size their dialogs report, and
    // are released in detach, so their storage is not tied to a single method call.
    gwarray_init(&qsel_beams_results, qsel_beams_result_size());
    gwarray_init(&qsel_320_results, qsel_320_result_size());
}

void dsg_module_detach(void)
{
    gwlib_release();
    gwarray_release(&qsel_beams_results);
    gwarray_release(&qsel_320_results);
}
