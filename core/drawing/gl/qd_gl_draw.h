// Pictures as OpenGL primitives: the faces of a picture (colours, materials, textures, surface
// groups) and its lines (polylines, arcs, circles in their pens).
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// What a picture holds, reported by qd_gl_draw_faces.
enum : int {
    QD_GL_HAS_LINES = 1,
    QD_GL_HAS_FACES = 2,
    QD_GL_HAS_TRANSPARENT = 4,
    QD_GL_NEEDS_OVERLAY = 8,
};

// Draw modes of an object.
enum : int { QD_GL_NORMAL = 0, QD_GL_SELECTED = 1, QD_GL_GHOST = 2, QD_GL_TEMPORARY = 3 };

// Draws the surface groups of the picture that belong to the pass (0 opaque, 1 transparent, 2 all)
// in the draw mode; ORs the QD_GL_ flags of what the picture holds into *flags.
KESTRUM_CAPI void qd_gl_draw_faces(qd_handle_type* h, const gm_model* picture, int pass, int mode, int* flags);
// Draws the polylines, arcs and circles of the picture in the draw mode's pens.
KESTRUM_CAPI void qd_gl_draw_lines(qd_handle_type* h, const gm_model* picture, int mode);
// The drawing's size for the projection and the subdivision of large quads (at least 1).
KESTRUM_CAPI double qd_gl_drawing_size(const qd_handle_type* h);
