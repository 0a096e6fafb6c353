// The design preparation as it stands: it cannot run yet.
#include "entry/dsg_pending.h"

int16_t dsg_design_prepare(ombr_methoddatatype*, const char*, int16_t)
{
    return -1;
}
