// The skin: a surface lofted through a sequence of profiles, its builder, its working records and its
// generator handlers.
//
// A skin is a header 2611 (pen: skin flags; x: profile count n, y: pen of the faces, z: points per
// profile m, 0 for automatic) followed by n profile node groups: a polyline 1001 ... 1003, a curve
// (2070) 2071 ... 2074 with arc points 2073, or an elliptic arc 1011 ... 1014. Every handler reads the
// skin into a gm_skininfo, tessellates the profiles and gives them all m points, and writes the grid:
// profile after profile (rows), point index after point index (columns). The line through the points
// of one index of consecutive profiles is a seam. The skin along a path (gm_pathskin.h) is converted
// into such a record as well.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Skin flags (pen field of the header).
constexpr uint16_t GM_SKIN_FIRST_SEAM_HIDDEN = 0x01;
constexpr uint16_t GM_SKIN_INNER_SEAMS_SOFT = 0x02;
constexpr uint16_t GM_SKIN_LAST_SEAM_HIDDEN = 0x04;
constexpr uint16_t GM_SKIN_SELF_HIDDEN = 0x08;
constexpr uint16_t GM_SKIN_PROFILE_SILHOUETTES = 0x10;
constexpr uint16_t GM_SKIN_SEAM_SILHOUETTES = 0x20;
constexpr uint16_t GM_SKIN_ROUND = 0x40;
constexpr uint16_t GM_SKIN_TRIANGLES = 0x80;
constexpr uint16_t GM_SKIN_CLOSED = 0x100;
constexpr uint16_t GM_SKIN_CORNER_SEAMS = 0x200;
constexpr uint16_t GM_SKIN_QUADRILATERALS = 0x400;

// Point marks: only corner against the rest matters to edge pictures.
constexpr uint8_t GM_SKIN_MARK_CORNER = 1;
constexpr uint8_t GM_SKIN_MARK_SMOOTH = 2;
constexpr uint8_t GM_SKIN_MARK_ARC = 3;
constexpr uint8_t GM_SKIN_MARK_INSERTED = 4;

// One profile of a skin (heap, owned by its skin record). points and marks grow together.
struct gm_skinprofile {
    gm_skinprofile* next;
    gm_skinprofile* previous;
    uint16_t kind;       // 0 point profile (polyline or curve), 1 elliptic arc
    uint16_t pen;        // pen of the profile line; 99 invisible
    uint8_t closed;
    uint8_t hasArcs;
    gm_point centre;     // arc centre; a point profile's first point (mean point in a one-profile skin)
    gm_point normal;     // arc normal; (0, 0, 1) for a point profile unless computed
    gm_point majorAxis;
    double startAngle, endAngle, sweep;
    double axisRatio;
    int32_t count, capacity;
    gm_point* points;
    uint8_t* marks;
};

// The working record of one skin for one handler call (on the caller's stack, zeroed before reading).
struct gm_skininfo {
    int16_t profileCount;
    uint16_t pen;
    uint16_t flags;
    int32_t smallestCount, largestCount;
    uint32_t headerCount;
    uint32_t pointCount;   // m after preparation; in a counting reading the total estimate
    int32_t segments;
    double step;
    uint8_t pathSkin, hasCurvedProfile, hasArcContent, hasPointProfile, hasClosedProfile, closed, automaticCount,
        round, prepared, planarity;
    gm_point pathNormal;
    gm_skinprofile* pathProfile;
    gm_skinprofile* firstProfile;
};

// Builder: appends the header (pen field flags; x profiles, y pen, z points, at most 32000). 0, or the
// append's failure (-2): the caller then appends the profiles' node groups. points is a full int so
// that a count beyond the 16-bit range is capped rather than wrapped.
KESTRUM_CAPI int gm_skin(gm_model* model, int16_t profiles, int points, int16_t pen, uint16_t flags);

// Handlers (gm_prim_handler.h). Counting handlers give 10 for a skin that cannot be read.
KESTRUM_CAPI int gm_skin_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments, int flags);
KESTRUM_CAPI int gm_skin_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_skin_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments,
                                         int flags);
// Lines of the visible profiles and seams and silhouettes, hiding faces into shadow; with selfHide and
// skin flag 0x08 the skin is hidden against its own faces (hidden lines in selfHidePen).
KESTRUM_CAPI int gm_skin_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                    gm_model* shadow, int flags, int selfHide, uint16_t selfHidePen, int segments,
                                    double step);
KESTRUM_CAPI int gm_skin_count_face_nodes(const gm_model* source, int* index, int segments, int flags);
KESTRUM_CAPI int gm_skin_count_mesh_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_skin_count_surface_nodes(const gm_model* source, int* index, int segments);

// Record operations. Results: 0, -1 malformed or refused, -2 out of memory.
// Reads the skin or path skin whose header is at *index and leaves *index after the last node read.
// A counting reading stores no profile and leaves the estimated total of points in pointCount.
KESTRUM_CAPI int gm_skin_read(gm_skininfo* skin, const gm_model* model, int* index, int segments, double step,
                              int counting);
KESTRUM_CAPI int gm_skinprofile_read(gm_skinprofile* profile, const gm_model* model, int* index, double step);
// The point estimate of the profile node group at *index (moved past it); -1 when malformed.
KESTRUM_CAPI int gm_skinprofile_count_points(const gm_model* model, int* index, int segments, double step,
                                             uint8_t* hasArcs);
// Tessellates and gives every profile the same number of points, once.
KESTRUM_CAPI int gm_skin_prepare(gm_skininfo* skin);
// An elliptic arc into count points (count below 3: as the step needs); a point profile loses its
// repeated points. -1 when fewer than 2 points are left.
KESTRUM_CAPI int gm_skinprofile_tessellate(gm_skinprofile* profile, int count, double step);
// Inserts points into the profile (fewer points than the reference) where no point found a partner.
KESTRUM_CAPI int gm_skinprofile_match(const gm_skinprofile* reference, gm_skinprofile* profile);
// Inserts midpoints of the longest segments until the profile holds count points.
KESTRUM_CAPI int gm_skinprofile_refine(gm_skinprofile* profile, int count);
KESTRUM_CAPI void gm_skinprofile_centroid(gm_skinprofile* profile);
// Unit segment directions: out[i] from point i to i + 1; out[count - 1] repeats the last one for a
// point profile; an elliptic arc gives its end tangents in out[count - 1] and out[count].
KESTRUM_CAPI int gm_skinprofile_directions(const gm_skinprofile* profile, gm_point* out, int room);
// Three elliptic-arc profiles become the profiles of a doubly curved surface.
KESTRUM_CAPI int gm_skin_make_round(gm_skininfo* skin);
KESTRUM_CAPI int gm_skin_is_planar(gm_skininfo* skin);
// Copies the profiles from start on into run up to end (1) or to the next visible profile (0).
KESTRUM_CAPI int gm_skin_take_run(const gm_skininfo* skin, gm_skininfo* run, gm_skinprofile* start,
                                  const gm_skinprofile* end, gm_skinprofile** next);
KESTRUM_CAPI int gm_skin_emit_faces(gm_skininfo* skin, gm_model* target);
KESTRUM_CAPI int gm_skin_emit_mesh(gm_skininfo* skin, gm_model* target);
KESTRUM_CAPI int gm_skin_emit_surface(gm_skininfo* skin, gm_model* target);
// Lines and hiding faces as the eye sees the skin (edges or shadow may be null).
KESTRUM_CAPI int gm_skin_emit_edgepic(gm_skininfo* skin, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                                      int selfHide, uint16_t selfHidePen);
KESTRUM_CAPI int gm_skin_face_node_count(gm_skininfo* skin);
// Free every profile (and the path profile); reset also zeroes the record.
KESTRUM_CAPI void gm_skin_release(gm_skininfo* skin);
KESTRUM_CAPI void gm_skin_reset(gm_skininfo* skin);

// Profile storage. A failed growth drops both arrays (capacity 0, -2); an append that cannot grow
// skips the point.
KESTRUM_CAPI gm_skinprofile* gm_skinprofile_create(void);
KESTRUM_CAPI void gm_skinprofile_free(gm_skinprofile* profile, int alsoItself);
KESTRUM_CAPI int gm_skinprofile_reserve(gm_skinprofile* profile, int room);
KESTRUM_CAPI int gm_skinprofile_add_point(gm_skinprofile* profile, const gm_point* point, uint8_t mark);
// An index outside 0 .. count - 1 appends.
KESTRUM_CAPI int gm_skinprofile_insert_point(gm_skinprofile* profile, int index, const gm_point* point, uint8_t mark);
KESTRUM_CAPI int gm_skinprofile_copy(gm_skinprofile* target, const gm_skinprofile* source);
KESTRUM_CAPI int gm_skin_append_profile_copy(gm_skininfo* skin, const gm_skinprofile* profile);
// Move centre, normal, an arc's major axis and the points into cs.
KESTRUM_CAPI void gm_skinprofile_to_cs(gm_skinprofile* profile, const gm_cs* cs);
KESTRUM_CAPI void gm_skin_to_cs(gm_skininfo* skin, const gm_cs* cs);
// Moves each point along direction onto the plane; -1 when some point's line is parallel to it.
KESTRUM_CAPI int gm_skinprofile_project_to_plane(gm_skinprofile* profile, const gm_point* planePoint,
                                                 const gm_point* planeNormal, const gm_point* direction);
KESTRUM_CAPI gm_skinprofile* gm_skin_first_visible_profile(const gm_skininfo* skin);
KESTRUM_CAPI gm_skinprofile* gm_skin_last_profile(const gm_skininfo* skin);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_skin_row;
