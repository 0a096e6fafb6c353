// Entry point of the catalogue library: its copy of the gw library is set up
// when the library is loaded and released when it is unloaded.
#include <windows.h>

#include "gwlbhdr.h"
#include "gwstate.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gwinit(instance);
        gwLBheader_registerclass();
        gwst.caption = "Tav";
    } else if (reason == DLL_PROCESS_DETACH) {
        gwlib_release();
    }
    return TRUE;
}
