// The qv-dp-LpA diagram: one band per collected product over a logarithmic
// airflow axis, bars up to the airflows of three sound levels, a name table
// on the left and a legend below.
#include "script/qdgr_diagram.h"

#include "dialogs/qa_numtext.h"
#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "units/qa_units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qdgr_diagram_detail {

// Collects one entry per product and draws them as bars on a logarithmic airflow axis in a device
// context. qdgr_init resets the single shared state and registers the pens and fonts that the
// drawing selects by name, so it must run first; qdgr_set_script empties the list, the other
// setters adjust layout and modes, and qdgr_add appends. qdgr_draw turns the whole list into the
// picture through the small helpers, then clears it, so each picture needs its entries added anew.
// The layout hangs on rowunit, half the height of one product's band.
struct State {
    int16_t rowunit = 30;
    int16_t namedx = 50;
    int16_t soundmode = 0, dpmode = 0, throwflag = 0, aqflag = 0;
    float velocity = 0.2f;
    float dtsr = 0.0f;
    float levels[3] = {25.0f, 30.0f, 35.0f};
    float offsetdp = 0.0f;
    std::vector<qdgr_entrytype> entries;
};

State& state()
{
    static State s;
    return s;
}

void makeFonts(int16_t smallfont, int16_t namefont)
{
    qafont_check("QDGR_IND", "Arial", "", smallfont, 0, 0, 0, 0, 0);
    qafont_check("QDGR_SM", "Arial", "", smallfont, 0, 0, 0, 0, 0);
    qafont_check("QDGR_NAM", "Arial", "", namefont, 0, 0, 0, 0, 0);
}

// Decides on the narrow column beside the names and the temperature line in the legend; the sound
// bars themselves depend only on a nonzero soundmode.
bool soundShown(int16_t mode)
{
    return mode < 0 || mode == 2 || mode == 4;
}

void text(HDC dc, int x, int y, const char* s, UINT align)
{
    SetTextAlign(dc, align);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, s, static_cast<int>(std::strlen(s)));
}

void vline(HDC dc, int x, int y0, int y1, const char* pen)
{
    qa_drawline(dc, static_cast<int16_t>(x), static_cast<int16_t>(y0), static_cast<int16_t>(x),
                static_cast<int16_t>(y1), pen);
}

// The grid of one airflow axis: lines (or ticks) from y0 to y1 and labels
// centred at ylabel; values in the axis's own unit.
void grid(HDC dc, const qdgr_axistype& axis, int y0, int y1, int ylabel, bool dropThree)
{
    qafont_select(dc, "QDGR_SM");
    auto draw = [&](float v, bool major, bool label) {
        const int x = static_cast<int>(std::lround(qdgr_axis_x(&axis, v)));
        // Lines within 3 units of the frame are skipped, so they do not thicken its sides.
        if (x <= axis.x0 + 3 || x > axis.x1 - 3)
            return;
        vline(dc, x, y0, y1, major ? "QDGR_D1" : "QDGR_D2");
        if (label) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%0.*f", 0, v);
            text(dc, x, ylabel, buf, TA_CENTER | TA_TOP);
        }
    };
    // The factor 1.01 lets a start just under a power of ten begin in that decade: 99.5 gives
    // 100.5 and k = 2.
    int k = static_cast<int>(std::floor(std::log10(1.01 * axis.start)));
    for (bool done = false; !done && k < 12; ++k) {
        const float decade = static_cast<float>(std::pow(10.0, k));
        bool first = true;
        for (int j = 1; j <= 10; ++j) {
            const float v = j * decade;
            // The 2 % margins here and at the end keep a line that rounding moves just off the
            // axis range.
            if (v < 0.98f * axis.start)
                continue;
            if (v > 1.02f * axis.end) {
                done = true;
                break;
            }
            const bool major = j == 1 || j == 2 || j == 3 || j == 5 || j == 10;
            draw(v, major, major && !(j == 3 && dropThree));
            // The finer lines are drawn once per decade, as soon as one of its whole multiples is
            // in range.
            if (first) {
                for (float f : {1.2f, 1.4f, 1.6f, 1.8f, 2.5f, 3.5f, 4.5f})
                    if (f * decade >= 0.98f * axis.start && f * decade <= 1.02f * axis.end)
                        draw(f * decade, false, false);
                first = false;
            }
        }
    }
}

void fill(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    const HBRUSH brush = CreateSolidBrush(color);
    const RECT r{std::min(x0, x1), y0, std::max(x0, x1), y1};
    FillRect(dc, &r, brush);
    // Each call creates its own brush, so it must be deleted here or GDI handles would pile up.
    DeleteObject(brush);
}

void frame(HDC dc, int x0, int top, int x1, int bottom)
{
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    qa_drawline(dc, s(x0), s(top), s(x1), s(top), "QDGR_LW1");
    qa_drawline(dc, s(x1), s(top), s(x1), s(bottom), "QDGR_LW1");
    qa_drawline(dc, s(x1), s(bottom), s(x0), s(bottom), "QDGR_LW1");
    qa_drawline(dc, s(x0), s(bottom), s(x0), s(top), "QDGR_LW1");
}

// A label with mark-up: "@b" lowered, "@t" raised, "@@" back on the line,
// "@d" a small triangle; each character advances by its Arial width.
void label(HDC dc, int x, int y, const char* markup, const char* font)
{
    const int h = qafont_select(dc, font);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    int base = y;
    for (const char* p = markup; *p != '\0'; ++p) {
        // An @ before an unknown character is dropped and the character drawn; an @ at the very
        // end is drawn itself.
        if (*p == '@' && p[1] != '\0') {
            const char c = *++p;
            if (c == 'b' || c == 't' || c == '@') {
                base = c == 'b' ? y + h / 3 : c == 't' ? y - h / 3 : y;
                continue;
            }
            if (c == 'd') {
                const int t = h / 3;
                const int line = base + (3 * h) / 4;
                MoveToEx(dc, x, line, nullptr);
                LineTo(dc, x + t, line);
                LineTo(dc, x + t / 2, line - t);
                LineTo(dc, x, line);
                x += (3 * t) / 2;
                continue;
            }
        }
        // The cast through unsigned char keeps codes above 127 from turning negative before they
        // widen, so each byte becomes the Unicode character of the same number.
        const wchar_t w[2] = {static_cast<wchar_t>(static_cast<unsigned char>(*p)), L'\0'};
        TextOutW(dc, x, base, w, 1);
        x += qafont_cxpix_arial_wc(w, static_cast<int16_t>(h));
    }
}

const COLORREF kBar[3] = {RGB(220, 228, 255), RGB(148, 190, 255), RGB(80, 160, 255)};

} // namespace qdgr_diagram_detail

float qdgr_axis_x(const qdgr_axistype* axis, float q)
{
    const double ls = std::log10(axis->start), le = std::log10(axis->end);
    // Equal ratios take equal widths: on an axis from 10 to 1000 between x 100 and 500, 100 lands
    // at 300. Start, end and q must be positive and start must differ from end.
    return static_cast<float>(axis->x0 + (std::log10(q) - ls) * (axis->x1 - axis->x0) / (le - ls));
}

// Rounds the end up to a step that suits the span: for 20 to 130 the span 110 gives e = 100, r =
// 1.1 and a step of 20, so the end is 140.
float qdgr_axis_end(float low, float high)
{
    const double c = static_cast<double>(high) - low;
    // The negated test also catches NaN, which c <= 0 would let through.
    if (!(c > 0.0))
        return low * 10.0f;
    const double e = std::pow(10.0, std::floor(std::log10(c)));
    const double r = c / e;
    const double factor = r < 1.6 ? 0.2 : r < 2.0 ? 0.25 : r < 2.5 ? 0.4 : r < 5.0 ? 0.5 : 1.0;
    const double step = e * factor;
    return static_cast<float>(std::ceil(high / step) * step);
}

void qdgr_init(void)
{
    namespace dd = qdgr_diagram_detail;
    dd::state() = dd::State{};
    qapen_check("QDGR_D1", PS_SOLID, 3, 0, 0, 0);
    qapen_check("QDGR_D2", PS_SOLID, 2, 0, 0, 0);
    qapen_check("QDGR_LW1", PS_SOLID, 4, 0, 0, 0);
    qapen_check("QDGR_LW2", PS_SOLID, 2, 0, 0, 0);
    dd::makeFonts(20, 25);
}

void qdgr_release(void)
{
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<qdgr_entrytype>().swap(qdgr_diagram_detail::state().entries);
}

void qdgr_set_script(float dtsr, float velocity, const int16_t levels[3], float offsetdp)
{
    auto& s = qdgr_diagram_detail::state();
    s.dtsr = dtsr;
    s.velocity = velocity;
    for (int i = 0; i < 3; ++i)
        s.levels[i] = levels[i];
    s.offsetdp = offsetdp;
    // A new script starts without entries, while modes, row unit and name width carry over.
    s.entries.clear();
}

void qdgr_set_namedx(int16_t dx)
{
    qdgr_diagram_detail::state().namedx = dx;
}

void qdgr_set_size(int16_t rowunit, int16_t smallfont, int16_t namefont)
{
    qdgr_diagram_detail::state().rowunit = rowunit;
    qdgr_diagram_detail::makeFonts(smallfont, namefont);
}

void qdgr_set_modes(int16_t soundmode, int16_t dpmode, int16_t throwflag, int16_t aqflag)
{
    auto& s = qdgr_diagram_detail::state();
    s.soundmode = soundmode;
    s.dpmode = dpmode;
    s.throwflag = throwflag;
    // The flag only goes up here; a later call with 0 does not take it back, and drawing or
    // qdgr_init resets it.
    if (aqflag)
        s.aqflag = 1;
}

int qdgr_add(const qdgr_entrytype* entry)
{
    try {
        qdgr_diagram_detail::state().entries.push_back(*entry);
    } catch (...) {
        // An exception, such as from a failed allocation, becomes a return code, and the list
        // stays as it was.
        return -1;
    }
    return 0;
}

int qdgr_count(void)
{
    return static_cast<int>(qdgr_diagram_detail::state().entries.size());
}

const qdgr_entrytype* qdgr_entry(int i)
{
    const auto& e = qdgr_diagram_detail::state().entries;
    // The pointer is into the vector, so it holds only until the list is next changed.
    return i >= 0 && i < static_cast<int>(e.size()) ? &e[static_cast<size_t>(i)] : nullptr;
}

int16_t qdgr_rowunit(void)
{
    return qdgr_diagram_detail::state().rowunit;
}

void qdgr_draw(HDC dc, int16_t* width, int16_t* height)
{
    namespace dd = qdgr_diagram_detail;
    dd::State& s = dd::state();
    qapen_select(dc, "QDGR_D1");
    const int n = static_cast<int>(s.entries.size());
    // With nothing to draw, width and height are left untouched, so a caller must not rely on
    // them.
    if (n == 0) {
        s.aqflag = 0;
        return;
    }
    const int a = s.rowunit, b = s.namedx, d = 10 * a;
    // With the defaults a = 30 and b = 50, d is 300, x0 400 and x1 1250; three products give
    // bottom = 210, one row unit above the bands and two for each.
    const int x0 = b + d + 50, x1 = 4 * d + 50, top = a, bottom = a * (2 * n + 1);
    float low = s.entries[0].qvlow, high = s.entries[0].qvhigh;
    for (const qdgr_entrytype& e : s.entries) {
        const float lo = e.qvlow, hi = e.qvhigh;
        low = std::min(low, lo);
        high = std::max(high, hi);
    }
    // The axis starts at 1 or more so that its logarithm is finite and not negative.
    qdgr_axistype axis{std::max(low, 1.0f), 0.0f, x0, x1};
    // A single airflow of 100 gives an axis from 31.6 to 316, since a log span of zero would
    // divide by zero.
    if (high > low) {
        axis.end = qdgr_axis_end(low, high);
    } else {
        // One decade around the single airflow.
        axis.start = std::max(low / std::sqrt(10.0f), 1.0f);
        axis.end = axis.start * 10.0f;
    }
    const bool dropThree = axis.end > 10000.0f;

    dd::frame(dc, x0, top, x1, bottom);
    dd::grid(dc, axis, top, bottom, bottom + 20, dropThree);
    qafont_select(dc, "QDGR_SM");
    dd::text(dc, x1 + 50, bottom + 20, "qv [l/s]", TA_LEFT | TA_TOP);
    // Both ends are scaled by 3.6, so on the log axis 360 m3/h falls under 100 l/s.
    const qdgr_axistype m3h{axis.start * 3.6f, axis.end * 3.6f, x0, x1};
    dd::grid(dc, m3h, bottom + 50, bottom + 60, bottom + 70, m3h.end > 10000.0f);
    qa_drawline(dc, static_cast<int16_t>(x0), static_cast<int16_t>(bottom + 50), static_cast<int16_t>(x1),
                static_cast<int16_t>(bottom + 50), "QDGR_D1");
    qafont_select(dc, "QDGR_SM");
    dd::text(dc, x1 + 50, bottom + 70, "qv [m3/h]", TA_LEFT | TA_TOP);

    const bool sound = s.soundmode != 0;
    qa_drawtable(dc, 50, static_cast<int16_t>(top), static_cast<int16_t>(d + b), static_cast<int16_t>(2 * a),
                 static_cast<int16_t>(n), 1, "QDGR_LW2", "QDGR_LW1");
    if (dd::soundShown(s.soundmode) || s.dpmode != 0)
        qa_drawtable(dc, static_cast<int16_t>(x0 - 100), static_cast<int16_t>(top), 100,
                     static_cast<int16_t>(2 * a), static_cast<int16_t>(n), 1, "QDGR_LW2", "QDGR_LW1");

    qafont_select(dc, "QDGR_NAM");
    for (int i = 0; i < n; ++i) {
        // Counted from the bottom, so entry 0 is the lowest band.
        const int y = bottom - a * 3 / 2 - 2 * a * i;
        // Works on a copy with a forced terminator, because the split at # below writes into it.
        char name[sizeof s.entries[0].name];
        std::memcpy(name, s.entries[static_cast<size_t>(i)].name, sizeof name);
        name[sizeof name - 1] = '\0';
        char* split = std::strchr(name, '#');
        if (split != nullptr) {
            *split = '\0';
            dd::text(dc, 70, y - 15, name, TA_LEFT | TA_TOP);
            dd::text(dc, 70, y + 15, split + 1, TA_LEFT | TA_TOP);
        } else {
            dd::text(dc, 70, y, name, TA_LEFT | TA_TOP);
        }
        qa_drawline(dc, static_cast<int16_t>(d + 50), static_cast<int16_t>(bottom - 2 * a * i),
                    static_cast<int16_t>(x1), static_cast<int16_t>(bottom - 2 * a * i), "QDGR_LW2");
    }

    char throwLabel[32];
    std::snprintf(throwLabel, sizeof throwLabel, "L @b%0.1f", s.velocity);
    const char* dpLabel = s.dpmode == 1 ? "@dp @btot@@" : s.dpmode == 2 ? "@dp @bst@@" : nullptr;
    // The @d triangle is drawn with LineTo and takes whatever pen is selected.
    qapen_select(dc, "QDGR_D2");
    for (int i = 0; i < n; ++i) {
        const int y = bottom - 2 * a * i - a;
        if (sound && s.dpmode != 0 && s.throwflag != 0) {
            dd::label(dc, x0 - 80, y - a + 4, throwLabel, "QDGR_IND");
            dd::label(dc, x0 - 80, y + 2, dpLabel, "QDGR_IND");
        } else if (dpLabel != nullptr) {
            dd::label(dc, x0 - 80, y - a / 2, dpLabel, "QDGR_IND");
        } else if (s.throwflag != 0) {
            dd::label(dc, x0 - 80, y - a / 2, throwLabel, "QDGR_IND");
        }
    }

    qafont_select(dc, "QDGR_IND");
    for (int i = 0; i < n; ++i) {
        const qdgr_entrytype& e = s.entries[static_cast<size_t>(i)];
        // With a = 30 the band is 60 high and the bar 38, as 12 and 10 are kept free.
        const int ytop = bottom - 2 * a * (i + 1) + 12, ybot = bottom - 2 * a * i - 10;
        const auto x = [&axis](float q) { return static_cast<int>(std::lround(qdgr_axis_x(&axis, q))); };
        char buf[32];
        if (sound) {
            // The first level must lie above the lowest airflow and the second below the third;
            // otherwise the row stays without bars. The negated form also rejects NaN.
            if (!(e.qvlevel[0] > e.qvlow) || !(e.qvlevel[1] < e.qvlevel[2]))
                continue;
            float from = e.qvlow;
            for (int k = 0; k < 3; ++k) {
                dd::fill(dc, x(from), ytop, x(e.qvlevel[k]), ybot, dd::kBar[k]);
                const float dp = s.dpmode == 2 ? e.dps[k] : e.dpt[k];
                if (s.dpmode != 0) {
                    std::snprintf(buf, sizeof buf, "%0.0f", dp);
                    dd::text(dc, x(e.qvlevel[k]) - 5, ybot, buf, TA_RIGHT | TA_BOTTOM);
                }
                if (s.throwflag != 0 && e.throwlen[k] > 0.0f) {
                    std::snprintf(buf, sizeof buf, "%0.1f", e.throwlen[k]);
                    dd::text(dc, x(e.qvlevel[k]) - 5, ytop, buf, TA_RIGHT | TA_TOP);
                }
                from = e.qvlevel[k];
            }
        } else {
            dd::fill(dc, x(e.qvlow), ytop, x(e.qvhigh), ybot, dd::kBar[1]);
            if (s.dpmode != 0) {
                // The entry is packed: its floats are copied, never pointed at.
                float p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = s.dpmode == 2 ? e.dps[k] : e.dpt[k];
                // The geometric mean is the middle of the bar on a log axis: 50 and 200 give 100.
                const float mid = static_cast<float>(std::pow(10.0, (std::log10(e.qvlow) + std::log10(e.qvhigh)) / 2));
                const UINT aligns[3] = {TA_LEFT, TA_CENTER, TA_RIGHT};
                const int xs[3] = {x(e.qvlow), x(mid), x(e.qvhigh)};
                for (int k = 0; k < 3; ++k) {
                    std::snprintf(buf, sizeof buf, "%0.0f", p[k]);
                    dd::text(dc, xs[k], ybot - 5, buf, aligns[k] | TA_BOTTOM);
                }
            }
        }
    }
    // Drawn again, as the bars may have painted over the frame's sides.
    dd::frame(dc, x0, top, x1, bottom);

    if (sound) {
        // At the default unit the legend lies 105 below the frame, past the second axis whose
        // labels start at 70.
        const int y = bottom + a * 7 / 2;
        qafont_select(dc, "QDGR_SM");
        char buf[64];
        for (int k = 0; k < 3; ++k) {
            const int bx = x0 + k * (x1 - x0) / 3;
            dd::fill(dc, bx, y, bx + a, y + a, dd::kBar[k]);
            if (k == 0)
                std::snprintf(buf, sizeof buf, "LpA < %0.0f [dB(A)]", s.levels[0]);
            else
                std::snprintf(buf, sizeof buf, "LpA %0.0f - %0.0f [dB(A)]", s.levels[k - 1], s.levels[k]);
            dd::text(dc, bx + 2 * a, y, buf, TA_LEFT | TA_TOP);
        }
        if (dd::soundShown(s.soundmode)) {
            wchar_t value[32];
            qa_smart_sprintw(value, 32, s.dtsr, 1);
            wchar_t line[64];
            std::swprintf(line, 64, L"\u0394T = %ls [\u00B0" L"C]", value);
            SetTextAlign(dc, TA_LEFT | TA_TOP);
            TextOutW(dc, 50, bottom + 20, line, static_cast<int>(std::wcslen(line)));
        }
        // The note needs a pressure label, and sits halfway between the temperature line and the
        // legend.
        if (s.aqflag != 0 && dpLabel != nullptr) {
            char aq[32];
            std::snprintf(aq, sizeof aq, "%s = min", dpLabel);
            dd::label(dc, 50, (bottom + 20 + y) / 2, aq, "QDGR_SM");
        }
        if (s.soundmode == 3 || s.soundmode == 4) {
            char label[UNIT_LABEL_SIZE] = "";
            unit_get_label(32, label);
            std::snprintf(buf, sizeof buf, "@d%s = %0.0f [dB(A)]", label, unit_active_room_attenuation());
            dd::label(dc, 50, y, buf, "QDGR_SM");
        }
    }
    *width = static_cast<int16_t>(x1 + 200);
    *height = static_cast<int16_t>(bottom + a + 160);
    // Modes, sizes and script values stay for the next picture; only the entries and the minimum
    // flag are dropped.
    s.entries.clear();
    s.aqflag = 0;
}
