// The library's warning switch.
#include "base/qpca_warning.h"

#include "gwmsg.h"

namespace {

// Keeps one owner window and one mode for all callers; texts pass only while the mode is nonzero.
HWND gOwner = nullptr;
int16_t gMode = 0;

} // namespace

void qpca_setwarningmode(HWND owner, int16_t mode)
{
    gOwner = owner;
    gMode = mode;
}

void qpca_msg(const char* text)
{
    if (gMode != 0)
        gwmsg_info(gOwner, text);
}
