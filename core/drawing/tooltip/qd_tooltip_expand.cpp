// Expansion of the tooltip template of the interaction modes.
#include "drawing/tooltip/qd_tooltip_expand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <string>

namespace {

// The code at text (after its "%"): its length and value, or 0 for none.
struct Code {
    int length;
    double value;
    bool angle;
    bool empty; // a code that prints nothing
};

// Only the text side is raised to capitals, so code has to be given in capitals. A text that ends
// early differs at its terminating 0, so the scan does not run past it.
bool matches(const wchar_t* text, const wchar_t* code)
{
    for (; *code; ++code, ++text)
        if (std::towupper(*text) != *code)
            return false;
    return true;
}

// a and c are the ends of the chord and b is a point on the arc between them; *ok is false when
// the three points give no circle.
double arcHeight(const gm_point& a, const gm_point& b, const gm_point& c, bool* ok)
{
    gm_point centre{}, normal{};
    *ok = gm_arc_circlecenter(&a, &b, &c, &centre, &normal) == 0;
    if (!*ok)
        return 0;
    const gm_point m{(a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2};
    const gm_point mz{centre.x - m.x, centre.y - m.y, centre.z - m.z};
    const gm_point mb{b.x - m.x, b.y - m.y, b.z - m.z};
    const gm_point za{a.x - centre.x, a.y - centre.y, a.z - centre.z};
    const double radius = gm_vector_get_len(&za), toMiddle = gm_vector_get_len(&mz);
    // The chord's middle splits the diameter into radius - toMiddle and radius + toMiddle, and the
    // side b lies on picks the part. With a (-3, 0), c (3, 0) and the centre (0, -4), the radius
    // is 5 and toMiddle is 4: b (0, 1) gives the dot product -4 and the height 1, b (0, -9) gives
    // 36 and the height 9.
    return gm_vector_dotproduct(&mz, &mb) < 0 ? radius - toMiddle : toMiddle + radius;
}

Code readCode(const qd_handle_type* h, const wchar_t* t)
{
    const qd_pointask_state& s = h->pointAsk;
    const gm_point& a = s.base;
    const gm_point& b = s.current;
    const gm_point d{b.x - a.x, b.y - a.y, b.z - a.z};
    if (matches(t, L"RA"))
        return {2, s.angle, true, false};
    if (matches(t, L"AH")) {
        bool ok = false;
        const double height = arcHeight(a, b, s.second, &ok);
        return {2, height, false, !ok};
    }
    if (matches(t, L"2X"))
        return {2, 2 * std::fabs(d.x), false, false};
    if (matches(t, L"2Y"))
        return {2, 2 * std::fabs(d.y), false, false};
    // X2, Y2 and Z2 have to be tested before X, Y and Z, or "%X2" would print the difference and
    // leave the 2 behind as text.
    if (matches(t, L"X2"))
        return {2, b.x, false, false};
    if (matches(t, L"Y2"))
        return {2, b.y, false, false};
    if (matches(t, L"Z2"))
        return {2, b.z, false, false};
    if (matches(t, L"X"))
        return {1, d.x, false, false};
    if (matches(t, L"Y"))
        return {1, d.y, false, false};
    if (matches(t, L"Z"))
        return {1, d.z, false, false};
    if (matches(t, L"L"))
        return {1, gm_vector_get_len(&d), false, false};
    if (matches(t, L"D"))
        return {1, 2 * gm_vector_get_len(&d), false, false};
    // Normalising a copy makes the result a distance whatever the length of planeNormal. A normal
    // that cannot be normalised prints as 0 rather than as nothing.
    if (*t == L'F') {
        gm_point n{};
        const double distance = gm_vector_normalcopy(&n, &s.planeNormal) == 0 ? gm_vector_dotproduct(&d, &n) : 0.0;
        return {1, distance, false, false};
    }
    return {0, 0, false, true};
}

std::wstring angleText(double angle)
{
    if (angle > 999.9)
        return L"\u2191";
    if (angle < -999.9)
        return L"\u2193";
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%0.0lf\u00b0", angle);
    return buffer;
}

} // namespace

int qd_tooltip_number(const qd_handle_type* h, double value, wchar_t* out, int size)
{
    if (!out || size < 1)
        return 0;
    std::wstring text(64, L'\0');
    const int n = std::swprintf(&text[0], text.size(), L"%0.*lf", h->coordDecimals, value * h->coordScale);
    // A failed print returns a negative n and leaves the number empty, while the unit label still
    // follows. The value 2.5 with scale 10, two decimals and the label mm becomes "25.00 mm".
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (h->unitLabelW[0])
        text += std::wstring(L" ") + h->unitLabelW;
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(out, count);
    out[count] = 0;
    return static_cast<int>(count);
}

int qd_tooltip_expand(const qd_handle_type* h, const wchar_t* templ, wchar_t* out, int size)
{
    if (!out || size < 1)
        return 0;
    std::wstring text;
    for (const wchar_t* t = templ ? templ : L""; *t;) {
        if (*t != L'%') {
            text += *t++;
            continue;
        }
        ++t;
        // An unknown character gives length 0, so t stays on it and the next round copies it as
        // text, unless it is another "%", which starts a code of its own: "%%L" prints just the
        // length.
        const Code code = readCode(h, t);
        t += code.length;
        if (code.length == 0 || code.empty)
            continue;
        if (code.angle) {
            text += angleText(code.value);
        } else {
            wchar_t number[128];
            qd_tooltip_number(h, code.value, number, 128);
            text += number;
        }
    }
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(out, count);
    out[count] = 0;
    return static_cast<int>(count);
}
