// The page renderer: the values of one engineering-view page, its ETO mark
// and the data page of the device class.
#include <cstdio>
#include <cstring>

#include "coil/coil_air.h"
#include "engview/pictures/engview_boost_values.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_page_values.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "eto/eto_limits.h"
#include "fonts/qafont.h"
#include "jet/jet_outlet_data.h"
#include "params/dsg_codes.h"
#include "services/dsg_view_services.h"

namespace engview_render_detail {

void roomTexts(const ombr_methoddatatype* block)
{
    engview_valuestype& v = engview_values;
    const dsg_roomdatatype& r = block->room;
    std::snprintf(v.room_text, sizeof v.room_text, "%.*s", static_cast<int>(sizeof r.rcd), r.rcd);
    if (r.rnm[0]) {
        const size_t n = std::strlen(v.room_text);
        std::snprintf(v.room_text + n, sizeof v.room_text - n, " %.*s", static_cast<int>(sizeof r.rnm), r.rnm);
    }
    char a[ENGVIEW_NUMBER_TEXT_SIZE], b[ENGVIEW_NUMBER_TEXT_SIZE], c[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_number_text(a, r.rle, 2, ENGVIEW_UNIT_LENGTH, 0);
    engview_number_text(b, r.rwi, 2, ENGVIEW_UNIT_LENGTH, 0);
    engview_number_text(c, r.rhe, 2, ENGVIEW_UNIT_LENGTH, 1);
    std::snprintf(v.size_text, sizeof v.size_text, "%s x %s x %s", a, b, c);
    engview_number_text(a, r.rhz, 2, ENGVIEW_UNIT_LENGTH, 1);
    engview_number_text(b, r.rdz, 2, ENGVIEW_UNIT_LENGTH, 1);
    std::snprintf(v.zone_text, sizeof v.zone_text, "h=%s / dw=%s", a, b);
}

// The page stands for an ETO product: the layout's altitude, free
// installation or ceiling attachment is set, or the user limits of the
// case are in use.
bool etoPage(const ombr_methoddatatype* block)
{
    const float altitude = block->layout.ias, attachment = block->layout.cvl;
    const int16_t freeInstallation = block->layout.cfi;
    return altitude > 0.5f || freeInstallation != 0 || attachment > 0.5f ||
           (dsg_case_flags(0, &block->userlimits) & 2) != 0;
}

} // namespace engview_render_detail

int engview_draw_pictures(qd_handle_type*, ombr_methoddatatype* block, const dsg_valuestype* values, int picture)
{
    if (!block || !values || picture < 0 || picture > 2)
        return -1;
    engview_values_clear();
    engview_valuestype& v = engview_values;
    v.dc = block->dc[picture];
    std::strncpy(v.code, dsg_st.code, sizeof v.code - 1);
    std::strncpy(v.accessory_code, dsg_st.accessory_code, sizeof v.accessory_code - 1);
    const loc_roomtype* room = &dsg_st.locroom;
    const dsg_roomdatatype& r = block->room;
    const bool cooling = dsg_st.opcase == 0;
    v.room_temp = cooling ? r.rts : r.rtw;
    v.humidity = cooling ? r.rrs : r.rrw;
    v.heat_load = cooling ? r.rpc : r.rph;
    v.area = r.rle * r.rwi;
    v.dew_point = static_cast<float>(calc_dew_point(v.room_temp, v.humidity));
    engview_render_detail::roomTexts(block);
    const int devices = block->layout.nsupply + block->layout.nexhaust + block->layout.nplain;
    v.devices = static_cast<int16_t>(devices > 1 ? devices : 1);
    // The exhaust methods design exhaust units, unless the device's own
    // flow data, once loaded below, say which way its air goes.
    v.exhaust = dsg_st.case300 != 0 ? 1 : 0;

    // In boost mode the page is that of the design values' position of the
    // picture (0 Normal, 1 Boost, 2 Min), as the room's devices were placed
    // with that position's airflow; the caller's values keep their own.
    dsg_valuestype at = *values;
    int rc;
    if (dsg_st.zunt_series) {
        at.airflow_case = dsg_pos_index(static_cast<int16_t>(picture));
        v.position = at.airflow_case;
        rc = engview_values_at_position(block, &at, room, v.position);
    } else if (dsg_st.kind == DSG_KIND_PANEL) {
        rc = engview_values_panel(block, values, room);
    } else {
        rc = engview_values_air(block, values, room);
    }
    if (rc != 0) {
        v.pressure1 = v.pressure2 = 0.0f;
        v.static1 = v.static2 = 0.0f;
        v.unit_level = v.exhaust_level = 0.0f;
        if (dsg_st.kind == DSG_KIND_BEAM)
            return -1;
    }
    v.terminal_velocity = static_cast<float>(jet_type_coeff(block->layout.ivl));
    engview_metrics_set(&v.m, qafont_Hmm10("JET_TBT"));
    if (v.dc && engview_render_detail::etoPage(block))
        engview_eto_mark(v.dc, 750, engview_eto_y(engview_header_height()));
    if (!v.dc)
        return 0;
    engview_data_page(block, &at, room, picture);
    return 0;
}
