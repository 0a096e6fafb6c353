// The design values of the current device of a method call: the water and
// air inputs of the operating case, calculation modes, positions of the
// adjustable parts and their ranges, QEZ and VOJ settings, boost and panel
// section data. The capacity and airflow calculations read it; its build
// from the call block and its write-back are the capacity calculation's.
#pragma once

#include <stdint.h>

enum {
    DSG_VALUES_UNSET = -999,         // a position that is not given
    DSG_VALUES_SECTION_TEXT = 81,
};

typedef struct dsg_valuestype {
    uint8_t massflow_given;          // 1 mass flow and inlet given, 0 inlet and outlet
    uint8_t mode1;                   // calculation mode of the first chamber (6: custom nozzle)
    uint8_t mode2;                   // of the second chamber, 255 none
    uint8_t category40;              // passive beams
    uint8_t aq_search;               // search the AQ position at write-back
    int16_t twosided;                // MOJ beams
    uint8_t class4;                  // device class 4
    uint8_t device_byte;             // copied to and from the device record
    int16_t boost;                   // 1 by default
    int16_t airflow_case;            // 0 minimum, 1 normal, 2 boost
    float qv1, qv2;                  // l/s, all devices of the row
    float chamber1, chamber2;        // Pa; device class 3: pressure drop at the operating point
    float zunt_setting;
    float oppressure1, oppressure2;  // Pa
    float device_value;              // copied unchanged
    float qv_min;                    // l/s, all devices: the minimum total airflow (AQ beams, Zunt Pelmo)
    float second_position;           // "$E" of Zunt Pelmo beams
    float supply1, supply2;          // degC
    float inlet, outlet;             // degC
    float massflow;                  // kg/s, all devices
    float outer_pos;                 // AQ opening of beams ("$A", "$B")
    float inner_pos;
    float damper_pos;
    float outer_pos2, inner_pos2;    // of the second product
    float outer_min, outer_max;
    float inner_min, inner_max;
    float damper_min, damper_max;
    float blow, blow_min, blow_max;  // blow angle (degrees, unset: none) and its range
    float other1, other2;            // of other device classes
    int16_t qez_sides;               // 1 or 2
    int16_t qez1, qez2;              // percent
    float aq_split;                  // AQ position of the airflow split
    int16_t voj_count;
    float voj[3];
    int16_t split_first, split_second, split_total;
    uint8_t panel_by_range;          // curve segments chosen by range
    int16_t panel_connection;        // 1 equal pressure drop, 2 equal flow
    int16_t section_count;
    char section_text[DSG_VALUES_SECTION_TEXT];
} dsg_valuestype;
