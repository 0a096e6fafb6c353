// The extrusion limiter: the plane of a curve or the round duct of another extrusion that ends
// the walls of an extrusion, and the projection of profile points and edges onto it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kernel/gm_model.h"
#include "model/solids/qm_solid.h"

// Most sample points across a limiting duct.
constexpr int QM_LIMITER_SAMPLES = 64;

struct qm_extrusion_limiter {
    uint8_t kind;            // 0 none, 1 plane, 2 round duct
    gm_point point;          // a point of the plane, or the duct axis point
    gm_point axis;           // duct: unit axis
    gm_point normal;         // plane: unit normal; duct: unit side direction across the duct
    gm_point samples[QM_LIMITER_SAMPLES];  // duct: positions of its facet edges across it
    int16_t sample_count;
    double radius;
    gm_point direction;      // unit extrusion direction
    double length;           // greatest wall height
    double height_floor;     // smallest wall height
    double tolerance;
};

// True when the extrusion is limited; the limiter is filled from the Solid's reference.
bool qm_limiter_setup(qm_extrusion_limiter* l, const pyrrin_datatype* m, const qm_solid* s, const qdarray* path,
                      const gm_point* direction);
// The top point above p; true when p reaches the limiting surface within the length.
bool qm_limiter_project_point(const qm_extrusion_limiter* l, const gm_point* p, gm_point* top);
// Appends the bottom and top points where the edge a-b crosses the limiter's facets, then b and
// its top point; true when b reaches the surface.
bool qm_limiter_project_edge(const qm_extrusion_limiter* l, const gm_point* a, bool aReached, const gm_point* b,
                             std::vector<gm_point>* bottoms, std::vector<gm_point>* tops);
// The walls of a limited extrusion.
void qm_extrusion_limited_walls(const pyrrin_datatype* m, const qm_extrusion_limiter* l, const qdarray* path,
                                bool closed, bool isCircle, const qm_solid* s, const gm_point* direction, uint16_t pen,
                                bool startHidden, bool endHidden, gm_model* out, int* materialState,
                                double tolerance);
