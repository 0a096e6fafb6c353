// Message boxes with the module's caption, and the message dialog built from
// an in-memory dialog template.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Size of the buffer the message dialog's template is built in.
enum { GW_DLGTEMPLATE_SIZE = 4000 };
// Id of the message dialog's text item.
enum { GW_MSGDLG_TEXT_ID = 100 };

// Shows a box (MB_ flags) captioned with gwst.caption, task-modal when the
// owner is null, and gives the focus back; returns the button id pressed.
int gwmsgbox(HWND owner, const char* text, UINT flags);
// Information box.
int gwmsg_info(HWND owner, const char* text);
// Formats (printf style, cut to 511 characters), then as gwmsg_info.
int gwmsg_infof(HWND owner, const char* format, ...);
// OK/Cancel question: IDOK or IDCANCEL.
int gwmsg_okcancel(HWND owner, const char* text);
// Yes/No question: IDYES or IDNO.
int gwmsg_yesno(HWND owner, const char* text);
// Yes/No/Cancel question: IDYES, IDNO or IDCANCEL.
int gwmsg_yesnocancel(HWND owner, const char* text);
// Stores the button texts of the message dialog without trailing blanks, cut
// to 31 characters; a null text keeps the stored one. From then on the
// system's message boxes of the calling thread, shown by any module, read
// these texts on their OK, Cancel, Yes and No buttons.
void gwmsgbox_set_buttons(const char* ok, const char* cancel, const char* yes, const char* no);
// Ends the renaming of the system boxes' buttons (done by gwlib_release).
void gwmsgbox_release_buttons(void);
// 1 for a message box of the system (not a dialog of the program's modules).
int gwmsgbox_is_system_box(HWND wnd);
// Shows the message dialog built from an in-memory template; returns the
// button id pressed, or IDCANCEL when the template cannot be had.
int gwmsgbox_dialog(HWND owner, const char* text, UINT flags);
// Builds the message dialog's template into buf (size bytes); returns its
// length, or -1 when even an empty template does not fit. The text is cut so
// that the template fits.
int gwmsgbox_template(void* buf, int size, const char* text, UINT flags);

// Writes a dialog template header (no menu, default class, no font; the
// title cut to 2000 characters and to fit) into buf; returns its length in
// bytes, or -1 when it does not fit in size bytes.
int gwdlgtemplate_init(void* buf, DWORD style, int items, int x, int y, int width, int height,
                       const char* title, int size);
// Writes one item (class atom: 0x80 button, 0x82 static) at the offset
// aligned up to 4 bytes; returns the offset after it, or -1 when it does not
// fit in size bytes. The title is cut to fit.
int gwdlgtemplate_add_item(void* buf, int offset, int atom, int id, DWORD style, int x, int y, int width,
                           int height, const char* title, int size);

#ifdef __cplusplus
}
#endif
