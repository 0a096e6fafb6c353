// Pens and brushes of an instance.
#include "drawing/control/qd_pens.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_module.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Builds the GDI pens and brushes of an instance from plain records of colour, style and width,
// and deletes them again. A positive width is in drawing units and is multiplied by the view
// scale, a negative one is in pixels, so a change of scale calls for qd_pens_rescale. qd_pens_init
// makes the fixed set from the table below, qd_extra_pen adds others on demand, and
// qd_pens_release deletes them all. Each record owns its GDI handle.
struct FixedPen {
    uint8_t red, green, blue;
    int32_t style;
    float width;
};

// In the order of qd_fixed_pen; the background and snap-mark pens take their colours from the instance.
constexpr FixedPen kFixedPens[QD_FIXED_PEN_COUNT] = {
    {0, 0, 0, 0, -1.0f},       {0, 0, 0, 0, -1.0f},       {0, 255, 0, 0, -1.0f},     {0, 0, 0, 3, -1.0f},
    {128, 0, 128, 0, -1.0f},   {0, 0, 0, 0, -1.0f},       {0, 255, 255, 2, -1.0f},   {0, 255, 255, 2, -1.0f},
    {0, 0, 0, 0, -1.0f},       {0, 0, 64, 0, -1.0f},      {192, 192, 192, 0, -1.0f}, {255, 0, 0, 0, -1.0f},
    {164, 164, 164, 0, -1.0f}, {192, 192, 192, 2, -1.0f}, {164, 164, 164, 0, -2.0f},
};

void setColour(qd_pen& pen, COLORREF colour)
{
    pen.red = GetRValue(colour);
    pen.green = GetGValue(colour);
    pen.blue = GetBValue(colour);
}

// The handle is set to null, so a second call does nothing. The pen must not be selected into a
// device context at this time, or GDI does not delete it.
void deletePen(qd_pen& pen)
{
    if (pen.gdiPen)
        DeleteObject(pen.gdiPen);
    pen.gdiPen = nullptr;
}

} // namespace

int qd_pen_pixel_width(const qd_handle_type* h, const qd_pen* pen)
{
    // At a scale of 3 a width of 0.5 gives 1.5, rounded to 2 pixels; a width of -2 gives 2 pixels
    // at any scale. A width of 0 ends as 1 through the lower limit below.
    double pixels = pen->width >= 0 ? std::floor(pen->width * h->scale[0] + 0.5) : std::trunc(-pen->width);
    // A huge width or scale must not overflow the conversion.
    pixels = std::min(pixels, 32767.0);
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}

void qd_pen_make(qd_handle_type* h, qd_pen* pen)
{
    // The old handle is deleted first, so the record must hold null or a live pen, never
    // uninitialised memory.
    deletePen(*pen);
    int style = pen->style;
    // Styles from -8 to -1 are drawn solid and those below -8 dotted; values from 0 up go to
    // CreatePen as they are.
    if (style < -8)
        style = PS_DOT;
    else if (style < 0)
        style = PS_SOLID;
    pen->gdiPen = CreatePen(style, qd_pen_pixel_width(h, pen), RGB(pen->red, pen->green, pen->blue));
}

void qd_pens_rescale(qd_handle_type* h)
{
    // Pens with a width of 0 or less have the same pixel width at every scale and are left alone;
    // the extra pens are rebuilt whatever their width.
    for (qd_pen& pen : h->userPens)
        if (pen.width > 0)
            qd_pen_make(h, &pen);
    for (int i = QD_PEN_DIMENSION; i <= QD_PEN_DASHDOT; ++i)
        if (h->fixedPens[i].width > 0)
            qd_pen_make(h, &h->fixedPens[i]);
    for (int i = 0; i < h->extraPenCount; ++i)
        qd_pen_make(h, &h->extraPens[i]);
}

int qd_extra_pen(qd_handle_type* h, double width, uint8_t red, uint8_t green, uint8_t blue)
{
    // A pen of the same colour and nearly the same width is shared, so repeated requests do not
    // use up GDI handles.
    for (int i = 0; i < h->extraPenCount; ++i) {
        const qd_pen& pen = h->extraPens[i];
        if (pen.red == red && pen.green == green && pen.blue == blue && std::fabs(pen.width - width) < 0.001)
            return QD_EXTRA_PEN_BASE + i;
    }
    // The count is 16 bits wide: a full block cannot grow either.
    void* block = h->extraPenCount < INT16_MAX
                      ? qd_mem_resize_items(h->extraPens, h->extraPenCount + 1LL, sizeof(qd_pen))
                      : nullptr;
    if (!block) {
        qd_warning("Out of memory (2)");
        return -2;
    }
    // The block may have moved, so pointers to extra pens do not outlast this call. The returned
    // numbers do, until the pens are freed.
    h->extraPens = static_cast<qd_pen*>(block);
    qd_pen& pen = h->extraPens[h->extraPenCount];
    pen = qd_pen{red, green, blue, 0, static_cast<float>(width), 0.0f, nullptr};
    qd_pen_make(h, &pen);
    // Returns the number from before the increment: the first extra pen is QD_EXTRA_PEN_BASE
    // itself.
    return QD_EXTRA_PEN_BASE + h->extraPenCount++;
}

void qd_extra_pens_free(qd_handle_type* h)
{
    for (int i = 0; i < h->extraPenCount; ++i)
        deletePen(h->extraPens[i]);
    std::free(h->extraPens);
    h->extraPens = nullptr;
    h->extraPenCount = 0;
}

double qd_dimarrow_pixels(const qd_handle_type* h)
{
    // A negative length is already in pixels: -12 gives 12 here at any scale, and in
    // qd_dimarrow_units 3 units at a scale of 4.
    return h->dimArrowLength >= 0 ? h->dimArrowLength * h->scale[0] : -h->dimArrowLength;
}

double qd_dimarrow_units(const qd_handle_type* h)
{
    return h->dimArrowLength > 0 ? h->dimArrowLength : -h->dimArrowLength / h->scale[0];
}

void qd_pens_init(qd_handle_type* h)
{
    for (int i = 0; i < QD_FIXED_PEN_COUNT; ++i) {
        const FixedPen& d = kFixedPens[i];
        // Overwrites the handle with null without deleting a pen, so the instance must be new or
        // already released.
        h->fixedPens[i] = qd_pen{d.red, d.green, d.blue, d.style, d.width, 0.0f, nullptr};
    }
    setColour(h->fixedPens[QD_PEN_BACKGROUND], h->backgroundColour);
    // Combining this colour with the background by XOR gives the mark colour back: mark 0x0000FF
    // on 0xFFFFFF makes the pen 0xFFFF00, and XOR with 0xFFFFFF returns 0x0000FF. The brush below
    // takes the mark colour unchanged.
    setColour(h->fixedPens[QD_PEN_SNAPMARK], h->snapMarkColour ^ h->backgroundColour);
    for (qd_pen& pen : h->fixedPens)
        qd_pen_make(h, &pen);
    const qd_pen& selection = h->fixedPens[QD_PEN_SELECTION];
    h->brushes[QD_BRUSH_BACKGROUND] = CreateSolidBrush(h->backgroundColour);
    h->brushes[QD_BRUSH_SELECTION] = CreateSolidBrush(RGB(selection.red, selection.green, selection.blue));
    h->brushes[QD_BRUSH_DARKBLUE] = CreateSolidBrush(RGB(0, 0, 64));
    h->brushes[QD_BRUSH_SNAPMARK] = CreateSolidBrush(h->snapMarkColour);
    h->brushes[QD_BRUSH_LIGHTGREY] = CreateSolidBrush(RGB(192, 192, 192));
}

// Leaves every pen and brush handle null and the extra block gone, so it can run twice and
// qd_pens_init can follow it.
void qd_pens_release(qd_handle_type* h)
{
    for (qd_pen& pen : h->userPens)
        deletePen(pen);
    qd_extra_pens_free(h);
    for (qd_pen& pen : h->fixedPens)
        deletePen(pen);
    for (HBRUSH& brush : h->brushes) {
        if (brush)
            DeleteObject(brush);
        brush = nullptr;
    }
}
