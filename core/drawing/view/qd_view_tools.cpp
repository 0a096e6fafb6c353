// Ending the view tools and the shared steps of view changes.
#include "drawing/view/qd_view_tools.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_mode_hooks.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/view/qd_view_rotate.h"

// Ends whatever view tool is running and gives view changes a common start, repaint request and
// cursor position. The running tools are noted before their states are cleared, so the host's zoom
// and pan messages go out when those states are already 0.
void qd_view_tools_end(qd_handle_type* h)
{
    const bool zooming = h->zoomCursor.on || h->zoom.state != 0 || h->zoomWindow.state != 0;
    const bool panning = h->pan.state != 0;
    const bool rotating = h->rotate.state != 0;
    h->zoomCursor.on = 0;
    h->pan.state = 0;
    h->zoom.state = 0;
    if (h->zoomWindow.state == 2)
        qd_zoomwin_rect_xor(h);
    h->zoomWindow.state = 0;
    if (zooming)
        qd_send(h, 151);
    if (panning)
        qd_send(h, 152);
    if (rotating)
        qd_rotation_end(h);
}

void qd_view_change_begin(qd_handle_type* h)
{
    qd_view_tools_end(h);
    // The suspend hook is optional and is called only in an interaction mode other than 0, after
    // the tools have ended.
    if (h->interactionMode != 0)
        if (auto suspend = qd_mode_get_hooks()->suspend)
            suspend(h);
}

void qd_invalidate(qd_handle_type* h)
{
    if (h->window)
        InvalidateRect(h->window, nullptr, h->picMode != 1);
}

POINT qd_cursor_pixel(const qd_handle_type* h)
{
    POINT p{h->centrePixel[0], h->centrePixel[1]};
    // The cursor comes in screen coordinates and has to be converted to the client area.
    if (h->window && GetCursorPos(&p))
        ScreenToClient(h->window, &p);
    return p;
}
