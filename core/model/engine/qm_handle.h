// The handle check of every interface function.
#pragma once

#include "model/engine/qm_api.h"
#include "model/engine/qm_model.h"

// The record behind a handle, or null for a null handle or one whose first word is not the mark.
inline pyrrin_datatype* qm_checked(qm_handle h)
{
    return h && h->mark == QM_MODEL_MARK ? h : nullptr;
}
