// Object-snap settings, searches, highlighting and drawing of the marks.
#include "drawing/snap/qd_osnap.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace {

// Keeps the object-snap settings, finds marks near a point and shows them on screen. The marks
// hold a world point, an object id and a pixel position; searches turn the given point into pixels
// and compare there. Changing the mode or the node types calls qd_osnap_rebuild, while search
// distance and size are simply read at the next use. qd_osnap_highlight records in the marks which
// ones are shown, and qd_osnap_paint_marks draws from that record, so a repaint needs no new
// search.
constexpr uint8_t kGreyPen = 253; // pen -3 in the node's low byte

qd_osnap_mark* marksOf(const qd_handle_type* h)
{
    return static_cast<qd_osnap_mark*>(h->osnap.marks.items);
}

bool withinSearch(const qd_handle_type* h, const qd_osnap_mark& m, int px, int py)
{
    // The search area is a square and its limit is excluded: a distance of 10 accepts marks up to
    // 9 pixels away in x and in y, and a distance of 0 finds nothing.
    return std::abs(m.px - px) < h->osnap.searchDistance && std::abs(m.py - py) < h->osnap.searchDistance;
}

// Copies the marks that pass the test into the outputs, at most max of them; their number.
template <typename Test>
int collect(qd_handle_type* h, gm_point* points, uint32_t* ids, int max, Test test)
{
    if (!h->osnap.on || h->osnap.marks.count == 0 || max < 1 || !points || !ids)
        return 0;
    int n = 0;
    const qd_osnap_mark* marks = marksOf(h);
    // Results come in the order of the mark list, not by distance, so a small max may leave out
    // nearer marks. Duplicates are not filtered here, unlike in qd_osnap_nearest_mark.
    for (int i = 0; i < h->osnap.marks.count && n < max; ++i)
        if (test(marks[i])) {
            points[n] = marks[i].point;
            ids[n] = marks[i].objectId;
            ++n;
        }
    return n;
}

// The mark's square drawn with horizontal lines of the XOR pen: drawing it twice removes it.
void xorSquare(qd_handle_type* h, HDC dc, const qd_osnap_mark& m)
{
    const int half = h->osnap.halfSize;
    for (int y = m.py - half; y <= m.py + half; ++y) {
        MoveToEx(dc, m.px - half, y, nullptr);
        // LineTo leaves out its end pixel, hence the 1: a half size of 3 covers 7 pixels in each
        // of 7 rows.
        LineTo(dc, m.px + half + 1, y);
    }
}

} // namespace

int qd_osnap_enable(qd_handle_type* h, uint16_t mode)
{
    if (!qd_check_handle(h))
        return -1;
    h->osnap.mode = mode;
    // Mode and switch are set before the rebuild, so that it works with the new settings.
    h->osnap.on = 1;
    qd_osnap_rebuild(h);
    return 0;
}

int qd_osnap_disable(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    h->osnap.on = 0;
    qd_osnap_clear(h);
    return 0;
}

int qd_osnap_set_nodetypes(qd_handle_type* h, const uint16_t* types, int count)
{
    if (!qd_check_handle(h))
        return -1;
    // A count of 25 becomes 20 and a negative one 0. With 0 the types may be null, which empties
    // the list.
    count = std::max(0, std::min(count, 20));
    if (count > 0 && !types)
        return -3;
    std::copy(types, types + count, h->osnap.nodeTypes);
    h->osnap.nodeTypeCount = static_cast<uint16_t>(count);
    qd_osnap_rebuild(h);
    return 0;
}

int qd_osnap_set_searchdist(qd_handle_type* h, uint16_t pixels)
{
    if (!qd_check_handle(h))
        return -1;
    // The field is signed with 16 bits; 40000 is stored as 32767 instead of turning negative.
    h->osnap.searchDistance = static_cast<int16_t>(std::min<int>(pixels, INT16_MAX));
    return 0;
}

int qd_osnap_set_size(qd_handle_type* h, uint16_t size)
{
    if (!qd_check_handle(h))
        return -1;
    // Half the side is stored and the centre pixel is added when drawing: size 7 gives 3 and a
    // square of 7 pixels, size 8 gives 4 and a square of 9.
    h->osnap.halfSize = static_cast<int16_t>(std::min(size / 2, INT16_MAX / 2));
    return 0;
}

int qd_osnap_set_color(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!qd_check_handle(h))
        return -1;
    h->snapMarkColour = RGB(red, green, blue);
    HBRUSH brush = CreateSolidBrush(h->snapMarkColour);
    // The old brush is deleted once its successor exists, so if creation fails the handle keeps a
    // usable brush.
    if (brush) {
        if (h->brushes[QD_BRUSH_SNAPMARK])
            DeleteObject(h->brushes[QD_BRUSH_SNAPMARK]);
        h->brushes[QD_BRUSH_SNAPMARK] = brush;
    }
    qd_pen& pen = h->fixedPens[QD_PEN_SNAPMARK];
    // The pen draws with XOR, so it holds the wanted colour combined with the background. Red
    // 0x0000FF on white 0xFFFFFF gives 0xFFFF00, and drawing that over white brings out 0x0000FF
    // again.
    const COLORREF x = h->snapMarkColour ^ h->backgroundColour;
    pen.red = GetRValue(x);
    pen.green = GetGValue(x);
    pen.blue = GetBValue(x);
    qd_pen_make(h, &pen);
    return 0;
}

int qd_osnap_set_tip(qd_handle_type* h, const wchar_t* text)
{
    if (!qd_check_handle(h))
        return -1;
    // Longer text is cut to leave room for the closing zero; null gives an empty tip.
    const size_t n = text ? wcsnlen(text, QD_TEXT_BUFFER - 1) : 0;
    std::wmemcpy(h->tooltipText, text ? text : L"", n);
    h->tooltipText[n] = L'\0';
    return 0;
}

int qd_set_user_tooltip(qd_handle_type* h, const wchar_t* text)
{
    return qd_osnap_set_tip(h, text);
}

int qd_regen_osnaps(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_osnap_rebuild(h);
    // InvalidateRect with a null window would repaint all windows on the screen, so the check is
    // needed.
    if (h->window)
        InvalidateRect(h->window, nullptr, TRUE);
    return 0;
}

int qd_osnap_find_nearest(qd_handle_type* h, const gm_point* point, gm_point* found, uint32_t* id)
{
    // The outputs are cleared before the checks, so they are defined on each return path.
    if (found)
        *found = gm_point{};
    if (id)
        *id = 0;
    if (!qd_check_handle(h) || !point)
        return -1;
    const POINT p = qd_world_to_pixel(h, point);
    // The last argument 0 lets marks count that are not shown at the moment.
    const int i = qd_osnap_nearest_mark(h, p.x, p.y, 0);
    if (i < 0)
        return 0;
    if (found)
        *found = marksOf(h)[i].point;
    if (id)
        *id = marksOf(h)[i].objectId;
    return 1;
}

int qd_osnap_in_area(qd_handle_type* h, const gm_point* corner, const gm_point* opposite, gm_point* points,
                     uint32_t* ids, int max)
{
    if (!qd_check_handle(h))
        return -1;
    if (!corner || !opposite)
        return 0;
    const POINT a = qd_world_to_pixel(h, corner), b = qd_world_to_pixel(h, opposite);
    // The corners may come in either order, and the view may swap them on the way to pixels, so
    // they are sorted here. Marks on the border count as inside.
    const RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return collect(h, points, ids, max, [&](const qd_osnap_mark& m) {
        return m.px >= r.left && m.px <= r.right && m.py >= r.top && m.py <= r.bottom;
    });
}

int qd_osnap_in_searchdist(qd_handle_type* h, const gm_point* point, gm_point* points, uint32_t* ids, int max)
{
    if (!qd_check_handle(h))
        return -1;
    if (!point)
        return 0;
    const POINT p = qd_world_to_pixel(h, point);
    return collect(h, points, ids, max, [&](const qd_osnap_mark& m) { return withinSearch(h, m, p.x, p.y); });
}

// Returns an index into the mark list, or -1 when snapping is off or nothing lies within the
// search distance. The index loses its meaning when the marks are rebuilt.
int qd_osnap_nearest_mark(const qd_handle_type* h, int px, int py, int onlyShown)
{
    if (!h->osnap.on)
        return -1;
    const qd_osnap_mark* marks = marksOf(h);
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < h->osnap.marks.count; ++i) {
        const qd_osnap_mark& m = marks[i];
        if (m.duplicate || (onlyShown && !m.shown) || !withinSearch(h, m, px, py))
            continue;
        const long long dx = m.px - px, dy = m.py - py, d = dx * dx + dy * dy;
        // Squared distances are enough for comparing: offsets (3, 4) give 25 and beat (5, 1) with
        // 26. On a tie the earlier mark stays.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void qd_osnap_highlight(qd_handle_type* h, int px, int py, int hideAll)
{
    if (!h->osnap.on || h->osnap.marks.count == 0)
        return;
    qd_osnap_mark* marks = marksOf(h);
    // In mode 1 at most one mark is shown, the nearest; in other modes all marks within the search
    // distance are.
    const int nearest = !hideAll && h->osnap.mode == 1 ? qd_osnap_nearest_mark(h, px, py, 0) : -1;
    const bool rendered = h->picMode == 1;
    // Line pictures are changed directly in the window with XOR. The rendered mode gets no device
    // context here and is repainted at the end instead.
    HDC dc = !rendered && h->window ? GetDC(h->window) : nullptr;
    int oldRop = 0;
    HGDIOBJ oldPen = nullptr;
    if (dc) {
        oldRop = SetROP2(dc, R2_XORPEN);
        oldPen = SelectObject(dc, h->fixedPens[QD_PEN_SNAPMARK].gdiPen);
    }
    bool changed = false, anyShown = false;
    for (int i = 0; i < h->osnap.marks.count; ++i) {
        qd_osnap_mark& m = marks[i];
        bool show = false;
        if (!hideAll && !m.duplicate)
            show = h->osnap.mode == 1 ? i == nearest : withinSearch(h, m, px, py);
        // Drawing is a toggle, so a mark is drawn just when its state changes; drawing a shown
        // mark again would wipe it out.
        if (show != (m.shown != 0)) {
            m.shown = show ? 1 : 0;
            changed = true;
            if (dc)
                xorSquare(h, dc, m);
        }
        anyShown = anyShown || show;
    }
    // Sums up the flags of the single marks, so that painting can return at once when none is
    // shown.
    h->osnap.markShown = anyShown ? 1 : 0;
    if (dc) {
        // The pen must leave the device context before release, since GDI cannot delete a pen that
        // is still selected.
        SelectObject(dc, oldPen);
        SetROP2(dc, oldRop);
        ReleaseDC(h->window, dc);
    }
    // One repaint after the loop covers all the changes; FALSE leaves the background unerased.
    if (rendered && changed && h->window)
        InvalidateRect(h->window, nullptr, FALSE);
}

void qd_osnap_paint_marks(qd_handle_type* h, HDC dc)
{
    if (!h->osnap.markShown)
        return;
    HBRUSH grey = h->brushes[QD_BRUSH_LIGHTGREY], snap = h->brushes[QD_BRUSH_SNAPMARK];
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, snap);
    const int half = h->osnap.halfSize;
    const qd_osnap_mark* marks = marksOf(h);
    for (int i = 0; i < h->osnap.marks.count; ++i) {
        const qd_osnap_mark& m = marks[i];
        if (!m.shown)
            continue;
        SelectObject(dc, m.pen == kGreyPen ? grey : snap);
        // Rectangle leaves out its right and bottom edges, so the added 1 makes the square cover
        // the same pixels as xorSquare.
        Rectangle(dc, m.px - half, m.py - half, m.px + half + 1, m.py + half + 1);
        if (m.stacked) {
            // The empty brush keeps the square just drawn visible inside the second frame, which
            // lies 2 pixels further out on each side.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, m.px - half - 2, m.py - half - 2, m.px + half + 3, m.py + half + 3);
        }
    }
    // The caller's brush and pen go back, so the context is returned with the objects it came
    // with.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
