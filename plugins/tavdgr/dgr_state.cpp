/*
 * Holds the one diagram state and resets it together with its dependent switches.
 */
#include "dgr_state.h"

#include <cstring>

#include "plg_dpdata.h"
#include "plg_ratings.h"

dgr_statetype dgr_state;

void dgr_state_clear(void)
{
    std::memset(&dgr_state, 0, sizeof dgr_state);
    dgr_set_no_room_attenuation(false);
    dpdata_use_second_set(false);
}
