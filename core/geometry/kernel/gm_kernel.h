// The geometry kernel's interface for the rest of the library: state, points, node models,
// coordinate systems, distances, intersections, elements, attributes and texts.
#pragma once

#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_floatmodel.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/kernel/gm_text.h"
