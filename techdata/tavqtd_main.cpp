// Entry point of the technical data library DLL: the gw library's start and
// end, and the technical database closed when the library is unloaded.
#include <windows.h>

#include "db/qtd_database.h"
#include "gwstate.h"
#include "silencers/qpsi.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gwinit(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        qtd_close();
        qpsi_release();
        gwlib_release();
    }
    return TRUE;
}
