// A flow-data finder for tests of the boost state: it records the parameter
// texts the flow data are loaded with and, for a text with the boost tag on
// ("$C=1"), makes every pressure of the data half as high again, as for a
// product whose boost flow data differ from its normal ones.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "air/air_flowbuf.h"
#include "finder/qpca_finder.h"

namespace dsgtest {

inline std::vector<std::string>& boostFinderLoads()
{
    static std::vector<std::string> loads;
    return loads;
}

inline int16_t boostScalingFinder(int16_t handle, const char* cls, const char* code, const char* plenumcode,
                                  const char* partext, const char* plenumpartext, int16_t total, int16_t direction,
                                  qpca_flowdatatype* out)
{
    boostFinderLoads().push_back(partext ? partext : "");
    const int16_t rc = qpca_find_flowdata(handle, cls, code, plenumcode, partext, plenumpartext, total, direction, out);
    if (rc != 0 || !partext || !std::strstr(partext, "$C=1"))
        return rc;
    constexpr float kBoosted = 1.5f;
    if (out->nadjpoint > 0)
        out->adjpoint[1] = out->adjpoint[1] * kBoosted;
    for (int i = 0; i < out->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        out->dampertable[i][2] = out->dampertable[i][2] * kBoosted;
    for (int i = 0; i < out->nadjcurve && i < QPCA_MAX_CURVE_POINTS; ++i)
        out->adjcurve[i][1] = out->adjcurve[i][1] * kBoosted;
    for (int i = 0; i < out->npoints && i < QPCA_MAX_POINTS; ++i)
        out->points[i].dp = out->points[i].dp * kBoosted;
    return rc;
}

// Whether a load's parameter text holds the tag.
inline bool boostFinderLoaded(const char* tag)
{
    for (const std::string& text : boostFinderLoads())
        if (text.find(tag) != std::string::npos)
            return true;
    return false;
}

// The finder installed for a scope, its record cleared.
struct BoostFinderInstalled {
    BoostFinderInstalled()
    {
        boostFinderLoads().clear();
        air_flowdata_invalidate();
        air_flowdata_set_finder(boostScalingFinder);
    }
    ~BoostFinderInstalled()
    {
        air_flowdata_set_finder(nullptr);
        air_flowdata_invalidate();
    }
    BoostFinderInstalled(const BoostFinderInstalled&) = delete;
    BoostFinderInstalled& operator=(const BoostFinderInstalled&) = delete;
};

} // namespace dsgtest
