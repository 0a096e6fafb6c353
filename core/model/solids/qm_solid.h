// The Solid element: a closed body made from profile curves (an extrusion, a blend, a revolve, a
// sweep or a swept blend), the operations its builders share, and the builders' entry points.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"
#include "model/curves/qm_curve.h"
#include "model/engine/qm_element.h"

class CGmPointArray;

enum qm_solid_kind : uint16_t {
    QM_SOLID_EXTRUSION = 0,
    QM_SOLID_BLEND = 1,
    QM_SOLID_REVOLVE = 2,
    QM_SOLID_SWEEP = 3,
    QM_SOLID_SWEPT_BLEND = 4,
};

// Solid flags.
enum : uint16_t {
    QM_SOLID_END_CAP = 1,
    QM_SOLID_START_CAP = 2,
    QM_SOLID_END_OUTLINE_HIDDEN = 4,
    QM_SOLID_START_OUTLINE_HIDDEN = 8,
    QM_SOLID_CONSTRUCTION = 16,
    QM_SOLID_REVERSE = 32,
    QM_SOLID_NO_DUCT_FLAG = 64,
};

// One profile: the curve's id and the curve once references are resolved.
struct qm_solid_profile {
    int32_t id;
    qm_elemtype* element;
};

struct qm_solid {
    qm_elemtype head;
    uint16_t kind;
    uint16_t flags;
    int16_t end_cap_material;
    int16_t start_cap_material;
    uint16_t limit_mode;     // extrusions: 0 free, 1 up to a curve's plane, 2 up to a round Solid
    float stored_value;      // extrusion length or revolve angle in degrees
    float value;             // the stored value or the named parameter's
    qdarray profiles;        // qm_solid_profile
    int32_t ref_id;          // limiting element, axis or path
    qm_elemtype* ref;
    char value_name[6];
    char vis_name[6];
};

// A profile or path of a Solid as qm_solid_get_profile_path gives it; the items go with it.
struct qm_solid_path {
    qdarray items;
    bool closed = false;
    bool isCircle = false;
    bool hasArcs = false;
    uint16_t pen = 1;
    gm_point normal = {0, 0, 1};
    qm_solid_path() { qdarray_init(&items, sizeof(qm_pathitem)); }
    ~qm_solid_path() { qdarray_free(&items); }
    qm_solid_path(const qm_solid_path&) = delete;
    qm_solid_path& operator=(const qm_solid_path&) = delete;
    // Profile index, or the reference curve for a negative index: true when it gives a path.
    bool fetch(const pyrrin_datatype* m, const qm_solid* s, int index);
};

KESTRUM_CAPI void qm_solid_register(qm_elemdesctype* desc);
// Sets the member mark of the Solid's profiles and reference curve; other elements are left alone.
KESTRUM_CAPI void qm_solid_mark_members(qm_elemtype* e, uint8_t value);

// The build dispatch: -1 only for a Solid without profiles; a builder that fails adds nothing.
KESTRUM_CAPI int qm_solid_build(qm_elemtype* e, gm_model* out, pyrrin_datatype* m);

// Segments of a full turn in the model's resolution, and the angle of one segment.
KESTRUM_CAPI int qm_solid_segments(const pyrrin_datatype* m);
KESTRUM_CAPI double qm_solid_angle_step(const pyrrin_datatype* m);

// The path of profile index (a negative index: the reference curve): 0, or -1 with closed,
// isCircle and hasArcs false, pen 1 and normal (0, 0, 1) when it is not a curve.
KESTRUM_CAPI int qm_solid_get_profile_path(const pyrrin_datatype* m, const qm_solid* s, int index, bool* closed,
                                           bool* isCircle, bool* hasArcs, uint16_t* pen, gm_point* normal,
                                           qdarray* path);
// The path as points with a parallel array of corner flags (1 corner, 0 smooth); both emptied first.
// flags may be null.
KESTRUM_API void qm_solid_sample_path(const qdarray* path, const gm_point* normal, CGmPointArray* points,
                                      qdarray* flags, int segments);
KESTRUM_CAPI int qm_solid_add_outline(const qdarray* path, const gm_point* normal, uint16_t pen, bool isCircle,
                                      bool closed, gm_model* out);
KESTRUM_CAPI int qm_solid_cap_face(const pyrrin_datatype* m, const qdarray* path, const gm_point* normal,
                                   gm_model* out);
// A face over the points in convex parts: 0, or -1 for fewer than three points or more than
// QM_CURVE_POINTS_MAX (which also refuses the picture being built).
KESTRUM_API int qm_solid_polygon_face(const pyrrin_datatype* m, const CGmPointArray& points, const gm_point* normal,
                                      gm_model* out);
KESTRUM_CAPI void qm_solid_set_pen(const pyrrin_datatype* m, int material, int* state, const qm_solid* s,
                                   gm_model* out);
KESTRUM_CAPI int qm_solid_get_direction(const qm_solid* s, gm_point* out);
KESTRUM_CAPI int qm_solid_get_circle_extrusion(const qm_solid* s, gm_point* centre, gm_point* direction,
                                               double* radius, int32_t* id);
// Appends the reference id, then each profile id, to an array of int32 items.
KESTRUM_CAPI void qm_solid_list_refs(const qm_solid* s, qdarray* ids);

// The extrusion builder: 0, or -1 when its profile gives no path.
KESTRUM_CAPI int qm_extrusion_build(pyrrin_datatype* m, qm_solid* s, gm_model* out);
// The walls of a profile that is not a circle, each path item's walls in the material of its value a.
void qm_extrusion_walls(const pyrrin_datatype* m, const qdarray* path, bool closed, const qm_solid* s,
                        const gm_point* direction, uint16_t pen, bool startHidden, bool endHidden, gm_model* out,
                        int* materialState, double tolerance);
// The duct of a circle profile (path item 0 a circle centre), with its own start and end faces as asked.
void qm_extrusion_duct(const pyrrin_datatype* m, const qdarray* path, bool startFace, bool endFace,
                       const qm_solid* s, const gm_point* direction, uint16_t pen, bool startHidden, bool endHidden,
                       gm_model* out, int* materialState);

// The revolve builder: 0, or -1 when the axis or profile is unusable or the profile touches the axis.
KESTRUM_CAPI int qm_revolve_build(pyrrin_datatype* m, qm_solid* s, gm_model* out);
// A circular duct of radius r bent about the axis (bendCentre, axis) from startCentre by angle
// radians, in pieces of at most 90 degrees: 0, or -1 below one degree or when a piece fails.
KESTRUM_CAPI int qm_revolve_elbows(const gm_point* bendCentre, const gm_point* axis, const gm_point* startCentre,
                                   double r, double angle, uint16_t pen, bool startHidden, bool endHidden,
                                   gm_model* out, gm_point* startDir, gm_point* endCentre, gm_point* endDir);
// The skin of sampled profile points turned about the axis line by angle radians: 0, or -1 when
// a point lies on the axis. endPoints, when given, receives each point's turned position.
KESTRUM_API int qm_revolve_skin(const CGmPointArray& points, const qdarray* flags, bool closed, bool hasArcs,
                                const gm_point* axisPoint, const gm_point* axis, double angle, uint16_t pen,
                                bool startHidden, bool endHidden, gm_model* out, double tolerance,
                                CGmPointArray* endPoints);

// The blend: a skin between profiles 0 and 1, with their outlines and the requested caps.
KESTRUM_CAPI int qm_blend_build(pyrrin_datatype* m, qm_solid* s, gm_model* out);
// The swept blend: a skin along the path curve from profile 0 into profile 1.
KESTRUM_CAPI int qm_sweptblend_build(pyrrin_datatype* m, qm_solid* s, gm_model* out);
// 1 when the curve can serve as a sweep path (a polyline of two or more points without arcs),
// else 0 with error -1 not a curve, -2 a circle, -3 too few points, -4 an arc, -5 another shape.
KESTRUM_CAPI int qm_solid_check_path(const qm_elemtype* curve, int* error);
// Where the family description places a swept profile: 0, or -1 (origin 0, normal X, x direction Z).
KESTRUM_CAPI int qm_solid_get_sweep_location(const pyrrin_datatype* m, const qm_solid* s, gm_point* origin,
                                             gm_point* profileNormal, gm_point* xDirection);

// The sweep: profile 0 carried along the path curve, mitred at plain corners and bent at rounded ones.
KESTRUM_CAPI int qm_sweep_build(pyrrin_datatype* m, qm_solid* s, gm_model* out);
