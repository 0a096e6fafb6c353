// Builders of the plane faces of node models: polyfaces, poly-arc faces and circular faces.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Every builder appends at the end of the model and returns 0, or -2 when memory ran out. The
// whole-face builders reserve their nodes first, so a failure appends nothing.

// A polyface of three (four) corners: 2001 p1, 2002 p2 (2002 p3), 2003 last; each pen is that of
// the edge leaving its corner, the last one the closing edge.
KESTRUM_CAPI int gm_pface_3(gm_model* m, const gm_point* p1, uint16_t pen1, const gm_point* p2, uint16_t pen2,
                            const gm_point* p3, uint16_t pen3);
KESTRUM_CAPI int gm_pface_4(gm_model* m, const gm_point* p1, uint16_t pen1, const gm_point* p2, uint16_t pen2,
                            const gm_point* p3, uint16_t pen3, const gm_point* p4, uint16_t pen4);

// Single corners; nothing is checked: a face is one start, its middle corners and one end.
KESTRUM_CAPI int gm_pface_startpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_pface_midpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_pface_endpoint(gm_model* m, const gm_point* p, uint16_t pen);

// Poly-arc face corners (2051, 2052, 2054) and the through point of an arc edge (2053, pen 0).
KESTRUM_CAPI int gm_paface_startpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_paface_midpoint(gm_model* m, const gm_point* p, uint16_t pen);
KESTRUM_CAPI int gm_paface_arcpoint(gm_model* m, const gm_point* p);
KESTRUM_CAPI int gm_paface_endpoint(gm_model* m, const gm_point* p, uint16_t pen);

// A disc or an annulus: 2011 centre (inner pen), 2012 unit normal (outer pen), 2013 (inner, outer, 0).
// -1 and nothing appended when inner > outer, outer is below the point tolerance, a radius or the
// centre is not finite or the normal is zero or not finite.
KESTRUM_CAPI int gm_cface(gm_model* m, const gm_point* centre, const gm_point* normal, double inner, double outer,
                          uint16_t innerPen, uint16_t outerPen);
