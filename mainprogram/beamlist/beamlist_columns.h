// The beam list's column sets: the columns each print type shows for
// ordinary beams (set 1) and case beams (set 2), with their header texts,
// units, widths and alignment, and the scale that fits a set to the page.
#pragma once

#include <stdint.h>

enum {
    BEAMLIST_COLUMN_TYPES = 31,
    BEAMLIST_MAX_GROUPS = 10,
    BEAMLIST_MAX_COLUMNS = 8,
    BEAMLIST_ALIGN_LEFT = 8,     // TA_LEFT | TA_BOTTOM
    BEAMLIST_ALIGN_CENTRE = 14,  // TA_CENTER | TA_BOTTOM
};

// Print types of the settings.
enum { BEAMLIST_SCHEDULE = 0, BEAMLIST_COMMISSIONING = 1, BEAMLIST_ALL_INFORMATION = 2 };

struct beamlist_columntype {
    int16_t type;        // 0 to 30
    int16_t unit;        // unit property, 0 none
    int16_t width;       // relative
    wchar_t header[200]; // rows separated by "\r\n"
    wchar_t second[100]; // "Min/Max" or empty
    int16_t align;
    int16_t offset;      // text x within the column, relative
};

struct beamlist_grouptype {
    wchar_t title[200];
    int16_t ncolumns;
    beamlist_columntype columns[BEAMLIST_MAX_COLUMNS];
};

struct beamlist_settype {
    int16_t ngroups;
    beamlist_grouptype groups[BEAMLIST_MAX_GROUPS];
    double scale;  // page width over the sum of the column widths
};

// Builds column set 1 (ordinary beams) or 2 (case beams) of a print type.
// minAirflow adds the "Min/Max" lines; twoValueRoom gives the room
// temperature column its two-value header. The scale fits the set to
// pageWidth.
void beamlist_build_set(beamlist_settype* set, int printType, int setNumber, bool minAirflow, bool twoValueRoom,
                        int pageWidth);
// A relative width or offset in page units (floor of value x scale + 0.5).
int beamlist_scaled(const beamlist_settype* set, int value);
