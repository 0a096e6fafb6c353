// The quick selection over the catalogue (device kind 5): the offered
// products with their include flags, the criteria, the evaluation of a
// product's flow data with or without a user silencer, and the ordering of
// the results.
#pragma once

#include <windows.h>

#include <wchar.h>

#include <stdint.h>

#include "acoustics/qpca_soundbands.h"
#include "config/qpcexe_record.h"
#include "gwarray.h"
#include "ombr_methoddata.h"
#include "records/qpca_flowdata.h"
#include "silencers/qpsi.h"

enum {
    QSEL320_SLOTS = 6,          // products shown at a time
    QSEL320_CRITERIA = 9,
    QSEL320_TEXT_CHARS = 80,
    QSEL320_INCLUDED_SIZE = 2000,
    QSEL320_ID_MAX = 39,        // characters of one item of the inclusion list
};

// The criteria in the order of their flags and values.
enum {
    QSEL320_VMIN = 0,
    QSEL320_VMAX,
    QSEL320_PRESSURE,
    QSEL320_AB_LPA,  // air-borne sound level, dB(A)
    QSEL320_RAD_LPA, // radiated sound level, dB(A)
    QSEL320_AB_NR,
    QSEL320_AB_NC,
    QSEL320_RAD_NR,
    QSEL320_RAD_NC,
};

// The description texts of the code texts.
enum {
    QSEL320_TXT_USER = 0,    // "with user attenuator:"
    QSEL320_TXT_PRODUCT,     // "with product attenuator:"
    QSEL320_TXT_WH,          // "Width x Height:"
    QSEL320_TXT_DIAMETER,    // "Diameter:"
    QSEL320_TXT_LENGTH,      // "Length:"
    QSEL320_TXTS,
};

// One offered product.
typedef struct qsel320_producttype {
    qpcexetype config;
    int16_t include;
    char picture[261];  // offline or downloaded picture; empty: none
} qsel320_producttype;

// One result. Airflow l/s, pressure Pa, levels dB(A).
typedef struct qsel320_resulttype {
    char code[100];
    qa_propar params[QA_PROPAR_SLOTS];
    int16_t nparams;
    wchar_t description[200];
    wchar_t codetext[300];
    uint8_t airborne;
    uint8_t radiated;
    float qvmin;   // 0 when the criterion is off
    float qvmax;   // 0 when the criterion is off
    float damper;  // -999 without damper
    float dp;
    float ab_lpa, ab_nr, ab_nc;
    float rad_lpa, rad_nr, rad_nc;
    qpsi_silencertype silencer;  // empty when none
} qsel320_resulttype;

// The state of dialog 320, kept for the process.
typedef struct qsel320_statetype {
    HWND dlg;
    HWND list;           // result list 180, null when destroyed
    HWND tab;            // tab control 320
    int16_t language;
    int16_t tabindex;    // 0 "Air borne", 1 "Air radiated"
    int16_t currentrow;  // -1 none
    char usergroup[81];  // of the run, from the block
    char application;    // application letter of the run
    int16_t flags[QSEL320_CRITERIA];
    int16_t productatt;  // include the products' own attenuators
    int16_t useratt;     // include the user silencers
    float values[QSEL320_CRITERIA];
    int16_t sortkey;
    ombr_methoddatatype block;  // working copy of the method call block
    ombr_methoddatatype received;
    gwarray products;  // qsel320_producttype
    gwarray results;   // qsel320_resulttype
    char included[QSEL320_INCLUDED_SIZE];  // ids of the included products joined by ","
    wchar_t texts[QSEL320_TXTS][QSEL320_TEXT_CHARS];
    int32_t firstvisible;  // product shown in slot 1
} qsel320_statetype;

extern qsel320_statetype qsel320_st;

// The pressure and sound values the evaluation takes from flow data,
// reached through one record so that a test can put analytic data behind
// them.
typedef struct qsel320_callstype {
    // Smallest and largest total pressure drop at the airflow: 0, or non-zero.
    int16_t (*minmax_dptot)(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax);
    // Damper position at the airflow and total pressure drop: 0, or non-zero.
    int16_t (*damper_pos)(const qpca_flowdatatype* fd, float qv, float dptot, float* pos);
    // Sound power spectrum of the flow data's first point list: 0, or non-zero.
    int16_t (*lw)(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw);
} qsel320_callstype;

extern qsel320_callstype qsel320_calls;
// Puts the technical data's routines back.
void qsel320_calls_reset(void);

// ceil(0.8 x value).
float dsg_ceil_80pct(float value);

// Sets the include flags of the products named in the state's inclusion
// list (any case).
void qsel320_mark_included(void);
// Rebuilds the inclusion list from the included products in list order.
void qsel320_save_included(void);
int32_t qsel320_count_included(void);

// The name of the products' own attenuator parameter.
const char* qsel320_attenuator_param(void);
// Evaluates a configuration (may be null) on its flow data, with a user
// silencer or none: 1 when a result was appended, 0 otherwise. The working
// block's parameters go into the result.
int qsel320_evaluate(const qpcexetype* c, const qpca_flowdatatype* fd, const qpsi_silencertype* silencer);
// The user silencers that fit the flow data's product, each evaluated on
// its own on the flow data reduced by its attenuation: the results appended.
int32_t qsel320_evaluate_user_silencers(const qpcexetype* c, const qpca_flowdatatype* fd);

// Difference of a and b under the sort key (0 to 7): below 0, 0 or above 0.
int qsel320_compare_results(const qsel320_resulttype* a, const qsel320_resulttype* b, int16_t key);
// Sorts an array of qsel320_resulttype ascending by the key.
void qsel320_sort_results(gwarray* results, int16_t key);

// The walk over one product's configurations. dlg is the search's dialog:
// its button 201 aborts, its progress bar 210 shows from .. to.
// Sets value n of the product's variant parameter: 0, or -1 past the last
// (a product without one has the single variant 0).
int qsel320_step_variant(HWND dlg, qpcexetype* c, int n);
// Tries the configuration once per value of its own attenuator parameter,
// without user silencers: 0, or -1 when it has no such choice.
int qsel320_with_product_attenuators(HWND dlg, const qpcexetype* c);
// Validates a configuration and evaluates it on its flow data: plain
// without silencer, and with each fitting user silencer unless nosilencer.
void qsel320_try_config(HWND dlg, const qpcexetype* c, int nosilencer, int plain);
// Every value combination of the code items from depth on: -1 when the
// user aborted, else 0.
int qsel320_enum(HWND dlg, qpcexetype* c, int depth, double from, double to);
