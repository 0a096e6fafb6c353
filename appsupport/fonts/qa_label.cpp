#include "qa_label.h"

#include "qa_textwidth.h"
#include "qafont.h"
#include "qapen.h"

namespace qa_label_detail {

constexpr int32_t kDefaultMainHeight = 30;
constexpr int32_t kDefaultSmallHeight = 18;

void draw_label_char(HDC dc, int32_t x, int32_t y, char c, bool wide)
{
    if (wide) {
        wchar_t w = L'\0';
        MultiByteToWideChar(1252, 0, &c, 1, &w, 1);
        TextOutW(dc, x, y, &w, 1);
    } else {
        TextOutA(dc, x, y, &c, 1);
    }
}

void draw_label(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont, const char* smallFont,
                uint32_t alignFlags, bool wide)
{
    SetTextAlign(dc, alignFlags);
    int32_t h = qafont_select(dc, smallFont);
    if (!h)
        h = kDefaultSmallHeight;
    int32_t H = qafont_select(dc, mainFont);
    if (!H)
        H = kDefaultMainHeight;
    if (!text)
        return;
    const bool bottom = (alignFlags & TA_BASELINE) == TA_BOTTOM;
    int32_t current = H;
    int32_t base = y;
    // Each character moves on by its whole estimated width at the current
    // font's height, so the characters stand side by side.
    auto draw_char = [&](char c) {
        draw_label_char(dc, x, base, c, wide);
        x += qa_arial_char_width(static_cast<unsigned char>(c), current);
    };
    for (const char* p = text; *p; ++p) {
        if (*p != '@') {
            draw_char(*p);
            continue;
        }
        const char command = *++p;
        if (!command)
            break;
        if (command == 't' || command == 'b' || command == '@') {
            if (command == 't')
                base = bottom ? y - (6 * H) / 10 : y;
            else if (command == 'b')
                base = bottom ? y + H / 10 : y + H - (4 * H) / 10;
            else
                base = y;
            const bool small = command != '@';
            qafont_select(dc, small ? smallFont : mainFont);
            current = small ? h : H;
            // The character after the command is drawn whatever it is.
            if (!p[1])
                break;
            draw_char(*++p);
        } else if (command == 'd') {
            const int32_t t = H / 3;
            const int32_t line = bottom ? base - t : base + (2 * H) / 10 - t + H;
            MoveToEx(dc, x, line, nullptr);
            LineTo(dc, x + t, line);
            LineTo(dc, x + t / 2, line - t);
            LineTo(dc, x, line);
            x += (3 * t) / 2;
        } else {
            draw_char(command);
        }
    }
    qafont_select(dc, mainFont);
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
    const int16_t right = at(x + columns * w);
    const int16_t bottom = at(y + rows * v);
    qapen_select(dc, innerPen);
    for (int32_t i = 0; i <= rows; ++i) {
        MoveToEx(dc, x, at(y + i * v), nullptr);
        LineTo(dc, right, at(y + i * v));
    }
    for (int32_t j = 0; j <= columns; ++j) {
        MoveToEx(dc, at(x + j * w), y, nullptr);
        LineTo(dc, at(x + j * w), bottom);
    }
    qapen_select(dc, framePen);
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, right, y);
    LineTo(dc, right, bottom);
    LineTo(dc, x, bottom);
    LineTo(dc, x, y);
}
