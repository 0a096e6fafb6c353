// Classification of flow-data records.
#include "pressure/qpca_flowkind.h"

#include <cmath>
#include <cstring>

namespace {

bool countWithin(int16_t n, int room)
{
    return n >= 0 && n <= room;
}

} // namespace

bool qpca_flowdata_counts_ok(const qpca_flowdatatype* fd)
{
    return countWithin(fd->nadjpoint, 1) && countWithin(fd->ndamper, QPCA_MAX_DAMPER_ROWS) &&
           countWithin(fd->nadjcurve, QPCA_MAX_CURVE_POINTS) && countWithin(fd->npoints, QPCA_MAX_POINTS) &&
           countWithin(fd->npoints2, QPCA_MAX_POINTS) && countWithin(fd->nsoundcorr, 1) &&
           countWithin(fd->ncorrbyvalue, QPCA_MAX_CORRECTIONS_BY_VALUE);
}

bool qpca_flowdata_usable(const qpca_flowdatatype* fd)
{
    return fd->nduct > 0 && qpca_flowdata_counts_ok(fd);
}

bool qpca_flowdata_total(const qpca_flowdatatype* fd)
{
    const int16_t type = fd->duct.type;
    return type > 99;
}

bool qpca_flowdata_is_class(const qpca_flowdatatype* fd, const char* classid)
{
    return std::strncmp(fd->classid, classid, sizeof fd->classid) == 0;
}

int qpca_flowdata_dpsign(const qpca_flowdatatype* fd)
{
    // A kitchen hood's pressure is the one its k factor gives, measured in
    // the hood, for the whole hood of as many modules as it has; the finder
    // hands it out unchanged as static or total pressure, so the two are
    // one figure (its stored duct is one module's collar, which the hood's
    // whole airflow does not pass).
    if (qpca_flowdata_is_class(fd, "JIZ"))
        return 0;
    if (fd->direction == 1)
        return -1;
    static const char* const kConverting[] = {"MEZ", "NEJ", "QIW", "NEK", "QUX", "WOM", "WUN"};
    for (const char* classid : kConverting) {
        if (qpca_flowdata_is_class(fd, classid))
            return 1;
    }
    return 0;
}

bool qpca_flowdata_is_damper(const qpca_flowdatatype* fd)
{
    return fd->conntype == QPCA_CONN_DAMPER || fd->conntype == QPCA_CONN_DAMPER_NODUCT;
}

double qpca_flowdata_qvpow(const qpca_flowdatatype* fd, double qv)
{
    return std::pow(qv, static_cast<double>(fd->dpexponent));
}
