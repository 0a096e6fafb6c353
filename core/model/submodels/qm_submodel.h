// Sub-models: the "BD" records of a model file, holding ready nodes or a whole model file of their
// own, read into the model's sub-model array, and the lookups by id the element types use.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "database/velda_records.h"
#include "model/engine/qm_model.h"

// Reads one "BD" record into an item appended to the model's array: 0, or -2 out of memory.
KESTRUM_CAPI int qm_submodel_read(HWND owner, pyrrin_datatype* m, qb_file_handle file, const qb_record* record,
                                  uint32_t number);
// The first item with the id, or null.
KESTRUM_CAPI qm_submodel* qm_submodel_find(const pyrrin_datatype* m, uint32_t id);
// The embedded model of the first item with the id (empty for items without one), or null.
KESTRUM_CAPI pyrrin_datatype* qm_submodel_model(const pyrrin_datatype* m, uint32_t id);
// Empties out, then copies the ready nodes of the item with the id into it: the node count, 0
// when no item has the id.
KESTRUM_CAPI int qm_submodel_geometry(const pyrrin_datatype* m, uint32_t id, gm_model* out);
// Reads the bytes as a model file into the item's embedded model: 0, -2 without bytes (fewer
// than 4), -9 when they open as no file, else the reader's failure (the model is then empty).
KESTRUM_CAPI int qm_submodel_load(qm_submodel* item, const void* bytes, int32_t length);
// Empties and releases every item, then frees the array.
KESTRUM_CAPI void qm_submodels_release(qdarray* items);
