// Entry point of the application support library.
#include "qa_main.h"

#include <objidl.h>

#include <gdiplus.h>

#include "downloads/qa_pyrrin_fetch.h"
#include "env/qa_appenv.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "hint/qa_hint.h"
#include "listwnd/qlw.h"
#include "gwlbhdr.h"
#include "gwstate.h"
#include "pictures/qa_bmpwnd.h"

namespace qa_main_detail {

constexpr char kCaption[] = "Tav";

// The notification hook pair of a GDI+ started without its background thread.
struct GdiplusHook {
    Gdiplus::NotificationUnhookProc unhook = nullptr;
    ULONG_PTR token = 0;
    bool started = false;
};

GdiplusHook& gdiplus_hook()
{
    static GdiplusHook hook;
    return hook;
}

// Without the background thread, so neither start-up nor shut-down (both run
// under the loader lock) waits for a thread; the hook takes the thread's part.
void gdiplus_start()
{
    Gdiplus::GdiplusStartupInput input;
    input.SuppressBackgroundThread = TRUE;
    Gdiplus::GdiplusStartupOutput output{};
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, &output) != Gdiplus::Ok)
        return;
    GdiplusHook& hook = gdiplus_hook();
    if (output.NotificationHook && output.NotificationHook(&hook.token) != Gdiplus::Ok) {
        Gdiplus::GdiplusShutdown(token);
        return;
    }
    hook.unhook = output.NotificationUnhook;
    hook.started = true;
    qa_env().gdiplustoken = token;
}

void gdiplus_stop()
{
    GdiplusHook& hook = gdiplus_hook();
    if (!hook.started)
        return;
    if (hook.unhook)
        hook.unhook(hook.token);
    Gdiplus::GdiplusShutdown(qa_env().gdiplustoken);
    hook = GdiplusHook{};
    qa_env().gdiplustoken = 0;
}

} // namespace qa_main_detail

void qa_library_attach(HINSTANCE instance)
{
    qa_main_detail::gdiplus_start();
    gwinit(instance);
    gwLBheader_registerclass();
    qlw_registerclass(instance);
    tooltip_registerclass(instance);
    // The hosts register the bitmap control at their start as well; the
    // class is registered once.
    gdi_bmpw_registerclass(instance);
    gwst.caption = qa_main_detail::kCaption;
    qa_download_cache_clear();
}

void qa_library_detach(HINSTANCE instance, bool freed)
{
    qa_download_cache_clear();
    qafont_release_all();
    qapen_release_all();
    gwlib_release();
    if (!freed)
        return;
    // Classes outlive their library; a later load must register them anew
    // with its own window procedures.
    UnregisterClassW(L"GWLBHDR", instance);
    UnregisterClassW(L"QLISTWND", instance);
    UnregisterClassW(L"QTBHINT", instance);
    UnregisterClassW(L"QBMPWND", instance);
    qa_main_detail::gdiplus_stop();
}

int qa_gdiplus_running(void)
{
    return qa_main_detail::gdiplus_hook().started ? 1 : 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        qa_library_attach(instance);
    else if (reason == DLL_PROCESS_DETACH)
        // reserved is null when FreeLibrary unloads the library; otherwise the
        // process is ending, its other threads are gone and the system reclaims
        // everything.
        qa_library_detach(instance, reserved == nullptr);
    return TRUE;
}
