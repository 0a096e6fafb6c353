// The engineer view object: visible columns, layout and splitter, the two
// list windows and their callbacks.
#include "engview_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "app_language.h"
#include "app_mainwnd.h"
#include "app_settings.h"
#include "engview_cell.h"
#include "engview_perfdoc.h"
#include "engview_popup.h"
#include "engview_settings.h"
#include "hint/qa_hint.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "units/qa_units.h"

namespace engview_view_detail {

int min_button_width()
{
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    return 8 * bx;
}

// The icon beside a caption, its gap, and the frame and focus rectangle
// (4 px a side).
constexpr int kButtonIcon = 16;
constexpr int kButtonSpacing = 4 + 2 * 4 + 4;
// A header title keeps this much room on each side inside its column.
constexpr int kTitleMargin = 4;
// The list writes a cell's text from its column's left edge plus the margin
// and cuts it at the column's width less this.
constexpr int kCellRoom = 4;
// The left list's width from its right edge to the splitter.
constexpr int kSplitterGap = 6;

// A column of the room's note, a free text of up to 200 characters: it is
// shortened in its cell rather than deciding how many columns show.
bool is_note(const engview_columntype& column)
{
    return std::strcmp(column.key[0], "RNT") == 0;
}

int button_height()
{
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    return 2 * by;
}

void copy_wide(void* out, int size, const std::wstring& text)
{
    wchar_t* w = static_cast<wchar_t*>(out);
    std::wcsncpy(w, text.c_str(), static_cast<size_t>(size - 1));
    w[size - 1] = L'\0';
}

// Each left column's share of the list's width: the list lays its columns
// out by their widths in base units, with a margin a side.
std::vector<double> left_shares(const engview_columnsettype& set)
{
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    double total = 0;
    for (int c = 0; c < set.leftcolumns; ++c)
        total += set.column[c].width * bx + 2 * kTitleMargin;
    std::vector<double> shares;
    for (int c = 0; c < set.leftcolumns && total > 0; ++c)
        shares.push_back((set.column[c].width * bx + 2 * kTitleMargin) / total);
    return shares;
}

} // namespace engview_view_detail

CEngView::CEngView() : columns_(std::make_unique<engview_columnsettype>())
{
    LOGFONTW font = {};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0)) {
        font.lfWeight = FW_BOLD;
        headerfont_.reset(CreateFontIndirectW(&font));
    }
    set_texts();
    items_ = engview_default_items(kind_);
}

void CEngView::set_texts()
{
    struct Caption {
        int text;
        const char* english;
        int command;
    };
    static const Caption captions[ENGVIEW_BUTTONS] = {{1151, "View", 405}, {1153, "Position", 402}, {1164, "Export", 404}};
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i) {
        qlg_copy_wsz_def(buttons_[i].caption, captions[i].text, sizeof buttons_[i].caption, captions[i].english);
        buttons_[i].command = captions[i].command;
        if (buttonwnd_[i])
            SetWindowTextW(buttonwnd_[i], buttons_[i].caption);
    }
    engview_build_columns(columns_.get(), kind_);
    fit_buttons();
    if (exists())
        layout(view_);
}

int CEngView::button_width() const
{
    return buttonwidth_ > 0 ? buttonwidth_ : engview_view_detail::min_button_width();
}

void CEngView::fit_buttons()
{
    buttonwidth_ = engview_view_detail::min_button_width();
    if (!buttonwnd_[0])
        return;
    HDC dc = GetDC(buttonwnd_[0]);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(buttonwnd_[0], WM_GETFONT, 0, 0)));
    for (const engview_buttontype& b : buttons_) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, b.caption, static_cast<int>(wcslen(b.caption)), &size);
        const int need = size.cx + engview_view_detail::kButtonIcon + engview_view_detail::kButtonSpacing;
        if (need > buttonwidth_)
            buttonwidth_ = need;
    }
    SelectObject(dc, old);
    ReleaseDC(buttonwnd_[0], dc);
}

void CEngView::set_kind(int kind)
{
    kind_ = kind == ENGVIEW_DAMPERS ? ENGVIEW_DAMPERS : ENGVIEW_BEAMS;
    items_ = engview_default_items(kind_);
    engview_build_columns(columns_.get(), kind_);
    visible_ = registry_columns(kind_, engview_list_columns(columns_.get(), 1));
    given_ = app_regget_engview_columns(kind_) > 0;
}

int CEngView::registry_columns(int kind, int rightColumns)
{
    int n = app_regget_engview_columns(kind);
    if (n <= 0)
        n = ENGVIEW_DEFAULT_RIGHT_COLUMNS;
    return n > rightColumns ? rightColumns : n;
}

void CEngView::set_visible_columns(int n)
{
    visible_ = n;
    given_ = true;
    shown_ = 0;
    // The lists are laid out anew for the count: the left list back at its
    // starting width, fitted to its cells, then narrowed as far as the
    // count needs.
    if (lists_[0]) {
        userwidth_ = false;
        basewidth_ = leftwidth_ = ENGVIEW_LEFT_WIDTH;
        layout(view_);
        fit_left();
    }
    make_room_for(n);
    show_fitting_columns();
    for (HWND list : lists_)
        if (list)
            qlw_regen_columns(list);
}

CEngView::rightneedstype CEngView::right_needs() const
{
    const engview_columnsettype& set = *columns_;
    const size_t count = static_cast<size_t>(engview_list_columns(columns_.get(), 1));
    rightneedstype needs;
    needs.titles.resize(count);
    needs.groups.resize(count);
    needs.cells.resize(count);
    HDC dc = GetDC(lists_[1]);
    HGDIOBJ old = SelectObject(dc, headerfont_.get());
    auto need = [dc](const wchar_t* text) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        return static_cast<int>(size.cx) + 2 * engview_view_detail::kTitleMargin;
    };
    for (size_t i = 0; i < count; ++i) {
        const engview_columntype& column = set.column[set.leftcolumns + static_cast<int>(i)];
        needs.titles[i] = need(column.shorttext);
        needs.groups[i] = need(set.group[set.leftgroups + column.group - 1].shorttext);
        needs.cells[i] = i < cellneeds_[1].size() ? cellneeds_[1][i] : 0;
    }
    SelectObject(dc, old);
    ReleaseDC(lists_[1], dc);
    return needs;
}

bool CEngView::shows_whole(int n, int width, const rightneedstype& needs) const
{
    const engview_columnsettype& set = *columns_;
    const int count = engview_list_columns(columns_.get(), 1);
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    auto share = [&set, bx](int i) {
        return set.column[set.leftcolumns + i].width * bx + 2 * engview_view_detail::kTitleMargin;
    };
    // At every place the list scrolls to, it shares its width among the
    // shown columns by their widths (in base units, with a margin a side),
    // as it lays them out; each title and the widest cell of each column
    // must show whole, and the groups' titles over the columns shown at the
    // start.
    for (int first = 0; first + n <= count; ++first) {
        const int last = first + n;
        double total = 0;
        for (int i = first; i < last; ++i)
            total += share(i);
        double span = 0;
        for (int i = first; i < last; ++i) {
            const size_t at = static_cast<size_t>(i);
            // A pixel less for the rounding of the columns' edges.
            const double room = share(i) * width / total - 1;
            if (needs.titles[at] > room || needs.cells[at] > room)
                return false;
            span += room;
            const bool groupEnds = i + 1 == last || set.column[set.leftcolumns + i + 1].group !=
                                                        set.column[set.leftcolumns + i].group;
            if (groupEnds) {
                if (first == 0 && needs.groups[at] > span)
                    return false;
                span = 0;
            }
        }
    }
    return true;
}

int CEngView::right_client_for(int n) const
{
    if (!lists_[1] || !headerfont_)
        return 0;
    const rightneedstype needs = right_needs();
    // Each column's room grows with the width: the least width is found by
    // halving.
    int low = 0, high = 1;
    while (!shows_whole(n, high, needs) && high < (1 << 20))
        high *= 2;
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        (shows_whole(n, mid, needs) ? high : low) = mid;
    }
    return high;
}

int CEngView::right_least_client() const
{
    return right_client_for(1);
}

int CEngView::fitting_columns() const
{
    if (given_ || !lists_[1] || !headerfont_)
        return visible_;
    RECT client = {};
    GetClientRect(lists_[1], &client);
    const rightneedstype needs = right_needs();
    for (int n = visible_; n > 1; --n)
        if (shows_whole(n, client.right, needs))
            return n;
    return 1;
}

void CEngView::make_room_for(int n)
{
    if (!lists_[1] || !headerfont_)
        return;
    RECT client = {};
    GetClientRect(lists_[1], &client);
    const int short_by = right_client_for(n) - client.right;
    if (short_by <= 0)
        return;
    // The splitter goes left as a user's drag would take it, but the left
    // list keeps its titles readable ("Na..." tells nothing); the right list
    // then shares what it holds among the columns.
    const int least = std::min(leftwidth_, left_readable_width());
    if (least < leftwidth_)
        move_splitter(view_.left + std::max(least, leftwidth_ - short_by));
}

int CEngView::left_readable_width() const
{
    if (!lists_[0] || !headerfont_)
        return 0;
    const engview_columnsettype& set = *columns_;
    const std::vector<double> shares = engview_view_detail::left_shares(set);
    HDC dc = GetDC(lists_[0]);
    HGDIOBJ old = SelectObject(dc, headerfont_.get());
    int client = 0;
    for (size_t c = 0; c < shares.size(); ++c) {
        const wchar_t* title = set.column[c].shorttext;
        SIZE size = {};
        GetTextExtentPoint32W(dc, title, static_cast<int>(wcslen(title)), &size);
        const int need = static_cast<int>(size.cx) + 2 * engview_view_detail::kTitleMargin + 1;
        client = std::max(client, static_cast<int>(std::ceil(need / shares[c])));
    }
    SelectObject(dc, old);
    ReleaseDC(lists_[0], dc);
    RECT inside = {};
    GetClientRect(lists_[0], &inside);
    const int frame = (left_.right - left_.left) - inside.right;
    return std::max(kLeastLeftWidth, client + frame + engview_view_detail::kSplitterGap);
}

void CEngView::measure_cells()
{
    for (const bool right : {false, true}) {
        std::vector<int>& needs = cellneeds_[right ? 1 : 0];
        needs.assign(static_cast<size_t>(engview_list_columns(columns_.get(), right)), 0);
        HWND list = lists_[right ? 1 : 0];
        if (!list)
            continue;
        const int offset = right ? columns_->leftcolumns : 0;
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        for (const engview_rowtype& row : rows_)
            for (size_t c = 0; c < needs.size(); ++c) {
                if (engview_view_detail::is_note(columns_->column[offset + static_cast<int>(c)]))
                    continue;
                const std::wstring text =
                    engview_cell(columns_.get(), kind_, row, right, static_cast<int>(c), tolerance_).text;
                SIZE size = {};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                needs[c] = std::max(needs[c], static_cast<int>(size.cx) + engview_view_detail::kCellRoom);
            }
        SelectObject(dc, old);
        ReleaseDC(list, dc);
    }
}

void CEngView::fit_left()
{
    if (!lists_[0] || userwidth_)
        return;
    const engview_columnsettype& set = *columns_;
    const std::vector<double> shares = engview_view_detail::left_shares(set);
    // The client width at which the list's share of each column holds its
    // widest cell (a pixel more for the rounding of the columns' edges).
    int client = 0;
    for (size_t c = 0; c < shares.size() && c < cellneeds_[0].size(); ++c)
        client = std::max(client, static_cast<int>(std::ceil((cellneeds_[0][c] + 1) / shares[c])));
    RECT inside = {};
    GetClientRect(lists_[0], &inside);
    const int frame = (left_.right - left_.left) - inside.right;
    const int want = client + frame + engview_view_detail::kSplitterGap;
    // As wide as the splitter may be taken, leaving the right list its room
    // for one column with its titles and widest cell whole; the cells the
    // left list then cannot hold are shortened with a mark.
    RECT rightInside = {};
    GetClientRect(lists_[1], &rightInside);
    const int rightFrame = static_cast<int>((right_.right - right_.left) - rightInside.right);
    const int rightRoom =
        static_cast<int>(right_.right - (view_.left + leftwidth_ + 2)) - rightFrame - right_least_client();
    const int widest =
        std::min<int>((view_.right - view_.left) - button_width() - 107 - 2 * view_.left, leftwidth_ + rightRoom);
    // Narrower again when the cells that widened it are gone, down to the
    // starting or the user's width.
    const int width = std::max(basewidth_, std::min(want, widest));
    if (width != leftwidth_) {
        leftwidth_ = width;
        layout(view_);
    }
}

void CEngView::show_fitting_columns()
{
    if (!lists_[1])
        return;
    const int n = fitting_columns();
    if (n != shown_) {
        shown_ = n;
        qlw_set_showed_ncol(lists_[1], n);
        qlw_regen_columns(lists_[1]);
    }
}

void CEngView::layout(const RECT& view)
{
    // A resized view gives the left list its room for its cells again.
    const bool resized = view.right - view.left != view_.right - view_.left;
    view_ = view;
    const int scroll = GetSystemMetrics(SM_CYHSCROLL);
    const int height = view.bottom - view.top;
    const int barWidth = button_width() + 12;
    const int barX = view.right - barWidth;
    const RECT oldLeft = left_, oldRight = right_;
    left_ = {view.left, view.top, view.left + leftwidth_ - engview_view_detail::kSplitterGap,
             view.top + height - scroll - 1};
    right_ = {view.left + leftwidth_ + 2, view.top, barX - 6, view.bottom};
    if (lists_[0])
        MoveWindow(lists_[0], left_.left, left_.top, left_.right - left_.left, left_.bottom - left_.top, TRUE);
    if (lists_[1])
        MoveWindow(lists_[1], right_.left, right_.top, right_.right - right_.left, right_.bottom - right_.top, TRUE);
    // The frames the owner draws around the lists (2 px outside them), and
    // the right list's scroll bar below the left list, stay where the lists
    // moved from unless the owner's view is painted again.
    if (lists_[0] && (!EqualRect(&oldLeft, &left_) || !EqualRect(&oldRight, &right_))) {
        RECT framed = view;
        InflateRect(&framed, 2, 2);
        RedrawWindow(GetParent(lists_[0]), &framed, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    const int step = engview_view_detail::button_height() + 5;
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i)
        if (buttonwnd_[i])
            MoveWindow(buttonwnd_[i], barX + 6, view.top + i * step, button_width(),
                       engview_view_detail::button_height(), TRUE);
    show_fitting_columns();
    if (resized) {
        userwidth_ = false;
        fit_left();
        if (given_)
            make_room_for(visible_);
    }
}

bool CEngView::over_splitter(int x, int y) const
{
    return x >= left_.right - 6 && x <= right_.left && y >= left_.top && y <= left_.bottom;
}

bool CEngView::move_splitter(int x)
{
    const int width = x - view_.left;
    const int viewWidth = view_.right - view_.left;
    if (width < kLeastLeftWidth || x + view_.left >= viewWidth - button_width() - 106)
        return false;
    leftwidth_ = width;
    basewidth_ = width;
    userwidth_ = true;
    layout(view_);
    return true;
}

bool CEngView::create_lists(HWND owner, const RECT& view)
{
    if (exists())
        return true;
    userwidth_ = false;
    layout(view);
    lists_[0] = qlw_init_wc(owner, left_.left, left_.top, left_.right - left_.left, left_.bottom - left_.top,
                            engview_beams_list_cb, 113);
    lists_[1] = qlw_init_wc(owner, right_.left, right_.top, right_.right - right_.left, right_.bottom - right_.top,
                            engview_values_list_cb, 81);
    if (!lists_[0] || !lists_[1]) {
        close();
        return false;
    }
    HFONT font = app_gui_font() ? app_gui_font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HANDLE picture = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(11), IMAGE_ICON, 16, 16, LR_SHARED);
    for (int i = 0; i < ENGVIEW_BUTTONS; ++i) {
        buttonwnd_[i] = CreateWindowW(L"Button", buttons_[i].caption, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, owner,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons_[i].command)),
                                      GetModuleHandleW(nullptr), nullptr);
        SendMessageW(buttonwnd_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (picture)
            SendMessageW(buttonwnd_[i], BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(picture));
    }
    fit_buttons();
    layout(view);
    qlw_link_selections_and_hscrolls(lists_[0], lists_[1]);
    const engview_columnsettype& set = *columns_;
    for (int g = 0; g < set.groups; ++g) {
        HWND list = lists_[g < set.leftgroups ? 0 : 1];
        qlw_init_column_wc(list, set.group[g].width, set.group[g].shorttext, L"", 0);
    }
    for (int c = 0; c < set.columns; ++c) {
        HWND list = lists_[c < set.leftcolumns ? 0 : 1];
        const engview_columntype& col = set.column[c];
        qlw_init_subcolumn_wc(list, col.width, col.group, col.shorttext, L"", 0);
    }
    visible_ = registry_columns(kind_, engview_list_columns(columns_.get(), 1));
    given_ = app_regget_engview_columns(kind_) > 0;
    shown_ = 0;
    measure_cells();
    fit_left();
    // A count the user gave keeps its room each time the view opens.
    if (given_)
        make_room_for(visible_);
    show_fitting_columns();
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    for (HWND list : lists_) {
        if (headerfont_) {
            qlw_set_header_font(list, headerfont_.get());
            qlw_set_header_font2(list, headerfont_.get());
        }
        qlw_set_rowheight(list, 2 * by);
        qlw_start(list);
    }
    // The list starts with all its columns shown when fewer than two were
    // set: the count is set again on the started list.
    if (shown_ < 2) {
        shown_ = 0;
        show_fitting_columns();
    }
    SetFocus(lists_[1]);
    return true;
}

void CEngView::close()
{
    for (HWND& list : lists_) {
        if (list)
            DestroyWindow(list);
        list = nullptr;
    }
    for (HWND& b : buttonwnd_) {
        if (b)
            DestroyWindow(b);
        b = nullptr;
    }
}

void CEngView::redraw()
{
    measure_cells();
    fit_left();
    show_fitting_columns();
    for (HWND list : lists_)
        if (list) {
            qlw_regen(list, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
}

engview_celltype CEngView::shown_cell(bool right, HWND list, int32_t record, int32_t column) const
{
    engview_celltype cell = engview_cell(columns_.get(), kind_, rows_[static_cast<size_t>(record)], right, column,
                                         tolerance_);
    int32_t left = 0, edge = 0;
    if (cell.text.empty() || qlw_get_column_edges(list, column, &left, &edge) != 0)
        return cell;
    std::vector<wchar_t> fitted(QLW_CELLTEXTW_SIZE);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int shortened = qlw_fit_text_wc(dc, cell.text.c_str(), edge - left - engview_view_detail::kCellRoom,
                                          fitted.data(), QLW_CELLTEXTW_SIZE);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    if (shortened != 1)
        return cell;
    // The whole text goes first in the tooltip, after the pen mark of an
    // editable cell, unless the tooltip names it already.
    if (cell.tooltip.find(cell.text) == std::wstring::npos) {
        const std::wstring pen = kQaHintPenPrefix;
        const bool marked = cell.tooltip.compare(0, pen.size(), pen) == 0;
        const std::wstring rest = marked ? cell.tooltip.substr(pen.size()) : cell.tooltip;
        cell.tooltip = (marked ? pen : std::wstring()) + cell.text + (rest.empty() ? L"" : L"\n" + rest);
    }
    cell.text = fitted.data();
    return cell;
}

int32_t CEngView::list_call(bool right, HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    namespace d = engview_view_detail;
    const int32_t records = static_cast<int32_t>(rows_.size()) + 1;
    switch (code) {
    case QLW_GETNREC:
        return records;
    case QLW_GETNCELL:
        return engview_list_columns(columns_.get(), right) * records;
    case QLW_SEPARATOR:
        return a >= 0 && static_cast<size_t>(a) + 1 < rows_.size() && rows_[static_cast<size_t>(a) + 1].subkind != 0
                   ? -1
                   : 0;
    case QLW_GETTEXT: {
        if (!c)
            return 0;
        static_cast<wchar_t*>(c)[0] = L'\0';
        if (a < 0 || static_cast<size_t>(a) >= rows_.size())
            return 0;
        const engview_celltype cell = shown_cell(right, list, a, b);
        d::copy_wide(c, QLW_CELLTEXTW_SIZE, cell.text);
        qlw_set_textcolor(list, cell.hascolour ? cell.colour : 0);
        return 0;
    }
    case QLW_GETTOOLTIP: {
        if (!c || a == -1)
            return 1;
        if (a == -2) {
            const engview_columntype* col = engview_list_column(columns_.get(), right, b);
            if (!col)
                return 1;
            std::wstring tip = col->longtext;
            if (col->unit) {
                wchar_t label[40] = L"";
                unit_get_label_wsz(col->unit, label, 40);
                tip += std::wstring(L" (") + label + L")";
            }
            d::copy_wide(c, QLW_TIPTEXTW_SIZE, tip);
            return 0;
        }
        if (a < 0 || static_cast<size_t>(a) >= rows_.size())
            return 1;
        d::copy_wide(c, QLW_TIPTEXTW_SIZE, shown_cell(right, list, a, b).tooltip);
        return 0;
    }
    case QLW_DBLCLICK:
        engview_command(GetParent(list), 103, right ? columns_->leftcolumns + b : b);
        return 0;
    case QLW_RBUTTON:
        engview_list_popup(GetParent(list), right ? columns_->leftcolumns + b : b);
        return 0;
    case QLW_TITLERCLICK:
        engview_settings_dialog(GetParent(list));
        return 0;
    default:
        return 0;
    }
}

CEngView& engview()
{
    static CEngView view;
    return view;
}

int32_t engview_beams_list_cb(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    return engview().list_call(false, list, code, a, b, c);
}

int32_t engview_values_list_cb(HWND list, int32_t code, int32_t a, int32_t b, void* c)
{
    return engview().list_call(true, list, code, a, b, c);
}
