// The design core's routines behind the quick selection.
#include "dialogs/quickselect/qsel_calls.h"

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "combine/qpca_twodamper.h"
#include "beams/beam_flow_limits.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"

namespace qsel_calls_detail {

// Thin adapters give the quick selection short calls into the design core, filling in the database
// handle, class and mode from dsg_st. They reduce the core's various return values to the few
// results the record promises. The adapters are gathered in one constant record, from which the
// replaceable global record starts and to which it can be put back. point_core loads the flow
// data, so it has to run before over_filter_core asks about that data's filter maximum.
int16_t find_flowdata_core(const char* code, const char* plenumcode, const char* partext, qpca_flowdatatype* out)
{
    return qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, code, plenumcode, partext, "", 0, dsg_st.flowmode, out);
}

int point_core(float airflow, float adjustment, float damper, float* dp, float* dpst)
{
    // The load gets both values by address, so the point is solved with whatever it leaves in
    // these copies.
    float adj = adjustment;
    float pos = damper;
    if (air_flowdata_load(0, -1, -1, "", &adj, &pos, -999.0f, nullptr) != 0)
        return -1;
    float qv = airflow;
    return air_point_calc(&qv, &adj, &pos, dp, dpst, nullptr) == 0 ? 0 : -1;
}

int over_filter_core(float airflow)
{
    return air_over_filter_max(airflow) > 0 ? 1 : 0;
}

void beam_limits_core(float adjustment, float damper, float* lo, float* hi)
{
    beam_flow_limits_aq(nullptr, 0, adjustment, damper, lo, hi, 0);
}

int two_dampers_core(const char* code, const char* partext)
{
    return qpca_has_two_dampers(dsg_st.dbh, dsg_st.tdclass, code, partext) == 1 ? 1 : 0;
}

int beam_record_core(void)
{
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params) != 0)
        return -1;
    // Zero counts as a failure here too; only a positive result means that the beam record was
    // read.
    return dsg_attr3611(dsg_st.dbh, set.get(), dsg_st.beamrec) > 0 ? 0 : -1;
}

constexpr qsel_callstype kCoreQselCalls = {find_flowdata_core,   point_core,       over_filter_core,
                                           dsg_inner_adj_limits, dsg_outer_adj_limits, beam_limits_core,
                                           two_dampers_core,     beam_record_core};

} // namespace qsel_calls_detail

qsel_callstype qsel_calls = qsel_calls_detail::kCoreQselCalls;

void qsel_calls_reset(void)
{
    qsel_calls = qsel_calls_detail::kCoreQselCalls;
}
