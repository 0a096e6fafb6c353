// The views' room and nozzle-jet routines while the views are not built:
// no wall is known and no nozzle jet is computed.
#include "services/dsg_jet_view_services.h"

int room_wall_crossing(const loc_roomtype*, const double*, const double*, double* distance)
{
    if (distance)
        *distance = 0.0;
    return -1;
}

int16_t layout_category_group(int16_t)
{
    return -1;
}

int jet_nozzle_coeffs(const char*)
{
    return -1;
}

int jet_device_simulate(loc_devicetype*)
{
    return -1;
}

double jet_value_at(const jet_type*, double)
{
    return 0.0;
}
