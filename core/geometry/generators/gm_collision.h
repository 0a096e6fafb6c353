// The collision test of two models: the segments along which the faces of one cut the faces of the
// other.
#pragma once

#include "geometry/kernel/gm_model.h"

// Makes face models of both models (with their bounding boxes and face normals), tests them with
// gm_facemodel_collision_cmp and frees them; its result, or -2 when memory runs out.
KESTRUM_CAPI int gm_model_collision_cmp(const gm_model* model1, const gm_model* model2, gm_model* result,
                                        gm_point* centre);
// Empties result and writes into it one line (pen 1) for every pair of faces that cut each other.
// Both face models must begin with their box (1191, 1192) and hold each face as a normal (2004)
// directly followed by a polyface of three or four corners. 1 when a pair cuts (centre = the centre of
// the box of the result), 0 when none does (also when the boxes of the models are apart or only touch,
// or a model is empty), -1 after a warning for a malformed face model; lines found before the fault
// stay in result.
KESTRUM_CAPI int gm_facemodel_collision_cmp(const gm_model* faces1, const gm_model* faces2, gm_model* result,
                                            gm_point* centre);
// The two faces of n1 and n2 corners with their unit normals: 1 with the segment along which they cut
// each other appended to result as a line in pen 1 (a segment too short for a line counts too), or 0.
// Faces in parallel planes never cut.
KESTRUM_CAPI int gm_face_collision_segment(const gm_point* corners1, int n1, const gm_point* normal1,
                                           const gm_point* corners2, int n2, const gm_point* normal2,
                                           gm_model* result);
// 2 when the face's outline crosses the plane in two distinct points a and b, else 0.
KESTRUM_CAPI int gm_face_plane_crossing(const gm_point* corners, int n, const gm_point* planePoint,
                                        const gm_point* planeNormal, gm_point* a, gm_point* b);
