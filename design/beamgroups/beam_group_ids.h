// Resource and control ids of the beam group dialogs.
#pragma once

#define IDD_BEAM_GROUP 504
#define IDD_BEAM_OPTIONS 502 // the options and accessories of one beam

enum {
    BGD_NAME = 101,
    BGD_COOLING = 102,
    BGD_HEATING = 103,
    BGD_MODE_FIRST = 110, // 110 total airflow, 111 nozzle airflow, 112 chamber pressure
    BGD_EDIT_FIRST = 115, // the edits of the three modes
    BGD_ROOM_TEMP = 114,
    BGD_PRESSURE_DROP = 119,
    BGD_SUPPLY_TEMP = 122,
    BGD_INLET_TEMP = 123,
    BGD_HEATING_PIPE = 124,
    BGD_TOTAL_VALUES = 1225, // values beside the labels 125 to 128
    BGD_PREVIEW = 201
};
