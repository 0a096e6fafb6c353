// The installed operations of the interaction modes.
#include "drawing/control/qd_mode_hooks.h"

namespace {
qd_mode_hooks g_hooks{};
}

void qd_mode_set_hooks(const qd_mode_hooks* hooks)
{
    g_hooks = hooks ? *hooks : qd_mode_hooks{};
}

const qd_mode_hooks* qd_mode_get_hooks(void)
{
    return &g_hooks;
}
