// The limit operations that give the allowed range of each editable field
// of one engineering-view row, the capacity step with its temperature and
// water checks, and the optimisation commands.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

enum engview_limitop {
    ENGVIEW_LIMIT_NONE,
    ENGVIEW_LIMIT_POSITION,          // BAP
    ENGVIEW_LIMIT_AQ,                // BA1, BA5
    ENGVIEW_LIMIT_BOOST,
    ENGVIEW_LIMIT_MINPOS,
    ENGVIEW_LIMIT_CHAMBER_PRESSURE,  // BD1, BD5
    ENGVIEW_LIMIT_PRESSURE,          // BD2, BD6
    ENGVIEW_LIMIT_AIRFLOW,           // BQ1, BQ5
    ENGVIEW_LIMIT_TEMPERATURE,       // BT1, BT5
    ENGVIEW_LIMIT_WATER_FLOW,        // BQ2, BQ6
    ENGVIEW_LIMIT_WATER_INLET,       // BT2, BT6
    ENGVIEW_LIMIT_WATER_TEMP,        // BT3, BT7
};

// The range of the operation for the row's case (selector 0 cooling, 1
// heating, 2 changeover) and chamber (0 first, 1 second). Results as each
// operation defines them: 1 or 0 for the available/not available kinds,
// 0 for the ranges, negative on failure (-1 no design state).
int16_t engview_limit(ombr_methoddatatype* row, engview_limitop op, int16_t selector, int chamber, float* lo,
                      float* hi);
// The same on the design state already built for the row.
int16_t engview_limit_built(ombr_methoddatatype* row, const dsg_valuestype* values, engview_limitop op, int chamber,
                            float* lo, float* hi);

// The capacity with its checks and the write-back into the row; the
// capacity calculation's result or -1.
int16_t engview_capacity_step(ombr_methoddatatype* row, dsg_valuestype* values, gwarray* messages);
// The optimisation by the descriptor's variable; 0.
int16_t engview_optimise(ombr_methoddatatype* row, dsg_valuestype* values, gwarray* messages);
