// Hidden-line removal: an edge picture hidden against the hiding faces of shadow pictures.
//
// Object by object: gm_edgepic_hide_init (or _create) copies the picture into a hide context in eye
// coordinates; each shadow picture is prepared once for the eye (gm_edgepic_hide_init_shadow) and
// hidden with (gm_edgepic_hide_cmp) until the status is 2 or the shadows are used up;
// gm_edgepic_hide_get_result builds the picture and frees the context. Hidden pieces get the hidden
// line type (98 by default; 99 removes them), visible pieces keep their pen, arcs and circles come
// back as exact arcs. Pens left alone: the hidden line type, 99, 95, and 97 while self-hiding, 98
// when an object is excluded. For a whole model, gm_model_selfhide_objects hides every object of a
// self-hidden picture against the faces of the others.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Opaque: the running hidden-line removal of one edge picture.
struct gm_hide_context;

// Context statuses.
constexpr int GM_HIDE_NOTHING_HIDDEN = 0;
constexpr int GM_HIDE_CHANGED = 1;
constexpr int GM_HIDE_ALL_HIDDEN = 2; // nothing visible is left: further hiding changes nothing

// A context for the picture seen by eye, with the options (null: the module defaults; a resolution
// is used as given, one below 3 counts as the module's); the caller's picture is copied. Null when
// memory runs out or the picture holds no line. Faces after a marker whose object number is
// excluded1 or excluded2 (a number 0 excludes nothing) are not used.
KESTRUM_CAPI gm_hide_context* gm_edgepic_hide_init(const gm_model* picture, const gm_eyeinfo* eye,
                                                   const gm_hide_options* options);
KESTRUM_CAPI gm_hide_context* gm_edgepic_hide_create(const gm_model* picture, const gm_eyeinfo* eye,
                                                     const gm_hide_options* options, uint16_t excluded1,
                                                     uint16_t excluded2);
// Moves the shadow picture's hiding-face records into the eye's coordinates and fills their boxes,
// in place. A record already prepared is left alone, so preparing a picture twice is harmless.
KESTRUM_CAPI void gm_edgepic_hide_init_shadow(gm_model* shadow, const gm_eyeinfo* eye);
// Hides the context's picture against every usable face of the prepared shadow picture; returns the
// status, -1 for a null context, or -2 when memory ran out (then, and in every later call, the
// context is spent: it only gives -2, and gm_edgepic_hide_get_result -2 without touching result).
KESTRUM_CAPI int gm_edgepic_hide_cmp(gm_hide_context* ctx, const gm_model* shadow);
// Sets the hidden line type of the context; a null context is ignored.
KESTRUM_CAPI void gm_edgepic_hide_set_hidden_linetype(gm_hide_context* ctx, uint16_t linetype);
// For status 1 or 2 replaces result's nodes by the hidden picture in world coordinates; for status 0
// result is not touched. Frees the context in every case; returns the status (-1 for a null context,
// -2 when memory ran out while building the result, which then is empty).
KESTRUM_CAPI int gm_edgepic_hide_get_result(gm_hide_context* ctx, gm_model* result);
// Frees a context without building its result (null is allowed).
KESTRUM_CAPI void gm_edgepic_hide_free(gm_hide_context* ctx);

// Hides every object of a self-hidden picture (in eye coordinates, objects headed by markers) against
// the faces of the other objects and appends the result, in world coordinates, to target. From object
// dashedFrom on (counted from 0, when it is at least 1) hidden lines get pen 98 and before it they are
// removed; with dashedFrom 0 they get hiddenLinetype (99: removed). Nodes before the first marker are
// the first object. Returns 0, or -2 when memory ran out.
KESTRUM_CAPI int gm_model_selfhide_objects(const gm_model* edges, gm_model* shadow, const gm_eyeinfo* eye,
                                           gm_model* target, int16_t dashedFrom, uint16_t hiddenLinetype,
                                           int16_t resolution);
