// The sound power table plug-in's state of one call and its table record.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "records/qpca_flowdata.h"

enum {
    LWT_MAX_ROWS = 50,
    LWT_PARAMS_SIZE = 600,
    LWT_LIST_SIZE = 100, // floats of the airflow and pressure lists (400 bytes)
};

// A row without a damper position.
const float LWT_NO_POSITION = -999.0f;

struct lwt_rowtype {
    float airflow;
    float staticpressure;
    float shownpressure;
    float lpa;
    float nr, nc;
    float position;
    float lw[QPCA_BANDS];
};

struct lwt_statetype {
    HWND parent;
    HDC dc;
    int16_t charset;
    char family[4];
    char code[32];
    char subcode[32];
    char params[LWT_PARAMS_SIZE];
    char subparams[LWT_PARAMS_SIZE];
    int16_t conversion, hood, meztable, qewtable, radiated;
    int16_t pressurekind; // 1 static, -1 exhaust
    int16_t variant;
    int16_t twodampers;
    int16_t boostwritten;
    char sidetext[80];
    char note[80];
    char nozzletext[120];
    int16_t picwidth, picheight;
    // The table record.
    char title[81];
    lwt_rowtype rows[LWT_MAX_ROWS];
    int16_t nrows;
    float outletarea;
    bool velocity; // the airflow column holds the outlet velocity in m/s
    bool show63, show8k;
    float airflows[LWT_LIST_SIZE];
    int16_t nairflows;
    float pressures[LWT_LIST_SIZE];
    int16_t npressures;
};

extern lwt_statetype lwt_state;
