// Entry point of the CAD export module.
#include <windows.h>

#include "base/cadexp_module.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        cadexp_module_attach(instance);
    else if (reason == DLL_PROCESS_DETACH)
        cadexp_module_detach();
    return TRUE;
}
