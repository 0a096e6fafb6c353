// The sub-model placement: puts an embedded model, given its own parameter values and material
// colours, recalculated and drawn at every build, into the placing model by an origin, a direction
// and an angle. It is also the axis of the sector arrays of position vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kestrum_api.h"
#include "model/engine/qm_element.h"

enum : uint16_t { QM_ELEM_PLACEMENT = 329 };

#pragma pack(push, 1)
// One parameter assignment: sub-model parameter name = a number or a placing-model parameter name.
struct qm_placement_assign {
    char name[6];
    char value[11];
};
// One material mapping: the sub-model's material takes the look of the placing model's.
struct qm_placement_map {
    int16_t sub_material;
    int16_t material;
};
#pragma pack(pop)
static_assert(sizeof(qm_placement_assign) == 17, "assignment item");
static_assert(sizeof(qm_placement_map) == 4, "mapping item");

struct qm_placement_elem {
    qm_elemtype head;
    gm_point stored_origin;
    gm_point origin;
    gm_point stored_direction;
    gm_point direction;
    int32_t submodel_id;
    float stored_angle;
    float angle;
    qdarray assignments;   // qm_placement_assign
    qdarray mappings;      // qm_placement_map
    char vis_param[6];
    char angle_text[6];
};

KESTRUM_CAPI void qm_placement_register(qm_elemdesctype* desc);
// The working (stored) origin, direction and x axis of a placement; each output may be null. false
// when the element is not a placement.
KESTRUM_CAPI bool qm_placement_get_working(const qm_elemtype* e, gm_point* origin, gm_point* direction,
                                           gm_point* xAxis);
KESTRUM_CAPI bool qm_placement_get_stored(const qm_elemtype* e, gm_point* origin, gm_point* direction,
                                          gm_point* xAxis);
// The assignment text name=value;... into list (emptied first): what parses before a fault stays.
KESTRUM_CAPI void qm_placement_parse_assignments(const char* text, qdarray* list);
// The mapping text a=b;... into list (emptied first): columns that do not parse are skipped.
KESTRUM_CAPI void qm_placement_parse_mapping(const char* text, qdarray* list);
