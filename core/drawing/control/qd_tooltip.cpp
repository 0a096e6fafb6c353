// Closing the tooltip.
#include "drawing/control/qd_tooltip.h"

// Kills the timer before destroying the window, and resets both fields so that a repeated call
// does nothing.
void qd_tooltip_close(qd_handle_type* h)
{
    if (h->tooltipTimerRunning && h->window)
        KillTimer(h->window, QD_TOOLTIP_TIMER);
    h->tooltipTimerRunning = 0;
    if (h->tooltipWindow) {
        DestroyWindow(h->tooltipWindow);
        h->tooltipWindow = nullptr;
    }
}
