// A beam row's design results as the record tests read them: 61 l/s at
// 3.5 K and 48 dB in cooling, 41 l/s at 2.5 K and 38 dB in heating, the
// BAP setting as given.
#pragma once

#include "entry/dsg_method.h"

namespace engviewtest {

inline void set_beam_row(dsg_devicetype& row, float bap)
{
    row.bq1 = 61.0f;
    row.ba1 = 3.5f;
    row.be2 = 48.0f;
    row.bq5 = 41.0f;
    row.ba5 = 2.5f;
    row.be6 = 38.0f;
    row.bap = bap;
    row.bapflag = 3;
    row.bub = 7;
}

} // namespace engviewtest
