// The device layout of a design (dsg_layouttype): its set-up for a
// category, keeping it valid when the product, the room or the pattern
// changes, device counts and count limits, installation heights, row and
// column offsets with their checks, wall clearances and panel groups.
// Lengths of the room in metres, offsets and clearances in millimetres.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

enum {
    LAYOUT_OFFSETS = 20,    // row and column offsets
    LAYOUT_PANELS = 50,     // panel kind, group and index slots
    LAYOUT_MAX_COUNT = 20,  // rows or columns
};

// The limit velocity levels of the occupied zone in offer order.
typedef struct dsg_velocityleveltype {
    int16_t id;
    float velocity;         // m/s
} dsg_velocityleveltype;
enum { DSG_VELOCITY_LEVELS = 6 };
extern const dsg_velocityleveltype dsg_velocity_levels[DSG_VELOCITY_LEVELS];

// The ceiling attachment length of the installation options (mm; 0 when
// the jets are not drawn attached to the ceiling). The block's layout record
// has no field of its own for it: it lies in the reserved stretch behind the
// panel pattern.
enum { LAYOUT_ATTACH_OFFSET = 48 };
static_assert(LAYOUT_ATTACH_OFFSET + sizeof(float) <= sizeof(((dsg_layouttype*)nullptr)->reserved),
              "the attachment length fits the layout's reserved stretch");
float layout_attach_length(const dsg_layouttype* layout);
void layout_attach_length_set(dsg_layouttype* layout, float length_mm);

// Fresh record for a category (record state 1).
void layout_init(dsg_layouttype* layout, float length, float width, float height, int16_t category);
// Makes a kept record valid for the current product and category.
void layout_update(dsg_layouttype* layout, const dsg_roomdatatype* room, int16_t category);
// Recounts the supply, exhaust and plain counts; their sum.
int16_t layout_count_devices(dsg_layouttype* layout);
// 1 for pattern 611, 2 for 612 with at least 2 rows and 2 columns; else 0.
int16_t layout_double_row_kind(const dsg_layouttype* layout);
// Count limits of the grid categories: 0.
int layout_grid_counts(const dsg_roomdatatype* room, const char* code, const char* accessory, int16_t pattern,
                       int16_t category, int16_t* low_columns, int16_t* low_rows, int16_t* high_columns,
                       int16_t* high_rows);
// Device spacing along (x) and across (y) the room, m.
void layout_device_spacing(int16_t pattern, int16_t category, const dsg_roomdatatype* room, float* spacing_x,
                           float* spacing_y);
// Count limits of the categories counted by pattern: 0; -1 (limits 1) for
// a category without a counting routine or a room it cannot count.
int layout_category_counts(const dsg_roomdatatype* room, int16_t pattern, int16_t category, int16_t* low_columns,
                           int16_t* low_rows, int16_t* high_columns, int16_t* high_rows);
// 1 when the layout's rows and columns lie within the limits.
int layout_counts_allowed(const dsg_layouttype* layout, int16_t category, const char* accessory,
                          const dsg_roomdatatype* room);

// Installation heights, m.
float layout_install_height_default(const dsg_layouttype* layout, int16_t category, float length, float width,
                                    float height);
float layout_install_height_max(const dsg_layouttype* layout, int16_t category, float length, float width,
                                float height);
float layout_install_height_min(int16_t category, float height);
// 1 when the installation height must be reset to the default.
int layout_install_height_invalid(const dsg_layouttype* layout, int16_t category, float length, float width,
                                  float height);
// The product's search-code flag word; 0 when the record was not read.
int16_t layout_searchcode_flags(void);
// 1 when flag bit 2 is set together with one of the bits 0, 1, 3, 4.
int layout_searchcode_height_rule(int16_t handle, const char* group, const char* code);

// 1 when a device of the category-40 placement has 1.5 A free on both sides
// along its blow axis, 0 when none has, -1 when the placement fails.
int layout_fit_check(const dsg_layouttype* layout, float length, float width);
// Sorts the placements (layout_placetype) by x, then y, and shifts them by
// the row and column offsets, unless neither rows nor columns are movable.
void layout_sort_rows(dsg_layouttype* layout, float length, float width, int16_t category, gwarray* list);
// 0 when the offset rows and columns keep their wall and gap clearances,
// else -1.
int layout_offsets_check(const dsg_layouttype* layout, float length, float width, int16_t category,
                         const gwarray* list);
// After a change of the product code: clears both offset lists when they no
// longer pass layout_offsets_check.
void layout_offsets_refresh(dsg_layouttype* layout, float length, float width, int16_t category,
                            const gwarray* list);
// Whether the device rows and columns may be moved with the mouse.
void layout_movable_flags(const dsg_layouttype* layout, const gwarray* list, float length, float width,
                          int16_t category, int32_t* rows_movable, int32_t* columns_movable);

// Wall clearances in mm: which 0 the one in the blow direction, 1 the one
// across it, for the first placement's direction (300 for an empty list).
int16_t layout_wall_clearance(int16_t category, const gwarray* list, int which);
int16_t layout_clearance_by_direction(int16_t category, int16_t direction, int which);
// The blow clearance and the side clearance of the product.
void layout_wall_clearances(int16_t category, int16_t* blow, int16_t* side);
// Technical attribute 1114 of the product's record set (cached per code
// and parameter text): the number of values (0 to 2) and the values.
int layout_clearance_attribute(const char* code, const char* group, float values[2]);
// Forgets the cached attribute 1114 and the product code remembered by
// layout_offsets_refresh.
void layout_caches_clear(void);

// Horizontal distance (m) from placement g + G h of a list sorted by x, then
// y (G = group size, H = group count) to its neighbour or the wall in
// direction d: -2 previous group, 2 next group, -1 next in group (towards
// y = W), 1 previous in group (towards y = 0). -1 when there is no such
// placement.
double layout_neighbour_distance(const gwarray* list, float length, float width, int16_t group_size,
                                 int16_t group_count, int16_t g, int16_t h, int16_t direction);
// For a list of two placements: their distance, the list then holds one
// placement half-way. Other lists: 0, unchanged.
double layout_row_length(gwarray* list);

// Panels (device class 6).
int layout_reset_panels(dsg_layouttype* layout, int force, int16_t group_count, const char* code);
// Groups the panel slots by the '-'-separated counts of the code text: 0,
// or -1 for more than 50 slots.
int layout_panel_groups(const char* code, dsg_layouttype* layout);
void layout_set_panel_kinds(dsg_layouttype* layout);

// 1 when a - 0.05 > b.
int dsg_less_by_005(float a, float b);
