// Device placement in the room plan: the placement item, the pattern lists
// of the categories, the count limits of the patterns and the placement
// itself. x runs along the room length (0 to L), y across the width (0 to
// W), in metres; directions are clock positions (3 towards x = L, 6 towards
// y = W, 9 towards x = 0, 12 towards y = 0).
#pragma once

#include <stdint.h>

#include "gwarray.h"

enum {
    LAYOUT_LABEL_SIZE = 20,
    LAYOUT_DIRECTIONS = 8,
    LAYOUT_PATTERNS_MAX = 50,
};

// The panel layout read from the product parameters (panel patterns only).
typedef struct layout_panelinfotype {
    int16_t arrangement;
    int32_t panel_width;   // mm
    int32_t panel_length;  // mm
    int16_t length_count;
    int16_t width_count;
} layout_panelinfotype;

// One placed device: the item of a placement list.
typedef struct layout_placetype {
    char label[LAYOUT_LABEL_SIZE];       // empty after placement
    int16_t device_kind;                 // 1 to 8: the outlet kind of the device's symbol
    int16_t panel_kind;                  // 0 after placement
    int16_t direction_count;             // directions in use
    int16_t directions[LAYOUT_DIRECTIONS];
    int16_t skip;                        // 1: a place left without a device
    double x, y;                         // centre, m
    double reserved;
    double throw_space, side_space;      // free extents beside the device, m
    layout_panelinfotype panel_info;
} layout_placetype;

// The allowed patterns of a category in offer order and the number shown
// for each (i + 1 for the i-th).
typedef struct layout_patternlisttype {
    int16_t ids[LAYOUT_PATTERNS_MAX];
    int16_t numbers[LAYOUT_PATTERNS_MAX];
} layout_patternlisttype;

// 0, 10 or 20: the group of a category code; -1 for a code of no group.
int16_t layout_category_group(int16_t category);
// Three 16-bit values: a flag, a first and a second value.
typedef struct dsg_rangetype {
    int16_t flag;
    int16_t first;
    int16_t second;
} dsg_rangetype;

// 1 for the categories 81 to 84, else 0.
int16_t dsg_is_group_80(int16_t category);
// The target takes the source's first value; a positive second value of the
// source is taken with the flag 1, else the flag is 0 and the second value
// repeats the first.
void dsg_range_copy(const dsg_rangetype* source, dsg_rangetype* target);
// The throw space of a corner-unit pattern, written to both outputs: 401-404
// min(L, W); 405 and 407 min(W, L/2); 406 and 408 min(L, W/2); 409-415
// min(L/2, W/2); 0 for any other pattern.
void layout_corner_throw(int16_t pattern, double length, double width, double* throw_space, double* side_space);
// 0 for the corner-unit patterns 401 to 415 with their device count in
// *count (1, 2, 3 or 4); -1 with *count 0 for any other pattern.
int16_t layout_pattern_group(int16_t pattern, int16_t* count);
// The device kind number (first value of the outlet data) of the product's
// accessory record of class MEZ, as the search-code record read last holds
// it; 0 without one.
int16_t layout_mez_kind(void);
// Fills the list with the category's patterns in display order (the i-th
// numbered i + 1); their number. 0 when the category or its condition
// offers none: the list is then left as it was.
int16_t layout_patterns_for(int16_t category, int16_t device_form, int16_t searchcode_kind,
                            layout_patternlisttype* list);
// Appends the placements of the pattern for count_x devices along the
// length and count_y across the width to the list (initialised with the
// item size of layout_placetype) by the rule family of the category; a
// category without rules, or a pattern its family does not know, appends
// nothing. Reads the design state's search-code kind, device form (the
// panel layout kind), device width A, plan aspect and parameter pairs. 0;
// -1 for a list of another item size,
// out of memory, a room size not finite or not above 0, a count below 1, or
// above 2 along the two-wall axis of patterns 5, 6, 307, 308, 420, 421, 607
// and 608 (nothing is appended then).
int16_t layout_place(gwarray* list, int16_t category, int16_t pattern, double length, double width,
                     int16_t count_x, int16_t count_y);

// Count limits of one pattern family: lower limit along the length and
// across the width, count along the length and across the width. 0, or -1
// with all four -1 when a room side is under 1.5 m.
int16_t layout_counts_pattern_a(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y);
// Family b also takes the product's device spacing along and across (m;
// under 0.001 counts as 1.5).
int16_t layout_counts_pattern_b(int16_t pattern, double length, double width, float sx, float sy,
                                int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y);
int16_t layout_counts_pattern_c(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y);
int16_t layout_counts_pattern_d(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y);
int16_t layout_counts_pattern_e(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y);
int16_t layout_counts_pattern_f(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y);
// Panel layouts: ignores the room size, never fails.
int16_t layout_counts_panels(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                             int16_t* count_x, int16_t* count_y);
