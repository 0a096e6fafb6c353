// Curve records for fixture descriptions: the point records of attribute 1601 as an "items"
// statement, and the curve's path through the path builder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/curves/qm_curve.h"
#include "model/engine/qm_api.h"

namespace qmdtest {

struct CurvePoint {
    double x, y, z;
    uint8_t kind;    // 0 corner, 1 arc, else plain
    float radius;
    uint16_t valueA;
};

// "items 1601 38 ..." for the points.
inline std::string curvePoints(const std::vector<CurvePoint>& points)
{
    std::string hex;
    for (const CurvePoint& p : points) {
        uint8_t rec[QM_CURVE_FILE_POINT] = {};
        rec[0] = p.kind;
        memcpy(rec + 6, &p.valueA, 2);
        memcpy(rec + 10, &p.x, 8);
        memcpy(rec + 18, &p.y, 8);
        memcpy(rec + 26, &p.z, 8);
        memcpy(rec + 34, &p.radius, 4);
        for (uint8_t b : rec) {
            char two[3];
            snprintf(two, sizeof two, "%02X", b);
            hex += two;
        }
    }
    return "items 1601 " + std::to_string(QM_CURVE_FILE_POINT) + " " + hex + "\n";
}

// The path items of a calculated curve, with the builder's result.
struct CurvePath {
    int rc = -99;
    std::vector<qm_pathitem> items;
};

inline CurvePath curvePath(qm_handle h, uint32_t id, int limitMode)
{
    CurvePath out;
    const qm_elemtype* e = qm_elem_find(h, id);
    if (!e)
        return out;
    qdarray path;
    qdarray_init(&path, sizeof(qm_pathitem));
    uint32_t warnings = 7;
    out.rc = qm_curve_build_path(h, e, &path, limitMode, &warnings);
    const auto* items = static_cast<const qm_pathitem*>(path.items);
    out.items.assign(items, items + path.count);
    qdarray_free(&path);
    return out;
}

} // namespace qmdtest
