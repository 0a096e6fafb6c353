// Damper positions of a damper product (connection types 20 and 22): the
// position that gives a pressure at an airflow, the pressure at a position,
// the damper's sound attenuation and the opening coefficient. Entry 0 of the
// damper table is the most closed position, the last entry the most open.
#pragma once

#include <stdint.h>

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Codes of qpca_damper_pos.
enum {
    QPCA_DAMPER_FOUND = 0,
    QPCA_DAMPER_ABOVE_CLOSED = 1, // the pressure lies above the most closed position
    QPCA_DAMPER_BELOW_OPEN = -1,  // the pressure lies below the most open position
    QPCA_DAMPER_NOT_DAMPER = 2,   // the record is not a damper type
    QPCA_DAMPER_NO_DATA = -3,     // no flow data or an empty damper table
    QPCA_DAMPER_TOO_SMALL = -4,   // qv or dp below 1e-5
    QPCA_DAMPER_BAD_ENTRY = -5,   // a table entry with an airflow not above 0
};

// The damper position at which the product gives dp (its own pressure kind)
// at qv, with the codes above; the position is 0 unless the code is 0, 1 or
// -1 (then the nearest end's position).
TAVQTD_CAPI int16_t qpca_damper_pos(const qpca_flowdatatype* fd, float qv, float dp, float* pos);
// As qpca_damper_pos for a static or a total pressure.
TAVQTD_CAPI int16_t qpca_damper_pos_pst(const qpca_flowdatatype* fd, float qv, float dpst, float* pos);
TAVQTD_CAPI int16_t qpca_damper_pos_ptot(const qpca_flowdatatype* fd, float qv, float dptot, float* pos);

// Total pressure at qv and a damper position (positions clamped to the
// table); the minimum total pressure for other connection types; 0 when the
// table has no usable entry. A record without flow data gives -2.0, which is
// not a pressure: test the record's duct data before calling.
TAVQTD_CAPI float qpca_dptot_damperpos(const qpca_flowdatatype* fd, float qv, float pos);
// The same as a static pressure, or in the record's own kind; -2.0 without
// flow data as above.
TAVQTD_CAPI float qpca_dpst_damperpos(const qpca_flowdatatype* fd, float qv, float pos);
TAVQTD_CAPI float qpca_dp_damperpos(const qpca_flowdatatype* fd, float qv, float pos);

// The damper's attenuation spectrum at qv and dp (own kind; or a static or
// total pressure): the record's sound correction, or an interpolation between
// the first two corrections by value at the damper position (at the airflow
// for connection type 30); zeros without them. Always 0.
TAVQTD_CAPI int16_t qpca_dlw(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* dlw);
TAVQTD_CAPI int16_t qpca_dlw_pst(const qpca_flowdatatype* fd, float qv, float dpst, qpca_lwspectrumtype* dlw);
TAVQTD_CAPI int16_t qpca_dlw_ptot(const qpca_flowdatatype* fd, float qv, float dptot, qpca_lwspectrumtype* dlw);

// Total pressure at qv and a position into dptot: 0, or -2 when the record
// has no flow data (dptot is then 0).
TAVQTD_INTERNAL int16_t qpca_damperpos_dptot(const qpca_flowdatatype* fd, float qv, float pos, float* dptot);
// Opening coefficient k = dp / qv^n of the product at a position, taken at a
// reference airflow of its tables: 0, or -1 (k untouched).
TAVQTD_INTERNAL int16_t qpca_opening_coefficient(const qpca_flowdatatype* fd, float pos, double* k);
