// The result list's columns of the quick-selection dialogs, sized to their
// titles: nine columns of the beam dialogs with titles of a language's
// lengths must each show their titles whole.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

// A column as the dialog asks for it: its width in list units (its share of
// the list's width) and its title's language text with the default.
struct qsel_columnspec {
    int32_t width;
    int32_t text;
    const char* deftext;
};

// A title of more than one word on the header's two lines, broken at the
// blank that leaves the longer line shortest in the font of the dc; the
// pixels the longer line needs.
int qsel_title_lines(HDC dc, const std::wstring& title, std::wstring* first, std::wstring* second);

// Column widths in list units (at base pixels a unit, margin pixels beside
// each column) that give each column at least its title's pixels (needs) in
// a list of listwidth pixels, the pixels left over shared by the weights.
// Empty when the titles need more than listwidth.
std::vector<int32_t> qsel_column_units(const std::vector<int>& needs, const std::vector<int32_t>& weights,
                                       int listwidth, int base, int margin);

// Adds the columns to the dialog's list control 105 with their titles on two
// lines and widths that show them whole, none narrower than its given width
// makes it in the list as it comes. When the titles need more than the
// list's width, the dialog, its frames 30 and 36 and the list grow by the
// difference and the buttons at its right edge (202, 201, OK, Cancel) move
// with it.
void qsel_add_columns(HWND dlg, HWND list, const std::vector<qsel_columnspec>& columns);
