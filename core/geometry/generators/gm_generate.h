// The model generators: a source model of parametric runs (a box is four nodes, a duct three) turned
// into a derived model of one kind: faces, meshes, surfaces, a DXF-ready model, or the edge picture an
// eye sees with the hiding faces beside it, also with hidden lines removed object by object.
//
// Every generator walks the source once. A filter node hides what follows it up to the next filter
// node that does not match (gm_model_skip_filtered); plain element nodes are copied; a primitive's
// header calls its handler of the generator's kind through gm_prim_call (gm_prim_handler.h), so that
// a primitive joins every generator by filling its row of the primitive table. A primitive without
// the handler is passed over without output. A curve's header or start point goes to gm_curve_generate
// (gm_gen_curve.h) with the generator's step angle: a filled curve becomes faces in a
// filling DXF model and a closed polyline elsewhere.
//
// Results: 0; -1 when the source holds a damaged run (a primitive of fixed length, a mesh or an arc
// cut by the model's end, a curve without its end point; in a filling DXF model also a polyline
// without its end node); -2 when memory ran out. A generator that fails leaves its targets as they
// were. The face, mesh and surface generators reserve their output from the size estimates below,
// which are upper bounds.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// The flag word of every generator.
enum gm_gen_flags : int {
    GM_GEN_BOUNDING_BOX = 0x01, // face models: the box minimum (1191) and maximum (1192) first
    GM_GEN_NORMALS = 0x02,      // face models: a normal node (2004) before every polyface
    GM_GEN_SEGMENTS_24 = 0x04,  // segments per full circle: 0x20 gives 64, else 0x10 48, else 0x08 32,
    GM_GEN_SEGMENTS_32 = 0x08,  // else 0x04 24, else 16 (gm_gen_segments)
    GM_GEN_SEGMENTS_48 = 0x10,
    GM_GEN_SEGMENTS_64 = 0x20,
    GM_GEN_DETAIL = 0x100,      // filters test detail bit 0x08 instead of 0x04
    GM_GEN_FILL = 0x200,        // DXF models: closed polylines flagged 0x200 and filled arcs become faces
    GM_GEN_CLOSED_MESH = 0x1000 // DXF models: circular solids close their meshes by the flag
};

// Appends to target the faces of source: elements 1000-1994 copied, every primitive and mesh as
// polyfaces; then, with GM_GEN_BOUNDING_BOX, the box of the whole target as its first two nodes, and
// with GM_GEN_NORMALS a normal before every polyface of the whole target (also the nodes it held).
KESTRUM_CAPI int gm_model_create_facemodel(const gm_model* source, gm_model* target, int flags);
// Appends the meshes of source: elements 1000-1994 copied, every primitive as meshes (or polyfaces
// where it is flat); meshes of the source are dropped.
KESTRUM_CAPI int gm_model_create_meshmodel(const gm_model* source, gm_model* target, int flags);
// Appends the surfaces of the 3-D renderer: elements 1000-1994 copied, primitives and meshes as
// surfaces.
KESTRUM_CAPI int gm_model_create_surfacemodel(const gm_model* source, gm_model* target, int flags);
// Appends what the DXF writer can write: colours, layers and elements 1001-1973 (polylines and arcs
// through gm_pline_generate and gm_arc_generate with the fill of GM_GEN_FILL), plane faces and the box
// as polyfaces, the other solids as meshes; meshes of the source are dropped.
KESTRUM_CAPI int gm_model_create_dxfmodel(const gm_model* source, gm_model* target, int flags);

// Appends the edge picture of source seen from eye to edges and its hiding faces to hidingFaces; either
// may be null. Colours, the drawing control's marker 1985 and elements 1001-1973 are copied (filled
// arcs as outlines); primitives write their outline and silhouette and their hiding faces. Generator
// flag 0x01 asks the primitives for their hidden edges in pen 98.
KESTRUM_CAPI int gm_model_create_edgepic_and_shadow(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges,
                                                    gm_model* hidingFaces, int flags);
KESTRUM_CAPI int gm_model_create_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, int flags);
KESTRUM_CAPI int gm_model_create_shadow(const gm_model* source, const gm_eyeinfo* eye, gm_model* hidingFaces,
                                        int flags);
// Appends to picture the edge picture of source with each object's lines hidden by the faces of the
// other objects (every primitive, run of elements and curve is an object, numbered from 1 in model
// order), and, when hidingFaces is given, the hiding faces. hiddenPen -n removes the hidden lines of
// the first n objects and draws the others' in pen 98; otherwise hidden lines get hiddenPen (99
// removes them). The model's last self-hide mode node (2620) overrides the setting. Nothing happens
// for an empty source.
KESTRUM_CAPI int gm_model_create_selfhided_edgepic_and_shadow(const gm_model* source, const gm_eyeinfo* eye,
                                                              gm_model* picture, gm_model* hidingFaces, int flags,
                                                              int hiddenPen);
KESTRUM_CAPI int gm_model_create_selfhided_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture,
                                                   int flags, int hiddenPen);

// Size estimates: upper bounds of the nodes the face, mesh and surface generators append for source at
// the given segments per circle (filters skipped as the generators skip them), at most INT_MAX. The
// face estimate reads the detail and bounding-box bits of flags; the others take the detail bit the
// filters test (0x04, or 0x08 for detail models).
KESTRUM_CAPI int gm_model_count_face_nodes(const gm_model* source, int flags, int segments);
KESTRUM_CAPI int gm_model_count_mesh_nodes(const gm_model* source, int segments, int detailBit);
KESTRUM_CAPI int gm_model_count_surface_nodes(const gm_model* source, int segments, int detailBit);

// The filter skip of the walk: from the filter node at *index, passes every node up to the first filter
// node whose bits are 0 or share neither classBit (0x01 for models, 0x02 for edge pictures) nor
// detailBit; *index goes on after that node (or stops at the end).
KESTRUM_CAPI void gm_model_skip_filtered(const gm_model* model, int* index, int classBit, int detailBit);

// The polyline starting at *index. Without fill its nodes are copied up to and including its end node
// (or to the end of the model); 0. With fill the index moves after its end node (-1 and to the end
// when it has none); an end node without flag 0x200 copies the polyline, one with it fills the outline
// with polyfaces in the start node's pen.
KESTRUM_CAPI int gm_pline_generate(const gm_model* source, int* index, gm_model* target, int fill);
// The arc run at *index (-1 and one node on when it is cut, else four nodes on; 0 without a target).
// An arc without flag 0x01 is copied; a filled arc is tessellated at step (at most 130 points; -1 for
// fewer than 2) into a fan of triangles round its centre (fill; edges to the centre in pen 99) or a
// closed polyline whose end node has flags 0x300.
KESTRUM_CAPI int gm_arc_generate(const gm_model* source, int* index, gm_model* target, double step, int fill);
