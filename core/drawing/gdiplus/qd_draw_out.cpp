// The view through GDI+ into a Graphics, a device context or an image file.
#include "drawing/gdiplus/qd_draw_out.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/gdiplus/qd_gdip_image.h"
#include "drawing/gl/qd_gl_offscreen.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_transform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Sends the view of an instance to GDI+ targets. The image path builds a bitmap, shifts its
// Graphics by the viewport origin, paints through the Graphics path and then encodes the result to
// a file; the PNG call only fixes the format. Picture mode 1 is drawn by OpenGL on a borrowed
// device context, the other modes by the GDI+ painter.
int qd_draw_to_gdiplus(qd_handle_type* h, GpGraphics* graphics)
{
    if (!qd_check_handle(h))
        return -1;
    if (!graphics)
        return 0;
    if (h->picMode == 1) {
        HDC dc = nullptr;
        if (GdipGetDC(graphics, &dc) == Ok && dc) {
            qd_gl_draw_to_dc(h, dc);
            // GDI+ calls on the Graphics fail while its device context is out, so it must be given
            // back.
            GdipReleaseDC(graphics, dc);
        }
        return 0;
    }
    qd_gdip_graphics g{graphics, Ok};
    qd_paint_gdiplus(h, &g, 0);
    return 0;
}

int qd_draw_to_hdc_plus(qd_handle_type* h, HDC dc)
{
    if (!qd_check_handle(h))
        return -1;
    qd_gdip_graphics g{nullptr, Ok};
    // GDI+ must be started before any Graphics is made. If either step fails the picture is still
    // painted with GDI, and -1 only tells that GDI+ was not used.
    if (qd_gdiplus_start() != 0 || GdipCreateFromHDC(dc, &g.graphics) != Ok || !g.graphics) {
        qd_draw_to_hdc(h, dc);
        return -1;
    }
    qd_paint_gdiplus(h, &g, 0);
    GdipDeleteGraphics(g.graphics);
    return 0;
}

int qd_draw_to_image_gdiplus(qd_handle_type* h, const wchar_t* path, const wchar_t* mime, int pixelFormat)
{
    if (!path || !*path || !qd_check_handle(h))
        return -1;
    if (h->window)
        return -3;
    const RECT view = qd_viewport_rect(h);
    const int width = view.right - view.left, height = view.bottom - view.top;
    if (width < 10 || height < 10 || qd_gdiplus_start() != 0)
        return -1;
    CLSID clsid{};
    // Looked up before any drawing, so an unknown MIME type costs no bitmap.
    if (qd_gdip_encoder_clsid(mime, &clsid) < 0)
        return -1;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(width, height, 0, pixelFormat, nullptr, &bitmap) != Ok || !bitmap)
        return -1;
    GpGraphics* graphics = nullptr;
    int result = -1;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) == Ok && graphics) {
        // A viewport starting at (20, 10) is translated by (-20, -10), which puts that corner at
        // pixel (0, 0).
        if (h->picMode != 1)
            GdipGraphicsClear(graphics, 0xFFFFFFFF);
        // The viewport's left and top are its first pixel in the image.
        GdipTranslateWorldTransform(graphics, static_cast<REAL>(-view.left), static_cast<REAL>(-view.top),
                                    MatrixOrderPrepend);
        qd_draw_to_gdiplus(h, graphics);
        // The Graphics is deleted before the bitmap is encoded, so no drawing on it is still
        // pending.
        GdipDeleteGraphics(graphics);
        result = qd_gdip_image_save_file(bitmap, mime, path);
    }
    GdipDisposeImage(bitmap);
    return result;
}

int qd_draw_to_png(qd_handle_type* h, const wchar_t* path)
{
    return qd_draw_to_image_gdiplus(h, path, L"image/png", PixelFormat32bppARGB);
}
