// Edge pictures drawn with plain GDI: see qm_edgepic_draw.h.
#include "model/draw/qm_edgepic_draw.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"

namespace qm_edgepic_draw_detail {

// Draws an edge picture by fitting a copy of it to a window of logical units, mapping that window
// onto the caller's rectangle with y upwards, and walking the node array once. A start node in the
// dimension pen sends its pair of nodes to the dimension drawing, other start nodes go to the
// polyline drawing. The fit factor goes along: the text height is multiplied by it and a printed
// length divided by it. The mapping has to be set before the first node is drawn, because
// coordinates and arrow sizes are logical units.
constexpr double kFitSize = 2000.0;
constexpr double kMargin = 1.3;
constexpr int kDimTextChars = 20;
constexpr uint16_t kPenDimension = GM_PEN_NEVER_HIDDEN;
constexpr uint16_t kPenHidden = GM_PEN_HIDDEN;
constexpr uint16_t kPenInvisible = GM_PEN_INVISIBLE;

// The picture copy the drawing works on, freed on every path.
int pixelOf(double v)
{
    // The 0.01 keeps a value that rounding error left just below a whole number from dropping a
    // unit: 1999.995 gives 2000, 1999.5 gives 1999.
    return static_cast<int>(std::floor(v + 0.01));
}

int roundedOf(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// The pen of a polyline edge: pens[pen - 1] when it exists, else the stock black pen.
HPEN edgePen(uint16_t pen, const HPEN* pens, int penCount)
{
    // pen must be at least 1, since 0 would index before the array; drawPolyline checks this
    // before it calls.
    if (pens && pen <= penCount && pens[pen - 1]) {
        return pens[pen - 1];
    }
    return static_cast<HPEN>(GetStockObject(BLACK_PEN));
}

// The text of a 1033 node: its first 20 data bytes.
std::string nodeText(const gm_node& n)
{
    char text[kDimTextChars + 1] = {};
    std::memcpy(text, reinterpret_cast<const char*>(&n) + offsetof(gm_node, x), kDimTextChars);
    return text;
}

// Draws the polyline starting at i; returns the index after it.
int drawPolyline(HDC hdc, const gm_node* nodes, int count, int i, const HPEN* pens, int penCount)
{
    MoveToEx(hdc, pixelOf(nodes[i].x), pixelOf(nodes[i].y), nullptr);
    // A segment is drawn in the pen of the node it starts from, so pen stays one node behind and
    // the end node's own pen has no effect.
    uint16_t pen = nodes[i].pen;
    int j = i + 1;
    for (; j < count; ++j) {
        const gm_node& n = nodes[j];
        const int x = pixelOf(n.x), y = pixelOf(n.y);
        if (pen == kPenHidden || pen == kPenInvisible) {
            MoveToEx(hdc, x, y, nullptr);
        } else if (pen >= 1 && pen < 0x8000) {
            // Pen 0 and numbers from 0x8000 up reach neither branch: nothing is drawn and the
            // position stays, so the next line starts from the last point reached before them.
            SelectObject(hdc, edgePen(pen, pens, penCount));
            LineTo(hdc, x, y);
        }
        pen = n.pen;
        if (n.type == GMNODE_PLINE_ENDPOINT) {
            return j + 1;
        }
    }
    return j;
}

} // namespace qm_edgepic_draw_detail

double qm_edgepic_fit_scale(gm_model* picture, gm_point* min, gm_point* max)
{
    gm_edgepic_get_bounding_box(picture, min, max);
    const double size = std::fmax(max->x - min->x, max->y - min->y);
    if (size < 0.001 || size >= qm_edgepic_draw_detail::kFitSize) {
        return 1.0;
    }
    // An extent of 50 gives 2000 / 50 = 40. Axes of length k in place of unit vectors turn the
    // change of system into a uniform scaling.
    const double k = qm_edgepic_draw_detail::kFitSize / size;
    const gm_point origin{0, 0, 0}, x{k, 0, 0}, y{0, k, 0}, z{0, 0, k};
    gm_cs cs;
    gm_cs_identity(&cs);
    gm_cs_set_origo(&cs, &origin);
    gm_cs_set_x(&cs, &x);
    gm_cs_set_y(&cs, &y);
    gm_cs_set_z(&cs, &z);
    gm_model_trans_from_cs(picture, &cs);
    gm_edgepic_get_bounding_box(picture, min, max);
    return k;
}

void qm_edgepic_draw_dimension(HDC hdc, COLORREF colour, const gm_point* p1, const gm_point* p2, double scale,
                               double arrowLength, double textHeight, const char* text)
{
    using namespace qm_edgepic_draw_detail;
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);

    const double a = arrowLength;
    const double L = std::sqrt((p2->x - p1->x) * (p2->x - p1->x) + (p2->y - p1->y) * (p2->y - p1->y) +
                               (p2->z - p1->z) * (p2->z - p1->z));
    char own[64];
    if (!text || !*text) {
        // The points are already scaled, so dividing gives the length in the picture's own units,
        // rounded to a whole number: 2000 / 40 prints 50.
        snprintf(own, sizeof own, "%0.0lf", L / scale);
        text = own;
    }
    const double tw = static_cast<double>(std::strlen(text)) * a;

    const gm_point P1{std::floor(p1->x + 0.01), std::floor(p1->y + 0.01), 0};
    const gm_point P2{std::floor(p2->x + 0.01), std::floor(p2->y + 0.01), 0};
    gm_point u, n;
    gm_unitvector_build(&P1, &P2, &u);
    const gm_point zAxis{0, 0, 1};
    gm_vector_crossproduct_normalized(&zAxis, &u, &n);
    const double hw = std::floor(0.25 * a + 0.5);

    gm_point A1, A2, anchor;
    UINT align;
    // The text goes on the line when its estimated width, one arrow length per character, plus a
    // fifth fits between two inner arrowheads. With L = 2000, a = 48 and two characters, 115.2 is
    // under 1904.
    if (tw * 1.2 <= L - 2 * a) {
        MoveToEx(hdc, static_cast<int>(P1.x), static_cast<int>(P1.y), nullptr);
        LineTo(hdc, static_cast<int>(P2.x), static_cast<int>(P2.y));
        gm_point_move_unitv(&A1, &P1, &u, a);
        gm_point_move_unitv(&A2, &P2, &u, -a);
        anchor = {std::floor((P1.x + P2.x) / 2 + 0.5), std::floor((P1.y + P2.y) / 2 + 0.5), 0};
        align = TA_BASELINE | TA_CENTER;
    } else {
        gm_point s, e;
        // Otherwise the text goes past the right-hand end, or past the lower end of a vertical
        // line. In this branch P1 is that end, so moving outwards from it takes a negative
        // distance along u.
        if (P2.x < P1.x || (std::fabs(P1.x - P2.x) < 2 && P1.y < P2.y)) {
            gm_point_move_unitv(&s, &P2, &u, 2 * a);
            gm_point_move_unitv(&e, &P1, &u, -(1.5 * a + tw));
            gm_point_move_unitv(&anchor, &P1, &u, -1.5 * a);
        } else {
            gm_point_move_unitv(&s, &P1, &u, -2 * a);
            gm_point_move_unitv(&e, &P2, &u, 1.5 * a + tw);
            gm_point_move_unitv(&anchor, &P2, &u, 1.5 * a);
        }
        MoveToEx(hdc, static_cast<int>(s.x), static_cast<int>(s.y), nullptr);
        LineTo(hdc, static_cast<int>(e.x), static_cast<int>(e.y));
        gm_point_move_unitv(&A1, &P1, &u, -a);
        gm_point_move_unitv(&A2, &P2, &u, a);
        anchor = {std::floor(anchor.x + 0.01), std::floor(anchor.y + 0.01), 0};
        align = TA_BASELINE | TA_LEFT;
    }

    for (const auto& head : {std::make_pair(P1, A1), std::make_pair(P2, A2)}) {
        const gm_point& tip = head.first;
        const gm_point& base = head.second;
        const POINT corners[3] = {{roundedOf(tip.x), roundedOf(tip.y)},
                                  {roundedOf(base.x + hw * n.x), roundedOf(base.y + hw * n.y)},
                                  {roundedOf(base.x - hw * n.x), roundedOf(base.y - hw * n.y)}};
        Polygon(hdc, corners, 3);
    }

    double angle;
    // Font angles are in tenths of a degree. Lines within 2 units of an axis count as parallel to
    // it, which also keeps the division below away from zero.
    if (std::fabs(P2.y - P1.y) < 2) {
        angle = 0;
    } else if (std::fabs(P2.x - P1.x) < 2) {
        angle = 900;
    } else {
        angle = -std::atan((P2.y - P1.y) / (P2.x - P1.x)) * 1800 / 3.14159265358979323846;
    }
    HFONT font = CreateFontA(-static_cast<int>(textHeight), 0, static_cast<int>(std::floor(angle + 0.5)), 0, FW_NORMAL,
                             FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetTextAlign(hdc, align);
    SetTextColor(hdc, colour);
    TextOutA(hdc, static_cast<int>(anchor.x), static_cast<int>(anchor.y), text, static_cast<int>(std::strlen(text)));

    // GDI objects have to be out of the context before they are deleted.
    SelectObject(hdc, oldFont);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(brush);
}

void qm_draw_edgepic_dc(HDC hdc, const RECT* rect, const gm_model* edgePicture, COLORREF dimTextColour,
                        float dimTextHeight, const HPEN* pens, int penCount)
{
    using namespace qm_edgepic_draw_detail;
    if (!hdc || !rect || !edgePicture || edgePicture->count <= 0 || rect->right <= rect->left ||
        rect->bottom <= rect->top) {
        return;
    }
    // Conversion and fitting change the nodes, so both work on a copy. When either preparing call
    // fails, the function returns with the context untouched.
    CGmModel copy;
    gm_model* pic = copy;
    if (gm_model_append_model(pic, edgePicture) != 0 || gm_edgepic_to_polypic(pic, 3) != 0) {
        return;
    }
    const double w = rect->right - rect->left, h = rect->bottom - rect->top;
    gm_point min{0, 0, 0}, max{0, 0, 0};
    const double k = qm_edgepic_fit_scale(pic, &min, &max);
    const double fh = dimTextHeight * k;
    const int cx = static_cast<int>(std::floor((min.x + max.x) / 2));
    const int cy = static_cast<int>(std::floor((min.y + max.y) / 2));
    const double dx = max.x - min.x, dy = max.y - min.y;
    double ex, ey;
    // The side that needs more logical units per device unit decides, and the other gets the
    // rectangle's proportions, so both axes share one scale. A box of 2000 by 1200 in a 200 by 200
    // rectangle gives 10 against 6, so ex and ey are both 2000.
    if (dx / w > dy / h) {
        ex = std::floor(dx);
        ey = std::floor(dx * h / w);
    } else {
        ey = std::floor(dy);
        ex = std::floor(dy * w / h);
    }
    const int EX = static_cast<int>(std::floor(kMargin * ex));
    const int EY = static_cast<int>(std::floor(kMargin * ey));
    // Eight device units turned into logical ones, but at most 0.6 of the text height: EX = 2600,
    // w = 200 and fh = 80 give min(104, 48) = 48.
    const double a = std::fmin(std::floor(8.0 * EX / w + 0.5), 0.6 * fh);

    // GDI ignores extents in fixed mapping modes such as MM_TEXT, so the mode comes first.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, cx, cy, nullptr);
    SetWindowExtEx(hdc, EX, EY, nullptr);
    SetViewportOrgEx(hdc, (rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2, nullptr);
    SetViewportExtEx(hdc, static_cast<int>(w), -static_cast<int>(h), nullptr);
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ keptPen = SelectObject(hdc, GetStockObject(BLACK_PEN));

    const gm_node* nodes = pic->nodes;
    const int count = pic->count;
    int i = 0;
    while (i < count) {
        const gm_node& n = nodes[i];
        if (n.type != GMNODE_PLINE_STARTPOINT) {
            ++i;
            continue;
        }
        if (n.pen == kPenDimension && i + 1 < count) {
            // A dimension needs exactly a start and an end node. A longer polyline in this pen is
            // not drawn: the start test above passes over its remaining nodes.
            if (nodes[i + 1].type != GMNODE_PLINE_ENDPOINT) {
                i += 2;
                continue;
            }
            const gm_point p1 = gm_node_point(n), p2 = gm_node_point(nodes[i + 1]);
            std::string text;
            // A text node directly after the pair belongs to it and is consumed too; without one,
            // the empty text makes the dimension print its length.
            if (i + 2 < count && nodes[i + 2].type == GMNODE_TXT_BUF) {
                text = nodeText(nodes[i + 2]);
                i += 3;
            } else {
                i += 2;
            }
            // The index has already moved on, so a text height of zero drops the whole dimension,
            // arrowheads included, and the walk continues.
            if (fh > 0.001) {
                qm_edgepic_draw_dimension(hdc, dimTextColour, &p1, &p2, k, a, fh, text.c_str());
            }
            continue;
        }
        i = drawPolyline(hdc, nodes, count, i, pens, penCount);
    }
    SelectObject(hdc, keptPen);
}
