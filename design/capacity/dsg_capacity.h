// The capacity result of one device for one operating case: three groups of
// results (airflow case 0 minimum, 1 normal, 2 boost), the water side and,
// for sectioned panels, one row per section.
#pragma once

#include <stdint.h>

enum {
    DSG_CAPACITY_GROUPS = 3,
    DSG_CAPACITY_ROWS = 20,          // section rows a result holds
    DSG_CAPACITY_ROW_TEXT = 80,
};

// One panel section of a sectioned panel calculation.
typedef struct dsg_sectionrowtype {
    int16_t panels;
    int16_t one;                     // always 1
    float massflow;                  // kg/s
    float water;                     // W, mean per panel
    float primary;                   // W, mean per panel
    float dp;                        // Pa
    char kinds[DSG_CAPACITY_ROW_TEXT];  // the panels' names joined with " - "
} dsg_sectionrowtype;

typedef struct dsg_capacitytype {
    float t_air_out[DSG_CAPACITY_GROUPS];      // degC, mixed air leaving the device
    struct {
        float primary;               // W, primary-air capacity
        float water;                 // W, coil water heat + secondary element
    } group[DSG_CAPACITY_GROUPS];
    float heating_element;           // W, heating beams with coil state 3
    float massflow;                  // kg/s per device
    float t_water_out[DSG_CAPACITY_GROUPS];    // degC
    float dp;                        // water pressure drop
    uint8_t flag;                    // a panel section reported laminar flow
    dsg_sectionrowtype rows[DSG_CAPACITY_ROWS];
    int16_t nrows;
    float failing_flow;              // kg/s of the first section out of range
} dsg_capacitytype;
