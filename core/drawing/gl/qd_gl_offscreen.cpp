// The rendered picture drawn into device contexts and picked without a window.
#include "drawing/gl/qd_gl_offscreen.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_transform.h"

#include <vector>

namespace {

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

// A 32-bit bottom-up DIB section in a memory device context, the off-screen target of drawing and
// picking without a window. OpenGL's window origin is the lower-left corner, and a bitmap OpenGL
// draws into gets its rows bottom first in memory, which is the row order of a bottom-up DIB
// (positive height). The DIB GDI+ hands out for its bitmaps is top-down, so a picture rendered
// straight into it stands on its head; this one is copied with BitBlt, which reads each DIB in its
// own row order.
struct BottomUpDIB {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    BottomUpDIB(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        if (bitmap)
            old = SelectObject(dc, bitmap);
    }
    ~BottomUpDIB()
    {
        if (old)
            SelectObject(dc, old);
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
    }
    BottomUpDIB(const BottomUpDIB&) = delete;
    BottomUpDIB& operator=(const BottomUpDIB&) = delete;
};

} // namespace

int qd_gl_draw_to_dc(qd_handle_type* h, HDC dc)
{
    const RECT view = qd_viewport_rect(h);
    const int width = view.right - view.left, height = view.bottom - view.top;
    BottomUpDIB target(width, height);
    if (!dc || !target.old)
        return -1;
    const int result = qd_gl_init(h, target.dc);
    if (result != 0)
        return result;
    if (!h->pictureValid)
        qd_regen_pictures(h);
    int overlay = 0;
    if (qd_gl_make_current(h, target.dc)) {
        qd_gl_render(h, &overlay, 0);
        qd_gl_release_current();
        BitBlt(dc, 0, 0, width, height, target.dc, 0, 0, SRCCOPY);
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
    BottomUpDIB target(width, height);
    if (!target.old || qd_gl_init(h, target.dc) != 0)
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
