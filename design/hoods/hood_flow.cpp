/*
 * Binds the hood calculations to the technical data library: a flow-data search followed by its
 * minimum static pressure. The defaults sit in a function-local static, so hood_flow_calls can
 * copy them during static initialisation.
 */
#include "hoods/hood_flow.h"

#include "entry/dsg_entry.h"
#include "finder/qpca_finder.h"
#include "pressure/qpca_dprange.h"

namespace hood_flow_detail {

int hoodDpstmin(int16_t handle, const char* cls, const char* code, const char* text, float airflow, float* dpst)
{
    qpca_flowdatatype fd{};
    if (qpca_find_flowdata(handle, cls, code, "", text, "", 0, QPCA_DIRECTION_NOT_GIVEN, &fd) != 0) {
        return -1;
    }
    *dpst = qpca_dpstmin(&fd, airflow);
    return 0;
}

} // namespace hood_flow_detail

const hood_flowcalls& hood_flow_defaults()
{
    static const hood_flowcalls calls = {dsg_tavqtd_open, hood_flow_detail::hoodDpstmin};
    return calls;
}

hood_flowcalls hood_flow_calls = hood_flow_defaults();
