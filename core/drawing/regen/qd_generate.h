// The model generators through which regeneration turns an object's model into its pictures: the
// edge picture with or without its shadow picture (hiding faces), the self-hidden edge picture, the
// surface model of the rendered picture and the face model of the selection box.
//
// Each generator appends to its targets (a null target is skipped) and returns 0, or -2 when memory
// runs out. The generators walk the source with the kernel's primitive-handler table
// (gm_prim_handler.h): element nodes are copied, a primitive's run goes to its handler of the
// wanted kind, and a primitive without one is passed over. They sit behind a replaceable table so
// that a test or a timing program can put generators of its own in their place.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct qd_generators {
    // Edge picture of the source seen by eye into edges, hiding faces into shadow.
    int (*edgepic)(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int flags);
    // Edge picture with each object's lines hidden against the others' faces: hidden lines in
    // hiddenPen (98 hidden line, 99 removed); the hiding faces into shadow.
    int (*selfhidedEdgepic)(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture, gm_model* shadow,
                            int flags, int hiddenPen);
    int (*surfacemodel)(const gm_model* source, gm_model* target, int flags);
    int (*facemodel)(const gm_model* source, gm_model* target, int flags);
};

// Installs the generators (null: the built-in walk); returns the ones in force before.
KESTRUM_CAPI qd_generators qd_generators_set(const qd_generators* generators);
// The built-in walk, for a replacement that handles some runs itself and leaves the rest to it.
KESTRUM_CAPI qd_generators qd_generators_builtin(void);

// The generators in force.
KESTRUM_CAPI int qd_generate_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges,
                                     gm_model* shadow, int flags);
KESTRUM_CAPI int qd_generate_selfhided_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture,
                                               gm_model* shadow, int flags, int hiddenPen);
KESTRUM_CAPI int qd_generate_surfacemodel(const gm_model* source, gm_model* target, int flags);
KESTRUM_CAPI int qd_generate_facemodel(const gm_model* source, gm_model* target, int flags);
