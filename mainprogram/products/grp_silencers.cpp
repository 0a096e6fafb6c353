// The design module's own-silencer list (command 128) and the user
// silencers read at start-up from beside the technical database.
#include "grp_glue.h"

#include <windows.h>

#include "memo/qa_findfile.h"
#include "mlib_host.h"
#include "silencers/qpsi.h"

int dsg_custom_silencers(HWND owner)
{
    return mlib_custom_silencer_list(owner);
}

void app_own_silencers(HWND owner)
{
    dsg_custom_silencers(owner);
}

void app_read_silencers()
{
    char ddq[MAX_PATH] = "";
    if (qa_findfile(ddq, "TAVQTD.DDQ", 0))
        qpsi_read_silencers(ddq);
}
