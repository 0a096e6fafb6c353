// X3D scenes of a calculated model in the XML encoding, alone (".x3d") or inside an HTML page that
// loads a web viewer (".html"): one shape per surface and per mesh of the picture's surface model,
// with colours, shininess, transparency, and textures carried in the scene as PNG data URLs.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

class CByteStream;
struct pyrrin_datatype;
struct qdarray;

// The viewer the HTML page links to: a fixed https address and the Subresource Integrity hashes of
// its two files, so that a browser refuses altered copies.
extern const char* const QM_X3D_VIEWER_CSS;
extern const char* const QM_X3D_VIEWER_CSS_SRI;
extern const char* const QM_X3D_VIEWER_JS;
extern const char* const QM_X3D_VIEWER_JS_SRI;

// Writes folder\name.x3d (or .html) through a temporary file that replaces an old file only when the
// scene was written whole: 0; -1 for a missing folder or name or a failed write; -3 or -4 as
// qm_x3d_write_model. On every failure an old file stays as it was.
KESTRUM_CAPI int qm_x3d_write_file(pyrrin_datatype* h, const wchar_t* folder, const wchar_t* name, int html,
                                   int width, int height);
// The scene of the model's picture: 0, -1 bad handle, -3 when the picture cannot be built or is
// empty, -4 when its surface model is empty.
KESTRUM_CAPI int qm_x3d_write_model(pyrrin_datatype* h, CByteStream* out, int html, int width, int height);
// The scene of a given picture; the model gives the view point and the materials. out is cleared
// first and stays empty on failure: 0, -1, -3 (empty picture), -4 (empty surface model).
KESTRUM_CAPI int qm_x3d_write_stream(pyrrin_datatype* h, const gm_model* picture, CByteStream* out, int html,
                                     int width, int height);
// The shapes of a surface model (surfaces of kinds 1 to 6 and meshes, with the colour, material and
// texture nodes before them) appended to out; materials (qm_material items, may be null) give the
// textures and their scales. 0, -1 for a missing argument, -2 when the stream cannot grow.
KESTRUM_CAPI int qm_x3d_write_shapes(const gm_model* surfaceModel, const qdarray* materials, CByteStream* out);
// Texture factors (su, sv) for a surface of the two sizes naming the texture number, from the first
// material of the list (qm_material items) with that number; 1.0 when none has it.
KESTRUM_CAPI void qm_x3d_texture_scale(const qdarray* materials, uint32_t textureNumber, double sizeU,
                                       double sizeV, double* su, double* sv);
// How many textures have been encoded as PNG for scenes since the process started.
KESTRUM_CAPI long qm_x3d_texture_encodings(void);

// The exported form.
KESTRUM_CAPI int qm_write_x3d(pyrrin_datatype* h, const wchar_t* folder, const wchar_t* name, int html, int width,
                              int height);
