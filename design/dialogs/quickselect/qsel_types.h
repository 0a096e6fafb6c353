// The records of the quick selection: the design data of a beam search and
// one result of a search. Both are packed: results travel in the module's
// result array between runs and into the list window's callback.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

enum {
    QSEL_CODE_SIZE = 100,
    QSEL_NAME_SIZE = 602,
    QSEL_LISTS = 4,          // code-item lists of the dialog
    QSEL_MAX_SELECTED = 10,  // selections kept per list
    QSEL_MAX_EXTRA = 3,      // extra parameters
    QSEL_MAX_ROUNDS = 100,   // bisection rounds
};

// Result fields that have no value.
constexpr float QSEL_NONE = -999.0f;

#pragma pack(push, 1)

// Design data of a beam search. Temperatures degC, mass flow kg/s,
// capacity W.
typedef struct qsel_designdatatype {
    uint8_t watermode;  // 0 outlet water temperature given, 1 water mass flow given
    float troom;
    float tsupply;
    float tinlet;
    float toutlet;
    float massflow;
    float capacity;     // output of the capacity calculation
} qsel_designdatatype;

// One match of a search. Airflow l/s, pressures Pa, level dB(A).
typedef struct qsel_resulttype {
    char code[QSEL_CODE_SIZE];
    char plenumcode[QSEL_CODE_SIZE];  // empty without a plenum
    qa_propar params[QA_PROPAR_SLOTS];
    int16_t nparams;
    char name[QSEL_NAME_SIZE];
    int16_t overfilter;               // airflow over the recommended filter maximum
    float airflow;
    float dp;
    float dpst;
    float lpa;
    float adjustment;                 // QSEL_NONE when none
    float damper;                     // QSEL_NONE when none
    qsel_designdatatype design;       // beams only
} qsel_resulttype;

#pragma pack(pop)

static_assert(sizeof(qsel_designdatatype) == 25, "quick-selection design data");
static_assert(sizeof(qsel_resulttype) == 1495, "quick-selection result");

// The design data a first run starts with.
void designdata_defaults(qsel_designdatatype* d);
