// The reference element types: the point, the coordinate system, the coordinate plane and the
// position vector. Their records, their registrars for the type switch and the queries the
// engine's placement pass and the picture builder ask of them.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_cs.h"
#include "model/engine/qm_element.h"

enum : uint16_t { QM_ELEM_COORDSYS = 342 };

struct qm_point_elem {
    qm_elemtype head;
    gm_point position;
    gm_point stored;
};

struct qm_coordsys_elem {
    qm_elemtype head;
    gm_point origin;
    gm_point stored_origin;
    gm_point axis_x;
    gm_point axis_y;
    float size;
    float rotation[3];        // about X, Y, Z in degrees, from the last calculation
    char rotation_text[3][6];
};

// One element standing on a coordinate plane; point index -1 hosts the whole element.
struct qm_hosted_item {
    uint32_t id;
    int16_t point_index;
    qm_elemtype* element;
};

// Most planes walked down a chain of bases.
constexpr int QM_PLANE_CHAIN_MAX = 1000;

struct qm_coordplane_elem {
    qm_elemtype head;
    uint32_t base_id;
    qm_elemtype* base;
    gm_point point;
    qm_hosted_item* hosted;   // owned, hosted_count items
    int32_t hosted_count;
    uint16_t axis;            // 0 X, 1 Y, other Z
    float stored_offset;
    float offset;
    char offset_name[9];
};

struct qm_posvector_elem {
    qm_elemtype head;
    uint16_t kind;
    int32_t source_id;
    uint16_t source_point;
    int32_t target_id;
    uint16_t target_point;
    uint16_t copy_pass;
    float angle1;
    float angle2;
    gm_point direction;
    qm_elemtype* source;
    qm_elemtype* target;
    gm_point offset;
    uint16_t copies;
    // Six formula slots follow the record: x, y, z, count, angle, arc (slot 6 first in memory).
};

constexpr int QM_POSVECTOR_FORMULAS = 6;

// Registrars the type switch calls for their codes.
KESTRUM_CAPI void qm_point_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_coordsys_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_coordplane_register(qm_elemdesctype* desc);
KESTRUM_CAPI void qm_posvector_register(qm_elemdesctype* desc);
// A sector array (kind 7) whose source is a sub-model placement takes the placement's stored
// direction as its direction and its stored x axis as its offset; other vectors stay.
KESTRUM_CAPI void qm_posvector_take_placement_axis(qm_posvector_elem* v);

// Coordinate system queries. The rotated system: 1 when a rotation above 0.1 degree was applied,
// 0 when none was, -1 when the axes are parallel (the system then turns nothing).
KESTRUM_CAPI int qm_coordsys_cs(const qm_elemtype* e, gm_cs* out);
// The system without rotations: 0, or -1 for parallel axes (out is then the identity moved to the origin).
KESTRUM_CAPI int qm_coordsys_plain_cs(const qm_elemtype* e, gm_cs* out);
// Unit axis 0 X, 1 Y, other Z (unit X x Y) of the stored axes: 0, or -1 when it has no direction.
KESTRUM_CAPI int qm_coordsys_axis(const qm_elemtype* e, int index, gm_point* out);

// Coordinate plane queries: the plane (0, or -1 with normal (1, 0, 0) and the origin), the
// coordinate system id (0 or -1), the chain test (1 or 0) and the hosted ids (base id first).
KESTRUM_CAPI int qm_coordplane_plane(const qm_elemtype* e, gm_point* point, gm_point* normal);
KESTRUM_CAPI int qm_coordplane_cs_id(const qm_elemtype* e, uint32_t* id);
KESTRUM_CAPI int qm_coordplane_in_chain(const qm_elemtype* e, uint32_t id);
KESTRUM_CAPI int qm_coordplane_hosted_ids(const qm_elemtype* e, qdarray* ids);

// Position vector formula slot k: 1 x, 2 y, 3 z, 4 count, 5 angle, 6 arc.
KESTRUM_CAPI qfnc_type* qm_posvector_formula(qm_posvector_elem* v, int k);
// 1 for a position vector of a kind the placement pass applies (0, 1, 5 and above 7).
KESTRUM_CAPI int qm_posvector_positions(const qm_elemtype* e);
