// The print preview's module-wide records and the functions its files share.
// One preview runs at a time: the state is cleared as each one starts.
#pragma once

#include "drawing/preview/dravel.h"

#include <cstdint>
#include <string>

enum : int {
    DRAVEL_PAGE_GAP = 100,       // page units between two pages
    DRAVEL_TEXT_COUNT = 9,
    DRAVEL_TEXT_MAX = 60,        // characters of one UI text
    DRAVEL_IDD_PREVIEW = 201,
    DRAVEL_IDC_PRINT = 301,
    DRAVEL_IDC_PAGEWIDTH = 303,
    DRAVEL_IDC_CLOSE = 304,
    DRAVEL_IDC_ZOOMLABEL = 309,
    DRAVEL_IDC_ZOOM = 310,
    DRAVEL_IDC_PAGEVIEW = 201,
    DRAVEL_IDM_COPYPAGE = 401,
    DRAVEL_IDR_DRAGCURSOR = 51,
    DRAVEL_IDR_BUSYCURSOR = 52,
    DRAVEL_ZOOM_MIN = 25,        // trackbar range in percent of the page-width zoom
    DRAVEL_ZOOM_MAX = 500,
};

// The state of the open preview, cleared at the start of every preview.
struct dravel_state {
    HCURSOR dialogClassCursor;   // the dialog class's cursor, put back when the preview closes
    HENHMETAFILE emf;
    int32_t playLeft, playTop, playRight, playBottom; // every page is played into this (page units)
    int16_t pageCount;           // number of pages: page-break comments less one, at least 0
    int16_t firstPage;           // first visible page
    int16_t menuPage;            // page chosen by the right-button menu
    int16_t currentPage;
    int16_t playCounter;         // page-break comments seen while a metafile is played
    int32_t posX;                // horizontal position (page units)
    int32_t firstOffset;         // offset of the view's top inside the first visible page
    int32_t posY;                // vertical position
    int32_t totalHeight;         // all pages with their gaps
    int32_t pageWidth, pageHeight;
    int32_t minX, maxX, minY, maxY, rangeX, rangeY;
    float zoom;                  // pixels per page unit
    float baseZoom;              // zoom of the page-width view
    uint8_t deleteWhenClosed, landscape, largeDialog, copyMenu, printNow, centred, fitToPrintable;
    HWND pageView;
    uint8_t printing;
    int16_t printMode;           // 0 all pages, 1 the current page, 2 a page range
    int16_t printFirst, printLast;
    wchar_t printerName[400];
    HWND parent;
    HCURSOR parentClassCursor;
    uint8_t dragging;
    int32_t dragX, dragY;        // cursor at the press
    int32_t dragPosX, dragPosY;  // positions at the press
    int32_t wheelSum;
    wchar_t title[100];
    wchar_t filePath[300];
    wchar_t docName[300];
    HGLOBAL devMode;             // printer settings of the last print dialog
    wchar_t driver[300], device[300], output[300];
};

// The printer of one print job.
struct dravel_printer {
    HDC dc;
    wchar_t docName[31];
    int widthPx, heightPx;       // printable area
    int widthMm, heightMm;
    HWND owner;
};

// What outlives a preview.
struct dravel_module {
    wchar_t texts[DRAVEL_TEXT_COUNT][DRAVEL_TEXT_MAX + 1];
    bool guard;                  // set while the dialog sets itself up or handles the trackbar
    bool classRegistered;
    HINSTANCE instance;
    HCURSOR dragCursor, busyCursor;
    int minTrackWidth;
    dravel_printer printer;
    HWND dialog;                 // the open preview, null when none
    int lastResult;              // result the open preview will return
};

dravel_state& dravel_st();
dravel_module& dravel_mod();
// Clears the state (the printer settings handle is freed first).
void dravel_state_clear();

// Page pitch: page height and the gap.
inline int32_t dravel_page_pitch(const dravel_state& s)
{
    return s.pageHeight + DRAVEL_PAGE_GAP;
}
// Pages the view shows: a document without pages shows one empty page.
inline int dravel_shown_pages(const dravel_state& s)
{
    return s.pageCount > 0 ? s.pageCount : 1;
}

// A narrow text of the interface in the system's code page as wide text; empty for null.
std::wstring dravel_widen(const char* text);
// Shows a message titled Dravel with the information icon.
void dravel_message(HWND owner, const wchar_t* text, bool taskModal);
// UI text number 1 to 9; empty when the dialog keeps its own.
const wchar_t* dravel_text(int number);

// Runs the dialog of an already started preview; the preview's result.
int dravel_run_dialog();

// Page-view class and its window procedure.
bool dravel_register_page_view(HINSTANCE instance);
LRESULT CALLBACK dravel_page_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
// Page-view client size in pixels.
SIZE dravel_view_client();
// Sets the vertical position and what follows from it: first visible and current page.
void dravel_set_vpos(int32_t v);
// Sets the horizontal position clamped to its range, repaints, updates the scroll bar.
void dravel_set_hpos(int32_t h);
// Updates both scroll bars from the positions, ranges and zoom.
void dravel_update_scrollbars();

// Prints through the print dialog; the DRAVEL_ result.
int dravel_print(HWND dialog);
// Copies the page chosen by the right-button menu to the clipboard; 0, or -1 on failure.
int dravel_copy_page(HWND dialog);
