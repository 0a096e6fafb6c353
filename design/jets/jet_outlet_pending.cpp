// The outlet data of the product tables are read by a routine still to come;
// until then no device has outlet data and no jet of it is computed.
#include "jets/jet_room.h"

int jet_outlet_fill(int16_t, const loc_roomtype*, const loc_devicetype*, jet_outlettype*)
{
    return -1;
}
