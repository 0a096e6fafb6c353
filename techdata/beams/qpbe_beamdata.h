// The beam data record of one active chilled beam and the model that gives
// its chamber pressure and sound power at an airflow: loss and length factors
// for the pressure, two sound tables over the connection and nozzle
// velocities, corrections for the damper, the AQ opening and the length.
#pragma once

#include <stdint.h>

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

enum { QPBE_MAX_BEAM_ENTRIES = 40, QPBE_CODE_SIZE = 31, QPBE_PARTEXT_SIZE = 600 };

#pragma pack(push, 1)

// Sound tables A and B (attributes 3660, 3662): a + b log10(velocity) per band.
struct qpbe_soundentrytype {
    int16_t diameter, position, lowlength, highlength;
    float ab[QPCA_BANDS][2];
};
// Damper sound (3665): bands 0 to 3 in whole dB, bands 4 to 7 as a La + b.
struct qpbe_dampersoundtype {
    int16_t diameter, position, x;
    int16_t db[4];
    float ab[4][2];
};
// Sound correction by length (3667), whole dB per band.
struct qpbe_soundcorrtype {
    int16_t diameter, position, lowlength, highlength, damper;
    int16_t db[QPCA_BANDS];
};
// Chamber pressure loss (3664): a (La/1000)^b of the dynamic pressure.
struct qpbe_lossentrytype {
    int16_t diameter, position, damper;
    float a, b;
};
// Damper and AQ factors by damper position (3666, 3681).
struct qpbe_factorentrytype {
    int16_t diameter, position, x;
    float f0, f1;
};
// Pressure factor by length (3668).
struct qpbe_lengthfactortype {
    int16_t diameter, position, lowlength, highlength, damper;
    float factor;
};
// Nozzle arrangement (3661), mm.
struct qpbe_nozzlestype {
    int16_t rows;
    float offset, diameter, pitch;
};

#pragma pack(pop)

static_assert(sizeof(qpbe_soundentrytype) == 72, "sound entries are 72 bytes");
static_assert(sizeof(qpbe_dampersoundtype) == 46, "damper sound entries are 46 bytes");
static_assert(sizeof(qpbe_soundcorrtype) == 26, "sound corrections are 26 bytes");
static_assert(sizeof(qpbe_lossentrytype) == 14 && sizeof(qpbe_factorentrytype) == 14 &&
                  sizeof(qpbe_lengthfactortype) == 14 && sizeof(qpbe_nozzlestype) == 14,
              "loss, factor, length factor and nozzle entries are 14 bytes");

// Everything the model needs of one beam: its tables, each with its count
// (0 in a matching field of an entry matches any value), and the values of
// its code and parameter text.
struct qpbe_beamdatatype {
    qpbe_soundentrytype sounda[QPBE_MAX_BEAM_ENTRIES];
    qpbe_soundentrytype soundb[QPBE_MAX_BEAM_ENTRIES];
    qpbe_dampersoundtype dampersound[QPBE_MAX_BEAM_ENTRIES];
    qpbe_soundcorrtype soundcorr[QPBE_MAX_BEAM_ENTRIES];
    qpbe_lossentrytype loss[QPBE_MAX_BEAM_ENTRIES];
    qpbe_factorentrytype damperfactor[QPBE_MAX_BEAM_ENTRIES];
    qpbe_factorentrytype aqfactor[QPBE_MAX_BEAM_ENTRIES];
    qpbe_lengthfactortype lengthfactor[QPBE_MAX_BEAM_ENTRIES];
    qpbe_nozzlestype nozzles;
    int16_t nsounda, nsoundb, ndampersound, nsoundcorr, nloss, ndamperfactor, naqfactor, nlengthfactor, nnozzles;
    int16_t units;        // connections of the product (1122, default 1)
    int16_t diameter;     // connection diameter D, mm
    int16_t position;     // connection position code
    int16_t damper;       // damper flag: 1 none, 2 damper
    int16_t length;       // L, mm
    int16_t activelength; // La, mm
    int16_t soundlength;  // $L, mm; 0 when absent
    char s;               // S value (P value for a Zunt Pelmo code in boost form)
    double nozzlek;       // sqrt(1 / c_nozzle); 0 when the nozzle coefficient fails
    int16_t series;       // 1 for Zunt Pelmo codes
    int16_t aqflag;       // 1 when the AQ position limits were found
    float aqpos, aqmin, aqmax;
    int16_t handle;
    char code[QPBE_CODE_SIZE];
    char partext[QPBE_PARTEXT_SIZE];
    float measuredqv, measureddp; // $Q and $P; 0 when absent
};

// Fills bd for the beam of the code and parameter text from its record set
// (adjusted here unless it already is). 0, or -1 when the set cannot be
// adjusted or the code does not parse.
TAVQTD_INTERNAL int16_t qpbe_read_beamdata(int16_t handle, qpdrecsettype* set, const char* code,
                                           const char* partext, qpbe_beamdatatype* bd);
// Chamber pressure (Pa) at qv (l/s) and damper position x and, when lw is not
// null, the sound power spectrum. 0, or -1 (a loss entry, the nozzle
// arrangement or a sound table missing; a damper-sound bracketing failure
// zeroes lw).
TAVQTD_INTERNAL int16_t qpbe_beam_dp_lw(const qpbe_beamdatatype* bd, float qv, float x, float* dp,
                                        qpca_lwspectrumtype* lw);
// The chamber pressure alone, without the damper and AQ factors. 0 or -1.
TAVQTD_INTERNAL int16_t qpbe_beam_dp(const qpbe_beamdatatype* bd, float qv, float* dp);
// From *qv, raises the airflow in tenths of (limit - first airflow) until
// every band is at least 1.1 dB or the next step would pass the limit; *qv,
// dp and lw hold the last evaluation. 0, or -1 when an evaluation fails or
// after 100 evaluations.
TAVQTD_INTERNAL int16_t qpbe_beam_step_up(const qpbe_beamdatatype* bd, float* qv, float limit, float x, float* dp,
                                          qpca_lwspectrumtype* lw);
// Whole-dB bands of a computed spectrum into a curve point (bands up to 1.5
// dB become 1); with prev, each band ends above prev's band.
TAVQTD_INTERNAL void qpbe_round_point(const qpca_lwspectrumtype* lw, qpca_qvdplwpointtype* point,
                                      const qpca_qvdplwpointtype* prev);
