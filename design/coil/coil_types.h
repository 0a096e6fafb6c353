// The records of the coil calculation: the curves of the coil attributes,
// a product's technical coil data and the coil calculation record that the
// power models and the water-side solver work on.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum {
    COIL_CURVE_SEGMENTS = 8,
    COIL_SEGMENT_BYTES = 34,
    COIL_CURVE_BYTES = 272,
    COIL_INDUCTION_ROWS = 8,         // QEZ induction table: x, y and two unused floats
    COIL_INDUCTION_BYTES = 128,
    COIL_QEZ_ROWS = 10,              // QEZ coefficient tables: eight floats a row
    COIL_QEZ_BYTES = 320,
    COIL_CODE_SIZE = 40,
    COIL_PARAMS_SIZE = 600,
};

// Operating cases.
enum { COIL_COOLING = 0, COIL_HEATING = 1, COIL_CHANGEOVER = 2 };

// Flags of the calculation record.
enum {
    COIL_SECONDARY_ONLY = 1,
    COIL_PANEL = 2,
    COIL_PANEL_ALTERNATIVE = 4,
    COIL_BY_RANGE = 8,
};

// Solver results.
enum {
    COIL_SOLVED = 0,
    COIL_BAD_DATA = -1,
    COIL_NO_SOLUTION = -2,
    COIL_AT_LOWER = -3,
    COIL_AT_UPPER = -4,
};

#pragma pack(push, 1)
// One segment as the curve attributes store it.
typedef struct coil_curvesegtype {
    float xmin, xmax;
    int16_t kind;                    // 1 to 8
    float c[6];
} coil_curvesegtype;

typedef struct coil_curvetype {
    coil_curvesegtype seg[COIL_CURVE_SEGMENTS];
} coil_curvetype;
#pragma pack(pop)

static_assert(sizeof(coil_curvesegtype) == COIL_SEGMENT_BYTES, "curve segments are stored in 34 bytes");
static_assert(sizeof(coil_curvetype) == COIL_CURVE_BYTES, "curves are stored in 272 bytes");

// The curves of one case; counts are segments (or rows) in use.
typedef struct coil_curveblocktype {
    uint8_t valid;                   // complete for its device class
    coil_curvetype qez;              // factor over the QEZ value
    coil_curvetype water;            // factor over the water mass flow (kg/s)
    coil_curvetype pressure;         // factor over the chamber pressure (Pa)
    coil_curvetype reference;        // power per metre over the coil length (m)
    coil_curvetype exponent;         // exponent of dT over the chamber pressure
    coil_curvetype heatdiff;         // air rise over power per pascal (heating only)
    coil_curvetype panel_reference;  // panels with the alternative curves
    coil_curvetype panel_exponent;
    float frame[3];                  // length and width deduction, pipe length per panel (mm)
    float induction[COIL_INDUCTION_ROWS][4];
    int16_t nqez, nwater, npressure, nreference, nexponent, npanel_reference, npanel_exponent, ninduction,
        nheatdiff, nframe;
    double qez_ratio;                // the calculation's copy: induction ratio at the QEZ value
    float qez_value;                 // the calculation's copy: QEZ value of the beam
} coil_curveblocktype;

// Coil coefficients (attributes 3612 and 3628), in stored order.
typedef struct coil_coeftype {
    float c, refflow, pipe_d, induction, fc_coef, fc_exp, k, n_dt, n_air, n_w;
} coil_coeftype;
static_assert(sizeof(coil_coeftype) == 40, "coil coefficients are ten floats");

// Cooling airflow limits (attribute 3611) read at their byte offsets.
typedef struct coil_airlimitstype {
    int16_t reflen[4];               // reference lengths (mm)
    float qmin, qmax;                // airflow per metre (l/s per metre)
} coil_airlimitstype;

// Technical coil data of one product code and parameter text.
typedef struct coil_techdatatype {
    char code[COIL_CODE_SIZE];
    char params[COIL_PARAMS_SIZE];
    uint8_t has_airlimits, has_coolcoef, has_coolwater, has_heatcoef, has_heatlimits, has_coolsec, has_heatsec,
        has_boost;
    int16_t nqez_cool, nqez_heat;
    int16_t nsecondary;              // secondary element count
    coil_airlimitstype airlimits;
    coil_coeftype coolcoef;
    float coolwater[4];              // mass flow range (kg/s), default inlet, second default
    coil_coeftype heatcoef;
    float heatlimits[6];             // two class-4 values, default inlet, second default, airflow range
    float qez_cool[COIL_QEZ_ROWS][8];
    float qez_heat[COIL_QEZ_ROWS][8];
    float heatsec[2], coolsec[2];    // secondary coefficient and exponent
    float boost_cool, boost_heat;    // boost induction overrides
    coil_curveblocktype coolblock, heatblock;
    float corr_cool, corr_heat;      // coil correction, 0.94 when missing
} coil_techdatatype;

// The coil calculation record.
typedef struct coil_calctype {
    int16_t flags;
    double t_device, t_room, rh;
    double pipe_d, refflow, c, k, n_dt, n_air, n_w, induction, fc_coef, fc_exp;
    double rel_airflow, water_velocity;
    coil_curveblocktype block;
    double length, reflen[4];
    double massflow, massflow_min, massflow_max;
    double inlet, outlet, default_inlet, default_second;
    double cp_water;
    double sec_count, sec_coef, sec_exp, sec_power;
    double primary_qv;               // l/s per device
    double airflow, airflow_min, airflow_max;  // m3/s per metre
    double t_supply, t_air_out, cp_air;
    double water_heat, power, primary_power;
    double dt_room, dt_device, t_mean;
    double coil_airflow;             // through the coil, per metre
    double geometry_factor, sk_factor, regime_factor;
    double regime_low, regime_high;
    double chamber;                  // Pa
    float correction;
    float altitude;
    int16_t unsettled;               // a power model could not settle; the solvers give -2
} coil_calctype;
