// The room plan: view setup, primitives in metres, room frame, axis legend,
// device symbols with their arrows, the person mark and device picking.
#include "location/locplan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "params/dsg_codes.h"
#include "views/layout_place.h"

namespace locplan_detail {

// A GDI object made for one drawing: selected at once, the displaced
// object put back and the made one deleted at the end.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ made) : dc_(dc), made_(made), old_(made != nullptr ? SelectObject(dc, made) : nullptr) {}
    ~Selected()
    {
        if (made_ == nullptr)
            return;
        SelectObject(dc_, old_);
        DeleteObject(made_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ made_;
    HGDIOBJ old_;
};

// A stock object selected for a while and the displaced one put back.
class Stock {
public:
    Stock(HDC dc, int object) : dc_(dc), old_(SelectObject(dc, GetStockObject(object))) {}
    ~Stock() { SelectObject(dc_, old_); }
    Stock(const Stock&) = delete;
    Stock& operator=(const Stock&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

HPEN pen(int width, COLORREF colour)
{
    return CreatePen(PS_SOLID, width, colour);
}

HFONT arial(int height)
{
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

// Unit vector of a clock direction; the axes are exact.
void direction_vector(int16_t direction, double* ux, double* uy)
{
    const double h = std::sqrt(0.5);
    switch (direction) {
    case 5: *ux = h; *uy = h; return;
    case 6: *ux = 0; *uy = 1; return;
    case 7: *ux = -h; *uy = h; return;
    case 9: *ux = -1; *uy = 0; return;
    case 10: *ux = -h; *uy = -h; return;
    case 12: *ux = 0; *uy = -1; return;
    case 2: *ux = h; *uy = -h; return;
    default: *ux = 1; *uy = 0; return;
    }
}

bool blows_along_x(int16_t direction)
{
    return direction == 3 || direction == 9;
}

struct Box {
    double x0, y0, x1, y1;
};

// The device rectangle about the point, shortened by B at one end for an
// end sign, and the B x B end square beyond the shortened end.
void device_rect(double x, double y, int16_t direction, double a, double b, int16_t end, Box* rect, Box* square)
{
    if (blows_along_x(direction)) {
        *rect = {x - b / 2, y - a / 2, x + b / 2, y + a / 2};
        if (end > 0) {
            rect->y0 += b;
            *square = {rect->x0, rect->y0 - b, rect->x1, rect->y0};
        } else if (end < 0) {
            rect->y1 -= b;
            *square = {rect->x0, rect->y1, rect->x1, rect->y1 + b};
        }
    } else {
        *rect = {x - a / 2, y - b / 2, x + a / 2, y + b / 2};
        if (end > 0) {
            rect->x1 -= b;
            *square = {rect->x1, rect->y0, rect->x1 + b, rect->y1};
        } else if (end < 0) {
            rect->x0 += b;
            *square = {rect->x0 - b, rect->y0, rect->x0, rect->y1};
        }
    }
}

// The kind-6 rectangle: its back edge on the point.
Box back_rect(double x, double y, int16_t direction, double a, double b)
{
    switch (direction) {
    case 12: return {x - a / 2, y - b, x + a / 2, y};
    case 6: return {x - a / 2, y, x + a / 2, y + b};
    case 9: return {x - b, y - a / 2, x, y + a / 2};
    default: return {x, y - a / 2, x + b, y + a / 2};
    }
}

// The kind-1 line, 0.2 m into the room from the wall point.
void wall_line(double x, double y, int16_t direction, double* xy)
{
    switch (direction) {
    case 12: xy[0] = x - 0.25; xy[1] = y - 0.2; xy[2] = x + 0.25; xy[3] = y - 0.2; return;
    case 6: xy[0] = x - 0.25; xy[1] = y + 0.2; xy[2] = x + 0.25; xy[3] = y + 0.2; return;
    case 9: xy[0] = x - 0.2; xy[1] = y - 0.25; xy[2] = x - 0.2; xy[3] = y + 0.25; return;
    default: xy[0] = x + 0.2; xy[1] = y - 0.25; xy[2] = x + 0.2; xy[3] = y + 0.25; return;
    }
}

// The kind-4 corner triangle: corner, end of the first leg, end of the
// second leg.
void corner_triangle(double x, double y, int16_t direction, double* xy)
{
    double ux = 1, uy = 0, vx = 0, vy = 1;
    switch (direction) {
    case 7: ux = 0; uy = 1; vx = -1; vy = 0; break;
    case 10: ux = -1; uy = 0; vx = 0; vy = -1; break;
    case 2: ux = 0; uy = -1; vx = 1; vy = 0; break;
    default: break;
    }
    xy[0] = x; xy[1] = y;
    xy[2] = x + 0.5 * ux; xy[3] = y + 0.5 * uy;
    xy[4] = x + 0.5 * vx; xy[5] = y + 0.5 * vy;
}

// The panel outline: w along x for a first direction of 3 or 9, else
// exchanged.
Box panel_box(const layout_placetype& p)
{
    double ex = p.panel_info.panel_width / 1000.0, ey = p.panel_info.panel_length / 1000.0;
    if (!blows_along_x(p.directions[0]))
        std::swap(ex, ey);
    return {p.x - ex / 2, p.y - ey / 2, p.x + ex / 2, p.y + ey / 2};
}

void box(const locwnd_viewtype* view, const Box& r)
{
    locplan_rect(view, r.x0, r.y0, r.x1, r.y1);
}

void filled_box(const locwnd_viewtype* view, const Box& r, COLORREF colour)
{
    Selected brush(view->dc, CreateSolidBrush(colour));
    box(view, r);
}

// One blow-direction arrow from (x, y) at scale s.
void arrow(const locwnd_viewtype* view, double x, double y, int16_t direction, double s)
{
    double ux, uy;
    direction_vector(direction, &ux, &uy);
    Selected p(view->dc, pen(1, LOCPLAN_BLUE));
    Selected b(view->dc, CreateSolidBrush(LOCPLAN_BLUE));
    const double start = 0.4, end = 0.4 + 0.75 * s, head = 0.15 * s;
    const double ex = x + end * ux, ey = y + end * uy;
    locplan_line(view, x + start * ux, y + start * uy, ex, ey);
    const double bx = ex - head * ux, by = ey - head * uy;
    const double xy[6] = {ex, ey, bx - head * uy, by + head * ux, bx + head * uy, by - head * ux};
    locplan_polygon(view, xy, 3);
}

// A pixel arrow with a black filled head of 0.12 of its length.
void pixel_arrow(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    const double dx = x1 - x0, dy = y1 - y0;
    const double h = 0.12;
    const double bx = x1 - h * dx, by = y1 - h * dy;
    POINT head[3] = {{x1, y1},
                     {static_cast<LONG>(std::lround(bx - h * dy)), static_cast<LONG>(std::lround(by + h * dx))},
                     {static_cast<LONG>(std::lround(bx + h * dy)), static_cast<LONG>(std::lround(by - h * dx))}};
    Stock brush(dc, BLACK_BRUSH);
    Polygon(dc, head, 3);
}

void label(const locwnd_viewtype* view, const layout_placetype& p)
{
    if (p.label[0] == '\0')
        return;
    char text[LAYOUT_LABEL_SIZE + 1] = {};
    std::memcpy(text, p.label, LAYOUT_LABEL_SIZE);
    const POINT at = locplan_point(view, p.x, p.y);
    Selected font(view->dc, arial(14));
    const UINT align = SetTextAlign(view->dc, TA_CENTER | TA_BASELINE);
    const int mode = SetBkMode(view->dc, TRANSPARENT);
    TextOutA(view->dc, at.x, at.y + 4, text, static_cast<int>(std::strlen(text)));
    SetBkMode(view->dc, mode);
    SetTextAlign(view->dc, align);
}

// The end square and its half-scale arrows.
void end_piece(const locwnd_viewtype* view, const Box& square, int16_t direction, int16_t end)
{
    {
        Selected p(view->dc, pen(3, LOCPLAN_RED));
        filled_box(view, square, LOCPLAN_RED);
    }
    const double cx = (square.x0 + square.x1) / 2, cy = (square.y0 + square.y1) / 2;
    const bool along_x = blows_along_x(direction);
    if (std::abs(end) == 4) {
        arrow(view, cx, cy, along_x ? 12 : 3, 0.5);
        arrow(view, cx, cy, along_x ? 6 : 9, 0.5);
    }
    if (std::abs(end) == 2 || std::abs(end) == 4) {
        arrow(view, cx, cy, along_x ? 3 : 6, 0.5);
        arrow(view, cx, cy, along_x ? 9 : 12, 0.5);
    }
}

void device_rect_symbol(const locwnd_viewtype* view, const layout_placetype& p, const locplan_producttype* product)
{
    const int16_t kind = view->symbol_kind;
    double a, b;
    locplan_symbol_size(kind, product, &a, &b);
    const int16_t end = kind == 3 ? 0 : locplan_end_sign(product, p.directions[0]);
    Box rect{}, square{};
    device_rect(p.x, p.y, p.directions[0], a, b, end, &rect, &square);
    {
        Selected pn(view->dc, pen(3, LOCPLAN_RED));
        if (p.panel_kind == 1 || p.panel_kind == 2)
            filled_box(view, rect, p.panel_kind == 1 ? LOCPLAN_RED : LOCPLAN_YELLOW);
        else
            box(view, rect);
    }
    if (end != 0)
        end_piece(view, square, p.directions[0], end);
    label(view, p);
}

void panel_symbol(const locwnd_viewtype* view, const layout_placetype& p)
{
    const layout_panelinfotype& info = p.panel_info;
    const bool along_x = blows_along_x(p.directions[0]);
    const double l = info.panel_length / 1000.0;
    Selected pn(view->dc, pen(4, LOCPLAN_RED));
    if (info.arrangement == 0) {
        const Box r = panel_box(p);
        const int count_x = along_x ? info.width_count : info.length_count;
        const int count_y = (along_x ? info.length_count : info.width_count) - 2;
        for (int i = 0; i < count_x; ++i) {
            const double x = r.x0 + 0.3 + 0.6 * i;
            locplan_circle(view, x, r.y0 + 0.3, 0.2);
            locplan_circle(view, x, r.y1 - 0.3, 0.2);
        }
        for (int j = 0; j < count_y; ++j) {
            const double y = r.y0 + 0.9 + 0.6 * j;
            locplan_circle(view, r.x0 + 0.3, y, 0.2);
            locplan_circle(view, r.x1 - 0.3, y, 0.2);
        }
    } else if (info.arrangement == 1 || info.arrangement == 2) {
        for (int i = 0; i < info.length_count; ++i) {
            const double along = -l / 2 + 0.3 + 0.6 * i;
            if (along_x)
                locplan_circle(view, p.x + along, p.y, 0.2);
            else
                locplan_circle(view, p.x, p.y + along, 0.2);
        }
    } else if (info.arrangement == 3 || info.arrangement == 4) {
        const Box r = panel_box(p);
        filled_box(view, r, LOCPLAN_LIGHT_BLUE);
        if (info.arrangement == 4) {
            const double hx = (r.x1 - r.x0) / 4, hy = (r.y1 - r.y0) / 4;
            filled_box(view, {p.x - hx, p.y - hy, p.x + hx, p.y + hy}, LOCPLAN_MID_BLUE);
        }
    }
}

void symbol(const locwnd_viewtype* view, const layout_placetype& p, const locplan_producttype* product)
{
    const int16_t d = p.directions[0];
    switch (view->symbol_kind) {
    case 1: {
        double xy[4];
        wall_line(p.x, p.y, d, xy);
        Selected pn(view->dc, pen(6, LOCPLAN_RED));
        locplan_line(view, xy[0], xy[1], xy[2], xy[3]);
        return;
    }
    case 2: {
        Selected pn(view->dc, pen(4, LOCPLAN_RED));
        locplan_circle(view, p.x, p.y, locplan_circle_radius(product));
        return;
    }
    case 4: {
        double xy[6];
        corner_triangle(p.x, p.y, d, xy);
        Selected pn(view->dc, pen(1, LOCPLAN_RED));
        Selected br(view->dc, CreateSolidBrush(LOCPLAN_RED));
        locplan_polygon(view, xy, 3);
        return;
    }
    case 6: {
        double a, b;
        locplan_symbol_size(6, product, &a, &b);
        Selected pn(view->dc, pen(3, LOCPLAN_RED));
        box(view, back_rect(p.x, p.y, d, a, b));
        return;
    }
    case 8:
        panel_symbol(view, p);
        return;
    default:
        device_rect_symbol(view, p, product);
        return;
    }
}

void arrows(const locwnd_viewtype* view, const layout_placetype& p, const locplan_producttype* product)
{
    const int16_t kind = view->symbol_kind;
    if (kind == 8 || product->device_class == 6)
        return;
    double x = p.x, y = p.y;
    if (kind == 4) {
        double xy[6];
        corner_triangle(p.x, p.y, p.directions[0], xy);
        x = (xy[2] + xy[4]) / 2;
        y = (xy[3] + xy[5]) / 2;
    }
    const int count = std::min<int>(std::max<int>(p.direction_count, 0), LAYOUT_DIRECTIONS);
    for (int i = 0; i < count; ++i) {
        const int16_t d = p.directions[i];
        double sx = x, sy = y;
        const bool side = blows_along_x(p.directions[0]) ? (d == 12 || d == 6) : (d == 3 || d == 9);
        if (kind == 5 && side) {
            double ux, uy;
            direction_vector(d, &ux, &uy);
            sx += 0.5 * ux;
            sy += 0.5 * uy;
        }
        arrow(view, sx, sy, d, 1.0);
    }
}

bool inside(const RECT& r, POINT pt)
{
    return pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

RECT pixel_box(const locwnd_viewtype* view, const Box& b, int grow)
{
    const POINT p0 = locplan_point(view, b.x0, b.y0), p1 = locplan_point(view, b.x1, b.y1);
    return {std::min(p0.x, p1.x) - grow, std::min(p0.y, p1.y) - grow, std::max(p0.x, p1.x) + grow,
            std::max(p0.y, p1.y) + grow};
}

bool in_triangle(const POINT* t, POINT pt)
{
    long long sign[3];
    for (int i = 0; i < 3; ++i) {
        const POINT& a = t[i];
        const POINT& b = t[(i + 1) % 3];
        sign[i] = static_cast<long long>(b.x - a.x) * (pt.y - a.y) - static_cast<long long>(b.y - a.y) * (pt.x - a.x);
    }
    const bool neg = sign[0] < 0 || sign[1] < 0 || sign[2] < 0;
    const bool pos = sign[0] > 0 || sign[1] > 0 || sign[2] > 0;
    return !(neg && pos);
}

bool picked(const locwnd_viewtype* view, const layout_placetype& p, const locplan_producttype* product, POINT pt)
{
    const int16_t d = p.directions[0];
    switch (view->symbol_kind) {
    case 1: {
        double xy[4];
        wall_line(p.x, p.y, d, xy);
        return inside(pixel_box(view, {xy[0], xy[1], xy[2], xy[3]}, 3), pt);
    }
    case 2: {
        const POINT c = locplan_point(view, p.x, p.y);
        const long long r = std::max(locplan_length(view, locplan_circle_radius(product)), 2);
        const long long dx = pt.x - c.x, dy = pt.y - c.y;
        return dx * dx + dy * dy <= r * r;
    }
    case 4: {
        double xy[6];
        corner_triangle(p.x, p.y, d, xy);
        POINT t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = locplan_point(view, xy[2 * i], xy[2 * i + 1]);
        return in_triangle(t, pt);
    }
    case 6: {
        double a, b;
        locplan_symbol_size(6, product, &a, &b);
        return inside(pixel_box(view, back_rect(p.x, p.y, d, a, b), 0), pt);
    }
    case 8:
        return inside(pixel_box(view, panel_box(p), 0), pt);
    default: {
        double a, b;
        locplan_symbol_size(view->symbol_kind, product, &a, &b);
        const int16_t end = view->symbol_kind == 3 ? 0 : locplan_end_sign(product, d);
        Box rect{}, square{};
        device_rect(p.x, p.y, d, a, b, end, &rect, &square);
        return inside(pixel_box(view, rect, 0), pt) || (end != 0 && inside(pixel_box(view, square, 0), pt));
    }
    }
}

// The square in the client's bottom-left corner that the axis legend takes:
// arrows of 30 pixels from (5, -5) with their letters of 10 pixels beyond.
const int kLegendBox = 48;

// Scale and origin of the room in the view's drawing area: false when the
// area holds no pixel.
bool place_room(locwnd_viewtype* view, double length, double width)
{
    const double aw = view->right - view->left, ah = view->bottom - view->top;
    if (aw <= 0 || ah <= 0)
        return false;
    const double scale = std::min(aw / length, ah / width);
    view->x_scale = view->y_scale = scale;
    if (length > width) {
        view->x_origin = view->left;
        view->y_origin = static_cast<int32_t>(std::floor((ah - scale * width) * 0.5 + view->top + 0.5));
    } else {
        view->y_origin = view->top;
        view->x_origin = static_cast<int32_t>(std::floor((aw - scale * length) * 0.5 + view->left + 0.5));
    }
    return true;
}

bool covers_legend(const locwnd_viewtype& view, const RECT& client, double width)
{
    return view.x_origin < client.left + kLegendBox && view.y_origin + view.y_scale * width > client.bottom - kLegendBox;
}

} // namespace locplan_detail

int locplan_view_setup(locwnd_viewtype* view, const RECT* client, double length, double width, int walls, HDC dc)
{
    using namespace locplan_detail;
    if (view == nullptr || client == nullptr || !(length > 0) || !(width > 0))
        return -1;
    const int cw = client->right - client->left, ch = client->bottom - client->top;
    if (cw <= 4 || ch <= 4)
        return -1;
    *view = {};
    int margin = static_cast<int>(std::floor(0.04 * std::min(cw, ch) + 0.5));
    if (walls != 0)
        margin += static_cast<int>(std::min(cw / length, ch / width));
    view->margin = margin;
    view->left = client->left + margin;
    view->top = client->top + margin;
    view->right = client->right - margin;
    view->bottom = client->bottom - margin;
    place_room(view, length, width);
    if (walls == 0 && covers_legend(*view, *client, width)) {
        // The room moves beside or above the legend, whichever leaves it larger.
        locwnd_viewtype beside = *view, above = *view;
        beside.left = std::max<int32_t>(view->left, client->left + kLegendBox);
        above.bottom = std::min<int32_t>(view->bottom, client->bottom - kLegendBox);
        const bool besideFits = place_room(&beside, length, width), aboveFits = place_room(&above, length, width);
        if (besideFits && (!aboveFits || beside.x_scale >= above.x_scale))
            *view = beside;
        else if (aboveFits)
            *view = above;
    }
    view->walls_shown = walls != 0 ? 1 : 0;
    view->dc = dc;
    return 0;
}

POINT locplan_point(const locwnd_viewtype* view, double x, double y)
{
    return {static_cast<LONG>(std::floor(view->x_scale * x + view->x_origin + 0.5)),
            static_cast<LONG>(std::floor(view->y_scale * y + view->y_origin + 0.5))};
}

int locplan_length(const locwnd_viewtype* view, double d)
{
    return static_cast<int>(std::floor((view->x_scale * d + view->x_origin) - view->x_origin));
}

void locplan_circle(const locwnd_viewtype* view, double x, double y, double radius)
{
    const POINT c = locplan_point(view, x, y);
    const int r = std::max(locplan_length(view, radius), 2);
    Ellipse(view->dc, c.x - r, c.y - r, c.x + r, c.y + r);
}

void locplan_rect(const locwnd_viewtype* view, double x0, double y0, double x1, double y1)
{
    const POINT p0 = locplan_point(view, x0, y0), p1 = locplan_point(view, x1, y1);
    Rectangle(view->dc, std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y));
}

void locplan_line(const locwnd_viewtype* view, double x0, double y0, double x1, double y1)
{
    const POINT p0 = locplan_point(view, x0, y0), p1 = locplan_point(view, x1, y1);
    MoveToEx(view->dc, p0.x, p0.y, nullptr);
    LineTo(view->dc, p1.x, p1.y);
}

void locplan_polygon(const locwnd_viewtype* view, const double* xy, int n)
{
    if (n < 2 || n > 16)
        return;
    POINT pts[16];
    for (int i = 0; i < n; ++i)
        pts[i] = locplan_point(view, xy[2 * i], xy[2 * i + 1]);
    Polygon(view->dc, pts, n);
}

void locplan_room_frame(const locwnd_viewtype* view, double length, double width, const double entries[4])
{
    using namespace locplan_detail;
    HDC dc = view->dc;
    Stock black(dc, BLACK_PEN);
    if (view->walls_shown == 0) {
        locplan_rect(view, 0, 0, length, width);
        return;
    }
    {
        Selected p(dc, pen(1, LOCPLAN_WALL_GREY));
        Selected b(dc, CreateSolidBrush(LOCPLAN_WALL_GREY));
        locplan_rect(view, 0, 0, length, width);
    }
    const double L = length, W = width;
    {
        Selected b(dc, CreateSolidBrush(LOCPLAN_BAND_GREY));
        const double bands[4][8] = {
            {0, 0, L, 0, L + 1, -1, -1, -1},
            {0, W, L, W, L + 1, W + 1, -1, W + 1},
            {0, 0, 0, W, -1, W + 1, -1, -1},
            {L, 0, L, W, L + 1, W + 1, L + 1, -1},
        };
        for (const auto& band : bands)
            locplan_polygon(view, band, 4);
    }
    if (entries == nullptr)
        return;
    // Walls y = 0, x = L, y = W, x = 0: start, along-wall and outward unit
    // vectors and length.
    const double walls[4][7] = {
        {0, 0, 1, 0, 0, -1, L},
        {L, 0, 0, 1, 1, 0, W},
        {0, W, 1, 0, 0, 1, L},
        {0, 0, 0, 1, -1, 0, W},
    };
    for (int k = 0; k < 4; ++k) {
        if (!(entries[k] > 0.05))
            continue;
        const double* w = walls[k];
        const double e = entries[k] + 0.6, s = w[6];
        const double corners[4][2] = {{s / 2 - e / 2, 0.3}, {s / 2 - e / 2 - 0.3, 0.6}, {s / 2 + e / 2 + 0.3, 0.6},
                                      {s / 2 + e / 2, 0.3}};
        double xy[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = w[0] + corners[i][0] * w[2] + corners[i][1] * w[4];
            xy[2 * i + 1] = w[1] + corners[i][0] * w[3] + corners[i][1] * w[5];
        }
        locplan_polygon(view, xy, 4);
    }
}

void locplan_axis_legend(const locwnd_viewtype* view, int px, int py)
{
    using namespace locplan_detail;
    HDC dc = view->dc;
    Stock black(dc, BLACK_PEN);
    Selected font(dc, arial(10));
    const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    const int mode = SetBkMode(dc, TRANSPARENT);
    pixel_arrow(dc, px, py, px + 30, py);
    TextOutA(dc, px + 35, py + 4, "L", 1);
    pixel_arrow(dc, px, py, px, py - 30);
    TextOutA(dc, px + 1, py - 33, "W", 1);
    SetBkMode(dc, mode);
    SetTextAlign(dc, align);
}

void locplan_symbol_size(int16_t kind, const locplan_producttype* product, double* a, double* b)
{
    *a = 0.5;
    *b = 0.25;
    if (kind == 5 || kind == 6) {
        *a = 1.5;
        *b = 0.4;
    } else if (kind == 7) {
        *a = 0.4;
        *b = 0.4;
    }
    if (product == nullptr || product->device_class == 3)
        return;
    if (product->plan_length > 0.005)
        *a = product->plan_length;
    if (product->plan_width > 0.005)
        *b = product->plan_width;
}

double locplan_circle_radius(const locplan_producttype* product)
{
    if (product != nullptr && product->device_class == 2 &&
        (product->plan_length > 0.005 || product->plan_width > 0.005))
        return std::max(product->plan_length, product->plan_width) / 2;
    return 0.25;
}

int16_t locplan_end_sign(const locplan_producttype* product, int16_t direction)
{
    if (product == nullptr)
        return 0;
    char code[sizeof product->code + 1] = {};
    std::memcpy(code, product->code, sizeof product->code);
    if (dsg_code_in_list(code, "YUN,JUK", 3) && product->has_accessory != 0)
        return 1;
    if (product->kind_number != 2)
        return product->kind_number < 5 ? 0 : -4;
    const char s = product->side_letter;
    int16_t e = (s == 'E' || s == 'F' || s == 'G') ? -2 : 2;
    if (direction == 3 || direction == 6)
        e = static_cast<int16_t>(-e);
    return e;
}

void locplan_devices(const locwnd_viewtype* view, const gwarray* places, const locplan_producttype* product)
{
    if (view == nullptr || places == nullptr || product == nullptr || places->itemsize != sizeof(layout_placetype))
        return;
    const auto* items = static_cast<const layout_placetype*>(places->items);
    for (int i = 0; i < places->count; ++i) {
        if (items[i].skip != 0)
            continue;
        locplan_detail::symbol(view, items[i], product);
        locplan_detail::arrows(view, items[i], product);
    }
}

void locplan_person_mark(const locwnd_viewtype* view, double px, double py, double dx, double dy,
                         const dsg_persontype* person)
{
    if (view == nullptr || person == nullptr || person->hiu == 0)
        return;
    locplan_detail::Stock black(view->dc, BLACK_PEN);
    const bool along_x = std::abs(dy) > 0.5;
    if (along_x)
        locplan_rect(view, px - 0.2, py - 0.3, px + 0.2, py + 0.3);
    else
        locplan_rect(view, px - 0.3, py - 0.2, px + 0.3, py + 0.2);
    locplan_circle(view, px, py, 0.15);
    if (along_x) {
        locplan_rect(view, px - 0.1, py - 0.4, px + 0.1, py - 0.3);
        locplan_rect(view, px - 0.1, py + 0.3, px + 0.1, py + 0.4);
    } else {
        locplan_rect(view, px - 0.4, py - 0.1, px - 0.3, py + 0.1);
        locplan_rect(view, px + 0.3, py - 0.1, px + 0.4, py + 0.1);
    }
    if (person->hpo != 0)
        return;
    // Ahead: (fx, fy); to the side: (-fy, fx).
    double fx = 0, fy = -1;
    if (dy > 0.5) {
        fx = 1;
        fy = 0;
    } else if (dy < -0.5) {
        fx = -1;
        fy = 0;
    } else if (dx > 0.5) {
        fy = 1;
    }
    for (const double side : {1.0, -1.0}) {
        const double s0 = 0.03 * side, s1 = 0.27 * side;
        locplan_rect(view, px + 0.2 * fx - s0 * fy, py + 0.2 * fy + s0 * fx, px + 0.5 * fx - s1 * fy,
                     py + 0.5 * fy + s1 * fx);
    }
}

int locplan_pick(const locwnd_viewtype* view, const gwarray* places, const locplan_producttype* product, POINT pixel)
{
    if (view == nullptr || places == nullptr || product == nullptr || places->itemsize != sizeof(layout_placetype) ||
        !(view->x_scale > 0))
        return -1;
    const auto* items = static_cast<const layout_placetype*>(places->items);
    for (int i = 0; i < places->count; ++i) {
        if (items[i].skip == 0 && locplan_detail::picked(view, items[i], product, pixel))
            return i;
    }
    return -1;
}
