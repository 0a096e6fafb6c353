// The print preview: shows a multi-page enhanced metafile page by page, zooms,
// copies a page to the clipboard and prints it on a printer the user chooses.
//
// Pages are separated inside the metafile by GDI comments of the one byte "F":
// page k is made of the records after the k-th such comment and before the
// next one. Page measures are in tenths of a millimetre.
#pragma once

#include "base/kestrum_api.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdint>

// Option bits of the preview.
enum : uint32_t {
    DRAVEL_OPT_DELETE = 0x02,    // delete the metafile (and a metafile file) when the preview closes
    DRAVEL_OPT_LANDSCAPE = 0x04, // page width and height swapped; the printer set to landscape
    DRAVEL_OPT_LARGE = 0x08,     // dialog on 8/10 of the screen; otherwise over the parent window
    DRAVEL_OPT_COPYMENU = 0x20,  // right-button menu on the page view: copy the page to the clipboard
    DRAVEL_OPT_PRINTNOW = 0x40,  // open minimised, print, close
    DRAVEL_OPT_CENTRED = 0x80,   // pages centred horizontally, positions refer to the view's centre
    DRAVEL_OPT_FIT = 0x100,      // print a page over the whole printable area instead of at true size
};

// Results of the preview functions.
enum : int {
    DRAVEL_OK = 0,
    DRAVEL_ERR_DOCUMENT = -1, // the metafile file could not be read or is damaged ("Cannot open document")
    DRAVEL_ERR_ARGUMENT = -3, // no metafile file path, or one of 300 characters or more
    DRAVEL_ERR_PRINT = -4,    // the last print of the preview failed
    DRAVEL_ERR_DIALOG = -5,   // the dialog could not be shown, or a preview is already open
};

// Shows the preview of a metafile (dravelEmf_prn with an empty printer name).
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf(HWND parent, const char* title, const char* docName, HENHMETAFILE emf,
                                           uint32_t options, int paperCode, const RECT* playRect);
// Shows the preview of a metafile the caller drew. The document name names the
// print job (the title when empty); the printer name is accepted, the printer is
// chosen in the print dialog. playRect (page units) is where every page is
// played; null takes the metafile's bounds, or the page less 15 mm on each
// side. Returns a DRAVEL_ result; with DRAVEL_OPT_DELETE the metafile is
// deleted whatever the result.
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf_prn(HWND parent, const char* title, const char* docName,
                                               const char* printerName, HENHMETAFILE emf, uint32_t options,
                                               int paperCode, const RECT* playRect);
// As dravelEmf, the metafile read from a file when the dialog opens; the
// document name is the title. A file that cannot be read or is damaged shows
// "Cannot open document" and one empty page, and gives DRAVEL_ERR_DOCUMENT.
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf_file(HWND parent, const char* title, const char* path, uint32_t options,
                                                int paperCode, const RECT* playRect);

// Width and height in millimetres of a paper code: 1 to 4 A1 to A4, 11 Letter,
// 12 Tabloid, 13 C, 14 D. 0, or -1 with the A4 size for any other code.
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf_get_papersize_mm(int paperCode, int* width, int* height);

// Sets UI text 1 to 9 (caption suffix, buttons, zoom label, copy menu item),
// cut to 60 characters without trailing blanks; an empty text keeps the
// dialog's own. Another number changes nothing. Returns non-zero.
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf_init_string(int number, const char* text);
KESTRUM_CAPI int KESTRUM_STDCALL dravelEmf_init_stringw(int number, const wchar_t* text);

// Clears the preview's state, registers the page-view class and loads the
// cursors; the library calls it once as it is loaded.
KESTRUM_CAPI void KESTRUM_STDCALL dravel_module_init(HINSTANCE module);

// Where printing gets its printer. The default makes a printer device context
// with CreateDC and drives it with StartDoc, StartPage, EndPage and EndDoc;
// tests put a metafile or a file-backed device context in its place.
struct dravel_printer_fncs {
    // A device context for the chosen printer, null on failure.
    HDC (*createDC)(const wchar_t* driver, const wchar_t* device, const wchar_t* output, const DEVMODEW* settings);
    int (*startDoc)(HDC dc, const wchar_t* docName); // > 0 when the job started
    int (*startPage)(HDC dc);                        // > 0 when the page started
    int (*endPage)(HDC dc);                          // > 0 when the page was ended
    int (*endDoc)(HDC dc);                           // > 0 when the job was ended
    void (*deleteDC)(HDC dc);
};
// Installs the printer functions (copied); null puts the default back.
KESTRUM_CAPI void dravel_set_printer_fncs(const dravel_printer_fncs* fncs);

// Runs the print dialog: 1 chosen, 0 cancelled, -1 failed. A replacement fills
// Flags, nFromPage, nToPage and hDevNames (and hDevMode) as the system dialog
// does; the preview frees both handles.
typedef int (*dravel_print_dialog_fnc)(PRINTDLGW* pd);
// Installs the print dialog (null: the system's); returns the previous one.
KESTRUM_CAPI dravel_print_dialog_fnc dravel_set_print_dialog_fnc(dravel_print_dialog_fnc fnc);

// What the open preview shows, for tests and diagnostics.
struct dravel_view_info {
    HWND dialog;         // null when no preview is open
    HWND pageView;
    int pageCount;       // pages of the document (0: one empty page is shown)
    int firstPage;       // first visible page
    int currentPage;
    int pageWidth, pageHeight;        // page units
    int maxX, maxY;                   // largest horizontal and vertical position
    int posX, posY;                   // positions in page units
    RECT playRect;                    // where pages are played, page units
    float zoom, baseZoom;             // pixels per page unit
    int printMode, printFirst, printLast; // last print range: 0 all, 1 current page, 2 a range
};
// Fills info from the open preview; false (info zeroed) when none is open.
KESTRUM_CAPI bool dravel_get_view_info(dravel_view_info* info);
