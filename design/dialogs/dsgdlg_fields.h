// Value fields with ranges, range texts, the combo boxes of the pattern,
// the columns and rows and the limit velocity, result displays and the
// small dialog helpers every design dialog uses. Values are kept in SI
// units and shown in the user's unit system.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Controls every design dialog has.
enum {
    DSGDLG_HEIGHT_LABEL_ID = 90,
    DSGDLG_HEIGHT_UNIT_ID = 94,
    DSGDLG_AIRFLOW_ID = 101,
    DSGDLG_HEIGHT_ID = 108,
    DSGDLG_AIRFLOW_SUM_ID = 151,
    DSGDLG_ROOM_TEMP_ID = 152,
    DSGDLG_POWER_ID = 155,
    DSGDLG_AIRFLOW_PER_DEVICE_ID = 160,
    DSGDLG_PATTERN_ID = 173,
    DSGDLG_COLUMNS_ID = 174,
    DSGDLG_ROWS_ID = 175,
    DSGDLG_AIRFLOW2_ID = 301,
    DSGDLG_VELOCITY_ID = 335,
    DSGDLG_DEW_POINT_ID = 522,
    DSGDLG_DEW_POINT2_ID = 523,
    DSGDLG_DEW_POINT_LABEL_ID = 32,
    DSGDLG_DEW_POINT2_LABEL_ID = 33,
    DSGDLG_AIRFLOW_SUM_LABEL_ID = 191,
    DSGDLG_AIRFLOW_PER_DEVICE_LABEL_ID = 195,
    DSGDLG_POWER_LABEL_ID = 208,
    DSGDLG_ROOM_TEMP_LABEL_ID = 209,
    DSGDLG_RANGE_TEXT_SIZE = 80,
    DSGDLG_LABEL_TEXT_SIZE = 60,
    DSGDLG_EDIT_TIMER = 10,           // restarted by every edit, recalculates when it expires
    DSGDLG_EDIT_DELAY_MS = 1000,
};

// Reading fields with a range: 0 taken, non-zero refused (nothing stored).
// Level 0 is silent; above 0 the label and range become the status error.
// A unit field that still shows *out as its unit shows it keeps *out, so an
// untouched value is not rounded to the display's decimals.
int dsgdlg_get_float_range(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, int decimals,
                           float* out, float lowest, float highest, int level);
int dsgdlg_get_unit_range(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, int property,
                          float* out, float lowest, float highest, int level);
// The adjustment (damper) field against the design values' range, rounded
// to the product's decimals; level 2.
int dsgdlg_get_adjustment(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, float* out);
int dsgdlg_get_damper(HWND dialog, dsgdlg_statetype* state, int label_id, int field_id, float* out);
// Trackbars in steps of the adjustment (damper) decimals.
float dsgdlg_get_adjustment_slider(HWND dialog, int slider_id);
float dsgdlg_get_damper_slider(HWND dialog, int slider_id);
void dsgdlg_set_adjustment_slider(HWND dialog, int slider_id, float value);
void dsgdlg_set_damper_slider(HWND dialog, int slider_id, float value);
void dsgdlg_set_adjustment_slider_range(HWND dialog, int slider_id, float lowest, float highest);
void dsgdlg_set_damper_slider_range(HWND dialog, int slider_id, float lowest, float highest);
// The range in display units, rounded inwards to the decimals (-1: the
// unit's own), with or without the unit label; out holds 80 characters.
void dsgdlg_range_text(int property, int decimals, float lowest, float highest, int with_label, wchar_t* out);
// Status errors: the height label and range in metres; the airflow range;
// a count's label (columns or rows) and its whole-number range.
void dsgdlg_status_height_range(HWND dialog, dsgdlg_statetype* state, float lowest, float highest, int decimals);
void dsgdlg_status_airflow_range(HWND dialog, dsgdlg_statetype* state, float lowest, float highest);
void dsgdlg_status_count_range(HWND dialog, dsgdlg_statetype* state, int label_id, int lowest, int highest);

// Limit velocity combo: level -1 only when lowest is -1 or below.
void dsgdlg_fill_velocity_combo(HWND dialog, dsgdlg_statetype* state, int16_t lowest);
// The selected level id; -999 with no selection.
int16_t dsgdlg_get_velocity_level(HWND dialog, dsgdlg_statetype* state, int16_t lowest);
// Pattern combo from the category's allowed patterns.
void dsgdlg_fill_pattern_combo(HWND dialog, dsgdlg_statetype* state, const char* accessory, int16_t pattern);
// The selected pattern id; -1 with no selection.
int16_t dsgdlg_get_pattern(HWND dialog, dsgdlg_statetype* state);
// Columns and rows combos from the selected pattern's counts: 0; -1 (both
// disabled) without a pattern or counts.
int dsgdlg_fill_rowcol_from_pattern(HWND dialog, dsgdlg_statetype* state, int16_t columns, int16_t rows);
void dsgdlg_fill_rowcol_combos_range(HWND dialog, dsgdlg_statetype* state, int16_t pattern, int16_t low_columns,
                                     int16_t low_rows, int16_t high_columns, int16_t high_rows, int16_t columns,
                                     int16_t rows);
// The columns and rows shown: 0, or -1 when a text does not read.
int dsgdlg_get_rowcol(HWND dialog, int16_t pattern, int16_t* columns, int16_t* rows);
// Takes the selected pattern, columns and rows into the state (columns and
// rows -1 for the corner-unit patterns 401 to 415): 0, or -1.
int dsgdlg_read_pattern_counts(HWND dialog, dsgdlg_statetype* state);
// Takes the selected pattern and the columns and rows shown into the layout
// and the state's selection: the layout's device count.
int dsgdlg_read_layout_location(HWND dialog, dsgdlg_statetype* state);
// The installation height within the category's range into the layout:
// 0, or DSGDLG_HEIGHT_ID (level above 0: the range as the status error).
int dsgdlg_read_install_height(HWND dialog, dsgdlg_statetype* state, int level);

// Result displays.
// A result control (GWSTATIC or static) shows the text.
void dsgdlg_show_text(HWND dialog, int id, const wchar_t* text);
// Every result control from first to last the dialog has shows "-".
void dsgdlg_clear_results(HWND dialog, int first, int last);
// The supply air temperature of field 102 in 153 when it reads within 1 ...
// 50 degC.
void dsgdlg_show_supply_temp(HWND dialog);
void dsgdlg_set_unit_label(HWND dialog, int value_id, int label_id, int property);
void dsgdlg_show_sound(HWND dialog, int value_id, int label_id, float value);
void dsgdlg_show_pair(HWND dialog, int value_id, int label_id, float a, float b);
void dsgdlg_show_dew_points(HWND dialog, const dsg_roomdatatype* room, int both);
void dsgdlg_show_required_power(HWND dialog, const dsg_roomdatatype* room);
void dsgdlg_show_room_temp(HWND dialog, const dsg_roomdatatype* room);
void dsgdlg_show_airflows(HWND dialog, dsgdlg_statetype* state);
void dsgdlg_show_install_height(HWND dialog, dsgdlg_statetype* state);

// Dialog plumbing.
void dsgdlg_add_picture_tabs(HWND tab, int first);
void dsgdlg_insert_tab_text(HWND tab, int index, int text_number, const char* default_text);
void dsgdlg_move_item(HWND dialog, int id, int dy);
// Makes the control (0: the dialog window) dy pixels taller.
void dsgdlg_grow_item(HWND dialog, int dy, int id);
void dsgdlg_clear_offsets(dsgdlg_statetype* state);
// Copies 20 offsets (mm) into the shared layout's row offsets (rows not 0)
// or column offsets.
void dsgdlg_copy_row_values(const int16_t* values, int rows);
// Destroys each of the items whose id is above 0.
void dsgdlg_destroy_items(HWND dialog, int id1, int id2, int id3);
// Adds a velocity (m/s) in the user's unit to the end of a combo box.
void dsgdlg_unit_combo_add(HWND dialog, int combo_id, float velocity);
