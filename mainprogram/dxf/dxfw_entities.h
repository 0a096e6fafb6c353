// Entities of the main program's DXF writer: single entities, and the walk that turns a whole node
// model into entities. Every entity takes the next handle of the writer (dxfw_writer.h); owner 0
// stands for the model-space block record. A layer that is not registered is written as "0".
#pragma once

#include <cstdio>
#include <string>

#include "geometry/kernel/gm_cs.h"

struct gm_model;

// Colour 256 is by layer (no colour group written), 0 by block.
int dxfw_line(FILE* f, long owner, const char* layer, const gm_point* start, const gm_point* end, short colour);
// A CIRCLE when the normal lies within 0.1 degree of +Z or -Z, else an ELLIPSE of axis ratio 1.
int dxfw_circle(FILE* f, long owner, const char* layer, const gm_point* centre, const gm_point* normal,
                double radius, short colour);
int dxfw_ellipse(FILE* f, long owner, const char* layer, const gm_point* centre, const gm_point* normal,
                 const gm_point* majorAxis, double ratio, double start, double end, short colour);
// Flags: bit k set makes edge k+1 (from corner k+1 to the next) invisible.
int dxfw_face3d(FILE* f, long owner, const char* layer, const gm_point corners[4], int flags, short colour);
// Alignment flags: 1 centre, 2 right; 4 top, 16 bottom, 8 middle. Nothing is written for an empty
// text. An unregistered style falls back to the default style, then to STANDARD.
int dxfw_text(FILE* f, long owner, const char* layer, const char* style, const gm_point* position,
              const gm_point* direction, double height, int alignFlags, const char* text);
// Returns the mesh's handle, the owner of its vertices and its SEQEND; -1 when the write failed.
long dxfw_begin_mesh(FILE* f, long owner, const char* layer, int m, int n, int closedN, int closedM, short colour);
int dxfw_mesh_vertex(FILE* f, long mesh, const gm_point* point, short colour);
int dxfw_seqend(FILE* f, long mesh, short colour);

// Layer mode 1: every entity on the given layer; otherwise on the layer registered with the pen of
// its first node. Colour mode 0 by layer, 1 by block, 2 the given colour, 3 the nearest index to the
// model's surface colours. 0, or -1 when a write failed.
int dxfw_write_model(FILE* f, long owner, const char* layer, int layerMode, short colour, int colourMode,
                     const gm_model* model);

// Red, green and blue (0 to 255) of an AutoCAD colour index; 7 is black.
void dxfw_aci_to_rgb(int aci, int* red, int* green, int* blue);
// The colour index 1 to 255 nearest to the colour (the largest of the three differences).
int dxfw_nearest_aci(int red, int green, int blue);

// UTF-8 text in Windows-1252, the code page the header declares; characters it lacks become "?".
std::string dxfw_utf8_to_ansi(const std::string& utf8);
