// The open and save dialogs: ANSI folder and file name in the caller's
// buffers, a filter written on one line ("Text files|*.txt|All files|*.*|"),
// and the chosen file handed back with its folder.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QA_FILEDLG_FILTER_MAX = 399, // characters of a filter
    QA_FILEDLG_NAME_MAX = 599,   // characters of a folder or file name
};

// The open dialog (path and file must exist). 0 with the chosen file in file
// and its directory in folder (each cut to size - 1 bytes); -1 when
// cancelled, or for a null buffer or a size below 1 (both buffers keep what
// they held).
TAVAPI_CAPI int qa_openfile_dlg(HWND owner, const wchar_t* filter, char* folder, char* file, int32_t size,
                                const wchar_t* title);
// The save dialog, adding the default extension and asking before an
// existing file is overwritten; as qa_openfile_dlg.
TAVAPI_CAPI int qa_savefile_dlg(HWND owner, const wchar_t* filter, const wchar_t* extension, char* folder,
                                char* file, int32_t size, const wchar_t* title);
