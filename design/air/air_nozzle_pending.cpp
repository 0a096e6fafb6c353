// The custom nozzles of the nozzle table are calculated by a module still to
// come; until then no calculation mode uses one and nothing was calculated.
#include "air/air_flowbuf.h"

int nozzle_custom_is_active(int16_t)
{
    return 0;
}

float nozzle_result_airflow(void)
{
    return 0.0f;
}

float nozzle_result_pressure(void)
{
    return 0.0f;
}

uint16_t nozzle_count(void)
{
    return 0;
}
