// The values of one engineering-view page: what the page renderer
// gathers before the data page of the device class draws them, and the
// metrics that place the page's table rows.
#pragma once

#include <windows.h>

#include <stdint.h>

enum {
    ENGVIEW_PAGE_WIDTH = 1500,
    ENGVIEW_PAGE_HEIGHT = 1700,
    ENGVIEW_PAGE_CODE_SIZE = 41,
    ENGVIEW_PAGE_TEXT_SIZE = 81,
};

typedef struct engview_metricstype {
    int text_offset;                 // 5
    int font_height;                 // of "JET_TBT"
    int half_width;                  // 725
    int row_height;                  // font height + 15
    int table_width;                 // 1450
    int table_x, table_y;            // 25, 25
    int table_right;                 // 1475
    int split_x;                     // 750
    int left_label_x, left_value_x;  // 35, 367
    int right_label_x, right_value_x; // 760, 1092
} engview_metricstype;

typedef struct engview_valuestype {
    HDC dc;
    char code[ENGVIEW_PAGE_CODE_SIZE];           // product code of the page
    char accessory_code[ENGVIEW_PAGE_CODE_SIZE]; // technical-data id of the accessory
    float room_temp, humidity, heat_load, area, dew_point;
    char room_text[ENGVIEW_PAGE_TEXT_SIZE];
    char size_text[ENGVIEW_PAGE_TEXT_SIZE];
    char zone_text[ENGVIEW_PAGE_TEXT_SIZE];
    int16_t devices;                        // at least 1
    float airflow1, airflow2;               // l/s per device
    float pressure1, pressure2;             // total pressure drop, Pa
    float static1, static2;                 // static pressure, Pa
    float chamber[3];
    float unit_level, nr, nc;               // supply side
    float exhaust_level, exhaust_nr, exhaust_nc;
    float boost_adjust;                     // WUK setting of the boost-mode positions
    int position;                           // boost mode: the design values' position, 0 Min, 1 Normal, 2 Boost
    float room_level;                       // total sound level of the room
    float terminal_velocity;                // m/s
    int16_t exhaust;                        // 1 when the device's flow data take room air out
    engview_metricstype m;
} engview_valuestype;

// The page being drawn.
extern engview_valuestype engview_values;

// Clears the page values.
void engview_values_clear(void);
// The table metrics from the height of the font "JET_TBT".
void engview_metrics_set(engview_metricstype* m, int font_height);
