// The IDA export: the settings dialog, the design calculation behind the
// table and the exported entry that puts the table on the clipboard.
#pragma once

#include <windows.h>

#include "exports/ida_table.h"
#include "ombr_methoddata.h"

// Dialog 550 on the settings: 0 after OK (settings changed), -1 after Cancel.
int ida_settings_dialog(HWND owner, ida_settingstype* settings);
// The settings of the process (defaults on first use).
ida_settingstype* ida_settings(void);

// The calculation of the table on a working block; set by tests, the
// design core's when null.
typedef void (*ida_calcs_bindfn)(ombr_methoddatatype* work, const ida_settingstype* s, ida_calcstype* calcs);
extern ida_calcs_bindfn ida_calcs_bind;

// Export: 0 when the table is on the clipboard; -1 when the technical
// database cannot be opened, the dialog is cancelled, the table cannot be
// built or the clipboard cannot be opened.
extern "C" int WINAPI ida_information_to_clipboard(ombr_methoddatatype* block);
