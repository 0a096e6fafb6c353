// Entry point of the design module DLL.
#include <windows.h>

#include "entry/dsg_entry.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        dsg_module_attach(instance);
    else if (reason == DLL_PROCESS_DETACH)
        dsg_module_detach();
    return TRUE;
}
