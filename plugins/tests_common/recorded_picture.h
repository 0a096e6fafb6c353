// A picture recorded as an enhanced metafile for the plug-ins' tests: the
// texts it draws with the font of each, read back from its records, and the
// picture played into a bitmap.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fonts/qa_textwidth.h"
#include "window_image.h"

namespace plgtest {

// A text drawn at its reference point, with the height and escapement
// (tenths of a degree) of its font as created (0 for the stock font).
struct TextDrawn {
    int x, y;
    std::wstring text;
    int fontheight = 0;
    int escapement = 0;
};

// A line drawn, in logical units, with the width and colour of its pen.
struct LineDrawn {
    int x1, y1, x2, y2;
    int width;
    COLORREF colour;
};

class RecordedPicture {
public:
    RecordedPicture() : dc_(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr)) {}
    ~RecordedPicture()
    {
        if (dc_ != nullptr)
            DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
        if (emf_ != nullptr)
            DeleteEnhMetaFile(emf_);
    }
    RecordedPicture(const RecordedPicture&) = delete;
    RecordedPicture& operator=(const RecordedPicture&) = delete;

    HDC dc() const { return dc_; }
    void finish()
    {
        emf_ = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        EnumEnhMetaFile(nullptr, emf_, &RecordedPicture::collect, this, nullptr);
    }
    const std::vector<TextDrawn>& texts() const { return texts_; }
    const std::vector<LineDrawn>& lines() const { return lines_; }
    std::vector<TextDrawn> textsAt(int y) const
    {
        std::vector<TextDrawn> row;
        for (const TextDrawn& t : texts_)
            if (t.y == y)
                row.push_back(t);
        return row;
    }
    // The picture played into a white bitmap of the logical size.
    tavtest::Image render(int width, int height) const
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all = {0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PlayEnhMetaFile(memory, emf_, &all);
        tavtest::Image image;
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = GetPixel(memory, x, y);
                image.pixels[static_cast<size_t>(y) * width + x] =
                    (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return image;
    }

private:
    static int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM self)
    {
        auto* picture = reinterpret_cast<RecordedPicture*>(self);
        picture->followLines(record);
        if (record->iType != EMR_EXTTEXTOUTW && record->iType != EMR_EXTTEXTOUTA)
            return 1;
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* bytes = reinterpret_cast<const BYTE*>(record);
        TextDrawn d{text->emrtext.ptlReference.x, text->emrtext.ptlReference.y, {}, picture->font_.height,
                    picture->font_.escapement};
        if (record->iType == EMR_EXTTEXTOUTW)
            d.text.assign(reinterpret_cast<const wchar_t*>(bytes + text->emrtext.offString), text->emrtext.nChars);
        else
            for (DWORD i = 0; i < text->emrtext.nChars; ++i)
                d.text += static_cast<wchar_t>(bytes[text->emrtext.offString + i]);
        picture->texts_.push_back(d);
        return 1;
    }

    struct Pen {
        int width;
        COLORREF colour;
    };

    struct Font {
        int height;
        int escapement;
    };

    // Pens and fonts by their handle-table index, the pen and font selected
    // and the current position, as the records set them.
    void followLines(const ENHMETARECORD* record)
    {
        switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* r = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            fonts_[r->ihFont] = Font{static_cast<int>(r->elfw.elfLogFont.lfHeight),
                                     static_cast<int>(r->elfw.elfLogFont.lfEscapement)};
            pens_.erase(r->ihFont);
            break;
        }
        case EMR_CREATEPEN: {
            const auto* r = reinterpret_cast<const EMRCREATEPEN*>(record);
            pens_[r->ihPen] = Pen{r->lopn.lopnWidth.x, r->lopn.lopnColor};
            fonts_.erase(r->ihPen);
            break;
        }
        case EMR_EXTCREATEPEN: {
            const auto* r = reinterpret_cast<const EMREXTCREATEPEN*>(record);
            pens_[r->ihPen] = Pen{static_cast<int>(r->elp.elpWidth), r->elp.elpColor};
            fonts_.erase(r->ihPen);
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD index = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (index == (ENHMETA_STOCK_OBJECT | BLACK_PEN))
                pen_ = Pen{0, RGB(0, 0, 0)};
            else if (pens_.count(index) != 0)
                pen_ = pens_[index];
            else if (fonts_.count(index) != 0)
                font_ = fonts_[index];
            break;
        }
        case EMR_MOVETOEX: {
            const auto* r = reinterpret_cast<const EMRMOVETOEX*>(record);
            at_ = r->ptl;
            break;
        }
        case EMR_LINETO: {
            const auto* r = reinterpret_cast<const EMRLINETO*>(record);
            lines_.push_back(LineDrawn{at_.x, at_.y, r->ptl.x, r->ptl.y, pen_.width, pen_.colour});
            at_ = r->ptl;
            break;
        }
        case EMR_POLYLINE16: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE16*>(record);
            for (DWORD i = 1; i < r->cpts; ++i)
                lines_.push_back(LineDrawn{r->apts[i - 1].x, r->apts[i - 1].y, r->apts[i].x, r->apts[i].y,
                                           pen_.width, pen_.colour});
            break;
        }
        case EMR_POLYLINE: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE*>(record);
            for (DWORD i = 1; i < r->cptl; ++i)
                lines_.push_back(LineDrawn{r->aptl[i - 1].x, r->aptl[i - 1].y, r->aptl[i].x, r->aptl[i].y,
                                           pen_.width, pen_.colour});
            break;
        }
        default:
            break;
        }
    }

    HDC dc_;
    HENHMETAFILE emf_ = nullptr;
    std::vector<TextDrawn> texts_;
    std::vector<LineDrawn> lines_;
    std::map<DWORD, Pen> pens_;
    Pen pen_{1, RGB(0, 0, 0)};
    std::map<DWORD, Font> fonts_;
    Font font_{0, 0};
    POINTL at_{0, 0};
};

// How far the text, drawn centred on its point, runs past the nearest
// vertical lines left and right of it that cross the height y (its width as
// Arial of its font's height): 0 when it stands between them, -1 when the
// picture does not draw the text.
inline int centredTextOverrun(const RecordedPicture& picture, const std::wstring& text, int y)
{
    for (const TextDrawn& t : picture.texts()) {
        if (t.text != text)
            continue;
        int left = -100000, right = 100000;
        for (const LineDrawn& l : picture.lines()) {
            if (l.x1 != l.x2 || std::min(l.y1, l.y2) > y || std::max(l.y1, l.y2) < y)
                continue;
            if (l.x1 <= t.x)
                left = std::max(left, l.x1);
            else
                right = std::min(right, l.x1);
        }
        const int half = qafont_cxpix_arial_wc(text.c_str(), static_cast<int16_t>(std::abs(t.fontheight))) / 2;
        return std::max({0, left - (t.x - half), t.x + half - right});
    }
    return -1;
}

} // namespace plgtest
