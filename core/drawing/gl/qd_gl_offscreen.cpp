// The rendered picture drawn into device contexts and picked without a window.
#include "drawing/gl/qd_gl_offscreen.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_transform.h"

#include <objidl.h>

#include <gdiplus.h>

#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A 32-bit ARGB bitmap with a Graphics and that Graphics' device context, freed in reverse order.
struct OffscreenDC {
    GpBitmap* bitmap = nullptr;
    GpGraphics* graphics = nullptr;
    HDC dc = nullptr;
    OffscreenDC(int width, int height)
    {
        if (qd_gdiplus_start() != 0 ||
            GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
            return;
        if (GdipGetImageGraphicsContext(bitmap, &graphics) != Ok)
            return;
        GdipGetDC(graphics, &dc);
    }
    ~OffscreenDC()
    {
        if (dc)
            GdipReleaseDC(graphics, dc);
        if (graphics)
            GdipDeleteGraphics(graphics);
        if (bitmap)
            GdipDisposeImage(bitmap);
    }
    OffscreenDC(const OffscreenDC&) = delete;
    OffscreenDC& operator=(const OffscreenDC&) = delete;
};

// Keeps the caller's picture mode and rendered-picking bit over a window-less query.
struct ViewModeKeeper {
    qd_handle_type* h;
    int picMode;
    bool pickRendered;
    explicit ViewModeKeeper(qd_handle_type* instance)
        : h(instance), picMode(instance->picMode), pickRendered(qd_fnc_enabled(instance, QD_FNC_PICK_RENDERED) != 0)
    {
    }
    ~ViewModeKeeper()
    {
        if (!pickRendered)
            qd_disable_fnc(h, QD_FNC_PICK_RENDERED);
        if (h->picMode != picMode)
            qd_picmode_set(h, picMode);
    }
    ViewModeKeeper(const ViewModeKeeper&) = delete;
    ViewModeKeeper& operator=(const ViewModeKeeper&) = delete;
};

} // namespace

int qd_gl_draw_to_dc(qd_handle_type* h, HDC dc)
{
    const int result = qd_gl_init(h, dc);
    if (result != 0)
        return result;
    if (!h->pictureValid)
        qd_regen_pictures(h);
    int overlay = 0;
    if (qd_gl_make_current(h, dc)) {
        qd_gl_render(h, &overlay, 0);
        qd_gl_release_current();
    }
    if (!h->window)
        qd_gl_delete_context(h);
    if (overlay)
        qd_marks_overlay(h, dc);
    return 0;
}

int qd_obj_find_without_wnd(qd_handle_type* h, int x, int y, uint8_t facesNormal, uint8_t unpickableToo, uint32_t* id)
{
    if (id)
        *id = 0;
    if (!id || !qd_check_handle(h) || h->window)
        return -1;
    const RECT view = qd_viewport_rect(h);
    const int width = view.right - view.left, height = view.bottom - view.top;
    if (width < 10 || height < 10)
        return -1;
    ViewModeKeeper keep(h);
    if (h->picMode != 1)
        qd_picmode_set(h, 1);
    qd_enable_fnc(h, QD_FNC_PICK_RENDERED);
    OffscreenDC target(width, height);
    if (!target.dc || qd_gl_init(h, target.dc) != 0)
        return -1;
    qd_pick_request request{};
    qd_pixel_to_view(h, x, y, &request.x, &request.y);
    request.facesNormal = facesNormal;
    request.unpickableToo = unpickableToo;
    if (!h->pictureValid)
        qd_regen_pictures(h);
    int result = -1;
    if (qd_gl_make_current(h, target.dc)) {
        std::vector<uint32_t> buffer(QD_GL_SELECT_BUFFER);
        const int hits = qd_gl_select_pass(h, &request, buffer.data(), QD_GL_SELECT_BUFFER);
        qd_gl_release_current();
        if (hits >= 0) {
            *id = qd_gl_pick_choose(h, buffer.data(), QD_GL_SELECT_BUFFER, hits);
            result = *id != 0 ? 1 : 0;
        }
    }
    qd_gl_delete_context(h);
    return result;
}
