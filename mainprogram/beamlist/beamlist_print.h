// Main menu command 118: the beam list printout, its settings dialog, the
// clipboard text and the print preview.
#pragma once

#include <windows.h>

#include <vector>

#include "beamlist_table.h"

// Dialog 390: the print type and the minimum-airflow option, changed as
// soon as they are clicked (also when the dialog is then cancelled).
// IDOK or IDCANCEL.
int beamlist_settings_dialog(HWND owner);
// Gives the print preview its language texts 1701 to 1709.
void beamlist_viewer_texts();
// Puts the table's text on the clipboard through a temporary "BEA" file:
// 0, or -1 when the file could not be made or written (the clipboard is
// left alone), else the clipboard's error.
int beamlist_to_clipboard(HWND owner, const std::vector<beamlist_beamtype>& beams,
                          const beamlist_settingstype& settings);
// After the dialog: the metafile, the clipboard text and the preview of the
// beams; without beams message 7088 and no preview. The preview's result,
// or -1 when nothing was drawn.
int beamlist_show(HWND owner, const std::vector<beamlist_beamtype>& beams);
// The command: the dialog, then the beams of the current quotation shown.
void beamlist_print(HWND owner);
