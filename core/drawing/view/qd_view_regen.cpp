// Regeneration entry points of the view and repaint requests.
#include "drawing/view/qd_view_regen.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"
#include "drawing/regen/qd_regen.h"
#include "drawing/view/qd_view_tools.h"

// Decides between rebuilding the pictures and merely repainting them, with pictureValid as the
// shared state: entry points that need new pictures clear it, and the next call here rebuilds.
void qd_regen_pictures(qd_handle_type* h)
{
    if (!h->pictureValid)
        qd_regen_full(h);
}

int qd_regen(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->window)
        qd_view_change_begin(h);
    qd_regen_pictures(h);
    // Erases the background in every picture mode, unlike qd_invalidate.
    if (h->window)
        InvalidateRect(h->window, nullptr, TRUE);
    return 0;
}

int qd_force_regen(qd_handle_type* h)
{
    // Checked here as well as in qd_regen, because the flag is written through the handle first.
    if (!qd_check_handle(h))
        return -1;
    h->pictureValid = 0;
    return qd_regen(h);
}

int qd_post_regen(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    h->pictureValid = 0;
    qd_invalidate(h);
    return 0;
}

int qd_invapic(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_invalidate(h);
    return 0;
}

int qd_init_origo(qd_handle_type* h, int on, float size, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!qd_check_handle(h))
        return -1;
    h->originMarkOn = on ? 1 : 0;
    // Switching the mark off leaves the pen and the size as they were.
    if (on) {
        qd_pen& pen = h->fixedPens[QD_PEN_ORIGIN];
        pen.red = red;
        pen.green = green;
        pen.blue = blue;
        // Made only after the new colour is stored in the pen.
        qd_pen_make(h, &pen);
        h->originMarkSize = size;
    }
    return 0;
}
