/*
 * Draws a table title centred on a point, in its named font or in a smaller Arial found by
 * measuring the text at falling heights.
 */
#include "plg_title.h"

#include <cstring>

#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "gwshown.h"

int16_t plg_fit_height(const char* text, int width, int16_t largest)
{
    for (int16_t height = largest; height >= 11; --height)
        if (qafont_cxpix_arial(text, height) <= width)
            return height;
    // Reached without a measurement when largest is below 11; the title then keeps its named font,
    // as 10 is not below that height.
    return 10;
}

void plg_draw_title(HDC dc, int x, int y, int width, const char* title, const char* font)
{
    gwshown_record("drawn", title);
    qafont_select(dc, font);
    const int16_t height = qafont_Hmm10(font);
    const int16_t fits = plg_fit_height(title, width, height);
    // A long product code with its flow kind would run over the frame.
    HFONT fitted = fits < height ? qafont_create_pixelfont(fits, 0, "Arial", "ANSI") : nullptr;
    HGDIOBJ previous = fitted ? SelectObject(dc, fitted) : nullptr;
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutA(dc, x, y, title, static_cast<int>(std::strlen(title)));
    if (fitted) {
        // Selected out first, since a GDI font must not be deleted while a DC holds it.
        SelectObject(dc, previous);
        DeleteObject(fitted);
    }
}
