// The state of the quick selection within a product family: one record per
// process, kept between runs so that a run of the same family finds the
// criteria, check boxes, list selections and last results again.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "entry/dsg_method.h"
#include "gwarray.h"
#include "ombr_methoddata.h"
#include "dialogs/quickselect/qsel_types.h"

// Criteria of a search; the flags are 0 or 1.
typedef struct qsel_criteriatype {
    int16_t voj;        // manual VOJ opening
    int16_t dp;         // total pressure drop
    int16_t dpst;       // static pressure drop
    int16_t lpa;        // sound pressure level
    int16_t capacity;   // minimum cooling capacity
    float airflow;      // l/s
    float dpvalue;      // Pa
    float dpstvalue;    // Pa
    float dptol;        // Pa
    float dpsttol;      // Pa
    float lpamax;       // dB(A)
    float capmin;       // W
    float vojopening;
} qsel_criteriatype;

typedef struct qsel_statetype {
    HWND list;                      // the result list window, null when destroyed
    int16_t rowheight1;             // heights compacting dialog 301
    int16_t rowheight2;
    uint8_t familychanged;
    char savedclass[4];
    int16_t exhaust;                // 0 supply, 1 exhaust
    char prefix[4];                 // first three characters of the last run's code
    int16_t plenumchoice;
    int16_t language;
    ombr_methoddatatype block;      // working copy of the method call block
    int16_t sortkey;                // 0 to 9
    int16_t adjdecimals;
    int16_t damperdecimals;
    int16_t selected[QSEL_LISTS][QSEL_MAX_SELECTED];
    int16_t nselected[QSEL_LISTS];
    int16_t nentries[QSEL_LISTS];   // entries of each list, "All" included
    int16_t nlists;
    int16_t paramchoice[QSEL_MAX_EXTRA];  // 0 "All", else the one-based value
    int16_t extralist;              // list holding the extra entry, -1 none
    int16_t currentrow;
    int16_t adjustable;
    qsel_criteriatype crit;
    qsel_designdatatype design;
    int32_t progress;
    int32_t combinations;
    dsg_qselpresettype preset;
    int16_t paramitem[QSEL_MAX_EXTRA];    // code item of each extra parameter, -1 none
    qpcexetype config;
    qpcexetype plenum;
    gwarray results;                // of qsel_resulttype
    gwszarray plenumnames;
} qsel_statetype;

// The results of the last run that ended with a selection are the module's
// qsel_beams_results.
extern qsel_statetype qsel_st;
