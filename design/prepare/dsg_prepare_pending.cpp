// Stand-ins for routines that other parts of the design module provide.
// The water defaults and the search-code check fail, so nothing claims data
// it did not read; the engineering view's commands leave the row as it is.
#include "prepare/dsg_prepare_pending.h"

int dsg_water_defaults(const char*, const char*, ombr_methoddatatype*, int16_t, int16_t*, float*, float*, float*)
{
    return -1;
}

int16_t dsg_search_code_check(int16_t, const char*, const char*, const char*, float, float)
{
    return 0;
}

int16_t dsg_engview_row_command(ombr_methoddatatype*, const char*)
{
    return -1;
}
