// Entry point of the core library DLL.
#include <windows.h>

#include "drawing/preview/dravel.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        dravel_module_init(instance);
    return TRUE;
}
