// Entry point of the core library DLL.
#include <windows.h>

#include <commctrl.h>

#include "database/cvelda.h"
#include "database/qb_memory.h"
#include "drawing/control/qd_module.h"
#include "drawing/preview/dravel.h"
#include "geometry/kernel/gm_module.h"
#include "model/engine/qm_api.h"

namespace kestrum_main_detail {

// The library's modules in their start-up order.
void core_modules_init(HINSTANCE instance)
{
    INITCOMMONCONTROLSEX controls = {static_cast<DWORD>(sizeof controls), ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    QbEngine::disableWarningMessages();
    Gm::initSarnelModule();
    qd_init_module(instance);
    Qm::setWarningMode(0);
    dravel_module_init(instance);
}

} // namespace kestrum_main_detail

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        qb_memory_attach();
        kestrum_main_detail::core_modules_init(instance);
    } else if (reason == DLL_THREAD_DETACH) {
        qb_memory_thread_end();
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded by FreeLibrary. When the process ends, its threads are gone already and
        // shutting GDI+ down could wait on them, so the system reclaims everything instead.
        brenno_close();
        qb_memory_detach();
    }
    return TRUE;
}
