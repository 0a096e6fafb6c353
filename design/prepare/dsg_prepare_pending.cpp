// Stand-in for the engineering view's row commands: they leave the row as
// it is and say so.
#include "prepare/dsg_prepare_pending.h"

int16_t dsg_engview_row_command(ombr_methoddatatype*, const char*)
{
    return -1;
}
