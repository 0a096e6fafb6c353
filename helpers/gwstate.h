// The gw library's per-module state, its lock, cached system-colour pens and
// brushes, small GDI helpers and the shaded panel window classes.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Receives every error the library reports (code, text); see gwerror.
typedef void (*gwerrorhook)(int32_t code, const char* text);

// One cached GDI object made for a system colour.
typedef struct gwsyscolorobject {
    int32_t index;  // system-colour index (COLOR_...)
    HGDIOBJ object; // pen or brush owned by the library
} gwsyscolorobject;

// Room for every system-colour index the platform has (0 to 30), so a cache
// never runs full with valid indexes.
enum { GW_SYSCOLOR_CACHE = 32 };

// Button texts of the library's own message dialog.
enum { GW_BUTTON_OK, GW_BUTTON_CANCEL, GW_BUTTON_YES, GW_BUTTON_NO, GW_BUTTON_TEXTS };
enum { GW_BUTTON_TEXT_SIZE = 32 };

// State of the display-row splitter (one text at a time per module).
typedef struct gwrowstate {
    const char* text; // text being split, owned by the caller
    int32_t limit;    // number of bytes of the text that may be read
    int32_t pos;      // position of the next row
    int32_t width;    // row width in characters
} gwrowstate;

// Module-wide variables of the library; one instance per module (gwst).
typedef struct gwstate {
    HINSTANCE instance;      // module whose resources and classes the library uses
    HWND mainwnd;            // host's main window, or null
    const char* caption;     // caption of message boxes, set by the host after gwinit
    gwerrorhook errorhook;   // null unless a host installs one
    CRITICAL_SECTION lock;   // guards the pen and brush caches
    int16_t lockready;       // 1 once the lock exists
    int16_t npens;
    gwsyscolorobject pens[GW_SYSCOLOR_CACHE];
    int16_t nbrushes;
    gwsyscolorobject brushes[GW_SYSCOLOR_CACHE];
    uint8_t owndialog;       // 1: message boxes use the in-memory dialog
    char buttontexts[GW_BUTTON_TEXTS][GW_BUTTON_TEXT_SIZE];
    int32_t nbuttons;        // buttons of the dialog being shown
    int32_t buttonids[3];
    gwrowstate rows;
    HHOOK buttonhook;        // renames the system boxes' buttons, once texts are set
} gwstate;

// The state of this module.
extern gwstate gwst;

// Sets the module instance, clears main window, caption and error hook and
// creates the library lock. Called once at module start-up.
void gwinit(HINSTANCE instance);
// At module unload: deletes the lock and every cached pen and brush.
void gwlib_release(void);
// Enter or leave the library lock; nothing happens before gwinit.
void gwlock_enter(void);
void gwlock_leave(void);

// Cached 1-pixel solid pen of a system colour; owned by the library (never
// delete it). Null for an index outside 0..GW_SYSCOLOR_CACHE-1.
HPEN gwsyspen(int32_t index);
// Cached solid brush of a system colour; as gwsyspen.
HBRUSH gwsysbrush(int32_t index);

// Selects the object when it is not null; returns the object it replaced, or
// null when nothing was selected.
HGDIOBJ gwselectobject(HDC dc, HGDIOBJ object);
// Deletes the object when it is not null.
void gwdeleteobject(HGDIOBJ object);
// Line from (x1,y1) to (x2,y2) with the current pen.
void gwdraw_line(HDC dc, int x1, int y1, int x2, int y2);
// Outline of the rectangle through the two corners with the current pen.
void gwdraw_rect(HDC dc, int x1, int y1, int x2, int y2);
// 1-pixel sunken frame round the rectangle; the device context is restored.
void gwdraw_sunken_frame(HDC dc, const RECT* rect);
// Formats (printf style, cut to 255 characters) and draws the text at (x,y)
// unless it is empty. Returns the drawing result, or the formatting result
// when that is 0 or less.
int gwtextoutf(HDC dc, int x, int y, const char* format, ...);
// Registers the shaded panel classes QSHADEA (sunken) and QSHADEB (raised)
// for the module instance; 0, or -1 when a class cannot be registered.
int gwshade_registerclass(void);

#ifdef __cplusplus
}
#endif
