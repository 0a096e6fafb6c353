// The numbers of the CADS member rows: decimal-comma numbers, airflows of
// velocity data, k coefficients, the airflows at which a product reaches a
// sound level, its attenuation and its spectrum correction.
#pragma once

#include <stdint.h>

#include <string>

#include "records/qpca_flowdata.h"

// The values as "%hd" joined by ";".
std::string cads_join_values(const int16_t* values, int count);

// "%0.*f" with the first "." replaced by ",".
std::string cads_number(double value, int decimals);

// Flow data of curve types 22 and 11 (velocities of a unit area) turned into
// airflows of the connection: types 20 and 10, every airflow times the
// connection area and 1000, the airflow limits rounded outwards. Other
// types are left alone.
void cads_to_airflows(qpca_flowdatatype* fd);

// "%hd" of duct size 1, or "%hdx%hd" of both when duct size 2 is above 0.
std::string cads_connection_size(const qpca_flowdatatype* fd);

// Minimum, middle and maximum k (airflow / square root of pressure) with
// their damper positions.
struct cads_k {
    float kmin, kmid, kmax;
    float posmin, posmid, posmax;
};
// 0, or -1 for curve types 22 and 11 and for flow data with neither damper
// rows nor a reference point (k then all 0).
int cads_k_values(const qpca_flowdatatype* fd, cads_k* k);

// The airflow at which the product's A-weighted level (with the room
// attenuation of the sound calculations) is level dB(A), by bisection
// between the airflow minimum / 10 and the maximum x 10: at most 60
// evaluations, until the bounds are closer than 0.1. 0 without points.
// The evaluations made go to *evaluations and the last bounds to *lo, *hi
// when they are given.
float cads_sound_airflow(const qpca_flowdatatype* fd, float position, float level, int* evaluations = nullptr,
                         float* lo = nullptr, float* hi = nullptr);
// The A-weighted level of the sound power at the airflow, as the bisection computes it.
float cads_lpa_at(const qpca_flowdatatype* fd, float position, float airflow);

// Eight values "%hd" joined by ";": the first 1654 item, else the band bytes
// of the last 1655 item, else zeros.
std::string cads_attenuation(const qpca_flowdatatype* fd);
// Eight values "%hd" joined by ";": per band, the mean over the points of
// the band level less the point's A-weighted level (IEC 61672-1 octave
// weights, no room attenuation), rounded; a first band below 0.1 counts as
// the second plus 8. Zeros without points.
std::string cads_spectrum_correction(const qpca_flowdatatype* fd);
