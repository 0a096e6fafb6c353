// The flow-data record of one product size and the point and duct forms it
// is built from. The record crosses module borders by value: its layout is
// fixed and packed.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Octave bands of a sound spectrum: 63, 125, 250, 500, 1000, 2000, 4000, 8000 Hz.
enum { QPCA_BANDS = 8 };

// Table sizes of the flow-data record.
enum {
    QPCA_MAX_POINTS = 30,
    QPCA_MAX_DAMPER_ROWS = 20,
    QPCA_MAX_CURVE_POINTS = 20,
    QPCA_MAX_CORRECTIONS_BY_VALUE = 10,
};

// A band byte of a stored point that holds no level.
enum { QPCA_NO_LEVEL = 255 };

#pragma pack(push, 1)

// A measured point: airflow l/s, pressure Pa, sound power per band in dB.
struct qpca_qvdplwpointtype {
    float qv;
    float dp;
    float lw[QPCA_BANDS];
};

// A point as the technical database stores it (attributes 1653 and 1656):
// the band levels in whole dB, QPCA_NO_LEVEL for none.
struct qpca_storedpointtype {
    float qv;
    float dp;
    uint8_t lw[QPCA_BANDS];
};

// Duct data of a product (attribute 1650).
struct qpca_ductdatatype {
    int16_t type;  // connection type; 100 and more: pressures are total pressures
    int16_t size1; // first size, mm
    int16_t size2; // second size, mm; 0 for a round duct
    float qvmin;   // airflow range, l/s
    float qvmax;
    float dpmin;   // pressure range, Pa
    float dpmax;
};

// A duct size for the sound calculation: shape 0 round (d1 = d2), 1 rectangular.
struct qpca_ductsizetype {
    int16_t shape;
    int16_t d1; // mm
    int16_t d2; // mm
};

// A band correction chosen by a key value (attribute 1655).
struct qpca_corrbyvaluetype {
    float key;
    uint8_t db[QPCA_BANDS];
};

// The extra values of a product (attribute 1329).
struct qpca_extravaluestype {
    float value0;
    int32_t textnumber; // language text shown by the diagram plug-in
    float value2;       // 3.0 when not stored
    int16_t value3;
};

// Everything the calculations know about the air side of one product size.
// Zero-filled before every fill; each count stays within its table.
struct qpca_flowdatatype {
    char classid[8];                  // record class (3 characters and zeros)
    char id[31];                      // record id of the adjusted search code
    char name[81];                    // product name shown with the data
    uint8_t noduct;                   // 1 for connection types 11 and 22
    uint8_t reserved;                 // 0
    uint8_t direction;                // 1 exhaust, 0 supply
    int16_t conntype;                 // duct type without the total-pressure marker
    float connarea;                   // m², duct area times the connections; 0 without duct
    float dpexponent;                 // n of dp = k qv^n; 2.0 by default
    float soundslope;                 // band correction factor c of the duct size; 0 by default
    qpca_ductdatatype duct;           // attribute 1650
    float adjpoint[2];                // {airflow, pressure} of the reference setting
    float dampertable[QPCA_MAX_DAMPER_ROWS][3];    // {position, airflow, pressure}
    float adjcurve[QPCA_MAX_CURVE_POINTS][2];      // {airflow, pressure}
    qpca_qvdplwpointtype points[QPCA_MAX_POINTS];  // measured points, stored order
    qpca_qvdplwpointtype points2[QPCA_MAX_POINTS]; // the alternative point set
    uint8_t soundcorr[QPCA_BANDS];                 // whole-dB correction per band
    qpca_corrbyvaluetype corrbyvalue[QPCA_MAX_CORRECTIONS_BY_VALUE];
    qpca_extravaluestype extra;
    int16_t nduct;        // items read for the duct data; 0: record not valid
    int16_t nadjpoint;    // 0 or 1
    int16_t ndamper;      // 0 to 20
    int16_t nadjcurve;    // 0 to 20
    int16_t npoints;      // 0 to 30
    int16_t npoints2;     // 0 to 30
    int16_t nsoundcorr;   // 0 or 1
    int16_t ncorrbyvalue; // 0 to 10
};

#pragma pack(pop)

static_assert(sizeof(qpca_qvdplwpointtype) == 40, "flow-data points are 40 bytes");
static_assert(sizeof(qpca_storedpointtype) == 16, "stored points are 16 bytes");
static_assert(sizeof(qpca_ductdatatype) == 22, "duct data is 22 bytes");
static_assert(sizeof(qpca_ductsizetype) == 6, "duct sizes are three 16-bit values");
static_assert(sizeof(qpca_corrbyvaluetype) == 12, "corrections by value are 12 bytes");
static_assert(sizeof(qpca_extravaluestype) == 14, "extra values are 14 bytes");
static_assert(offsetof(qpca_flowdatatype, noduct) == 120 && offsetof(qpca_flowdatatype, conntype) == 123,
              "flow-data texts and flags");
static_assert(offsetof(qpca_flowdatatype, duct) == 137 && offsetof(qpca_flowdatatype, dampertable) == 167,
              "flow-data duct data and damper table");
static_assert(offsetof(qpca_flowdatatype, points) == 567 && offsetof(qpca_flowdatatype, points2) == 1767,
              "flow-data point lists");
static_assert(offsetof(qpca_flowdatatype, soundcorr) == 2967 && offsetof(qpca_flowdatatype, extra) == 3095,
              "flow-data corrections");
static_assert(offsetof(qpca_flowdatatype, nduct) == 3109, "flow-data counts");
static_assert(sizeof(qpca_flowdatatype) == 3125, "the flow-data record is 3,125 bytes");
