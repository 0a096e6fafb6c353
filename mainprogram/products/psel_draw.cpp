// The product list's owner-drawn rows: the name (with the catalogue's name
// when the page has none) and the description in the right two thirds, the
// picture in the left half.
#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <string>

#include "app_settings.h"
#include "fonts/qa_charset.h"
#include "psel_catalog.h"
#include "psel_state.h"

namespace psel_draw_detail {

// A GDI font for one row, deleted when the row is drawn.
class RowFont {
public:
    // A positive height is a cell height for GDI, so a font made with H fits a text rectangle H
    // pixels high, internal leading included.
    RowFont(int height, BYTE charset)
        : font_(CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"))
    {
    }
    ~RowFont() { DeleteObject(font_); }
    // The object owns its GDI handle; a copy would delete the same font twice.
    RowFont(const RowFont&) = delete;
    RowFont& operator=(const RowFont&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_;
};

// The caller passes a temporary RowFont that dies at the end of the call statement, so the old
// font must be back in the DC before this returns: a font still selected cannot be deleted
// properly.
void draw_line(HDC dc, const RowFont& font, const std::wstring& text, RECT r)
{
    HGDIOBJ old = SelectObject(dc, font.get());
    // DT_NOPREFIX keeps an ampersand in a product name as a character instead of underlining the
    // next one.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

// The picture fitted into the box keeping its proportions, centred on the
// side that has room to spare.
void draw_picture(HDC dc, Gdiplus::Bitmap* picture, const RECT& box)
{
    const int width = static_cast<int>(picture->GetWidth());
    if (width <= 0)
        return;
    const double ratio = static_cast<double>(picture->GetHeight()) / width;
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    if (bw <= 0 || bh <= 0)
        return;
    int x = box.left, y = box.top, w = bw, h = bh;
    // For a box 100 wide and 80 high, a 200 x 100 picture has ratio 0.5, below 0.8, so it takes
    // the full width, becomes 50 high and starts 15 down. A 100 x 200 picture has ratio 2, so it
    // takes the full height, becomes 40 wide and starts 30 in.
    if (static_cast<double>(bh) / bw > ratio) {
        h = static_cast<int>(std::lround(bw * ratio));
        y = box.top + (bh - h) / 2;
    } else {
        w = static_cast<int>(std::lround(bh / ratio));
        x = box.left + (bw - w) / 2;
    }
    Gdiplus::Graphics g(dc);
    g.DrawImage(picture, x, y, w, h);
}

} // namespace psel_draw_detail

std::wstring psel_row_text(const psel_listitemtype& item)
{
    std::wstring text = item.name;
    wchar_t catalogName[100] = L"";
    // When the catalogue does not know the product, the name stands alone without the dash.
    if (item.noownname && psel_catalog_product_name(item.productid, catalogName, 100) == 0)
        text += std::wstring(L" - ") + catalogName;
    return text;
}

void psel_measure_item(MEASUREITEMSTRUCT* item)
{
    if (item->CtlType == ODT_LISTBOX && item->CtlID == PSEL_LIST_ID)
        item->itemHeight = PSEL_ROW_HEIGHT;
}

void psel_draw_item(const DRAWITEMSTRUCT* di)
{
    namespace d = psel_draw_detail;
    psel_statetype& s = psel_state();
    // Windows sends item -1 for an empty list box that gets the focus; there is no row to read
    // then.
    if (di->CtlID != PSEL_LIST_ID || di->itemID == static_cast<UINT>(-1) || !s.shared)
        return;
    // Only this thread deletes pictures, so the pointer stays valid while
    // the row is drawn.
    psel_listitemtype item;
    {
        psel_listlock lock(*s.shared);
        if (gwarray_get(&s.shared->items, static_cast<int32_t>(di->itemID), &item) != 0)
            return;
    }
    const std::wstring text = psel_row_text(item);
    if (text.empty())
        return;
    HDC dc = di->hDC;
    const RECT& r = di->rcItem;
    // The whole row is filled first, which also wipes the old selection frame and focus rectangle;
    // DrawFocusRect works by XOR and would otherwise erase itself on a second draw.
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    if (di->itemState & ODS_SELECTED) {
        RECT frame = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    if (di->itemState & ODS_FOCUS) {
        RECT focus = r;
        focus.top += 1;
        DrawFocusRect(dc, &focus);
    }
    const int height = r.bottom - r.top, width = r.right - r.left;
    const int H = PSEL_ROW_HEIGHT / 4;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // With a row height of 80, H is 20: the name takes 30 to 50 and the description's rectangle 60
    // to 80, ending at the row's bottom edge.
    RECT line = {r.left + width / 3, r.top + (height - H) / 2, r.right, r.top + (height - H) / 2 + H};
    d::draw_line(dc, d::RowFont(H, ANSI_CHARSET), text, line);
    const int16_t charset = qafont_get_charsetID(app_settings().charsetname[0] ? app_settings().charsetname : "ANSI");
    RECT second = {line.left, line.top + H * 3 / 2, line.right, line.top + H * 3 / 2 + H};
    d::draw_line(dc, d::RowFont(H / 2, static_cast<BYTE>(charset)), item.description, second);
    if (item.picture) {
        // The text area begins at a third of the width and this box ends at the half, so the
        // picture, drawn last, lies on top where they meet.
        const RECT box = {r.left + 2, r.top + 2, r.left + width / 2, r.bottom - 2};
        d::draw_picture(dc, item.picture, box);
    }
}
