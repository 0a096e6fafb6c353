// Steps of carrying node models through a coordinate system that the scaling of models shares with
// the transforms of gm_model_trans.h (not exported).
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_util.h"

namespace gmk {

// An arc run (1011 and its three nodes) mapped whole: centre and axes by the mapping, the normal made
// unit again and the ratio following the minor axis.
void transformArc(gm_node* n, const CsMapping& map);
// A circle run (1021 and its two nodes) mapped whole: the radius takes the smaller scale of two
// directions across the normal.
void transformCircle(gm_node* n, const CsMapping& map);
// The point nodes that belong to no primitive run, which scaling maps itself.
bool isPlainPoint(uint16_t t);
// The direction nodes that scaling maps without making them unit again.
bool isPlainDirection(uint16_t t);

} // namespace gmk
