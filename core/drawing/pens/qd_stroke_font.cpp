// Drawing characters of the stroke font into node models, and the width of texts.
#include "drawing/pens/qd_stroke_font.h"

#include "geometry/kernel/gm_element.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Turns characters into lines, polylines and circles of a node model and adds up their advances to
// measure texts. Drawing and measuring both look characters up through qd_stroke_font_find, so a
// character missing from the table still takes up width though it draws nothing. Glyphs stay in
// glyph units; only the two width functions apply a text height.
constexpr int kMaxTextChars = 799;
constexpr double kDotHalf = 5.0;

gm_point at(const int16_t* xy)
{
    return {static_cast<double>(xy[0]), static_cast<double>(xy[1]), 0.0};
}

void appendPolyline(gm_model* model, uint16_t pen, const int16_t* xy, int count)
{
    if (count == 2) {
        const gm_point a = at(xy), b = at(xy + 2);
        gm_line(model, pen, &a, &b);
        return;
    }
    // Table polylines must keep to 32 points, the size of this buffer.
    gm_point points[32];
    for (int k = 0; k < count; ++k)
        points[k] = at(xy + 2 * k);
    gm_poly(model, pen, points, count);
}

void appendDot(gm_model* model, uint16_t pen, const int16_t* xy)
{
    const gm_point c = at(xy);
    // The first corner is repeated as the fifth point to close the outline.
    const gm_point diamond[5] = {{c.x, c.y - kDotHalf, 0},
                                 {c.x + kDotHalf, c.y, 0},
                                 {c.x, c.y + kDotHalf, 0},
                                 {c.x - kDotHalf, c.y, 0},
                                 {c.x, c.y - kDotHalf, 0}};
    gm_poly(model, pen, diamond, 5);
}

double sumOfAdvances(const wchar_t* text, size_t n)
{
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k)
        sum += qd_stroke_advance(text[k]);
    return sum;
}

} // namespace

const qd_stroke_font_entry* qd_stroke_font_find(wchar_t c)
{
    const qd_stroke_font_entry* table = qd_stroke_font();
    for (int k = 0; k < QD_STROKE_FONT_SIZE; ++k)
        if (static_cast<uint16_t>(table[k].character) == static_cast<uint16_t>(c))
            return &table[k];
    return nullptr;
}

double qd_stroke_advance(wchar_t c)
{
    if (const qd_stroke_font_entry* e = qd_stroke_font_find(c))
        return e->advance;
    // Reached only for characters without a table entry.
    return c == L' ' ? QD_STROKE_SPACE_ADVANCE : QD_STROKE_UNKNOWN_ADVANCE;
}

double qd_stroke_glyph(gm_model* model, wchar_t c, uint16_t pen)
{
    const qd_stroke_font_entry* e = qd_stroke_font_find(c);
    if (!e)
        return qd_stroke_advance(c);
    // Each case must step over exactly its own command, or coordinates would be read as command
    // codes. A polyline of 3 points takes 2 + 6 = 8 values, a circle 4 and a dot 3.
    for (const int16_t* s = e->strokes; *s != 0;) {
        switch (*s) {
        case 1:
            appendPolyline(model, pen, s + 2, s[1]);
            s += 2 + 2 * s[1];
            break;
        case 2: {
            const gm_point centre = at(s + 1), normal{0, 0, 1};
            gm_circle(model, pen, &centre, &normal, s[3]);
            s += 4;
            break;
        }
        default:
            appendDot(model, pen, s + 1);
            s += 3;
            break;
        }
    }
    return e->advance;
}

double qd_sysfont_textwidthw(const wchar_t* text, double height)
{
    if (!text)
        return 0.0;
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    // Two spaces at height 10 measure 76 x 0.75 x 10 / 100 = 5.7.
    return sumOfAdvances(text, n) * QD_STROKE_WIDTH_FACTOR * height / 100.0;
}

double qd_sysfont_textwidth(const char* text, double height)
{
    if (!text || !*text)
        return 0.0;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // n includes the terminating zero, so 1 means no characters, and 0 means the conversion
    // failed.
    if (n <= 1)
        return 0.0;
    try {
        std::vector<wchar_t> wide(static_cast<size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
        // The terminator is left out of the sum, and a longer text is measured by its first 799
        // characters only.
        const size_t measured = std::min<size_t>(static_cast<size_t>(n - 1), kMaxTextChars);
        return sumOfAdvances(wide.data(), measured) * QD_STROKE_WIDTH_FACTOR * height / 100.0;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as width 0, so the exception does not leave the
        // function.
        return 0.0;
    }
}
