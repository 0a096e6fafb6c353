// Entry point of the attenuation table method library.
#include <windows.h>

#include "plg_module.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        plg_module_attach(instance);
    else if (reason == DLL_PROCESS_DETACH)
        plg_module_detach();
    return TRUE;
}
