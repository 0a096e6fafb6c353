// Flow-data records for tests, built field by field. The record is packed:
// its members are read and written by value only.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"

namespace qtdtest {

// One measured point with its eight band levels.
struct PointSpec {
    float qv;
    float dp;
    qpca_lwspectrumtype lw;
};

// Every band at one level.
inline qpca_lwspectrumtype flat(float level)
{
    qpca_lwspectrumtype lw;
    for (float& band : lw.lw)
        band = level;
    return lw;
}

// A supply record of a class that does not convert (static and total
// pressure the same), with duct data of the connection type, static
// pressures, exponent 2 and the airflow range 0 .. 1000 l/s.
inline qpca_flowdatatype flowData(int16_t conntype, const char* classid = "ZZZ")
{
    qpca_flowdatatype fd;
    std::memset(&fd, 0, sizeof fd);
    std::strncpy(fd.classid, classid, sizeof fd.classid - 1);
    fd.conntype = conntype;
    fd.noduct = conntype == 11 || conntype == 22 ? 1 : 0;
    fd.dpexponent = 2.0f;
    fd.duct.type = conntype;
    fd.duct.size1 = 200;
    fd.duct.qvmin = 0.0f;
    fd.duct.qvmax = 1000.0f;
    fd.nduct = 7;
    return fd;
}

inline void setAdjPoint(qpca_flowdatatype& fd, float qv, float dp)
{
    fd.adjpoint[0] = qv;
    fd.adjpoint[1] = dp;
    fd.nadjpoint = 1;
}

inline void setAdjCurve(qpca_flowdatatype& fd, std::initializer_list<std::pair<float, float>> curve)
{
    int16_t n = 0;
    for (const auto& entry : curve) {
        fd.adjcurve[n][0] = entry.first;
        fd.adjcurve[n][1] = entry.second;
        ++n;
    }
    fd.nadjcurve = n;
}

struct DamperSpec {
    float pos;
    float qv;
    float dp;
};

inline void setDamperTable(qpca_flowdatatype& fd, std::initializer_list<DamperSpec> rows)
{
    int16_t n = 0;
    for (const DamperSpec& row : rows) {
        fd.dampertable[n][0] = row.pos;
        fd.dampertable[n][1] = row.qv;
        fd.dampertable[n][2] = row.dp;
        ++n;
    }
    fd.ndamper = n;
}

inline void setPoint(qpca_flowdatatype& fd, int i, const PointSpec& point)
{
    fd.points[i].qv = point.qv;
    fd.points[i].dp = point.dp;
    for (int b = 0; b < QPCA_BANDS; ++b)
        fd.points[i].lw[b] = point.lw.lw[b];
}

inline void setPoints(qpca_flowdatatype& fd, std::initializer_list<PointSpec> points)
{
    int16_t n = 0;
    for (const PointSpec& point : points)
        setPoint(fd, n++, point);
    fd.npoints = n;
}

// A point's levels, copied out of the record.
inline qpca_lwspectrumtype pointLw(const qpca_flowdatatype& fd, int i)
{
    qpca_lwspectrumtype lw;
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw.lw[b] = fd.points[i].lw[b];
    return lw;
}

} // namespace qtdtest
