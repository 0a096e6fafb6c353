// Pen slots set by the host.
#include "drawing/pens/qd_pen_slots.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"

#include <cmath>

namespace {

// Stores the host's pens in an instance and keeps the GDI objects in step with them.
// qd_create_pen_ex resolves a slot number to a user pen or a fixed pen, and setPen fills it in and
// has its GDI pen made again. Two control pens carry more: the dimension pen can set the arrow
// length, and the selection pen renews its brush.
constexpr int kDimensionSlot = 1001;

// The fixed pen that a control pen number names, or -1.
int fixedPenOf(int slot)
{
    switch (slot) {
    case 1001:
        return QD_PEN_DIMENSION;
    case 1002:
        return QD_PEN_HIDDEN;
    case 1003:
        return QD_PEN_SELECTION;
    case 1004:
        return QD_PEN_DASHDOT;
    case 1005:
        return QD_PEN_DRAG;
    default:
        return -1;
    }
}

int firstFreeUserPen(const qd_handle_type* h)
{
    // A slot counts as taken only through its GDI pen, whatever its other fields hold. The result
    // is the slot number, one above the index.
    for (int i = 0; i < QD_USER_PEN_COUNT; ++i)
        if (!h->userPens[i].gdiPen)
            return i + 1;
    return 0;
}

void setPen(qd_handle_type* h, qd_pen& pen, int32_t style, float width, float markLength, uint8_t red,
            uint8_t green, uint8_t blue)
{
    pen.red = red;
    pen.green = green;
    pen.blue = blue;
    pen.style = style;
    pen.width = width;
    pen.markLength = markLength;
    // Comes last, since the GDI pen is made from the fields set above.
    qd_pen_make(h, &pen);
}

} // namespace

int qd_create_pen_ex(qd_handle_type* h, int slot, int32_t style, float width, float markLength, uint8_t red,
                     uint8_t green, uint8_t blue)
{
    if (!qd_check_handle(h))
        return -1;
    if (slot == 0) {
        slot = firstFreeUserPen(h);
        if (slot == 0)
            return 0;
    }
    if (slot >= 1 && slot <= QD_USER_PEN_COUNT) {
        setPen(h, h->userPens[slot - 1], style, width, markLength, red, green, blue);
        return slot;
    }
    const int fixed = fixedPenOf(slot);
    if (fixed < 0)
        return -1;
    setPen(h, h->fixedPens[fixed], style, width, 0.0f, red, green, blue);
    // For this slot markLength means the arrow length, not a pen property. The 0 passed by
    // qd_create_pen therefore leaves the current arrow length alone.
    if (slot == kDimensionSlot && std::fabs(markLength) > 0.01f)
        h->dimArrowLength = markLength;
    if (fixed == QD_PEN_SELECTION) {
        // The old brush is deleted before its handle is overwritten; otherwise each colour change
        // would leak a GDI object.
        if (h->brushes[QD_BRUSH_SELECTION])
            DeleteObject(h->brushes[QD_BRUSH_SELECTION]);
        h->brushes[QD_BRUSH_SELECTION] = CreateSolidBrush(RGB(red, green, blue));
    }
    return slot;
}

int qd_create_pen(qd_handle_type* h, int slot, int32_t style, int width, uint8_t red, uint8_t green, uint8_t blue)
{
    return qd_create_pen_ex(h, slot, style, static_cast<float>(width), 0.0f, red, green, blue);
}

int qd_pen_getcolor(qd_handle_type* h, int slot, uint32_t* red, uint32_t* green, uint32_t* blue)
{
    // Cleared before the handle check, so a caller that ignores -1 reads black. Each output may be
    // null.
    if (red)
        *red = 0;
    if (green)
        *green = 0;
    if (blue)
        *blue = 0;
    if (!qd_check_handle(h))
        return -1;
    const qd_pen& pen = h->fixedPens[slot == kDimensionSlot ? QD_PEN_DIMENSION : QD_PEN_SELECTION];
    if (red)
        *red = pen.red;
    if (green)
        *green = pen.green;
    if (blue)
        *blue = pen.blue;
    return 0;
}

int qd_set_dimline_arrow_length(qd_handle_type* h, double length)
{
    if (!qd_check_handle(h))
        return -1;
    // Stored without the 0.01 threshold of qd_create_pen_ex, so 0 can be set here.
    h->dimArrowLength = length;
    return 0;
}
