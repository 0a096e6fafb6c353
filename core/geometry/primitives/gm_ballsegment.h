// The ball segment: a spherical cap over a circular base, open at the base, optionally cut flat near its
// top by a circular opening; its builders and its generator handlers.
//
// A segment is four nodes: 2571 base centre P (pen: the base pen, edges of the base circle), 2572 unit
// axis D from the base towards the top (pen: the body pen, outline of the dome), 2573 unit reference
// normal N, perpendicular to D, the start axis of every ring (pen: segment flags), 2574 base radius a,
// height h, cut radius c, 0 for none (pen: the cut pen, edges of the cut circle). Pen 99 in any of the
// three pen fields leaves those edges undrawn. Read back, the segment lies on the sphere of radius
// R = (a^2 + h^2) / (2h) about S = P + D (h - R); the cut circle lies at height hc above P.
// The conventions of gm_box.h hold.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Segment flags (pen field of node 2573).
constexpr uint16_t GM_BALLSEG_FINE_PROFILE = 0x01; // profile at 2n segments (rings keep n points)
constexpr uint16_t GM_BALLSEG_FACET_HIDING = 0x100; // hiding faces facet by facet; axial views keep the cut circle

struct gm_ballsegment_data {
    gm_point base;      // P
    gm_point direction; // D
    gm_point normal;    // N
    double a, h, c;     // base radius, height, cut radius (0: none, also when above a - tolerance)
    uint16_t basePen, bodyPen, cutPen, flags;
    // Derived.
    double sphereRadius; // R
    gm_point sphereCentre; // S
    double cutHeight;    // hc
    gm_point cutCentre;  // T
};

// One latitude ring of the profile.
struct gm_ballsegment_ring {
    gm_point centre;
    double radius;
};

// Appends a cut segment: -1 and nothing appended for a base radius or height below the point tolerance
// (or not a number), a cut radius above the base radius less the point tolerance, a point that is not
// finite, or a zero or non-finite direction or normal; -2 and nothing appended when memory runs out;
// else 0. A height above the base radius is stored as the base radius (at most a hemisphere); a null
// normal stands for the default normal of the direction.
KESTRUM_CAPI int gm_ballsegment_cutted(gm_model* model, const gm_point* base, const gm_point* direction,
                                       const gm_point* normal, double baseRadius, double height, double cutRadius,
                                       uint16_t basePen, uint16_t bodyPen, uint16_t cutPen, uint16_t flags);
// The same without a cut (cut radius 0, cut pen 99).
KESTRUM_CAPI int gm_ballsegment(gm_model* model, const gm_point* base, const gm_point* direction,
                                const gm_point* normal, double baseRadius, double height, uint16_t basePen,
                                uint16_t bodyPen, uint16_t flags);
// Reads the segment whose header is at index with its derived quantities: 0, or -1 when its four nodes
// do not fit the model.
KESTRUM_CAPI int gm_ballsegment_read(const gm_model* model, int index, gm_ballsegment_data* seg);

// The profile's rings at segs segments per circle (at most segs / 2 + 4 of them, written up to room):
// ring 0 is the base, the last the apex (radius 0) or the cut circle. Returns the number of rings.
KESTRUM_CAPI int gm_ballsegment_profile(const gm_ballsegment_data* seg, int segs, gm_ballsegment_ring* rings,
                                        int room);
// The same as a list.
inline std::vector<gm_ballsegment_ring> gm_ballsegment_profile_rings(const gm_ballsegment_data& seg, int segs)
{
    std::vector<gm_ballsegment_ring> rings(static_cast<size_t>(segs > 16 ? segs : 16) / 2 + 4);
    const int n = gm_ballsegment_profile(&seg, segs, rings.data(), static_cast<int>(rings.size()));
    rings.resize(static_cast<size_t>(n < static_cast<int>(rings.size()) ? n : static_cast<int>(rings.size())));
    return rings;
}

// Handlers (gm_prim_handler.h). Triangles at the apex (or quads to the cut circle) and quads between the
// rings, facet edges 96, the base edges in the base pen and the cut edges in the cut pen.
KESTRUM_CAPI int gm_ballsegment_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// One mesh from the apex (or cut circle) row down to the base ring.
KESTRUM_CAPI int gm_ballsegment_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments,
                                             int flags);
// One closed grid surface of the same rows with the sphere's normals.
KESTRUM_CAPI int gm_ballsegment_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The base circle, the dome's silhouette and the cut circle as the eye sees them, and hiding faces.
// Generator flags are not read.
KESTRUM_CAPI int gm_ballsegment_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
                                           gm_model* edges, gm_model* shadow, int segments, double step);
// The face nodes of the face model at n segments.
KESTRUM_CAPI int gm_ballsegment_count_face_nodes(const gm_model* source, int* index, int segments);
// Maps the segment through cs in place.
KESTRUM_CAPI int gm_ballsegment_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_ballsegment_row;
