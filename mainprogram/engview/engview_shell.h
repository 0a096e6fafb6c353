// The engineer view's entries for the main window: create and close it with
// the view, lay it out, paint its frames, give the focus and drag its
// splitter.
#pragma once

#include <windows.h>

// Creates the lists in the layout's view rectangle (nothing when they exist).
void engview_create(HWND owner);
void engview_close();
bool engview_exists();
// Gives the keyboard focus to the right list.
void engview_focus_list();
// Lays the lists out again in the layout's view rectangle.
void engview_resize(int width, int height);
// A sunken frame around each list.
void engview_paint_frame(HDC dc);
bool engview_is_dragging();
bool engview_over_splitter(int x, int y);
void engview_set_dragging(bool dragging);
// Takes the splitter to x; true when it moved.
bool engview_move_splitter(HWND owner, int x);
// Switches the view between beams and VAV dampers (commands 531 and 532):
// when the kind differs, the column set and visible count are read anew and
// the lists made again with their rows.
void engview_switch_kind(HWND owner, int kind);
// The texts of the current language: the column set is built again.
void engview_load_texts();
// The rows built again with CHECK and both lists read anew (after the
// position changed).
void engview_refill(HWND owner);

// While the rows are built and checked: the progress message "Checking
// calculations. Please wait..." (text 9200) and the wait cursor; both go
// with the scope.
class EngviewBusy {
public:
    explicit EngviewBusy(HWND owner);
    ~EngviewBusy();
    EngviewBusy(const EngviewBusy&) = delete;
    EngviewBusy& operator=(const EngviewBusy&) = delete;

private:
    HCURSOR cursor_;
};
