#include "dgr_product.h"

#include <cstdio>
#include <string_view>

#include "beams/qpbe_airflow.h"
#include "db/qtd_database.h"
#include "dgr_state.h"
#include "finder/qpca_finder.h"
#include "gwmsg.h"
#include "plg_dpdata.h"

int16_t dgr_load_product(void)
{
    const int16_t handle = qtd_gethandle();
    if (handle < 0)
        return DGR_FAILED;
    qpbe_scopedset records;
    if (qpdrecset_read_rec(&records.set, handle, dgr_state.family, dgr_state.code, dgr_state.params) < 1)
        return DGR_FAILED;
    qpca_flowdatatype& fd = dgr_state.flowdata;
    const int16_t found = qpca_find_flowdata_rs(handle, &records.set, dgr_state.code, dgr_state.subcode,
                                                dgr_state.params, dgr_state.subparams, 0, dgr_state.diagramkind, &fd);
    if (found == -98)
        return DGR_PLENUM_DIRECTION;
    if (found != 0)
        return DGR_FAILED;
    if (std::string_view(dgr_state.family) == "WOM" && dgr_state.pressurekind == 1 && fd.direction == 1)
        dgr_state.pressurekind = -1;
    std::snprintf(dgr_state.name, sizeof dgr_state.name, "%s", fd.name);
    dgr_state.curvetype = fd.conntype;
    dgr_state.size1 = fd.duct.size1;
    dgr_state.size2 = fd.duct.size2;
    dgr_state.qvmin = fd.duct.qvmin;
    dgr_state.qvmax = fd.duct.qvmax;
    dgr_state.dpmin = fd.duct.dpmin;
    dgr_state.dpmax = fd.duct.dpmax;
    const bool limitsOk = dgr_state.qvmin > 0 && dgr_state.dpmin > 0 && dgr_state.qvmax > dgr_state.qvmin &&
                          dgr_state.dpmax > dgr_state.dpmin;
    const bool countsOk = fd.ndamper >= 0 && fd.ndamper <= QPCA_MAX_DAMPER_ROWS && fd.npoints >= 0 &&
                          fd.npoints <= QPCA_MAX_POINTS && fd.npoints2 >= 0 && fd.npoints2 <= QPCA_MAX_POINTS;
    if (!limitsOk || !countsOk) {
        gwmsg_infof(nullptr, "Erroneous min-max values in\r\nAirDeviceDimData !");
        return DGR_FAILED;
    }
    dpdata_use_second_set(dgr_state.radiated != 0);
    dpdata_load(&fd, dgr_state.size1, dgr_state.size2);
    return dpdata.notloaded ? DGR_FAILED : DGR_OK;
}
