// The MagiCAD export dialogs: the insertion's data and flags, the dialog
// chosen by product kind (100, 102 to 105) and the design case dialog (110).
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"

enum {
    MAGIDROP_USERCODE_SIZE = 11,
    MAGIDROP_TEXT_SIZE = 31,
    MAGIDROP_MESSAGE_MAX = 400,
    MAGIDROP_CEILING = 0,
    MAGIDROP_WALL = 10,
    MAGIDROP_FLOOR = 20,
    MAGIDROP_SILL = 30,
};

// Device types of the insertion.
enum {
    MAGIDROP_AIR_DEVICE = 0,
    MAGIDROP_COOLING_DEVICE = 1,
    MAGIDROP_HEATING_DEVICE = 2,
    MAGIDROP_COOLING_BEAM = 3,
    MAGIDROP_OTHER_COMPONENT = 4,
};

// Design cases, also the index of the airflow and capacity arrays.
enum { MAGIDROP_CASE_MIN = 0, MAGIDROP_CASE_NORMAL = 1, MAGIDROP_CASE_BOOST = 2 };

// The insertion's data, kept by the product insertion between calls.
struct magidrop_data {
    char usercode[MAGIDROP_USERCODE_SIZE];
    char productvar[MAGIDROP_TEXT_SIZE];
    char nationalcode[MAGIDROP_TEXT_SIZE];
    char deviceid[MAGIDROP_TEXT_SIZE];
    int16_t installation;
    int16_t devicetype;
    int16_t designcase;
    int32_t rfamode;
    float airflow[3];        // l/s; Normal is also a hood's exhaust airflow
    float hoodsupply;
    float hoodcapture;
    float cooling[3];        // W
    float heating[3];
    float coolingdp;         // kPa
    float heatingdp;
    float collarlength;      // mm
    float installheight;     // mm
    int32_t supplysystem;
    int32_t extractsystem;
    int32_t capturesystem;
    int32_t coolingsystem;
    int32_t heatingsystem;
};
static_assert(sizeof(magidrop_data) == 196, "magidrop_data layout");

// What the product allows and has (filled by CMagiProductDb::dialog_flags).
struct magidrop_flags {
    bool ceiling;
    bool wall;
    bool sill;
    bool floor;
    bool beam;
    bool passive;
    bool zunt;
    bool panel;
    bool exhaust;
    bool supply;
    bool capture;
    bool fixedairflow;
    bool airconnection;
    bool cooling;
    bool heating;
    float collarmin, collarmax;
    float exhaustmin, exhaustmax;
    float supplymin, supplymax;
};
static_assert(sizeof(magidrop_flags) == 40, "magidrop_flags layout");

// The dialog resource the flags and data choose (100, 102, 103, 104 or 105).
// A beam in a MagiCAD mode above 0 has device type 3 (the insertion sets it).
int magidrop_dialog_id(const magidrop_flags* flags, const magidrop_data* data);

// Shows the chosen dialog on copies of flags, data, the system lists (gw
// arrays of magi_systemitem) and the message (shown beside it when not
// empty). OK: data updated, true; Cancel: false with data unchanged.
bool magidrop_dialog(HWND owner, const magidrop_flags* flags, magidrop_data* data, const gwarray* ductwork,
                     const gwarray* water, const wchar_t* message);

// Dialog 110: the design case only. OK: the chosen case stored, true.
bool design_case_dialog(HWND owner, magidrop_data* data);
