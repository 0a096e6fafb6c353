// The picture of a calculated model: one node model with the nodes of every visible element and
// the copies its position vectors ask for.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "model/elements/qm_refelems.h"
#include "model/engine/qm_model.h"

// copy_flags bits: the element is copied in pass 0, in pass 1.
enum : uint8_t { QM_COPY_PASS0 = 2, QM_COPY_PASS1 = 4 };

// Appends the picture to out: 0, or -3 with out as it was when the picture passes a bound of
// qm_limits.h (pictures of sub-models built meanwhile share the bounds). Textures are numbered
// from firstTexture + 1 and bitmap elements from firstBitmap + 1 when those are above 0; optimise
// regroups the nodes.
KESTRUM_CAPI int qm_build_picture(pyrrin_datatype* m, gm_model* out, int optimise, int32_t firstTexture,
                                  int32_t firstBitmap);
// Appends to the element's nodes the copies the position vectors of the pass make of it.
KESTRUM_CAPI void qm_apply_copy_arrays(pyrrin_datatype* m, qm_elemtype* e, int pass);
// The systems S and S2 whose composition (into S2, then out of S) turns geometry by angle
// (radians) about the position vector's axis, counter-clockwise seen from its tip: 1, or 0 when
// the vector gives no axis.
KESTRUM_CAPI int qm_rotation_frames(const qm_posvector_elem* v, double angle, gm_cs* s, gm_cs* s2);
// Sets member of every member (profile, section, reference curve) of a Skin or Solid.
KESTRUM_CAPI void qm_mark_members(qm_elemtype* e, uint8_t value);
// Opens a filter in the node model for an element's filter bits (0x1000 to 0x8000).
KESTRUM_CAPI void qm_set_node_filter(gm_model* m, uint16_t bits);
