// Entry point of the core library DLL.
#include <windows.h>

#include "drawing/control/qd_module.h"
#include "drawing/preview/dravel.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        qd_init_module(instance);
        dravel_module_init(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded by FreeLibrary. When the process ends, its threads are gone already and
        // shutting GDI+ down could wait on them, so the system reclaims everything instead.
        qd_close_module();
    }
    return TRUE;
}
