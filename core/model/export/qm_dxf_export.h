// A calculated model, or a picture of it, as a DXF drawing: the whole model one block on layer "0",
// inserted once on a layer named after the model.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

class CByteStream;
struct pyrrin_datatype;

// Flags of the export.
enum : uint16_t {
    QM_DXF_FILL = 0x01,          // closed areas filled
    QM_DXF_COLOUR_BY_LAYER = 0x02 // every entity in the colour of its layer
};

// Writes the DXF text to path, or (path null or empty) into stream, which is cleared first. picture,
// when given, is exported instead of the model's own picture, and the model's modes are then not
// touched. resolution: segments per circle (16, 24, 32, 48, 64; other values 32). 0, or -1 when the
// picture cannot be built, the writer, the file or the stream fails, or there is no output.
KESTRUM_CAPI int qm_dxf_write_model(HWND parent, const wchar_t* path, CByteStream* stream, const char* layerName,
                                    pyrrin_datatype* model, const gm_model* picture, uint16_t resolution,
                                    uint16_t flags);
// The layer name made from a model name: upper-case letters and digits, "Ä" and "Å" as "A", "Ö" as
// "O", everything else "_"; "PYRRIN" for an empty name. out holds size bytes.
KESTRUM_CAPI void qm_dxf_layer_name(char* out, const wchar_t* name, int size);

// The exported forms: the path as 8-bit text (ANSI code page) or wide.
KESTRUM_CAPI int qm_export_dxf(HWND owner, pyrrin_datatype* h, const char* path, const char* layerName,
                               uint16_t resolution, uint16_t flags);
KESTRUM_CAPI int qm_export_dxfw(HWND owner, pyrrin_datatype* h, const wchar_t* path, const char* layerName,
                                uint16_t resolution, uint16_t flags);
