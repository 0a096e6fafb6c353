// The attenuation table plug-in's state of one call and its table.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "records/qpca_flowdata.h"

enum {
    DLW_MAX_ROWS = 300,
    DLW_TEXT_SIZE = 100,
    DLW_PARAMS_SIZE = 600,
};

// A row without a damper position.
const float DLW_NO_POSITION = -9999.0f;

struct dlw_rowtype {
    float position;
    int32_t db[QPCA_BANDS];
};

struct dlw_statetype {
    HWND parent;
    HDC dc;
    int16_t charset;
    char family[4];
    char code[32];
    char subcode[32];
    char params[DLW_PARAMS_SIZE];
    char subparams[DLW_PARAMS_SIZE];
    char title[81];
    char note[DLW_TEXT_SIZE];
    char sidetext[DLW_TEXT_SIZE];
    uint8_t flowdirection; // 1 exhaust
    int16_t rows;
    int16_t picwidth, picheight;
    dlw_rowtype table[DLW_MAX_ROWS];
};

extern dlw_statetype dlw_state;
