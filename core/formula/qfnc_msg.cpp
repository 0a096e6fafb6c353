// The reporting point of the formula language and its warning mode.
#include "formula/qfnc.h"

namespace {
int16_t g_warningMode = 0;
qfnc_msg_hook g_hook = nullptr;
void* g_hookContext = nullptr;
} // namespace

// Shows nothing whatever the warning mode: callers act on the result codes.
// The hook lets a test (or a host that wants a log) see the texts.
KESTRUM_CAPI void KESTRUM_STDCALL qfnc_msg(HWND, const char* text, const char* detail)
{
    if (g_hook) g_hook(text ? text : "", detail ? detail : "", g_hookContext);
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
