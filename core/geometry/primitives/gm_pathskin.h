// The skin along a path: a profile swept along a path while it turns, point by point, into a second
// profile.
//
// Nodes: 2615 (pen: pen of the faces), 2616 (pen: skin flags; the unit normal, the X axis of every
// profile frame), the path (a polyline or a curve), the start profile across the path's first point and
// the end profile across its last point (each a polyline, curve or elliptic arc in world coordinates).
// The handlers convert it into a skin of one profile per path point (gm_skin.h): the start profile
// blended towards the end profile by path length, standing in the plane that bisects the path's corner.
// Only the first and last profile lines are drawn; the ones between show as silhouettes. The converted
// skin is never closed nor round.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/primitives/gm_skin.h"

// Appends 2615 and 2616 (the normal made unit). 0, or -2 when memory runs out (nothing appended); the
// caller then appends the path and the two profiles.
KESTRUM_CAPI int gm_skin_with_path(gm_model* model, const gm_point* normal, uint16_t pen, uint16_t flags);
// The conversion of a read path skin (its profiles changed in place) into target: 0 or -1. A path
// whose points all coincide has no length to blend by and is refused.
KESTRUM_CAPI int gm_pathskin_to_skin(gm_skininfo* target, gm_skininfo* pathSkin);

// Handlers (gm_prim_handler.h). The count handlers give 10 (face) or 100 (mesh, surface) when the skin
// cannot be read.
KESTRUM_CAPI int gm_pathskin_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments,
                                          int flags);
KESTRUM_CAPI int gm_pathskin_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments);
KESTRUM_CAPI int gm_pathskin_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments,
                                             int flags);
KESTRUM_CAPI int gm_pathskin_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                        gm_model* shadow, int flags, int selfHide, uint16_t selfHidePen,
                                        int segments, double step);
KESTRUM_CAPI int gm_pathskin_count_face_nodes(const gm_model* source, int* index, int segments, int flags);
KESTRUM_CAPI int gm_pathskin_count_mesh_nodes(const gm_model* source, int* index, int segments);
KESTRUM_CAPI int gm_pathskin_count_surface_nodes(const gm_model* source, int* index, int segments);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_pathskin_row;
