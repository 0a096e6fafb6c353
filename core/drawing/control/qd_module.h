// The drawing control's module: start-up levels, the window classes, the GDI+ lifetime and the
// warning channel, shared by every instance of the process (no lock: the control runs on the thread
// that owns its windows).
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"

typedef void (*qd_warning_fnc)(const char* text);

constexpr int QD_CLASS_NAME_SIZE = 100;  // characters of the class name buffer, the 0 included
constexpr int QD_ENV_CLASS_NAME_MAX = 90; // characters taken from BRENNO_WNDCLASSNAME

struct qd_module_state {
    HINSTANCE instance;       // owner of the classes, cursors and windows
    uint16_t warningMode;     // not 0: warnings without a callback show a message box
    wchar_t className[QD_CLASS_NAME_SIZE]; // "BRENNO_WND"
    qd_warning_fnc warningCallback;
    uint8_t level;            // 0 before qd_init_module, 1 after it, 2 classes registered, 3 by brenno_init_wndclass
    uint8_t gdiplusStarted;
    ULONG_PTR gdiplusToken;
    ULONG_PTR gdiplusHookToken; // GDI+ runs without its background thread (see qd_gdiplus_start)
    uint8_t classRegistered;
    uint8_t tooltipClassRegistered;
    ATOM classAtom;           // atom of the control's class while registered
    int32_t lastCursorScreen[2]; // last screen position seen by the mouse-move handler
    char textA[300];          // buffers of qd_text_get and qd_wtext_get
    wchar_t textW[110];
};

// The module record; valid for the life of the process.
KESTRUM_CAPI qd_module_state* qd_module(void);

// First call only: clears the record, stores the library's instance handle, names the class
// "BRENNO_WND" and sets level 1. The library calls it as it is loaded.
KESTRUM_CAPI void qd_init_module(HINSTANCE instance);
// Starts GDI+ when needed; below level 2 registers the classes under the current name (level 2).
KESTRUM_CAPI void brenno_init(void);
// Starts GDI+ when needed and unregisters the control's class; mode 0 registers it again under the
// current name, mode 1 under the given name (when not null or empty, at most 99 characters), mode 2
// or more leaves it unregistered. Level 3.
KESTRUM_CAPI void brenno_init_wndclass(int mode, const wchar_t* name);
// As brenno_init (the argument is ignored); returns 0. Hosts call it at their start-up.
KESTRUM_CAPI int qd_register_wndclasses(void* ignored);
// Has no effect: the class stays registered until the library is unloaded (qd_close_module).
KESTRUM_CAPI void qd_unregister_wndclasses(int ignored);
// Registers as qd_register_wndclasses, then copies the class name into buf, or an empty text when
// size is not above its length. A null buffer or a size below 1 does nothing.
KESTRUM_CAPI void brenno_get_wndclass_name(wchar_t* buf, int size);
// Shuts GDI+ down when it was started and unregisters the control's class; the level stays, so
// only brenno_init_wndclass registers it again. The library calls it when it is unloaded.
KESTRUM_CAPI void qd_close_module(void);
KESTRUM_CAPI void brenno_close(void);

// Installs the warning callback (null: none); returns its argument.
KESTRUM_CAPI qd_warning_fnc qd_set_warning_callback_fnc(qd_warning_fnc fnc);
// Stores the warning mode; returns it.
KESTRUM_CAPI uint16_t qd_warningmode_set(uint16_t mode);
// A warning goes to the callback when one is installed, else, with the warning mode on, to a
// task-modal message box titled "Brenno"; otherwise it is dropped.
KESTRUM_CAPI void qd_warning(const char* text);

// Starts GDI+ once for the process: 0, or -1 when it does not start.
KESTRUM_CAPI int qd_gdiplus_start(void);
// Registers the classes once, as a first window creation does (level 2).
KESTRUM_CAPI void qd_register_once(void);
// True for a class name taken from the environment: a letter or '_', then letters, digits or '_'.
KESTRUM_CAPI int qd_is_plain_identifier(const wchar_t* name);
