// Objects and pictures drawn straight into the control's window.
#include "drawing/objects/qd_obj_draw.h"

#include "drawing/control/qd_modes.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_picture.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

template <typename Draw>
void drawIntoWindow(qd_handle_type* h, Draw draw)
{
    qd_clip_rect_update(h);
    if (qd_fnc_enabled(h, QD_FNC_GDIPLUS)) {
        qd_gdip_graphics g{nullptr, Ok};
        if (GdipCreateFromHWND(h->window, &g.graphics) != Ok || !g.graphics)
            return;
        {
            QdScopedPainter painter(&g);
            draw(painter.get());
        }
        GdipDeleteGraphics(g.graphics);
        return;
    }
    HDC dc = GetDC(h->window);
    if (!dc)
        return;
    {
        QdScopedPainter painter(dc);
        draw(painter.get());
    }
    ReleaseDC(h->window, dc);
}

} // namespace

void qd_paint_object_now(qd_handle_type* h, const qd_object* o, int drawMode)
{
    if (!h->window || o->picture.count < 1)
        return;
    drawIntoWindow(h, [&](qd_painter* p) { qd_paint_object(p, h, o, drawMode); });
}

void qd_paint_picture_now(qd_handle_type* h, const gm_model* picture, int drawMode)
{
    if (!h->window || picture->count < 1)
        return;
    drawIntoWindow(h, [&](qd_painter* p) { qd_paint_picture(p, h, drawMode, 0, picture); });
}
