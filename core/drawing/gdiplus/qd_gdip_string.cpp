// Turned strings through GDI+.
#include "drawing/gdiplus/qd_gdip_string.h"

#include <cmath>
#include <cwchar>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Draws one string so that its anchor point lies at (x, y). The placement code is turned into a
// string format first; then the text is drawn either directly at the point or, for a noticeable
// angle, at the origin of a temporarily moved and turned world transform. Statuses go to g through
// qd_gdip_record, and after the format exists a failing step does not stop the later ones.
void qd_gdip_draw_string_rotated(qd_gdip_graphics* g, GpFont* font, GpBrush* brush, float angle, int placement, float x,
                                 float y, const wchar_t* text)
{
    if (!g || !g->graphics || !text)
        return;
    GpStringFormat* format = nullptr;
    if (qd_gdip_record(g, GdipCreateStringFormat(StringFormatFlagsNoClip, LANG_NEUTRAL, &format)) != Ok)
        return;
    // Placement 18 is 2 + 16, centred both ways. Without a horizontal bit the text is near;
    // without 8 or 16 it is far vertically, so 32 is never tested.
    const StringAlignment horizontal = (placement & 4)   ? StringAlignmentFar
                                       : (placement & 2) ? StringAlignmentCenter
                                                         : StringAlignmentNear;
    const StringAlignment vertical = (placement & 8)    ? StringAlignmentNear
                                     : (placement & 16) ? StringAlignmentCenter
                                                        : StringAlignmentFar;
    qd_gdip_record(g, GdipSetStringFormatAlign(format, horizontal));
    qd_gdip_record(g, GdipSetStringFormatLineAlign(format, vertical));
    const INT length = static_cast<INT>(wcslen(text));
    if (std::fabs(angle) > 0.1f) {
        // The transform in place is put back afterwards (an image's drawing may be offset).
        GpMatrix* saved = nullptr;
        qd_gdip_record(g, GdipCreateMatrix(&saved));
        if (saved)
            qd_gdip_record(g, GdipGetWorldTransform(g->graphics, saved));
        // Prepended steps act on the text in reverse order: it is turned about its own origin
        // first and then moved to (x, y). Swapping the two calls would swing the point around the
        // old origin.
        qd_gdip_record(g, GdipTranslateWorldTransform(g->graphics, x, y, MatrixOrderPrepend));
        // GDI+ turns clockwise for positive angles, so a positive angle here turns the text
        // counter-clockwise.
        qd_gdip_record(g, GdipRotateWorldTransform(g->graphics, -angle, MatrixOrderPrepend));
        const RectF at(0, 0, 0, 0);
        qd_gdip_record(g, GdipDrawString(g->graphics, text, length, font, &at, format, brush));
        if (saved) {
            qd_gdip_record(g, GdipSetWorldTransform(g->graphics, saved));
            GdipDeleteMatrix(saved);
        } else {
            qd_gdip_record(g, GdipResetWorldTransform(g->graphics));
        }
    } else {
        // An empty rectangle sets no width to wrap at; the alignment then works relative to the
        // point.
        const RectF at(x, y, 0, 0);
        qd_gdip_record(g, GdipDrawString(g->graphics, text, length, font, &at, format, brush));
    }
    GdipDeleteStringFormat(format);
}
