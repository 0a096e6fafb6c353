#include "dgr_fit.h"

#include <cmath>
#include <cstdlib>

#include "fonts/qafont.h"

namespace dgr_fit_detail {

// A smaller copy of the font selected in a device context, selected while
// it lives and the named font selected again after.
class ShrunkFont {
public:
    ShrunkFont(HDC dc, const char* name, LONG height) : dc_(dc), name_(name)
    {
        LOGFONTW face{};
        GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
        face.lfHeight = face.lfHeight < 0 ? -height : height;
        face.lfWidth = 0;
        font_ = CreateFontIndirectW(&face);
        SelectObject(dc, font_);
    }
    ~ShrunkFont()
    {
        qafont_select(dc_, name_);
        DeleteObject(font_);
    }
    ShrunkFont(const ShrunkFont&) = delete;
    ShrunkFont& operator=(const ShrunkFont&) = delete;

private:
    HDC dc_;
    const char* name_;
    HFONT font_ = nullptr;
};

// The extent of a text in the font selected in a device context, taken in a
// plain context at the font's height and brought to the mapping's ratio of
// x to y units: a picture's context may have no usable viewport yet.
SIZE measure(HDC dc, const std::wstring& text)
{
    LOGFONTW face{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
    HDC plain = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&face);
    HGDIOBJ old = SelectObject(plain, font);
    SIZE size{};
    GetTextExtentPoint32W(plain, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(plain, old);
    DeleteObject(font);
    DeleteDC(plain);
    SIZE window{1, 1}, viewport{1, 1};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    if (window.cx != 0 && window.cy != 0 && viewport.cx != 0 && viewport.cy != 0) {
        const double xScale = std::abs(static_cast<double>(viewport.cx) / window.cx);
        const double yScale = std::abs(static_cast<double>(viewport.cy) / window.cy);
        size.cx = static_cast<LONG>(std::lround(size.cx * yScale / xScale));
    }
    return size;
}

} // namespace dgr_fit_detail

RECT dgr_page_area(HDC dc)
{
    POINT origin{};
    SIZE extent{};
    GetWindowOrgEx(dc, &origin);
    GetWindowExtEx(dc, &extent);
    return RECT{origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy};
}

SIZE dgr_text_size(HDC dc, const char* font, const std::wstring& text)
{
    qafont_select(dc, font);
    return dgr_fit_detail::measure(dc, text);
}

SIZE dgr_text_fitted(HDC dc, const char* font, int x, int y, UINT align, const std::wstring& text, int width)
{
    using namespace dgr_fit_detail;
    SetTextAlign(dc, align);
    SIZE size = dgr_text_size(dc, font, text);
    if (size.cx <= width || width <= 0) {
        TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        return size;
    }
    LOGFONTW face{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
    LONG height = face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
    // The width follows the height closely: start from the proportional
    // height and step down until the text fits.
    height = height * width / size.cx + 1;
    for (; height > 1; --height) {
        ShrunkFont smaller(dc, font, height);
        size = measure(dc, text);
        if (size.cx <= width) {
            TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
            return size;
        }
    }
    return SIZE{0, 0};
}

std::wstring dgr_wide(const char* text)
{
    std::wstring out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        wchar_t c = L'\0';
        MultiByteToWideChar(1252, 0, p, 1, &c, 1);
        out += c;
    }
    return out;
}
