// The status field of the design dialogs (GWSTATIC control 168): green
// "*OK*", red with the first error of a recalculation pass, or blue with its
// warnings; two or more warnings show a fixed text and list themselves in
// the field's tooltip.
#pragma once

#include <windows.h>

#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_STATUS_ID = 168,
    DSGDLG_REMEMBERED_WARNING_SIZE = 300, // wide characters, with the zero
};

constexpr COLORREF DSGDLG_COLOR_ERROR = RGB(255, 0, 0);
constexpr COLORREF DSGDLG_COLOR_OK = RGB(0, 150, 0);
constexpr COLORREF DSGDLG_COLOR_WARNING = RGB(0, 0, 255);

// Shows an error; warnings of the rest of the pass are dropped.
void dsgdlg_status_error(HWND dialog, const wchar_t* text, dsgdlg_statetype* state);
// A field refused without a message of its own: the status keeps an error
// shown this pass, and a "*OK*" or warnings of an earlier pass are cleared.
void dsgdlg_status_refused_quietly(HWND dialog, dsgdlg_statetype* state);
// Starts a pass: "*OK*" in green, no warnings.
void dsgdlg_status_ok(HWND dialog, dsgdlg_statetype* state);
// Adds a warning: the first is shown itself, further ones go to the list.
// A warning that does not fit the remembered warning is dropped.
void dsgdlg_status_warning(HWND dialog, const wchar_t* text, dsgdlg_statetype* state);
// Appends a warning to the list shown in the field's tooltip; one that does
// not fit the list any more is dropped, the earlier ones stay.
void dsgdlg_status_add_warning(HWND dialog, const wchar_t* text, dsgdlg_statetype* state);
