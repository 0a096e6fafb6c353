// The painter: the drawing target of one paint pass, over a GDI device context or a GDI+ Graphics,
// through which every drawing primitive draws; and the GDI+ wrappers that keep the last failing
// status in their holder, so that no GDI+ failure stops a pass.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// A GDI+ Graphics and the last status other than Ok that a call on it gave.
struct qd_gdip_graphics {
    Gdiplus::GpGraphics* graphics;
    Gdiplus::GpStatus status;
};
struct qd_gdip_pen {
    Gdiplus::GpPen* pen; // opaque black, width 1.0, world units
    Gdiplus::GpStatus status;
};
struct qd_gdip_brush {
    Gdiplus::GpSolidFill* brush; // opaque black
    Gdiplus::GpStatus status;
};

struct qd_painter {
    HDC dc;              // null when painting into GDI+
    int32_t work;        // working word of the primitives, 0 at construction
    HGDIOBJ oldPen;      // selected in the device context before the pass
    HGDIOBJ created;     // the brush the primitives made and selected; deleted on restore
    HGDIOBJ oldBrush;    // selected before the primitives' brush
    qd_gdip_graphics* gdip; // null when painting into a device context
    qd_gdip_pen pen;
    qd_gdip_brush brush;
};

// Makes the GDI+ pen and brush; with a device context selects the black stock pen and the null
// stock brush, keeping what was selected.
KESTRUM_CAPI void qd_painter_init_hdc(qd_painter* p, HDC dc);
// Makes the GDI+ pen and brush and keeps the Graphics, switching its smoothing and text rendering
// to anti-alias.
KESTRUM_CAPI void qd_painter_init_graphics(qd_painter* p, qd_gdip_graphics* g);
// Selects the kept pen and brush back and deletes the created brush.
KESTRUM_CAPI void qd_painter_restore_dc(qd_painter* p);
// Deletes the GDI+ pen and brush.
KESTRUM_CAPI void qd_painter_free(qd_painter* p);

// A painter that restores and frees itself at the end of its scope.
class QdScopedPainter {
public:
    QdScopedPainter(HDC dc) { qd_painter_init_hdc(&p_, dc); }
    QdScopedPainter(qd_gdip_graphics* g) { qd_painter_init_graphics(&p_, g); }
    ~QdScopedPainter()
    {
        qd_painter_restore_dc(&p_);
        qd_painter_free(&p_);
    }
    QdScopedPainter(const QdScopedPainter&) = delete;
    QdScopedPainter& operator=(const QdScopedPainter&) = delete;
    qd_painter* get() { return &p_; }

private:
    qd_painter p_{};
};

// Records status in the holder when it is not Ok; returns it.
KESTRUM_CAPI Gdiplus::GpStatus qd_gdip_record(qd_gdip_graphics* g, Gdiplus::GpStatus status);
// FillPolygonI with the brush in the alternate fill mode.
KESTRUM_CAPI void qd_painter_fill_polygon(qd_gdip_graphics* g, Gdiplus::GpBrush* brush, const POINT* points, int n);
KESTRUM_CAPI int qd_painter_get_compositing(qd_gdip_graphics* g);
KESTRUM_CAPI void qd_painter_set_compositing(qd_gdip_graphics* g, int mode);
// The Graphics' device context (give it back with GdipReleaseDC), or null.
KESTRUM_CAPI HDC qd_gdip_graphics_get_dc(qd_gdip_graphics* g);

// Sets the GDI+ pen from a pen record: width in pixels (a negative width is |width| pixels, else
// floor(width x sx + 0.5), never below 0.5), opaque colour, and the dash of the style number: below
// -8 as 2, -8 to 0 solid, 1 {18, 6}, 2 {3, 3}, 3 {9, 6, 3, 6}, 4 {9, 6, 3, 3, 3, 6}; above 4 keeps
// the pattern.
KESTRUM_CAPI void qd_gdip_pen_setup(const qd_handle_type* h, const qd_pen* pen, qd_gdip_pen* holder);
// Pixel width qd_gdip_pen_setup gives a pen record.
KESTRUM_CAPI float qd_gdip_pen_width(const qd_handle_type* h, const qd_pen* pen);
