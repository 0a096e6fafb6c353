/*
 * Draws labels with a small mark-up, measures them, and draws lines and tables. walk_label alone
 * interprets the mark-up and reports fonts, characters and deltas to callbacks; drawing passes
 * real callbacks and measuring passes empty ones, so both get the same advances. These advances
 * are estimated Arial widths, not device metrics. The placed variants measure first, move x, and
 * then draw left-aligned. Fonts and pens are looked up by name and stay selected on the device.
 */
#include "qa_label.h"

#include <cmath>

#include "qa_textwidth.h"
#include "qafont.h"
#include "qapen.h"

namespace qa_label_detail {

constexpr int32_t kDefaultMainHeight = 30;
constexpr int32_t kDefaultSmallHeight = 18;

void draw_label_char(HDC dc, int32_t x, int32_t y, char c, bool wide)
{
    if (wide) {
        // Conversion is fixed to code page 1252, whereas TextOutA reads the byte by the character
        // set of the selected font.
        wchar_t w = L'\0';
        MultiByteToWideChar(1252, 0, &c, 1, &w, 1);
        TextOutW(dc, x, y, &w, 1);
    } else {
        TextOutA(dc, x, y, &c, 1);
    }
}

// Walks the label's mark-up: each font switch, each character with its
// advance and its base line offset (0 on the main line), each delta with
// its height t. Returns the advance of the whole label.
template <typename OnFont, typename OnChar, typename OnDelta>
int32_t walk_label(const char* text, int32_t H, int32_t h, bool bottom, OnFont onFont, OnChar onChar,
                   OnDelta onDelta)
{
    int32_t along = 0;
    int32_t across = 0;
    int32_t current = H;
    // Reports the position before adding the advance, so the callback gets the point where the
    // character starts.
    auto put = [&](char c) {
        onChar(along, across, c);
        along += qa_arial_char_width(static_cast<unsigned char>(c), current);
    };
    for (const char* p = text; p && *p; ++p) {
        if (*p != '@') {
            put(*p);
            continue;
        }
        // A single "@" at the end of the text draws nothing and ends the walk.
        const char command = *++p;
        if (!command)
            break;
        if (command == 't' || command == 'b' || command == '@') {
            // For H = 30 with bottom alignment, "@t" gives -18 (up) and "@b" gives 3 (down).
            // Otherwise the offsets are measured from the top: 0 and 30 - 12 = 18.
            if (command == 't')
                across = bottom ? -(6 * H) / 10 : 0;
            else if (command == 'b')
                across = bottom ? H / 10 : H - (4 * H) / 10;
            else
                across = 0;
            // Font, height and offset stay in force until the next of these commands: in "@t2x"
            // the x is small and raised as well.
            const bool small = command != '@';
            onFont(small);
            current = small ? h : H;
            // The character after the command is drawn whatever it is.
            if (!p[1])
                break;
            // Skipping the command check here means that in "@t@b" the second "@" and the b are
            // both drawn as raised characters.
            put(*++p);
        } else if (command == 'd') {
            // The size follows the main font even between small characters. H = 30 gives a
            // triangle 10 wide and an advance of 15, leaving 5 as a gap.
            const int32_t t = H / 3;
            onDelta(along, across, t);
            along += (3 * t) / 2;
        } else {
            put(command);
        }
    }
    return along;
}

int32_t font_height(const char* name, int32_t fallback)
{
    const int32_t height = qafont_Hmm10(name);
    return height ? height : fallback;
}

void draw_label(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont, const char* smallFont,
                uint32_t alignFlags, bool wide)
{
    SetTextAlign(dc, alignFlags);
    // Selected only to learn its height. The main font must be selected second, since the label
    // starts in it. Both selections and the alignment also happen for a null text.
    int32_t h = qafont_select(dc, smallFont);
    if (!h)
        h = kDefaultSmallHeight;
    int32_t H = qafont_select(dc, mainFont);
    if (!H)
        H = kDefaultMainHeight;
    if (!text)
        return;
    // TA_BASELINE contains the bit of TA_BOTTOM, so the masked value has to be compared as a
    // whole. Baseline alignment therefore uses the offsets measured from the top.
    const bool bottom = (alignFlags & TA_BASELINE) == TA_BOTTOM;
    // A turned main font turns the whole label: the characters move on along
    // its base line and the small font's offsets stand across it.
    qafont_infotype info{};
    const double angle = qafont_get_info(mainFont, &info) == 0 ? info.angle * std::acos(-1.0) / 180 : 0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns label coordinates into device points with y growing downwards. At 90 degrees an along
    // of 10 becomes y - 10, and an across of 10 becomes x + 10.
    auto at = [&](int32_t along, int32_t across) {
        return POINT{x + static_cast<LONG>(std::lround(along * c + across * s)),
                     y + static_cast<LONG>(std::lround(across * c - along * s))};
    };
    walk_label(
        text, H, h, bottom, [&](bool small) { qafont_select(dc, small ? smallFont : mainFont); },
        [&](int32_t along, int32_t across, char ch) {
            const POINT p = at(along, across);
            draw_label_char(dc, p.x, p.y, ch, wide);
        },
        [&](int32_t along, int32_t across, int32_t t) {
            // Base of the triangle, with its tip t above it. For H = 30 and t = 10 on the main
            // line, the base is at -10 with bottom alignment, otherwise at 6 - 10 + 30 = 26.
            const int32_t line = bottom ? across - t : across + (2 * H) / 10 - t + H;
            const POINT a = at(along, line), b = at(along + t, line), top = at(along + t / 2, line - t);
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
            LineTo(dc, top.x, top.y);
            LineTo(dc, a.x, a.y);
        });
    // The label may have ended in the small font; the device is left with the main one.
    qafont_select(dc, mainFont);
}

void draw_placed(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont, const char* smallFont,
                 uint32_t alignFlags, bool wide)
{
    // TA_CENTER includes the bit of TA_RIGHT, so this one mask separates left, right and centre.
    const uint32_t horizontal = alignFlags & TA_CENTER;
    if (horizontal == TA_CENTER)
        x -= qa_label_width(text, mainFont, smallFont) / 2;
    else if (horizontal == TA_RIGHT)
        x -= qa_label_width(text, mainFont, smallFont);
    // Clearing the horizontal bits gives left alignment. Otherwise each character would be shifted
    // again by its own width.
    draw_label(dc, x, y, text, mainFont, smallFont, alignFlags & ~static_cast<uint32_t>(TA_CENTER), wide);
}

} // namespace qa_label_detail

void qa_drawlabel(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont, const char* smallFont,
                  uint32_t alignFlags)
{
    qa_label_detail::draw_label(dc, x, y, text, mainFont, smallFont, alignFlags, false);
}

void qa_drawlabelw(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont, const char* smallFont,
                   uint32_t alignFlags)
{
    qa_label_detail::draw_label(dc, x, y, text, mainFont, smallFont, alignFlags, true);
}

int32_t qa_label_width(const char* text, const char* mainFont, const char* smallFont)
{
    using namespace qa_label_detail;
    // Takes any arguments, so it can stand for all three callbacks. The bottom flag may be false
    // here because it changes only offsets, never the advance.
    auto none = [](auto...) {};
    return walk_label(text, font_height(mainFont, kDefaultMainHeight), font_height(smallFont, kDefaultSmallHeight),
                      false, none, none, none);
}

void qa_drawlabel_placed(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                         const char* smallFont, uint32_t alignFlags)
{
    qa_label_detail::draw_placed(dc, x, y, text, mainFont, smallFont, alignFlags, false);
}

void qa_drawlabelw_placed(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                          const char* smallFont, uint32_t alignFlags)
{
    qa_label_detail::draw_placed(dc, x, y, text, mainFont, smallFont, alignFlags, true);
}

void qa_drawline(HDC dc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char* pen)
{
    qapen_select(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void qa_drawtable(HDC dc, int16_t x, int16_t y, int16_t w, int16_t v, int16_t rows, int16_t columns,
                  const char* innerPen, const char* framePen)
{
    // Coordinates wrap as 16-bit numbers, as the callers' own arithmetic does.
    auto at = [](int32_t value) { return static_cast<int16_t>(value); };
    // For example x = 32000 with 10 columns of 100 gives 33000, which wraps to -32536.
    const int16_t right = at(x + columns * w);
    const int16_t bottom = at(y + rows * v);
    qapen_select(dc, innerPen);
    // One line more than there are rows, so the outer edges are drawn here too.
    for (int32_t i = 0; i <= rows; ++i) {
        MoveToEx(dc, x, at(y + i * v), nullptr);
        LineTo(dc, right, at(y + i * v));
    }
    for (int32_t j = 0; j <= columns; ++j) {
        MoveToEx(dc, at(x + j * w), y, nullptr);
        LineTo(dc, at(x + j * w), bottom);
    }
    // Drawn last, so the frame pen goes over the inner pen on the outer edges.
    qapen_select(dc, framePen);
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, right, y);
    LineTo(dc, right, bottom);
    LineTo(dc, x, bottom);
    LineTo(dc, x, y);
}
