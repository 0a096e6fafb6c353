// The normal walk of face models for the generators, which finish a face model in one step (not
// exported).
#pragma once

#include <vector>

#include "geometry/kernel/gm_model.h"

namespace gmface {

// Appends n[0..count) to out with a normal node before every polyface, as gm_facemodel_add_normals
// writes them.
void appendWithNormals(const gm_node* n, int count, std::vector<gm_node>& out);

} // namespace gmface
