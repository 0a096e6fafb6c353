// The circular collar on a plane: a short circular duct stub that runs from its free end at the duct
// point D along its axis until the axis meets a plane (a wall, ceiling or floor), where the plane cuts
// it; its builder and its generator handlers.
//
// A collar is four nodes: 2561 foot point F, where the axis meets the plane (pen: the collar pen), 2562
// unit plane normal N pointing away from the side of D (pen: collar flags), 2563 the duct point D, 2564
// (diameter, fillet length, 0). The duct-end ring D has S points about D in the plane across the axis
// a = unit(F - D), from the default normal of a; the foot ring holds each of them moved along a onto
// the plane, so the foot is a circle for a straight collar and an ellipse for a tilted one. The fillet
// length is used only by the side view of the edge picture. The conventions of gm_box.h hold.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Collar flags (pen field of node 2562).
constexpr uint16_t GM_CP_COLLAR_END_HIDDEN = 0x01;   // duct end not drawn (pen 99, mesh row invisible)
constexpr uint16_t GM_CP_COLLAR_FOOT_HIDDEN = 0x02;  // foot curve not drawn
constexpr uint16_t GM_CP_COLLAR_END_JOINED = 0x04;   // duct end facing the eye drawn as its half arc
constexpr uint16_t GM_CP_COLLAR_FOOT_BEHIND = 0x40;  // the whole foot seen through the plane in pen 98
constexpr uint16_t GM_CP_COLLAR_AXIS = 0x80;         // edge pictures draw the axis in pen 97
constexpr uint16_t GM_CP_COLLAR_FACETED = 0x100;     // one hiding face per facet instead of the outline

// The collar as its handlers read it. The edge-picture fields (from genFlags on) are filled by
// gm_cp_collar_oblique_ellipse.
struct gm_cp_collar_rec {
    gm_point foot;   // F
    gm_point duct;   // D
    gm_point axis;   // a, unit vector from D to F
    gm_point normal; // N, unit
    double r;        // diameter / 2
    double fillet;   // L
    uint16_t pen;
    uint16_t flags;
    uint16_t genFlags; // the generator's flags word
    double theta;      // angle between a and N
    // The oblique foot ellipse: major direction M, minor direction m, major vector R M, major point
    // F + R M, semi-major R, semi-minor r and the axis ratio r / R.
    gm_point major, minor, majorVector, majorPoint;
    double semiMajor, semiMinor, ratio;
};

// Appends a collar whose axis runs from ductPoint along ductDir to the plane (planePoint, planeNormal).
// -1 and nothing appended for a diameter below the point tolerance (or not a number), a duct point
// closer than the point tolerance to the plane point, a point, a direction or the fillet not finite, or
// a zero direction; -2 and nothing appended when memory runs out; else 0. An axis within 0.1 degree of
// the plane keeps the duct point as its foot.
KESTRUM_CAPI int gm_cp_collar(gm_model* model, const gm_point* planePoint, const gm_point* planeNormal,
                              const gm_point* ductPoint, const gm_point* ductDir, double diameter,
                              double filletLength, uint16_t pen, uint16_t flags);
// Reads the collar at *index and moves the index past its four nodes: 0, or -1 when the header is not
// 2561 or the run does not fit the model. Fills the fields up to flags.
KESTRUM_CAPI int gm_cp_collar_read(const gm_model* model, int* index, gm_cp_collar_rec* rec);
// Fills theta and the foot ellipse of a read collar.
KESTRUM_CAPI void gm_cp_collar_oblique_ellipse(gm_cp_collar_rec* rec);
// The duct-end ring and the foot ring of n points.
void gm_cp_collar_rings(const gm_cp_collar_rec& c, int n, std::vector<gm_point>* end, std::vector<gm_point>* foot);
// The resolution the handlers use: 3 to 64 points per ring.
int gm_cp_collar_segments(int segments);

// Handlers (gm_prim_handler.h). n quads from the duct end to the foot (end and foot edges in the
// collar pen or 99, facet edges 96).
KESTRUM_CAPI int gm_cp_collar_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// A two-row mesh, duct end then foot, each row visible unless its flag hides it; generator flag 0x1000
// closes the rows by the flag.
KESTRUM_CAPI int gm_cp_collar_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments,
                                           int flags);
// A closed grid surface of the foot row and the duct-end row, normals radial from the axis.
KESTRUM_CAPI int gm_cp_collar_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The silhouette lines, duct end and foot as the eye sees them (the view along the axis, the side
// view with its fillets, or a general view) and the hiding faces. Generator flag 0x01 draws the hidden
// halves in pen 98. -1 for a collar tilted more than 80 degrees against the plane normal.
KESTRUM_CAPI int gm_cp_collar_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                         gm_model* shadow, int segments, double step, int flags);
// Maps the collar through cs in place; the diameter and fillet follow the shorter mapped cross axis.
KESTRUM_CAPI int gm_cp_collar_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_cp_collar_row;
