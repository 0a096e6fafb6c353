// The diagram's way to a product's flow data.
#include "diagram/qpdg_finder.h"

#include "finder/qpca_finder.h"

namespace {

QpdgFinder gFinder = qpca_find_flowdata;

} // namespace

QpdgFinder qpdg_set_finder(QpdgFinder finder)
{
    const QpdgFinder previous = gFinder;
    gFinder = finder;
    return previous;
}

int16_t qpdg_find_flowdata(int16_t handle, const char* cls, const char* code, qpca_flowdatatype* out)
{
    *out = qpca_flowdatatype{};
    // Total pressures: the diagram makes static ones itself where it shows them.
    if (gFinder && gFinder(handle, cls, code, nullptr, "", "", 1, 0, out) == 0)
        return 0;
    *out = qpca_flowdatatype{};
    return -1;
}
