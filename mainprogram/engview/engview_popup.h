// The engineer view's popups (View, Export, and the lists' popup with its
// enabling rules) and the dispatch of their commands.
#pragma once

#include <windows.h>

#include "engview_commands.h"

// Which list popup a selection gets and which of its items are enabled.
enum { ENGVIEW_POPUP_BEAMS, ENGVIEW_POPUP_DAMPERS, ENGVIEW_POPUP_SUBROWS };
struct engview_popupstatetype {
    int menu;
    bool rowitems;  // dampers: the items up to "Delete" are offered
    bool performance;
    bool insert, copy, paste, undo, del, optimise, lock;
    bool optimiseheating;  // a chosen row has its heating designed
    bool cooling, heating, changeover;  // the design-data items
    bool editcolumn;
};

// The list popup for a selection over the rows of a view kind, with the
// column under the cursor (null none) and the copy buffer's state.
engview_popupstatetype engview_popup_state(const std::vector<engview_rowtype>& rows, int kind,
                                           const engview_selectiontype& sel, const engview_columntype* column,
                                           bool copied, bool pasted);
// The Export popup's two items: "Export to clipboard" and "Create
// performance diagrams...".
void engview_export_state(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel, bool* exportRows,
                          bool* diagrams);

// The list popup's menu for a state (the caller destroys it); the
// "Performance" submenu holds the method titles of row (null: none).
HMENU engview_list_menu(const engview_popupstatetype& state, const engview_rowtype* row);
// Commands 700 to 729: the row of the current record opened in the product
// view with its method list, and method n shown. 0, or -1 when nothing
// opened.
int engview_performance_tab(HWND owner, const engview_targettype& t, const engview_selectiontype& sel, int n);

// The selection of the view's lists.
engview_selectiontype engview_list_selection();
// Runs an engineer-view command (503 to 532 of the popups, 103 with the
// column under the cursor counted over the whole column set).
void engview_command(HWND owner, int command, int column);
// The buttons' popups: 405 View, 402 Position, 404 Export; the chosen
// command runs.
void engview_button_menu(HWND owner, int command);
// A list's right button over the column of the whole set: the list popup.
void engview_list_popup(HWND owner, int column);
