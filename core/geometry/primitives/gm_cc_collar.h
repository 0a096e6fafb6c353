// The circular collar on a circular duct: a short cylinder about a branch axis from a rim circle down to
// the curve where it meets the duct's surface (its foot); its builder and its generator handlers.
//
// A collar is five nodes: 2531 a point M on the duct's axis (pen: the collar pen), 2532 unit duct axis
// Dm (pen: collar flags), 2533 centre Bp of the rim circle, 2534 unit branch direction Db from the duct
// towards the rim, 2535 duct diameter dm, collar diameter db, foot fillet t. The rim ring has n points
// about Bp with radius db/2 and normal Db, from the default normal of Db; foot point k is where the line
// through rim point k along Db meets the duct's cylinder (M, Dm, dm). The duct itself is not part of the
// collar. The fillet t is used only in the side view. The conventions of gm_box.h hold.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Collar flags (pen field of node 2532).
constexpr uint16_t GM_COLLAR_RIM_HIDDEN = 0x01;    // rim circle not drawn
constexpr uint16_t GM_COLLAR_FOOT_HIDDEN = 0x02;   // foot curve not drawn
constexpr uint16_t GM_COLLAR_RIM_JOINED = 0x04;    // rim joined to a further part: only its visible half
constexpr uint16_t GM_COLLAR_RIM_BEHIND = 0x08;    // seen along the axis from the duct side the rim is hidden
constexpr uint16_t GM_COLLAR_RIM_DASHED = 0x200;   // hidden halves of the rim in pen 98
constexpr uint16_t GM_COLLAR_FOOT_DASHED = 0x400;  // hidden part of the foot (and a rim behind the duct) in 98

struct gm_cc_collar_data {
    gm_point mainPoint;       // M
    gm_point mainDirection;   // Dm
    gm_point branchPoint;     // Bp
    gm_point branchDirection; // Db
    double mainDiameter, branchDiameter, fillet;
    uint16_t pen;
    uint16_t flags;
};

// Appends a collar: -1 and nothing appended for a diameter below the point tolerance (or not a number),
// the two points closer than the point tolerance, a point or the fillet not finite, or a zero or
// non-finite direction; -2 and nothing appended when memory runs out; else 0. Both directions are
// stored as unit vectors, the branch direction turned to point away from the duct's axis.
KESTRUM_CAPI int gm_cc_collar(gm_model* model, const gm_point* mainPoint, const gm_point* mainDirection,
                              double mainDiameter, const gm_point* branchPoint, const gm_point* branchDirection,
                              double branchDiameter, double footFillet, uint16_t pen, uint16_t flags);
// Reads the collar whose header is at index: 0, or -1 when its five nodes do not fit the model.
KESTRUM_CAPI int gm_cc_collar_read(const gm_model* model, int index, gm_cc_collar_data* collar);
// The rim ring and the foot points at n segments.
void gm_cc_collar_rings(const gm_cc_collar_data& c, int n, std::vector<gm_point>* rim, std::vector<gm_point>* foot);
// p moved along Db onto the duct's surface.
gm_point gm_cc_collar_onto_duct(const gm_cc_collar_data& c, const gm_point& p);

// Handlers (gm_prim_handler.h). n quads from the foot to the rim (foot and rim edges in the collar pen
// or 99, facet edges 96).
KESTRUM_CAPI int gm_cc_collar_to_facemodel(const gm_model* source, int* index, gm_model* target, int segments);
// A two-row mesh, foot then rim.
KESTRUM_CAPI int gm_cc_collar_to_meshmodel(const gm_model* source, int* index, gm_model* target, int segments,
                                           int flags);
// A closed grid surface of the rim row and the foot row.
KESTRUM_CAPI int gm_cc_collar_to_surfacemodel(const gm_model* source, int* index, gm_model* target, int segments);
// The collar's outline, rim and foot as the eye sees them (the view along the duct, the side view with
// its foot fillets, or a general view splitting the foot at the duct's middle plane) and hiding faces.
// Generator flag 0x01 adds flags 0x600 for this call.
KESTRUM_CAPI int gm_cc_collar_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges,
                                         gm_model* shadow, double step, int flags);
// Maps the collar through cs in place.
KESTRUM_CAPI int gm_cc_collar_scale(gm_model* model, int* index, const gm_cs* cs, int direction);

// Its row of the primitive table (gm_prim_handler.h), which registry/gm_prim_table.cpp gathers.
struct gm_prim_entry;
extern const gm_prim_entry gm_cc_collar_row;
