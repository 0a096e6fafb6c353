// Limit mask and case flags.
#include "eto/eto_limits.h"

#include "entry/dsg_method.h"
#include "entry/dsg_state.h"

int16_t dsg_user_limit_mask(void)
{
    // Kinds without a case here fall to 0, which allows no limit.
    switch (dsg_st.kind) {
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        // 118 is 64 + 32 + 16 + 4 + 2, so bit 8 is cleared for these devices.
        return dsg_st.zunt_series ? 0 : 118;
    case DSG_KIND_DIFFUSER:
        // The ETO diffuser units are told by the method's remainder.
        return dsg_st.method_unit >= 81 && dsg_st.method_unit <= 88 ? 74 : 0;
    default:
        return 0;
    }
}

void dsg_user_limits_mask_apply(dsg_userlimitstype* limits)
{
    if (!limits) {
        return;
    }
    int16_t mask = dsg_user_limit_mask();
    limits->uss = static_cast<int16_t>(limits->uss & mask);
    limits->usw = static_cast<int16_t>(limits->usw & mask);
}

int16_t dsg_case_flags(int16_t mode, const dsg_userlimitstype* limits)
{
    int16_t flags = mode == 6 ? 1 : 0;
    // Only opcase 0 reads uss; any other value, 2 included, reads usw. With null limits bit 1
    // stays clear.
    if (limits && (dsg_st.opcase == 0 ? limits->uss : limits->usw) != 0) {
        flags |= 2;
    }
    return flags;
}
