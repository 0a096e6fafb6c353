// The update run: not yet part of this build, so it refuses visibly.
#include "ruvex_update.h"

#include "gwmsg.h"

int ruvex_update(HWND owner, int16_t)
{
    gwmsg_info(owner, "This update manager cannot update yet: nothing was changed.");
    return -1;
}
