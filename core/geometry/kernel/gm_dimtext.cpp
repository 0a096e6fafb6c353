// The layout of a dimension text between two points: text place, alignment, lines and arrow heads.
#include <cmath>
#include <cstring>

#include "geometry/kernel/gm_text.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

void setArrow(gm_point arrow[3], const gm_point& tip, const gm_point& base, const gm_point& w, double q)
{
    arrow[0] = tip;
    arrow[1] = addScaled(base, w, q);
    arrow[2] = addScaled(base, w, -q);
}

void addLine(gm_dimtext_layout* out, const gm_point& a, const gm_point& b)
{
    out->lineStart[out->lineCount] = a;
    out->lineEnd[out->lineCount] = b;
    ++out->lineCount;
}

} // namespace

int gm_locate_dimtext(const gm_point* p1, const gm_point* p2, const gm_point* normal, double height, double width,
                      double arrow, int flags, double minLength, const gm_cs* cs, gm_dimtext_layout* out)
{
    std::memset(out, 0, sizeof *out);
    const gm_point a = *p1, b = *p2, n = *normal;
    gm_vector_normalcopy(&out->normal, &n);
    out->textHeight = height;
    out->textWidth = width;
    out->arrowLength = arrow;

    gm_point d, w;
    const double L = gm_unitvector_build(&a, &b, &d);
    w = cross(d, n);
    gm_vector_normalize(&w);
    // A normal within 5 degrees of the line, either way along it, leaves no plane to lay the
    // dimension in. Written as what must hold, so that points and sizes that are not numbers are
    // refused too.
    constexpr double kMinAngle = 0.08726646259971639;
    const double angle = gm_vector_angle(&d, &n);
    if (!(minLength <= L) || !(minLength <= arrow) || !(arrow >= 1e-7) || !(angle >= kMinAngle) ||
        !(angle <= GM_PI - kMinAngle) || std::isnan(height) || std::isnan(width)) {
        return -1;
    }

    // State 1 along the line, 3 across it; 2 and 4 the same turned to read upright.
    const bool across = (flags & GM_DIMTEXT_ACROSS) != 0;
    int state = across ? 3 : 1;
    gm_point textDir = across ? w : d;
    gm_point judged = textDir;
    if (cs) {
        gm_vector_trans_to_cs(&textDir, cs, &judged);
    }
    if (gm_text_is_upside_down(&judged)) {
        textDir = scale(textDir, -1.0);
        ++state;
    }
    out->textDirection = textDir;
    const double offset = state == 1 ? -height / 10 : height / 10;
    const bool gap = (flags & (GM_DIMTEXT_GAP | GM_DIMTEXT_ACROSS)) != 0;

    if (!(flags & (GM_DIMTEXT_OUTSIDE_FIRST | GM_DIMTEXT_OUTSIDE))) {
        const double t = across ? height : width;
        const double needed = 2 * (arrow + arrow / 3 + height / 6) + t;
        double half = t / 2 + height / 6;
        bool fits = needed <= L;
        if (!fits && (flags & GM_DIMTEXT_SHRINK) && L >= needed / 2) {
            const double f = L / needed;
            height *= f;
            width *= f;
            arrow *= f;
            half *= f;
            out->textHeight = height;
            out->textWidth = width;
            out->arrowLength = arrow;
            fits = true;
        }
        if (fits) {
            const gm_point pos = scale(add(a, b), 0.5);
            const gm_point b1 = addScaled(a, d, arrow), b2 = addScaled(b, d, -arrow);
            out->textPosition = pos;
            if (gap) {
                out->alignment = GM_TEXT_CENTRE | GM_TEXT_MIDDLE;
                addLine(out, b1, addScaled(pos, d, -half));
                addLine(out, b2, addScaled(pos, d, half));
            } else {
                out->alignment = GM_TEXT_CENTRE;
                addLine(out, b1, b2);
                out->textPosition = addScaled(pos, w, offset);
            }
            setArrow(out->firstArrow, a, b1, w, arrow / 4);
            setArrow(out->secondArrow, b, b2, w, arrow / 4);
            return 0;
        }
    }

    // Text outside the points, at the given sizes. The far side mirrors the near one: sign +1
    // puts the text beyond the second point, -1 beyond the first.
    const double q = arrow / 4, e = height / 8, a2 = arrow / 2;
    const bool beyondSecond = !(flags & (GM_DIMTEXT_OUTSIDE_FIRST | GM_DIMTEXT_FIRST_SIDE));
    const double sign = beyondSecond ? 1.0 : -1.0;
    const gm_point& textEnd = beyondSecond ? b : a;  // the point the text lies beyond
    const gm_point& otherEnd = beyondSecond ? a : b;
    gm_point* textArrow = beyondSecond ? out->secondArrow : out->firstArrow;
    gm_point* otherArrow = beyondSecond ? out->firstArrow : out->secondArrow;
    const gm_point c = addScaled(textEnd, d, sign * arrow);
    setArrow(textArrow, textEnd, c, w, q);
    if (gap) {
        static const uint16_t kSecondSide[5] = {0, 0x08, 0x0A, 0x05, 0x11};
        static const uint16_t kFirstSide[5] = {0, 0x0A, 0x08, 0x11, 0x05};
        out->alignment = beyondSecond ? kSecondSide[state] : kFirstSide[state];
        const gm_point lineEnd = addScaled(c, d, sign * a2);
        addLine(out, c, lineEnd);
        out->textPosition = addScaled(lineEnd, d, sign * e);
    } else {
        const bool leftAligned = beyondSecond ? state != 2 : state == 2;
        out->alignment = leftAligned ? 0x00 : GM_TEXT_RIGHT;
        addLine(out, c, addScaled(c, d, sign * (e + width)));
        out->textPosition = addScaled(addScaled(c, d, sign * e), w, offset);
        if (L > 1.4 * arrow) {
            // Room for the other arrow inside, with the line running on to the text side.
            const gm_point base = addScaled(otherEnd, d, sign * arrow);
            setArrow(otherArrow, otherEnd, base, w, q);
            addLine(out, textEnd, base);
            return 0;
        }
    }
    const gm_point c2 = addScaled(otherEnd, d, -sign * arrow);
    setArrow(otherArrow, otherEnd, c2, w, q);
    addLine(out, c2, addScaled(c2, d, -sign * a2));
    if (!gap) {
        addLine(out, a, b);
    }
    return 0;
}
