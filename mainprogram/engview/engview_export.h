// The engineer view's exports: the selected rows as tab-separated text on
// the clipboard.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engview_commands.h"

// The text of the selected rows: the group line, the header line and one
// line of cell texts per selected row (the empty last record left out),
// lines joined by CR LF with none after the last.
std::wstring engview_export_text(const engview_columnsettype& set, int kind, const std::vector<engview_rowtype>& rows,
                                 const engview_selectiontype& sel, float tolerance);
// Command 503: the text on the clipboard, then "Selected rows copied
// succesfully to clipboard!". 0; -1 when the clipboard refused it.
int engview_export_clipboard(HWND owner, const engview_selectiontype& sel);
