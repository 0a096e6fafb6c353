/*
 * Sets up and releases the gw library for a plug-in and opens the technical database from its two
 * files.
 */
#include "plg_module.h"

#include "acoustics/qpca_soundbands.h"
#include "db/qtd_database.h"
#include "gwstate.h"
#include "memo/qa_findfile.h"
#include "units/qa_units.h"

void plg_module_attach(HINSTANCE instance)
{
    gwinit(instance);
    gwst.caption = "TAV";
    gwshade_registerclass();
}

void plg_module_detach(void)
{
    gwlib_release();
}

int16_t dsg_tavqtd_open(void)
{
    // Done ahead of the early return, so calls that find the database open pass the attenuation on
    // too.
    qpca_setroomdamp(unit_active_room_attenuation());
    const int16_t handle = qtd_gethandle();
    if (handle >= 0)
        return handle;
    char ddq[300];
    char qtd[300];
    if (!qa_findfile(ddq, "TAVQTD.DDQ", 1) || !qa_findfile(qtd, "TAVQTD.QTD", 1))
        return -1;
    return qtd_open_database(ddq, qtd);
}
