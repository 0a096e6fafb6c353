// Pens and drawing order of node models: exchanging one pen for another, and reordering a model so
// that its renderers switch filters and colours as seldom as possible.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Replaces fromPen by toPen in the pen fields that hold pens (polylines, arcs, circles, faces, curves,
// the headers of solids and meshes); fromPen 0 stands for every pen below 95. A skin header keeps its
// pen as a number in y and is matched by the whole number below y + 0.1. Flags, counts and kinds in
// other pen fields are never touched.
KESTRUM_CAPI void gm_model_change_linetype(gm_model* m, short fromPen, short toPen);
// Reorders the model: the nodes that no filter covers first, then one group per filter value in the
// order the values first occur, each opened by its filter node; within a group, the stretches of
// equal colours are gathered behind the first of them (or, when the group holds a material or texture,
// only a colour repeating the one before it is dropped). A model holding a skin only loses its
// repeated colours. When memory runs out, "Out of memory" is warned and the model is left as it was.
KESTRUM_CAPI void gm_model_optimize_order(gm_model* m);
