// The design core's data and routines as the dialogs reach them.
#include "dialogs/dsg_dlgcore.h"

#include <cmath>
#include <cstring>

#include "capacity/dsg_capservice.h"
#include "capacity/dsg_capservice_tests.h"

namespace dsg_dlgcore_detail {

int16_t no_search_code_check(const dsg_valuestype*)
{
    return 0;
}

int not_single(void)
{
    return 0;
}

int core_attr3650(void)
{
    return dsg_qtdid_attr3650();
}

// Without the block's geometry the plan dimensions stay as they are.
void keep_room_dims(const ombr_methoddatatype*) {}


// Magnus formula with the constants 17.27 and 237.7 degC.
float magnus_dew_point(float temperature, float humidity)
{
    const double rh = humidity > 0.01f ? humidity : 0.01;
    const double g = 17.27 * temperature / (237.7 + temperature) + std::log(rh / 100.0);
    return static_cast<float>(237.7 * g / (17.27 - g));
}

constexpr dsg_dlgcorehooks kDefaults = {no_search_code_check, not_single,       core_attr3650,
                                        keep_room_dims,       calc_range_flags, magnus_dew_point};

} // namespace dsg_dlgcore_detail

dsg_layoutinputstype dsg_layoutinputs;
dsg_dlgcorehooks dsg_dlgcore_hooks = dsg_dlgcore_detail::kDefaults;

void dsg_layoutinputs_clear(void)
{
    std::memset(&dsg_layoutinputs, 0, sizeof dsg_layoutinputs);
}

void dsg_dlgcore_hooks_reset(void)
{
    dsg_dlgcore_hooks = dsg_dlgcore_detail::kDefaults;
}
