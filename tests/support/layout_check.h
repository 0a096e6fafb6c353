// Whether the texts of a window's controls fit them: every static text,
// button, check box, radio button, group box caption, header item and tab is
// measured in the control's own font (WM_GETFONT) against the control, every
// drop-down list against the rows it opens with, and the column titles and
// every record's cells of TavApi's list window QLISTWND (when the process has
// loaded TavApi), and the titles of the list-box header GWLBHDR with every
// item of the list box under it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tavtest {

// One control whose text does not fit.
struct LayoutFault {
    int id = 0;              // control id (header and tab items: the control's)
    std::wstring kind;       // "static", "button", "check box", "radio button", "group box", "header", "tab", "drop-down",
                             // "cell"
    std::wstring text;       // the text that does not fit
    int need = 0;            // pixels the text needs (drop-down: rows)
    int have = 0;            // pixels the control gives it (drop-down: rows)
};

// The rows a drop-down list opens with at least (or all its items, when fewer).
constexpr int kLayoutDropRows = 5;

// Every child window of parent and their children, visible or not, in
// EnumChildWindows' order.
std::vector<HWND> childWindows(HWND parent);
// Checks every child window of parent (and their children), visible or not.
std::vector<LayoutFault> layoutCheckChildren(HWND parent);
// Checks one control as above (its own children not included).
void layoutCheckControl(HWND control, std::vector<LayoutFault>& faults);
// Checks header items given by their texts and pixel widths, drawn in font
// with margin pixels on each side (for header controls drawn by the program).
void layoutCheckHeaderItems(HDC dc, HFONT font, const std::vector<std::wstring>& texts, const std::vector<int>& widths,
                            int margin, int id, std::vector<LayoutFault>& faults);

// "id 1003 static \"Text\" needs 80 px, has 60" for a failure message.
std::string describe(const LayoutFault& fault);
std::string describe(const std::vector<LayoutFault>& faults);

} // namespace tavtest
