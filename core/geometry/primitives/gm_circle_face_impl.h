// What the handlers of the sector, segment and ring-sector faces share (not exported).
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

namespace gmcircle {

// The arc of a circle face as its nodes give it, with the pens of its first four nodes.
struct Arc {
    gm_point c, n, s, e;
    uint16_t pen[4];
    double thickness = 0;  // ring sectors
    uint16_t sideMode = 0; // ring sectors
};

// Reads the face of the given node count at *index and moves the index past it; false for a run cut
// by the model's end.
bool take(const gm_model* m, int* index, int nodes, Arc* a);

// How an eye sees an arc's plane: edge-on within 0.1 degree or not, and, edge-on, the side vector
// w = unit(dir x n) with the angles of start and end from w towards dir (0 .. 2 pi; the half towards
// the eye lies between pi and 2 pi).
struct View {
    gm_point dir;
    bool edgeOn;
    gm_point w;
    double as, ae;
};
View viewOf(const Arc& a, const gm_eyeinfo* eye);
// The angle of p about the centre in the view's frame.
double angleOf(const View& v, const gm_point& c, const gm_point& p);
// The chord s-e lies on the side of the arc nearer to the eye: the middle of the arc from as to ae
// lies in the far half (0 .. pi).
bool chordFacesEye(double as, double ae);

// Maps a circle face of the given node count through cs (gm_sectorface_scale).
int scaleFace(gm_model* model, int* index, const gm_cs* cs, int direction, int nodes);

} // namespace gmcircle
