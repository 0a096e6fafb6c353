// The model file reader: a Velda file of header, parameter, variable, pen, material, lamp, font
// style and element records read into a model record.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "database/velda_records.h"
#include "model/engine/qm_model.h"

// Reads the file at path into the record: the reader's result, or -1 when it cannot be opened
// ("Cannot open file" in warning mode), -3 when its bytes are no database (as in memory).
KESTRUM_CAPI int qm_open_model_file(HWND owner, pyrrin_datatype* m, const wchar_t* path, int mode);
// Reads a whole model from an open file: 0; -2 out of memory, -3 no header record or sub-models
// nested past QM_SUBMODEL_DEPTH_MAX, -4 a version newer than the engine's. On failure the record
// is left empty.
KESTRUM_CAPI int qm_read_model(HWND owner, pyrrin_datatype* m, qb_file_handle file, int mode);
KESTRUM_CAPI void qm_read_model_header(pyrrin_datatype* m, qb_file_handle file, const qb_record* record);
// Reads an FS record into a style of that id appended to the model's list: 0 or -2.
KESTRUM_CAPI int qm_fontstyle_read(pyrrin_datatype* m, qb_file_handle file, const qb_record* record, uint32_t id);
// Deletes the Skins and Solids, then the position vectors, dimension texts and coordinate planes,
// whose references do not resolve (with a message in warning mode when owner is given).
KESTRUM_CAPI void qm_check_references(HWND owner, pyrrin_datatype* m);
// The record number of an object id text: the decimal number, 0 when it is none or negative.
KESTRUM_CAPI uint32_t qm_record_number(const char* text);
