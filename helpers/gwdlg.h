// Dialog item helpers: texts, numbers with a range check, list and combo
// boxes, enabling and focus, modal dialogs, and window placement.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Size in characters of the out buffers of the list and combo box getters.
enum { GW_LIST_TEXT_SIZE = 400 };

// Texts. A control is named by its dialog and its id.
void gwdlg_set_text(HWND dlg, int id, const char* text);
void gwdlg_set_textw(HWND dlg, int id, const wchar_t* text);
// Sets the text, then limits the edit control to n characters.
void gwdlg_set_text_limit(HWND dlg, int id, const char* text, int n);
void gwdlg_set_text_limitw(HWND dlg, int id, const wchar_t* text, int n);
// Lets a number field take any text the user types or pastes, so that its
// reader sees all of it and refuses what is no number in the field's range,
// where a limit would have cut it to another number without a word.
void gwdlg_limit_number(HWND dlg, int id);
// Reads at most n-1 characters without trailing blanks into out (n bytes);
// returns the length.
int gwdlg_get_text(HWND dlg, int id, char* out, int n);
// Wide form; size is in bytes.
int gwdlg_get_textw(HWND dlg, int id, wchar_t* out, int size);

// Numbers. The setters right-align the value in the field width and leave
// the field's text unlimited (gwdlg_limit_number). The getters read the
// item's whole text as one number (an empty item, a number followed by
// other characters and other spellings read nothing, see
// gwstr_read_number); a value within
// minimum..maximum is stored and 0 returned, else -1, and when report is not
// 0 the user is shown the range, owned by the dialog, and the focus goes to
// the item. Decimal input accepts a comma for the point. The _named getters
// always report, naming the field before the range ("Pieces: 1 ... 9999 !");
// a null or empty name leaves the range alone.
void gwdlg_set_short(HWND dlg, int id, int16_t value, int width);
int gwdlg_get_short(HWND dlg, int id, int16_t* out, int16_t minimum, int16_t maximum, int report);
int gwdlg_get_short_named(HWND dlg, int id, const char* name, int16_t* out, int16_t minimum, int16_t maximum);
void gwdlg_set_double(HWND dlg, int id, double value, int width, int decimals);
int gwdlg_get_double(HWND dlg, int id, double* out, double minimum, double maximum, int report);
int gwdlg_get_double_named(HWND dlg, int id, const char* name, double* out, double minimum, double maximum);
void gwdlg_set_float(HWND dlg, int id, float value, int width, int decimals);
int gwdlg_get_float(HWND dlg, int id, float* out, float minimum, float maximum, int report);
int gwdlg_get_float_named(HWND dlg, int id, const char* name, float* out, float minimum, float maximum);
// How the getters report a refusal: a beep, the message in a box owned by
// the dialog, and the focus to the item.
void gwdlg_tell_refused(HWND dlg, int id, const char* message);

// Lists and combo boxes. The add functions return the new entry's index.
int gwlb_add(HWND dlg, int id, const char* text);
int gwlb_addw(HWND dlg, int id, const wchar_t* text);
int gwcb_add(HWND dlg, int id, const char* text);
int gwcb_addw(HWND dlg, int id, const wchar_t* text);
// Entry index (a negative index takes the current selection); -1 when there
// is none or the index is above 99999999. out (GW_LIST_TEXT_SIZE
// characters, or null) is emptied and receives the entry's text, cut to fit.
int gwlb_get_sel(HWND dlg, int id, int index, char* out);
int gwcb_get_sel(HWND dlg, int id, int index, char* out);
int gwcb_get_selw(HWND dlg, int id, int index, wchar_t* out);
int gwlb_get_selw(HWND dlg, int id, int index, wchar_t* out);
int gwlb_set_sel(HWND dlg, int id, int index);
int gwcb_set_sel(HWND dlg, int id, int index);
// Selects the first entry of the whole list that begins with the text;
// returns its index or -1.
int gwlb_select_string(HWND dlg, int id, const char* text);
int gwcb_select_string(HWND dlg, int id, const char* text);
// Number of entries; -1 on error.
int gwcb_count(HWND dlg, int id);
int gwlb_count(HWND dlg, int id);
void gwlb_reset(HWND dlg, int id);
void gwcb_reset(HWND dlg, int id);

// Enables or disables the item when its state differs; nothing for a
// missing item.
void gwdlg_enable(HWND dlg, int id, int enable);
// Focus to the item when it exists.
void gwdlg_set_focus(HWND dlg, int id);
// Changes an item of the window's menu (MF_ flags) when it has a menu.
void gwmenu_enable(HWND wnd, UINT item, UINT flags);
// Runs a dialog of the module's resources (gwinit) modally, parameter 0.
INT_PTR gwdlg_modal(HWND owner, int resource, DLGPROC proc);
INT_PTR gwdlg_modalw(HWND owner, int resource, DLGPROC proc);
// Horizontal and vertical dialog base units.
void gwdlg_baseunits(int* x, int* y);
// Monitor that the MONITOR_DEFAULTTO... flags pick for the window; 0, or -1
// with the information all zero when there is none.
int gwmonitor_info(HWND wnd, DWORD flags, MONITORINFO* out);
// Centres the window over its parent (or owner), or in the work area when it
// has none, keeping 10 pixels from the work area's edges.
void gwwnd_center(HWND wnd);
// Moves the top-left corner to the mouse position plus (dx, dy), kept 10
// pixels inside the work area.
void gwwnd_move_to_cursor(HWND wnd, int dx, int dy);
// Centres the window at the mouse position, inside the work area.
void gwwnd_center_at_cursor(HWND wnd);
// Centres the window at the screen point, inside the work area there.
void gwwnd_center_at(HWND wnd, POINT at);
// Waits the time by the tick count, looking at the message queue on every
// round without removing anything.
void gwwait(DWORD milliseconds);

#ifdef __cplusplus
}
#endif
