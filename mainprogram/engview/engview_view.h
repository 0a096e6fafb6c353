// The engineer view object: its column set and rows, the visible right
// columns, the layout of its two lists with the splitter between them, and
// the lists' callbacks.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>
#include <vector>

#include "engview_cell.h"
#include "engview_columns.h"
#include "engview_row.h"

enum { ENGVIEW_DEFAULT_RIGHT_COLUMNS = 8, ENGVIEW_LEFT_WIDTH = 500 };

// The button bar at the view's right edge: "View", "Position" and "Export".
enum { ENGVIEW_BUTTONS = 3, ENGVIEW_BUTTON_TEXT = 40 };
struct engview_buttontype {
    wchar_t caption[ENGVIEW_BUTTON_TEXT];
    int command;
};

// A GDI font owned by a scope.
struct engview_fontdeleter {
    void operator()(HFONT__* font) const { DeleteObject(font); }
};
using engview_fontptr = std::unique_ptr<HFONT__, engview_fontdeleter>;

class CEngView {
public:
    CEngView();

    // Switches the view kind: column set rebuilt, visible count read again.
    void set_kind(int kind);
    // The button captions of the current language, and the column set
    // built again with its texts.
    void set_texts();
    const engview_buttontype& button(int i) const { return buttons_[i]; }
    HWND button_window(int i) const { return buttonwnd_[i]; }
    int kind() const { return kind_; }
    const engview_columnsettype& columns() const { return *columns_; }
    float tolerance() const { return tolerance_; }

    // The visible right columns of a kind from the registry: 0 or less (or
    // no value) gives 8, more than the right list has is cut to that.
    static int registry_columns(int kind, int rightColumns);
    int visible_columns() const { return visible_; }
    // The right columns shown at once (fitting_columns): the count the user
    // gave, or without one as many of the default count as the right list
    // holds with every title and cell whole.
    int shown_columns() const { return shown_ > 0 ? shown_ : visible_; }
    // Shows the n right columns the user gave (the right list too, when it
    // exists): the left list goes back to its starting width fitted to its
    // cells (a width the user gave it is dropped), and where the right list
    // is then too narrow for n whole columns, the splitter is taken left for
    // them as a user's drag would, but no further than the left list's
    // titles show whole (left_readable_width; the room taken again when
    // the view is resized or opened). Where
    // even that is too narrow, the n columns share the list's width, their
    // titles and cells shortened with "..." (a cell's whole text in its
    // tooltip).
    void set_visible_columns(int n);
    // The left list's least width the splitter may leave.
    static constexpr int kLeastLeftWidth = 101;
    // The least left width at which the title of each left column shows
    // whole, the columns in their widths' proportions; at least
    // kLeastLeftWidth, 0 without the lists.
    int left_readable_width() const;

    std::vector<engview_rowtype>& rows() { return rows_; }
    // The diagram items chosen for the performance document; the kind's
    // full set at start and after every change of kind.
    std::vector<int16_t>& diagram_items() { return items_; }

    // Layout in the view rectangle (main-window client coordinates).
    void layout(const RECT& view);
    RECT list_rect(bool right) const { return right ? right_ : left_; }
    int left_width() const { return leftwidth_; }
    bool over_splitter(int x, int y) const;
    // Takes the splitter to x when the left list stays at least 101 pixels
    // wide and the right list keeps its room; false when refused. The width
    // taken stays (the left list is not widened for its cells) until the
    // view is resized or its lists are created again.
    bool move_splitter(int x);
    bool is_dragging() const { return dragging_; }
    // Width of the bar's buttons: the widest caption in the buttons' font with
    // the icon beside it, at least eight dialog base units.
    int button_width() const;
    void set_dragging(bool dragging) { dragging_ = dragging; }

    // Creates both lists and the buttons (children of owner) in the view
    // rectangle, the left list widened as fit_left says, the right list
    // given the room for a count of columns the user gave (the registry's,
    // as set_visible_columns does); true, also when they exist already.
    bool create_lists(HWND owner, const RECT& view);
    void close();
    bool exists() const { return lists_[0] || lists_[1]; }
    HWND list(bool right) const { return lists_[right ? 1 : 0]; }
    // Both lists read their records again and repaint (the selection kept),
    // the left list widened and the right list's columns counted again for
    // the rows' cells.
    void redraw();

    // A list's answer to the list window's codes 101, 102, 115, 117 and 119.
    int32_t list_call(bool right, HWND list, int32_t code, int32_t a, int32_t b, void* c);

private:
    // Measures the captions again (after the font or the language changed).
    void fit_buttons();
    // What each right column needs in pixels: its title and its group's
    // title in the header font, and its widest cell.
    struct rightneedstype {
        std::vector<int> titles, groups, cells;
    };
    rightneedstype right_needs() const;
    // Whether n right columns show whole in a client width (see
    // fitting_columns); true for more than the list has.
    bool shows_whole(int n, int width, const rightneedstype& needs) const;
    // The least client width of the right list that shows n columns at a
    // time whole wherever it is scrolled to; 0 without the list.
    int right_client_for(int n) const;
    // The least client width for one column at a time, with the first
    // group's title.
    int right_least_client() const;
    // The right columns to show: all the visible ones when the user gave
    // their count; else the most of them the right list shows with every
    // title and the widest cell of every column whole, wherever it is
    // scrolled to (at least one).
    int fitting_columns() const;
    // The width the widest cell of each column of both lists takes.
    void measure_cells();
    // Widens the left list until the widest cell of each column shows
    // whole, its columns in their widths' proportions, as far as the
    // splitter may be taken; narrows it back to its base width as far as
    // its cells let.
    void fit_left();
    // Shows the fitting count of right columns when it changed.
    void show_fitting_columns();
    // Takes the splitter left for n whole right columns where the right
    // list is too narrow for them.
    void make_room_for(int n);
    // The cell as its column shows it: a text wider than the column's room
    // is shortened at its end with "..." and its tooltip then holds the
    // whole text.
    engview_celltype shown_cell(bool right, HWND list, int32_t record, int32_t column) const;

    int kind_ = ENGVIEW_BEAMS;
    int visible_ = ENGVIEW_DEFAULT_RIGHT_COLUMNS;
    // The visible count is the user's (View settings or the registry), not
    // the default.
    bool given_ = false;
    float tolerance_ = 5.0f;
    bool dragging_ = false;
    // The user took the splitter: the left list keeps that width.
    bool userwidth_ = false;
    int leftwidth_ = ENGVIEW_LEFT_WIDTH;
    // The left list's width where no cell needs more: the starting width,
    // or the user's from the splitter.
    int basewidth_ = ENGVIEW_LEFT_WIDTH;
    RECT view_ = {};
    RECT left_ = {};
    RECT right_ = {};
    std::unique_ptr<engview_columnsettype> columns_;
    std::vector<engview_rowtype> rows_;
    std::vector<int16_t> items_;
    HWND lists_[2] = {};
    engview_buttontype buttons_[ENGVIEW_BUTTONS] = {};
    HWND buttonwnd_[ENGVIEW_BUTTONS] = {};
    int buttonwidth_ = 0;
    int shown_ = 0;
    std::vector<int> cellneeds_[2];
    // Both lists' headers: the system's icon-title font in bold.
    engview_fontptr headerfont_;
};

// The program's one engineer view.
CEngView& engview();

// The callbacks of the left and the right list.
int32_t engview_beams_list_cb(HWND list, int32_t code, int32_t a, int32_t b, void* c);
int32_t engview_values_list_cb(HWND list, int32_t code, int32_t a, int32_t b, void* c);
