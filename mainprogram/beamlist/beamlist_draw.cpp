// Drawing the beam list into an enhanced metafile. Every page begins with
// a one-byte "F" comment, which the print preview takes as its page
// separator; one more closes the last page.
#include "beamlist_draw.h"

#include <string>

#include "app_util.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace beamlist_draw_detail {

std::wstring language(int id, const char* text)
{
    wchar_t out[200] = L"";
    qlg_copy_wsz_def(out, id, 200, text);
    return out;
}

class Drawer {
public:
    Drawer(HDC dc, int printType, bool minAirflow) : dc_(dc), minAirflow_(minAirflow)
    {
        static const int kLine[3] = {30, 28, 25};
        static const int kCell[3] = {24, 22, 20};
        const int t = printType >= 0 && printType <= 2 ? printType : 0;
        printType_ = t;
        lh_ = kLine[t];
        title_ = make_font(80, FW_BOLD);
        label_ = make_font(50, FW_BOLD);
        cell_ = make_font(kCell[t], FW_NORMAL);
        header_ = make_font(kCell[t], FW_BOLD);
        thin_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        thick_ = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
        dashed_ = CreatePen(PS_DASH, 1, static_cast<COLORREF>(12829635));
        SetBkMode(dc_, TRANSPARENT);
        options_.minAirflow = minAirflow;
        line_ = BEAMLIST_TOP;
    }
    ~Drawer()
    {
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        for (HGDIOBJ o : {static_cast<HGDIOBJ>(title_), static_cast<HGDIOBJ>(label_), static_cast<HGDIOBJ>(cell_),
                          static_cast<HGDIOBJ>(header_), static_cast<HGDIOBJ>(thin_), static_cast<HGDIOBJ>(thick_),
                          static_cast<HGDIOBJ>(dashed_)})
            if (o)
                DeleteObject(o);
    }
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    int pages() const { return pages_; }

    void page_head()
    {
        GdiComment(dc_, 1, reinterpret_cast<const BYTE*>("F"));
        ++pages_;
        line_ = BEAMLIST_TOP;
        SetTextAlign(dc_, TA_BASELINE | TA_LEFT);
        SelectObject(dc_, title_);
        text(BEAMLIST_LEFT, line_, language(7002, "Chilled Beam List"));
        SelectObject(dc_, label_);
        text(BEAMLIST_LEFT + 800, line_, language(7010, "Project:"));
        text(BEAMLIST_LEFT + 1400, line_, language(7012, "Prepared by:"));
        text(BEAMLIST_LEFT + 2150, line_, language(7014, "Date:"));
    }

    void close() { GdiComment(dc_, 1, reinterpret_cast<const BYTE*>("F")); }

    // Section 1: the ordinary beams, two lines each. True when it drew.
    bool ordinary(const std::vector<const beamlist_beamtype*>& beams, bool twoValueRoom)
    {
        if (beams.empty())
            return false;
        beamlist_build_set(&set_, printType_, 1, minAirflow_, twoValueRoom, BEAMLIST_RIGHT - BEAMLIST_LEFT);
        options_.twoValueRoom = twoValueRoom;
        bool firstOfPage = true;
        for (const beamlist_beamtype* beam : beams) {
            if (BEAMLIST_BOTTOM < line_ + 2 * lh_) {
                grid(BEAMLIST_TOP + lh_, line_, 2);
                page_head();
                firstOfPage = true;
            }
            if (firstOfPage)
                headers();
            firstOfPage = false;
            pair(*beam, 0);
        }
        grid(BEAMLIST_TOP + lh_, line_, 2);
        return true;
    }

    // Section 2: the case beams, three line pairs each.
    void cases(const std::vector<const beamlist_beamtype*>& beams, bool afterOrdinary)
    {
        if (beams.empty())
            return;
        if (afterOrdinary)
            line_ += lh_;
        beamlist_build_set(&set_, printType_, 2, minAirflow_, false, BEAMLIST_RIGHT - BEAMLIST_LEFT);
        options_.twoValueRoom = false;
        bool rowsHere = false;
        int gridTop = line_ + lh_;
        for (size_t i = 0; i < beams.size(); ++i) {
            const int k = i == 0 && afterOrdinary ? 5 : 3;
            if (BEAMLIST_BOTTOM < line_ + 2 * k * lh_) {
                if (rowsHere)
                    grid(gridTop, line_, 6);
                page_head();
                rowsHere = false;
            }
            if (!rowsHere) {
                gridTop = line_ + lh_;
                headers();
            }
            rowsHere = true;
            for (int dc = 0; dc < 3; ++dc) {
                if (dc > 0)
                    dashed_line();
                pair(*beams[i], dc);
            }
        }
        grid(gridTop, line_, 6);
    }

private:
    HFONT make_font(int height, int weight)
    {
        // The font is selected here and again before each use.
        return app_select_pixelfont(dc_, height, weight, "Arial");
    }

    void text(int x, int y, const std::wstring& s) { TextOutW(dc_, x, y, s.c_str(), static_cast<int>(s.size())); }

    void hline(int y, HPEN pen, int x0 = BEAMLIST_LEFT)
    {
        SelectObject(dc_, pen);
        MoveToEx(dc_, x0, y, nullptr);
        LineTo(dc_, BEAMLIST_RIGHT, y);
    }

    void dashed_line()
    {
        const int first = set_.ngroups > 0 ? group_width(0) : 0;
        hline(line_, dashed_, BEAMLIST_LEFT + first);
    }

    int group_width(int g) const
    {
        int width = 0;
        for (int c = 0; c < set_.groups[g].ncolumns; ++c)
            width += beamlist_scaled(&set_, set_.groups[g].columns[c].width);
        return width;
    }

    void headers()
    {
        SelectObject(dc_, header_);
        SetTextAlign(dc_, BEAMLIST_ALIGN_CENTRE);
        int x = BEAMLIST_LEFT;
        for (int g = 0; g < set_.ngroups; ++g) {
            const beamlist_grouptype& group = set_.groups[g];
            const int groupWidth = group_width(g);
            if (group.title[0])
                text(x + groupWidth / 2, line_ + 2 * lh_, group.title);
            for (int c = 0; c < group.ncolumns; ++c) {
                const beamlist_columntype& column = group.columns[c];
                const int width = beamlist_scaled(&set_, column.width);
                const int centre = x + width / 2;
                int y = line_ + (group.title[0] ? 3 : 2) * lh_;
                const std::wstring header = column.header;
                for (size_t at = 0;; y += lh_) {
                    const size_t end = header.find(L"\r\n", at);
                    text(centre, y, header.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
                    if (end == std::wstring::npos)
                        break;
                    at = end + 2;
                }
                wchar_t unit[80] = L"";
                if (column.unit)
                    unit_get_label_wsz(column.unit, unit, 80);
                if (unit[0])
                    text(centre, line_ + 6 * lh_, unit);
                if (column.second[0])
                    text(centre, line_ + (unit[0] ? 5 : 6) * lh_, column.second);
                x += width;
            }
        }
        line_ += 6 * lh_;
    }

    void grid(int y1, int y2, int step)
    {
        hline(y1, thick_);
        int y = y1 + 5 * lh_;
        if (y < y2)
            hline(y, thick_);
        for (y += step * lh_; y < y2; y += step * lh_)
            hline(y, thin_);
        hline(y2, thick_);
        SelectObject(dc_, thick_);
        int x = BEAMLIST_LEFT;
        for (int g = 0; g <= set_.ngroups; ++g) {
            const int at = g == set_.ngroups ? BEAMLIST_RIGHT : x;
            MoveToEx(dc_, at, y1, nullptr);
            LineTo(dc_, at, y2);
            if (g < set_.ngroups)
                x += group_width(g);
        }
    }

    void pair(const beamlist_beamtype& beam, int designCase)
    {
        SelectObject(dc_, cell_);
        for (int l = 0; l < 2; ++l) {
            line_ += lh_;
            int x = BEAMLIST_LEFT;
            for (int g = 0; g < set_.ngroups; ++g)
                for (int c = 0; c < set_.groups[g].ncolumns; ++c) {
                    const beamlist_columntype& column = set_.groups[g].columns[c];
                    const int width = beamlist_scaled(&set_, column.width);
                    options_.columnWidth = width;
                    const std::wstring s = beamlist_cell(column, beam, l, designCase, options_);
                    const int y = beamlist_cell_spans(column.type, beam, designCase) ? line_ + lh_ / 2 : line_;
                    SetTextAlign(dc_, column.align);
                    text(x + beamlist_scaled(&set_, column.offset), y, s);
                    x += width;
                }
        }
    }

    HDC dc_;
    bool minAirflow_;
    int printType_ = 0;
    int lh_ = 30;
    int line_ = 0;
    int pages_ = 0;
    HFONT title_ = nullptr, label_ = nullptr, cell_ = nullptr, header_ = nullptr;
    HPEN thin_ = nullptr, thick_ = nullptr, dashed_ = nullptr;
    beamlist_settype set_{};
    beamlist_celloptions options_;
};

} // namespace beamlist_draw_detail

beamlist_drawing beamlist_draw(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings)
{
    beamlist_drawing result;
    std::vector<const beamlist_beamtype*> ordinary, cases;
    for (const beamlist_beamtype& beam : beams) {
        (beam.casebeam ? cases : ordinary).push_back(&beam);
        result.changed = result.changed || beam.changed;
    }
    if (beams.empty())
        return result;
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc)
        return result;
    {
        beamlist_draw_detail::Drawer drawer(dc, settings.printtype, settings.minairflow != 0);
        drawer.page_head();
        const bool first = drawer.ordinary(ordinary, beamlist_two_value_room(beams));
        drawer.cases(cases, first);
        drawer.close();
        result.pages = drawer.pages();
    }
    result.emf = CloseEnhMetaFile(dc);
    result.drawn = result.emf ? static_cast<int>(beams.size()) : 0;
    return result;
}
