// The beam list drawn as the pages of one enhanced metafile for the print
// preview: page heads, the ordinary beams' section, the case beams'
// section, headers, grid lines and the beams' line pairs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "beamlist_table.h"

struct ord_documenttype;

struct beamlist_drawing {
    HENHMETAFILE emf = nullptr;  // null when no beam was drawn
    int drawn = 0;               // beams drawn
    int pages = 0;
    bool changed = false;        // a drawn beam changed after its design
};

// The quotation's texts written after the page head's labels.
struct beamlist_headtype {
    std::wstring project;     // the quotation's project name
    std::wstring preparedby;  // the agent who prepared it, else the user's name
    std::wstring date;        // the quotation date
};

// The page head's texts of a quotation (empty where it has none).
beamlist_headtype beamlist_head_of(const ord_documenttype* doc);

// Draws the beams with the settings and the page head's texts. Without beams
// nothing is kept and emf stays null.
beamlist_drawing beamlist_draw(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings,
                               const beamlist_headtype& head = {});
