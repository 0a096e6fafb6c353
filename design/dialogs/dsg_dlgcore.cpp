// The design core's data and routines as the dialogs reach them.
#include "dialogs/dsg_dlgcore.h"

#include <cmath>
#include <cstring>

#include "beams/dsg_row_checks.h"
#include "capacity/dsg_capservice.h"
#include "capacity/dsg_capservice_tests.h"
#include "entry/dsg_state.h"

namespace dsg_dlgcore_detail {

// The design values' two slot counts against the product's search code.
int16_t core_search_code_check(const dsg_valuestype* values)
{
    return dsg_search_code_check(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params,
                                 values ? values->split_first : 0, values ? values->split_second : 0);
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

constexpr dsg_dlgcorehooks kDefaults = {core_search_code_check, dsg_is_layout_single, core_attr3650,
                                        keep_room_dims,         calc_range_flags,     magnus_dew_point};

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
