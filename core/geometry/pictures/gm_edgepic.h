// Edge pictures and shadow pictures: their node kinds, special pens and face kind bits, the eye,
// and the writers that primitive handlers use for the lines they see.
//
// An edge picture is a gm_model of what an eye sees of a model: polylines (1001, 1002 ..., 1003),
// arcs (1011-1014), circles (1021-1023) and the element nodes 1001-1973, 1985 and 1990 copied from
// the source, split into objects by object markers (98). A shadow picture holds object markers and
// hiding-face records only (see gm_hideface.h). Pictures are in world coordinates unless a function
// says otherwise; hidden-line removal works in eye coordinates (x right, y up, z towards the eye).
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Node kinds of edge and shadow pictures beside the element nodes of gm_node_type.
constexpr uint16_t GMNODE_OBJECT_MARKER = 98;     // pen: object number; x: second object number (0: none)
constexpr uint16_t GMNODE_HIDE_POINT = 99;        // only inside a hide context: split points and point runs
constexpr uint16_t GMNODE_HIDEFACE_POINT = 501;   // pen: face kind bits; a point of the face plane
constexpr uint16_t GMNODE_HIDEFACE_NORMAL = 502;  // unit normal turned towards the eye
constexpr uint16_t GMNODE_HIDEFACE_BOXMIN = 503;  // eye-coordinate box, 0 until prepared
constexpr uint16_t GMNODE_HIDEFACE_BOXMAX = 504;
constexpr uint16_t GMNODE_HIDEFACE_VERTEX = 505;  // three or more, in order round a convex face

// Pens that the views treat specially; every other pen is carried unchanged.
constexpr uint16_t GM_PEN_INVISIBLE = 99;     // never drawn; handlers write no element in it
constexpr uint16_t GM_PEN_HIDDEN = 98;        // the default hidden line type
constexpr uint16_t GM_PEN_HIDE_REMOVED = 97;  // hidden parts are removed (99), not dashed
constexpr uint16_t GM_PEN_FACET_EDGE = 96;    // edge between facets of one tessellated surface
constexpr uint16_t GM_PEN_NEVER_HIDDEN = 95;  // hiding leaves it alone

// Face kind bits in the pen field of node 501.
constexpr uint16_t GM_HIDEFACE_IN_PLANE = 0x01;  // a line end in the face plane counts as behind it
constexpr uint16_t GM_HIDEFACE_ARC_RIM = 0x02;   // the rim through the first vertex is an arc round the head point
constexpr uint16_t GM_HIDEFACE_RING = 0x04;      // a second rim arc runs through the last vertex
constexpr uint16_t GM_HIDEFACE_DISC = 0x08;      // arcs and circles on its rim are its own edges

// A view looks straight down (and works on world coordinates) when its direction's z is below this.
constexpr double GM_EYE_DOWN_Z = -0.9999;

// Fills the eye from a view direction and an up vector (null: the default normal of the direction);
// the up vector is made perpendicular to the direction. An up vector parallel to the direction
// leaves the up vector and the eye's X axis zero.
KESTRUM_CAPI void gm_eyeinfo_init(gm_eyeinfo* eye, const gm_point* dir, const gm_point* up);
// The unit vector from the scene towards the eye, expressed in cs; 0, or -1 when the direction is
// zero (out then holds the negated, unscaled direction).
KESTRUM_CAPI int gm_eyeinfo_pos_in_cs(const gm_eyeinfo* eye, const gm_cs* cs, gm_point* out);
// 1 when the eye looks straight down, so that its pictures stay in world coordinates.
KESTRUM_CAPI int gm_eyeinfo_is_down(const gm_eyeinfo* eye);
// Replaces p by its mirror image in the plane through q with unit normal n.
KESTRUM_CAPI void gm_point_mirror_in_plane(gm_point* p, const gm_point* q, const gm_point* n);

// Appends an object marker: node 98 with the object number in its pen and the second number in x.
KESTRUM_CAPI int gm_edgepic_object_marker(gm_model* picture, uint16_t object, uint16_t second);

// Writers for edge-picture handlers: each appends like its kernel builder (gm_line, gm_arc,
// gm_ellipse, gm_circle) but writes nothing and returns 0 when the picture is null or the pen is 99.
KESTRUM_CAPI int gm_edgepic_line(gm_model* edges, uint16_t pen, const gm_point* p1, const gm_point* p2);
KESTRUM_CAPI int gm_edgepic_arc(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal,
                                const gm_point* start, const gm_point* end);
KESTRUM_CAPI int gm_edgepic_ellipse(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal,
                                    const gm_point* majorAxis, double start, double end, double ratio);
KESTRUM_CAPI int gm_edgepic_circle(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal,
                                   double radius);
