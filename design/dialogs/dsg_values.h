// The design values of the current device: what the capacity and airflow
// calculations take as input for one operating case, and what the design
// dialogs edit a copy of. A position that the product does not have holds
// -999. Packed: the record is copied byte for byte between the design core,
// the dialogs and the method call block's users.
#pragma once

#include <stdint.h>

enum {
    DSG_VALUES_SECTION_TEXT_SIZE = 81,
};

#pragma pack(push, 1)
typedef struct dsg_valuestype {
    uint8_t water_mode;         // 1 mass flow and inlet temperature given, 0 inlet and outlet given
    uint8_t calc_mode;          // first chamber, 0 to 8 (6 the custom nozzle)
    uint8_t calc_mode2;         // second chamber; 255 none
    uint8_t cat40;              // category-40 flag
    uint8_t aq_search;          // the AQ position is searched at write-back
    int16_t two_sided;          // MOJ beams
    uint8_t class4;             // device class 4
    uint8_t device_byte;        // copied to and from the device record unchanged
    int16_t boost;              // 1 by default
    int16_t airflow_case;       // 0 minimum, 1 normal, 2 boost
    float airflow, airflow2;    // l/s, all devices of the row
    float pressure, pressure2;  // chamber pressures, Pa
    float zunt_setting;
    float op_pressure, op_pressure2; // Pa
    float further;              // copied unchanged
    float min_airflow;          // l/s
    float second_position;
    float supply_temp, supply_temp2; // degC
    float inlet_temp, outlet_temp;   // degC
    float water_flow;           // kg/s, all devices
    float outer_adj;            // -999 unset
    float inner_adj;            // -999 unset
    float damper;               // -999 unset
    float outer_adj2, inner_adj2; // second product, -999 unset
    float outer_min, outer_max;
    float inner_min, inner_max;
    float damper_min, damper_max;
    float other1, other2;       // values of other device classes
    int16_t qez_sides;          // 1 or 2
    int16_t qez_pos1, qez_pos2; // percent
    float aq_split;
    int16_t voj_count;
    float voj[3];
    int16_t split_first, split_second, split_total;
    uint8_t panel_flag;
    int16_t connection_kind;    // 1 equal pressure drop, 2 equal flow
    int16_t section_count;
    char section_text[DSG_VALUES_SECTION_TEXT_SIZE];
} dsg_valuestype;
#pragma pack(pop)

static_assert(sizeof(dsg_valuestype) == 241, "design values");

// The value of a position that the product does not have.
constexpr float DSG_UNSET = -999.0f;
