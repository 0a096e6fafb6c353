// The beam list drawn as the pages of one enhanced metafile for the print
// preview: page heads, the ordinary beams' section, the case beams'
// section, headers, grid lines and the beams' line pairs.
#pragma once

#include <windows.h>

#include <vector>

#include "beamlist_table.h"

struct beamlist_drawing {
    HENHMETAFILE emf = nullptr;  // null when no beam was drawn
    int drawn = 0;               // beams drawn
    int pages = 0;
    bool changed = false;        // a drawn beam changed after its design
};

// Draws the beams with the settings. Without beams nothing is kept and
// emf stays null.
beamlist_drawing beamlist_draw(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings);
