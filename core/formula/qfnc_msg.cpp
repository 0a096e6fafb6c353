// The reporting point of the formula language and its warning mode.
#include "formula/qfnc.h"
#include "formula/qfnc_internal.h"

namespace {
int16_t g_warningMode = 0;
qfnc_msg_hook g_hook = nullptr;
void* g_hookContext = nullptr;
thread_local qfnc::ReportRoute::Routine t_route = nullptr;
} // namespace

qfnc::ReportRoute::ReportRoute(Routine routine) : previous_(t_route)
{
    t_route = routine;
}

qfnc::ReportRoute::~ReportRoute()
{
    t_route = previous_;
}

// Shows nothing whatever the warning mode: callers act on the result codes.
// The hook lets a test (or a host that wants a log) see the texts.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_msg(HWND window, const char* text, const char* detail)
{
    if (g_hook) g_hook(text ? text : "", detail ? detail : "", g_hookContext);
    if (t_route) t_route(window, text ? text : "", detail ? detail : "");
}

KESTRUM_CAPI int16_t KESTRUM_STDCALL qfnc_set_warningmode(int16_t mode)
{
    g_warningMode = mode;
    return g_warningMode;
}

KESTRUM_CAPI void qfnc_set_msg_hook(qfnc_msg_hook hook, void* context)
{
    g_hook = hook;
    g_hookContext = context;
}
