// Scroll bars of the control's window.
#include "drawing/view/qd_view_scroll.h"

#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Translates the view into scroll bar positions and scroll messages back into a zoom centre. A
// full update computes the scroll area, sets range and page, and then places the thumbs. Pans and
// rotations renew only the positions against the stored area, so the area must have been computed
// before. The vertical bar counts from the top of the area, while view y grows upwards.
constexpr int kRange = 1000;

bool hasBar(const qd_handle_type* h, int bar)
{
    return h->window && (bar == SB_HORZ ? !h->noHorizontalScrollBar : !h->noVerticalScrollBar);
}

// A view beyond the area pins the thumb at 0 or 1000.
int clampPosition(double p)
{
    return static_cast<int>(std::clamp(std::floor(p), 0.0, double(kRange)));
}

// A bar is drawn again only when its thumb moves: a view turned or panned
// step by step mostly keeps the thumbs where they are, and drawing a bar
// beside a rendered picture costs as much as the picture.
void setPosition(HWND window, int bar, int position)
{
    if (GetScrollPos(window, bar) != position)
        SetScrollPos(window, bar, position, TRUE);
}

} // namespace

void qd_scroll_area(qd_handle_type* h)
{
    double visible[4];
    qd_visible_rect(h, visible);
    const gm_point* box = h->drawingBox;
    // A box from 0 to 100 gives a half size of 150 about 50, so the area runs from -100 to 200.
    // The minimum of 10 leaves an empty box an area 30 wide, which keeps the later divisions from
    // a zero width.
    const double halfX = std::max(10.0, box[1].x - box[0].x) * 1.5;
    const double halfY = std::max(10.0, box[1].y - box[0].y) * 1.5;
    const double midX = (box[0].x + box[1].x) / 2;
    const double midY = (box[0].y + box[1].y) / 2;
    h->scrollArea[0] = {std::min(midX - halfX, visible[0]), std::min(midY - halfY, visible[1]), 0};
    h->scrollArea[1] = {std::max(midX + halfX, visible[2]), std::max(midY + halfY, visible[3]), 0};
}

void qd_scroll_positions(qd_handle_type* h)
{
    if (!hasBar(h, SB_HORZ) && !hasBar(h, SB_VERT))
        return;
    double visible[4];
    qd_visible_rect(h, visible);
    const gm_point* area = h->scrollArea;
    const double width = area[1].x - area[0].x;
    const double height = area[1].y - area[0].y;
    // With an area from -100 to 200 and a left edge at 50, the position is 150 * 1000 / 300 = 500.
    if (hasBar(h, SB_HORZ))
        setPosition(h->window, SB_HORZ, clampPosition((visible[0] - area[0].x) * kRange / width));
    if (hasBar(h, SB_VERT))
        setPosition(h->window, SB_VERT, clampPosition((area[1].y - visible[3]) * kRange / height));
}

void qd_scroll_update(qd_handle_type* h)
{
    if (!hasBar(h, SB_HORZ) && !hasBar(h, SB_VERT))
        return;
    qd_scroll_area(h);
    double visible[4];
    qd_visible_rect(h, visible);
    const double sizes[2][2] = {{visible[2] - visible[0], h->scrollArea[1].x - h->scrollArea[0].x},
                                {visible[3] - visible[1], h->scrollArea[1].y - h->scrollArea[0].y}};
    const int bars[2] = {SB_HORZ, SB_VERT};
    for (int i = 0; i < 2; ++i) {
        if (!hasBar(h, bars[i]))
            continue;
        const double shown = sizes[i][0], whole = sizes[i][1];
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // The position is left out of the mask; qd_scroll_positions sets it once range and page
        // are in place.
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = kRange;
        // Showing 100 of 300 units gives a page of 333. The cap stays below the range because
        // Windows removes or disables a bar whose page covers all of it.
        si.nPage = shown < whole ? static_cast<UINT>(std::min(std::floor(shown / whole * kRange), 999.0)) : 999;
        SetScrollInfo(h->window, bars[i], &si, TRUE);
    }
    qd_scroll_positions(h);
}

int qd_scroll_message(qd_handle_type* h, int bar, int code, int thumb)
{
    int position = GetScrollPos(h->window, bar);
    switch (code) {
    case SB_LINEUP:
        position -= 50;
        break;
    case SB_LINEDOWN:
        position += 50;
        break;
    case SB_PAGEUP:
        position -= 500;
        break;
    case SB_PAGEDOWN:
        position += 500;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = thumb;
        break;
    // Other codes, such as the end of scrolling, leave the view unchanged.
    default:
        return position;
    }
    position = std::clamp(position, 0, kRange);
    double visible[4];
    qd_visible_rect(h, visible);
    const gm_point* area = h->scrollArea;
    // Reverses qd_scroll_positions: the position gives the left or top edge, and half the visible
    // size leads from there to the centre. Position 500 in an area from -100 to 200 puts the left
    // edge at 50, and with 100 units visible the centre at 100.
    if (bar == SB_HORZ)
        h->zoomCentre[0] = area[0].x + (area[1].x - area[0].x) * position / kRange + (visible[2] - visible[0]) / 2;
    else
        h->zoomCentre[1] = area[1].y - (area[1].y - area[0].y) * position / kRange - (visible[3] - visible[1]) / 2;
    SetScrollPos(h->window, bar, position, TRUE);
    // The marks store pixels, which the new zoom centre has made out of date.
    qd_osnap_project(h);
    qd_invalidate(h);
    return position;
}
