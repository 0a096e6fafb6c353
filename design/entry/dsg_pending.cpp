// The design branch's later steps as they stand: neither the preparation nor
// the unit module grid can run yet.
#include "entry/dsg_pending.h"

int16_t dsg_design_prepare(ombr_methoddatatype*, const char*, int16_t)
{
    return -1;
}

int16_t dsg_unit_grid(ombr_methoddatatype*)
{
    return -1;
}
