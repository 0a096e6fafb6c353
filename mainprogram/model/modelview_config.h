// A product configuration handed to a loaded product model as its
// parameters.
#pragma once

#include "config/qpcexe_record.h"
#include "model/engine/qm_api.h"

// Sets the model's parameters from the configuration and its sub-product's
// (the sub-product's named "Q" + name) with "CAT" = detail; the model is not
// recalculated. -1 without a model, else 0.
int modelview_apply_config(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int detail);
