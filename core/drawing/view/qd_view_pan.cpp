// The pan tool.
#include "drawing/view/qd_view_pan.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>

// Runs the pan tool, whose state goes from 1, waiting for a press, to 2, dragging. The start of
// the drag stores a view point and the zoom centre, and every move computes the new centre from
// these stored values, so rounding does not build up over a drag.
int qd_pan(qd_handle_type* h)
{
    return qd_pan_ex(h, QD_PAN_LEFT);
}

int qd_pan_ex(qd_handle_type* h, uint16_t flags)
{
    if (!qd_check_handle(h))
        return -1;
    // Must come before the state is set, because it ends the running tools and resets the pan
    // state to 0.
    qd_view_change_begin(h);
    if (!(flags & (QD_PAN_RIGHT | QD_PAN_MIDDLE)))
        flags |= QD_PAN_LEFT;
    h->pan.state = 1;
    h->pan.flags = flags;
    if (flags & QD_TOOL_AT_ONCE) {
        const POINT p = qd_cursor_pixel(h);
        qd_pan_start(h, p.x, p.y);
        qd_set_mode_cursor(h);
    }
    return 0;
}

void qd_pan_start(qd_handle_type* h, int px, int py)
{
    h->pan.state = 2;
    qd_pixel_to_view(h, px, py, &h->pan.start[0], &h->pan.start[1]);
    h->pan.start[2] = h->zoomCentre[0];
    h->pan.start[3] = h->zoomCentre[1];
}

void qd_pan_move(qd_handle_type* h, int px, int py)
{
    // The view point of the pixel as the view stood at the press.
    const double qx = (px - h->centrePixel[0]) / h->scale[0] + h->pan.start[2];
    const double qy = (h->centrePixel[1] - py) / h->scale[1] + h->pan.start[3];
    const gm_point* box = h->drawingBox;
    const double w = box[1].x - box[0].x;
    const double ht = box[1].y - box[0].y;
    // With start centre 50, start point 60, scale 2 and centre pixel 200, a move to pixel 240
    // gives qx = 70 and centre 40, which puts 60 under pixel 240. A box from 0 to 100 holds the
    // centre within -100 to 200.
    h->zoomCentre[0] = std::clamp(h->pan.start[2] + (h->pan.start[0] - qx), box[0].x - w, box[1].x + w);
    h->zoomCentre[1] = std::clamp(h->pan.start[3] + (h->pan.start[1] - qy), box[0].y - ht, box[1].y + ht);
    qd_scroll_positions(h);
    qd_invalidate(h);
}
