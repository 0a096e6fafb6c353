// The elbow: the bend of a circular duct between two straight legs, its builder and its handlers.
//
// An elbow is four nodes: 2541 the point P where the leg axes meet (pen: the elbow pen), 2542 unit
// direction dir1 from P towards end 1 (pen: elbow flags), 2543 unit direction dir2 towards end 2,
// 2544 diameter D, tangent length T, 0. The end centres are E1 = P + T dir1 and E2 = P + T dir2; the
// centre line is the circular arc tangent to both legs there. The conventions of gm_box.h hold.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Elbow flags (pen field of node 2542).
constexpr uint16_t GM_ELBOW_END1_HIDDEN = 0x01;   // rim of end 1 not drawn (pen 99, mesh first row hidden)
constexpr uint16_t GM_ELBOW_END2_HIDDEN = 0x02;   // rim of end 2 not drawn
constexpr uint16_t GM_ELBOW_END1_JOINED = 0x04;   // end 1 facing the viewer: half its rim instead of a circle
constexpr uint16_t GM_ELBOW_END2_JOINED = 0x08;   // the same for end 2
constexpr uint16_t GM_ELBOW_AXIS = 0x80;          // edge pictures add the centre-line arc in pen 97
constexpr uint16_t GM_ELBOW_END1_BACK = 0x200;    // edge pictures add the hidden part of end 1's rim in pen 98
constexpr uint16_t GM_ELBOW_END2_BACK = 0x400;    // the same for end 2

// The most stations of a centre line: the ring count is at most this.
constexpr int GM_ELBOW_MAX_RINGS = 10;

struct gm_elbow_data {
    gm_point point; // P
    gm_point dir1, dir2;
    double diameter, tangent;
    uint16_t pen;
    uint16_t flags;
};

// Appends an elbow: -1 and nothing appended for a diameter or tangent length below the point
// tolerance (or not a number) or a size, the point or a direction that is not finite; -2 and nothing
// appended when memory runs out; else 0. The directions are stored as unit vectors; nothing checks
// that they are independent (the handlers refuse them).
KESTRUM_CAPI int gm_elbow(gm_model* model, const gm_point* point, const gm_point* dir1, const gm_point* dir2,
                          double diameter, double tangentLength, uint16_t pen, uint16_t flags);
// Advances *index by 4 and copies the elbow's values out (the directions as stored): 0, or -1 when
// the run passes the model's end.
KESTRUM_CAPI int gm_elbow_read(const gm_model* model, int* index, gm_elbow_data* elbow);

// The count stations of the centre line from end 1 to end 2, equally spaced in angle about the bend
// centre, with their directions along the line; the bend centre, bend radius and opening angle are
// written out. 0; -1 for a count below 3, a tangent length or bend radius below the point tolerance;
// -2 for an opening angle outside 3.6 .. 179.5 degrees.
KESTRUM_CAPI int gm_elbow_centreline(const gm_point* point, const gm_point* dir1, const gm_point* dir2,
                                     const gm_point* bendNormal, double tangentLength, gm_point* centre,
                                     gm_point* points, gm_point* directions, double* bendRadius, double* angle,
                                     int count);
// The number of cross-section stations along the bend: 5 up to a diameter equal to the tangent
// length, more for longer bends, at most GM_ELBOW_MAX_RINGS.
KESTRUM_CAPI int gm_elbow_ring_count(double diameter, double tangentLength);

// Handlers (gm_prim_handler.h). Each returns -1, and the count 0, for an elbow whose centre line
// cannot be built. Faces: one tube segment between each two stations, the end rims in the elbow pen
// (99 when hidden), the seams 99 and the lengthwise edges 96.
KESTRUM_CAPI int gm_elbow_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// One mesh of the stations' rings, each starting on the bend normal; generator flag 0x1000 closes the
// rows by the flag.
KESTRUM_CAPI int gm_elbow_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments, int flags);
// A closed grid surface whose rows run from end 2 to end 1.
KESTRUM_CAPI int gm_elbow_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_elbow_count_face_nodes(const gm_model* source, int* index, int segments);
// Maps the elbow through cs in place: the tangent length follows the shorter mapped leg, the
// diameter the shortest mapped cross direction.
KESTRUM_CAPI int gm_elbow_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// The view of one elbow from an eye, as its edge picture is drawn: the record's bend normal c always
// points towards the viewer (the legs and their flag bits are exchanged when needed); h, k and g
// are the picture's across, bend-plane and up directions; beta1 and beta2 the angles of the end
// radii in the (h, k) frame and code1, code2 their octant codes.
struct gm_elbow_view {
    gm_elbow_data e;
    int segments;
    double step;
    bool side, plan;
    gm_point v, c, h, k, g;
    double gamma;
    bool f4, f8, h1, h2, v1, v2;
    double r;
    gm_point e1, e2, w, m;
    double alpha, rho;
    double beta1, beta2;
    int code1, code2;
};

// The station capacity of the general picture, both end stations included.
constexpr int GM_ELBOW_MAX_STATIONS = 50;

// The octant code of an angle in -pi..pi with the angle tolerance tol: even codes on the axes (0 at
// +-pi, 2 at -pi/2, 4 at 0, 6 at pi/2), odd ones between them.
KESTRUM_CAPI int gm_angle_octant(double angle, double tol);
// Fills the derived fields from the elbow and the eye: 0, -2 for an opening angle outside 3.6 ..
// 179.5 degrees, -1 for a bend radius below the point tolerance.
KESTRUM_CAPI int gm_elbow_view_prepare(gm_elbow_view* view, const gm_eyeinfo* eye);
// The outline and end rims seen from the eye, with the hiding faces of the tube. Generator flag 0x01
// adds the hidden parts of the rims in pen 98. -1 for a cut run or a bend that cannot be built.
KESTRUM_CAPI int gm_elbow_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow, int segments, double step, int flags);
// The stations of the general view's silhouettes from end 1 to end 2: station angles, outer and inner
// silhouette points and whether the inner one is seen (not folded away). At most capacity stations
// (at least 2), the two ends included: a walk that would need more stops early and joins end 2.
// Returns the number of stations.
KESTRUM_CAPI int gm_elbow_silhouette_walk(const gm_elbow_view* view, double* angles, gm_point* outer,
                                          gm_point* inner, int* visible, int capacity);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_elbow_row;
