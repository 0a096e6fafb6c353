// The diagram module's state of one call: cleared at the start of every entry
// call, filled from the block, the kind table and the product's data.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dgr_axes.h"
#include "ombr_methoddata.h"
#include "records/qpca_flowdata.h"

enum {
    DGR_CODE_SIZE = 32,
    DGR_PARAMS_SIZE = 600,
    DGR_NOTE_SIZE = 80,
    DGR_THROW_PAIRS = 102,
    DGR_NOZZLE_SIZE = 120,
};

// Result codes of the entries.
enum {
    DGR_OK = 0,
    DGR_FAILED = -1,
    DGR_UNKNOWN_KIND = -3,
    DGR_BOOST_FAILED = -19995,
    DGR_PLENUM_DIRECTION = -19998,
};

struct dgr_statetype {
    HWND parent;
    HDC dc;
    qpca_flowdatatype flowdata;
    int16_t charset;
    char family[4];
    char code[DGR_CODE_SIZE];
    char subcode[DGR_CODE_SIZE];
    char name[81];
    char params[DGR_PARAMS_SIZE];
    char subparams[DGR_PARAMS_SIZE];
    char attributenote[DGR_NOTE_SIZE];
    char sidetext[DGR_NOTE_SIZE];
    char nozzletext[DGR_NOZZLE_SIZE];
    uint8_t radiated;
    dsg_silencerdatatype silencer;
    // The operating point and its validity flags.
    float airflow, pressure, totalpressure, damper, adjustment;
    int16_t airflowset, pressureset, totalpressureset, damperset;
    float damperrange[2];
    float adjustmentrange[2];
    float boostadjustment;
    // The operating point's sound: spectrum and ratings.
    float spectrum[QPCA_BANDS];
    float lpa, lwa, nr, nc;
    int16_t twodampers;
    int16_t adjustmentparamset;
    // k-factor of the measured-pressure diagram, or its lines per label.
    int16_t kcount;
    float kfactor;
    int16_t kpoints;
    float ktable[20][2];
    // Pressures of the LpA-over-airflow diagram.
    int16_t dpcount;
    float dpvalues[4];
    uint8_t velocityaxis;
    float outletarea;
    wchar_t productnote[DGR_PARAMS_SIZE];
    // The curve data of the product as loaded.
    int16_t curvetype, size1, size2;
    float qvmin, qvmax, dpmin, dpmax;
    int16_t pressurekind;  // 0 static, 1 total, -1 total of an exhaust device
    int16_t conversion;
    int16_t beam;
    int16_t boostpictures;
    int16_t hood;
    int16_t picture;
    int16_t hasadjustment;
    int16_t adjustmentcurves;
    int16_t measurement;   // 0, or installation kind 1 to 3 of the qv(dpm) diagram
    int16_t openingdiagram;
    int16_t fromrecord;
    float lpamin, lpamax, lpastep;
    float beamqvmin, beamqvmax; // the "Min" and "Max" marks of a beam, l/s
    float targetlpa;
    float lpathreshold;
    int16_t picwidth, picheight;
    int16_t diagramkind;   // 0, 1 or 2: the flow-data variant
    int16_t bare;
    float barefonts;       // a bare diagram's font scale to its pane's dialog font; 0: none
    int16_t throwentry;
    int16_t throwgiven;
    int16_t noroomattenuation;
    int16_t lpaoverairflow; // variant 6 or 7
    float throwtable[DGR_THROW_PAIRS][2];
    int16_t throwpairs;
    // The diagram's axes and frame.
    dgr_axestype axes;
};

extern dgr_statetype dgr_state;

// Clears the state and the rating switch that depends on it.
void dgr_state_clear(void);
