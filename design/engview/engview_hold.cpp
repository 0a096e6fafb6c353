// The engine call's read of the technical database.
#include "engview/engview_hold.h"

#include "db/qtd_database.h"

namespace engview_hold_detail {

int g_depth = 0;
bool g_reading = false;

} // namespace engview_hold_detail

void engview_hold_read(void)
{
    namespace d = engview_hold_detail;
    // The first row of a hold begins the read; later rows find the flag set, and a failed begin
    // leaves it clear, so the next row tries again.
    if (d::g_depth > 0 && !d::g_reading && qtd_gethandle() >= 0)
        d::g_reading = qtd_beginread() >= 0;
}

EngviewCallHold::EngviewCallHold()
{
    ++engview_hold_detail::g_depth;
}

EngviewCallHold::~EngviewCallHold()
{
    namespace d = engview_hold_detail;
    // Inner holds just lower the depth.
    if (--d::g_depth == 0 && d::g_reading) {
        qtd_endread();
        d::g_reading = false;
    }
}
