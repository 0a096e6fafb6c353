// The curve element (a planar profile: a polyline with rounded corners and arcs, or a circle,
// rectangle or regular polygon) and the path builder that turns it into path items, which the
// curve, the Solid and the family builder write as curve nodes.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"
#include "model/engine/qm_element.h"

enum : uint16_t { QM_ELEM_CURVE = 322 };

// A point as the curve uses it.
struct qm_curvepoint {
    gm_point point;
    uint16_t kind;   // 0 corner, 1 arc to the next point, else plain
    float radius;    // corner rounding, or the arc's height (negative on the other side)
};

// A point as read from the file.
struct qm_curvedefpoint {
    gm_point point;
    uint8_t kind;
    float radius;
    uint16_t value_a;
    uint16_t value_b;
    char radius_name[6];  // parameter whose value replaces the radius
};

// Kinds of path items.
enum : uint8_t {
    QM_PATH_ARC = 1,
    QM_PATH_CIRCLE = 2,
    QM_PATH_PLAIN = 10,
    QM_PATH_ROUNDED = 11,
};
// Path item flags.
enum : uint8_t {
    QM_PATH_CLOCKWISE = 2,
    QM_PATH_TANGENT_START = 4,
    QM_PATH_TANGENT_END = 8,
};

// One item of a curve's path.
struct qm_pathitem {
    gm_point point;
    uint8_t kind;
    uint8_t flags;
    float radius;        // circle radius, arc height, a rounded corner's effective radius, else 0
    uint16_t value_a;
    char radius_name[6];
    gm_point arc_start;
    gm_point arc_middle;
    gm_point arc_end;
};

struct qm_curve_elem {
    qm_elemtype head;
    gm_point stored_normal;
    gm_point normal;
    float stored_angle;
    float angle;
    qdarray points;       // qm_curvepoint, rebuilt by reset
    qdarray defpoints;    // qm_curvedefpoint, as read
    uint16_t closing_flags;  // bit 0 closed, bit 1 a filled circle
    uint16_t shape_flags;    // bit 0 sizes are diameters, bit 2 construction curve
    int16_t shape_mode;      // 0 or less polyline, 1 circle, 2 rectangle, N polygon
    float open_width;
    char vis_name[6];
    char pen_name[6];
};

// Size of a point record of attribute 1601.
constexpr int QM_CURVE_FILE_POINT = 38;

// Limit modes of the path builder: the normal one and the family builder's stricter one.
enum { QM_PATH_LIMITS_NORMAL = 0, QM_PATH_LIMITS_FAMILY = 1 };

KESTRUM_CAPI void qm_curve_register(qm_elemdesctype* desc);

// The path of a calculated curve into path (an array of qm_pathitem, emptied first): 0, or -1
// with the path empty when the curve gives none or memory ran out. warnings is cleared. A curve
// over the point bound gives none and refuses the picture being built.
KESTRUM_CAPI int qm_curve_build_path(const pyrrin_datatype* m, const qm_elemtype* curve, qdarray* path,
                                     int limitMode, uint32_t* warnings);
// Writes a path as curve nodes (or one ellipse for a circle) into target: 0, or -1 for fewer
// than two items or an ellipse that cannot be added.
KESTRUM_CAPI int qm_path_add_curve(const qdarray* path, const gm_point* normal, uint16_t closingFlags, uint16_t pen,
                                   gm_model* target);
KESTRUM_CAPI void qm_curve_get_normal(const qm_elemtype* curve, gm_point* out);
// The points the curve stands on: a polygon's corners, four for a circle or rectangle, else its
// computed points. Above QM_CURVE_POINTS_MAX the curve fails to calculate and gives no path.
KESTRUM_CAPI int qm_curve_point_count(const qm_elemtype* curve);
// 1 when a computed point is an arc, or a corner rounded by more than 0.01.
KESTRUM_CAPI int qm_curve_has_arcs(const qm_elemtype* curve);
