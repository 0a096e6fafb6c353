// The curve model of one product's pressure and sound data, loaded from its
// flow-data record: pressure range and pressure at an airflow, pressure at
// a damper position, and the octave-band sound power at an operating point.
// One model per process; each method call loads it for its product.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"

// Curve types of the flow-data record (its connection type).
enum {
    DPDATA_REFERENCE = 10,       // one reference curve
    DPDATA_REFERENCE_SIZED = 11, // as 10, sound corrected for the duct size
    DPDATA_NO_PRESSURE = 12,     // no pressure data
    DPDATA_DAMPER = 20,          // a damper table, one reference point per row
    DPDATA_DAMPER_SIZED = 22,    // as 20, sound corrected for the duct size
    DPDATA_RANGE = 30,           // a pressure range only
};

enum { DPDATA_MAX_CURVES = 20 };

struct DpData {
    bool notloaded = true;
    bool secondset = false; // load the record's second point set (radiated sound)
    float n = 2.0f;
    int16_t type = 0;
    float qvmin = 0, qvmax = 0;
    float dpmin = 0, dpmax = 0;
    float ref[2] = {0, 0};
    float rows[QPCA_MAX_DAMPER_ROWS][3] = {};
    int16_t nrows = 0;
    // Aligned so that the points' floats may be used in place.
    alignas(4) qpca_qvdplwpointtype points[QPCA_MAX_POINTS] = {};
    int16_t npoints = 0;
};

// The process's model.
extern DpData dpdata;

// Which point set the next load takes: the second one for the radiated-sound
// diagrams.
void dpdata_use_second_set(bool second);
// Loads the model from a record; sizes in mm (size2 0 or less: round duct).
// Bad limits or counts beyond the tables leave the model not loaded.
void dpdata_load(const qpca_flowdatatype* fd, int16_t size1, int16_t size2);
// Pressure range at airflow q: 0, or -9 not loaded, -3/-4/-7 no reference,
// -6 unknown type. Both outputs are 0 first.
int16_t dpdata_dp_range(float q, float* minimum, float* maximum);
float dpdata_dp_min(float q);
// Pressure at airflow q and damper position s; 0 when it cannot be computed
// (a message box when the model is not loaded).
float dpdata_dp_at_position(float q, float s);
// Sound power at (q, p) in 8 bands, cleared first; 0 or a negative code.
int16_t dpdata_lw(float q, float p, float lw[QPCA_BANDS]);

// The two points A and B around airflow q of a reference-curve model (types
// 10, 11, 12) after its pressure check: 0, -11 no reference pressure at q, -12
// no pair.
int16_t dpdata_reference_pair(float q, int* a, int* b);

// The two-point choice around x over candidates visited in table order: A and
// B hold the nearest values on either side of x, or the two outermost on
// x's side when x lies outside them all.
struct dpdata_pairchoice {
    float x;
    int count = 0;
    float a = 0, b = 0;
    int ia = -1, ib = -1;
    explicit dpdata_pairchoice(float target) : x(target) {}
    void visit(float value, int index);
    bool found() const { return count >= 2; }
};
