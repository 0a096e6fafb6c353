// Drawing the beam list into an enhanced metafile. Every page begins with
// a one-byte "F" comment, which the print preview takes as its page
// separator; one more closes the last page.
#include "beamlist_draw.h"

#include <algorithm>
#include <string>

#include "app_settings.h"
#include "app_util.h"
#include "gwdate.h"
#include "gwshown.h"
#include "ord_types.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace beamlist_draw_detail {

// Room kept between a page head text and the next label, and inside a cell on
// each side of its text.
constexpr int kHeadGap = 20;
constexpr int kCellMargin = 3;
// The print preview shows the page at about a third of its units, where each
// character takes whole pixels of a small font: a text comes out wider there
// than on the page, by a share that grows as the font gets smaller (a fifth
// in the table's fonts). A text is fitted with that reserve: its width times
// kPreviewReserve over its font's height.
constexpr int kPreviewReserve = 5;
constexpr int kLabelHeight = 50;
constexpr int kValueHeight = 32;
constexpr int kTitleHeight = 80;

int with_reserve(int width, int height)
{
    return width + width * kPreviewReserve / std::max(height, 1);
}

std::wstring language(int id, const char* text)
{
    wchar_t out[200] = L"";
    qlg_copy_wsz_def(out, id, 200, text);
    return out;
}

class Drawer {
public:
    Drawer(HDC dc, int printType, bool minAirflow, const beamlist_headtype& head)
        : dc_(dc), minAirflow_(minAirflow), head_(head)
    {
        static const int kLine[3] = {30, 28, 25};
        static const int kCell[3] = {24, 22, 20};
        const int t = printType >= 0 && printType <= 2 ? printType : 0;
        printType_ = t;
        lh_ = kLine[t];
        title_ = make_font(kTitleHeight, FW_BOLD);
        label_ = make_font(kLabelHeight, FW_BOLD);
        value_ = make_font(kValueHeight, FW_NORMAL);
        cell_ = make_font(kCell[t], FW_NORMAL);
        header_ = make_font(kCell[t], FW_BOLD);
        headerheight_ = kCell[t];
        cellheight_ = kCell[t];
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
        for (HGDIOBJ o : {static_cast<HGDIOBJ>(title_), static_cast<HGDIOBJ>(label_), static_cast<HGDIOBJ>(value_),
                          static_cast<HGDIOBJ>(cell_),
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
        // The title ends a gap before the first label, in a smaller font where
        // the language's title is long.
        const std::wstring title = language(7002, "Chilled Beam List");
        gwshown_record_w("page", title.c_str());
        fitted_text(BEAMLIST_LEFT, line_, title, kTitleHeight, 800 - kHeadGap, title_);
        labelled(BEAMLIST_LEFT + 800, BEAMLIST_LEFT + 1400, language(7010, "Project:"), head_.project);
        labelled(BEAMLIST_LEFT + 1400, BEAMLIST_LEFT + 2150, language(7012, "Prepared by:"), head_.preparedby);
        labelled(BEAMLIST_LEFT + 2150, BEAMLIST_RIGHT, language(7014, "Date:"), head_.date);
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

    int width(const std::wstring& s)
    {
        SIZE size = {};
        GetTextExtentPoint32W(dc_, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }

    // Selects font, or where the widest of its texts (with the preview's
    // reserve) would be wider than room a smaller font of the same weight; the
    // smaller one is returned for the caller to delete, null when font stays.
    HFONT select_within(HFONT font, int height, int weight, int widest, int room)
    {
        SelectObject(dc_, font);
        const int need = with_reserve(widest, height);
        if (need <= room || room <= 0 || need == 0)
            return nullptr;
        HFONT smaller = app_select_pixelfont(dc_, std::max(1, height * room / need), weight, "Arial");
        if (!smaller)
            SelectObject(dc_, font);
        return smaller;
    }

    // Writes s in a bold font of the given height, or of a smaller one where s
    // would be wider than room; font is the full-height font.
    void fitted_text(int x, int y, const std::wstring& s, int height, int room, HFONT font)
    {
        SelectObject(dc_, font);
        HFONT smaller = select_within(font, height, FW_BOLD, width(s), room);
        text(x, y, s);
        SelectObject(dc_, font);
        if (smaller)
            DeleteObject(smaller);
    }

    // A page head label at x and its value after it, the value cut with ".."
    // so that it ends a gap before the next label (at end).
    void labelled(int x, int end, const std::wstring& label, const std::wstring& value)
    {
        constexpr int kGap = kHeadGap;
        gwshown_record_w("page", label.c_str());
        SelectObject(dc_, label_);
        text(x, line_, label);
        if (value.empty())
            return;
        const int at = x + with_reserve(width(label), kLabelHeight) + kGap;
        SelectObject(dc_, value_);
        std::wstring shown = value;
        while (!shown.empty() && at + width(shown) > end - kGap) {
            shown.pop_back();
            if (at + width(shown + L"..") <= end - kGap) {
                shown += L"..";
                break;
            }
        }
        if (!shown.empty())
            text(at, line_, shown);
    }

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

    // A header cell's texts by their rows below the current line.
    struct HeaderText {
        int row;
        std::wstring text;
    };

    // Writes texts centred at centre in the bold header font, all in a smaller
    // one where the widest would not fit room (a row holding the same text
    // as a later one is written once).
    void header_cell(int centre, int room, const std::vector<HeaderText>& texts)
    {
        SelectObject(dc_, header_);
        int widest = 0;
        for (const HeaderText& t : texts)
            widest = std::max(widest, width(t.text));
        HFONT smaller = select_within(header_, headerheight_, FW_BOLD, widest, room);
        for (size_t i = 0; i < texts.size(); ++i) {
            bool repeated = false;
            for (size_t j = i + 1; j < texts.size(); ++j)
                repeated = repeated || (texts[j].row == texts[i].row && texts[j].text == texts[i].text);
            if (!repeated && !texts[i].text.empty())
                text(centre, line_ + texts[i].row * lh_, texts[i].text);
        }
        SelectObject(dc_, header_);
        if (smaller)
            DeleteObject(smaller);
    }

    void headers()
    {
        SetTextAlign(dc_, BEAMLIST_ALIGN_CENTRE);
        int x = BEAMLIST_LEFT;
        for (int g = 0; g < set_.ngroups; ++g) {
            const beamlist_grouptype& group = set_.groups[g];
            const int groupWidth = group_width(g);
            // What a header shows is recorded whole, before it is split into rows.
            gwshown_record_w("page", group.title);
            if (group.title[0])
                header_cell(x + groupWidth / 2, groupWidth - 2 * kCellMargin, {{2, group.title}});
            for (int c = 0; c < group.ncolumns; ++c) {
                const beamlist_columntype& column = group.columns[c];
                const int width = beamlist_scaled(&set_, column.width);
                std::vector<HeaderText> texts;
                int row = group.title[0] ? 3 : 2;
                const std::wstring header = column.header;
                gwshown_record_w("page", column.header);
                gwshown_record_w("page", column.second);
                for (size_t at = 0;; ++row) {
                    const size_t end = header.find(L"\r\n", at);
                    texts.push_back({row, header.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at)});
                    if (end == std::wstring::npos)
                        break;
                    at = end + 2;
                }
                wchar_t unit[80] = L"";
                if (column.unit)
                    unit_get_label_wsz(column.unit, unit, 80);
                if (unit[0])
                    texts.push_back({6, unit});
                if (column.second[0])
                    texts.push_back({unit[0] ? 5 : 6, column.second});
                header_cell(x + width / 2, width - 2 * kCellMargin, texts);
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
                    const int cellWidth = beamlist_scaled(&set_, column.width);
                    options_.columnWidth = cellWidth;
                    const std::wstring s = beamlist_cell(column, beam, l, designCase, options_);
                    const int y = beamlist_cell_spans(column.type, beam, designCase) ? line_ + lh_ / 2 : line_;
                    const int offset = beamlist_scaled(&set_, column.offset);
                    // A centred text has a margin on either side, a left one
                    // its offset before it and a margin after it.
                    const int room = column.align == BEAMLIST_ALIGN_CENTRE ? cellWidth - 2 * kCellMargin
                                                                           : cellWidth - offset - kCellMargin;
                    SetTextAlign(dc_, column.align);
                    HFONT smaller = select_within(cell_, cellheight_, FW_NORMAL, width(s), room);
                    text(x + offset, y, s);
                    SelectObject(dc_, cell_);
                    if (smaller)
                        DeleteObject(smaller);
                    x += cellWidth;
                }
        }
    }

    HDC dc_;
    bool minAirflow_;
    beamlist_headtype head_;
    int printType_ = 0;
    int lh_ = 30;
    int headerheight_ = 24;
    int cellheight_ = 24;
    int line_ = 0;
    int pages_ = 0;
    HFONT title_ = nullptr, label_ = nullptr, value_ = nullptr, cell_ = nullptr, header_ = nullptr;
    HPEN thin_ = nullptr, thick_ = nullptr, dashed_ = nullptr;
    beamlist_settype set_{};
    beamlist_celloptions options_;
};

} // namespace beamlist_draw_detail

beamlist_headtype beamlist_head_of(const ord_documenttype* doc)
{
    beamlist_headtype head;
    if (!doc)
        return head;
    auto widen = [](const char* text) {
        wchar_t wide[100] = L"";
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 100);
        wide[99] = L'\0';
        return std::wstring(wide);
    };
    head.project = widen(doc->header.t1504);
    head.preparedby = doc->partners[ORD_AGENT].name[0];
    // A quotation without an agent was prepared by the program's user: the
    // name of the user information.
    if (head.preparedby.empty())
        head.preparedby = widen(app_settings().person);
    if (doc->header.quotedate.year > 0) {
        char date[40] = "";
        gwdate_to_str(&doc->header.quotedate, date, sizeof date);
        head.date = widen(date);
    }
    return head;
}

beamlist_drawing beamlist_draw(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings,
                               const beamlist_headtype& head)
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
        beamlist_draw_detail::Drawer drawer(dc, settings.printtype, settings.minairflow != 0, head);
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
