// The DXF drawing of a model: see qm_dxf_export.h.
#include "model/export/qm_dxf_export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_point.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_model.h"
#include "model/engine/qm_warning.h"
#include "model/picture/qm_picture.h"

namespace qm_dxf_export_detail {

constexpr int kLayerNameSize = 100;
constexpr int kMaxPath = 300;
constexpr uint16_t kMaterialColoursOnly = 1;
constexpr double kLineTypeScale = 50.0;
constexpr short kLayerColour = 7;
constexpr short kByLayer = 256;
constexpr short kColourModeByLayer = 0;
constexpr short kColourModeNearest = 3;

// Turns the resolution and the fill flag into generator flags. 16 adds no segment flag, and a
// value outside the list, such as 20, gets 32 segments.
int generatorFlags(uint16_t resolution, uint16_t flags)
{
    int g = GM_GEN_CLOSED_MESH;
    switch (resolution) {
    case 16:
        break;
    case 24:
        g |= GM_GEN_SEGMENTS_24;
        break;
    case 48:
        g |= GM_GEN_SEGMENTS_48;
        break;
    case 64:
        g |= GM_GEN_SEGMENTS_64;
        break;
    default:
        g |= GM_GEN_SEGMENTS_32;
        break;
    }
    if (flags & QM_DXF_FILL) {
        g |= GM_GEN_FILL;
    }
    return g;
}

// The model's picture in colours only, dimension texts of mode 3 and 4 as 1 and 2; the modes are
// restored whatever happens.
int buildPicture(pyrrin_datatype* m, gm_model* out)
{
    const uint16_t materialMode = m->material_mode, dimMode = m->dimtext_mode;
    m->material_mode = kMaterialColoursOnly;
    if (m->dimtext_mode > 2) {
        m->dimtext_mode = static_cast<uint16_t>(m->dimtext_mode - 2);
    }
    const int rc = qm_build_picture(m, out, 0, 0, 0);
    m->material_mode = materialMode;
    m->dimtext_mode = dimMode;
    return rc;
}

// Builds the drawing inside dxf in the order the format needs: header, tables, blocks, entities.
// Nothing reaches a file or stream here; the caller passes the text on after a result of 0.
int writeDrawing(CGmDxf& dxf, pyrrin_datatype* m, const char* layerName, const gm_model* dxfModel, uint16_t flags)
{
    if (dxf.beginDxf() != 0) {
        return -1;
    }
    dxf.createTextStyle("Arial", "Arial.ttf", 1.0f, 1.0f);
    dxf.setDefaultTextStyle("Arial");
    dxf.setDimTextStyle("Arial", 0.7);
    dxf.setDimTextHeight(m->dimtext_height);
    dxf.setDimTextArrowLength(m->dimarrow_length);

    // After normalising, v.z is the cosine of the angle to the Z axis, so 0.95 is about 18
    // degrees. Nearer to the axis than that, Y serves as the up direction: a viewpoint of (0, 0,
    // 5) becomes (0, 0, 1) with up (0, 1, 0), and a view from below gets (0, -1, 0).
    gm_point v{m->viewpoint[0], m->viewpoint[1], m->viewpoint[2]}, up;
    gm_vector_normalize(&v);
    if (v.z > 0.95) {
        up = {0, 1, 0};
    } else if (v.z < -0.95) {
        up = {0, -1, 0};
    } else {
        gm_vector_default_normal(&v, &up);
    }
    // The address of x stands for an array of three doubles, which relies on x, y and z lying next
    // to each other in gm_point.
    dxf.setViewDirections(&v.x, &up.x);

    // plan_limits holds the smallest x and y, then the largest x and y.
    const double extMin[3] = {m->plan_limits[0], m->plan_limits[1], 0};
    const double extMax[3] = {m->plan_limits[2], m->plan_limits[3], 0};
    char layer[kLayerNameSize] = {};
    // A name given by the caller is used as it is, cut to 99 characters; only the name taken from
    // the model goes through the character replacement.
    if (layerName && *layerName) {
        std::snprintf(layer, sizeof layer, "%s", layerName);
    } else {
        qm_dxf_layer_name(layer, m->name, sizeof layer);
    }
    // The first call that fails ends the chain. The layer has to be in the table before the block
    // definition and the insert name it.
    if (dxf.headerSection(extMin, extMax, kLineTypeScale) != 0 || dxf.beginTablesSection() != 0 ||
        dxf.beginLayerTable() != 0 || dxf.addLayerTableRec("0", "CONTINUOUS", kLayerColour, 0) != 0 ||
        dxf.addLayerTableRec(layer, "CONTINUOUS", kLayerColour, 1) != 0 || dxf.endLayerTable() != 0 ||
        dxf.endTablesSection() != 0 || dxf.beginBlocksSection(1) != 0) {
        return -1;
    }
    char blockName[kLayerNameSize] = {};
    dxf.createBlockName("PYRRIN_", blockName, sizeof blockName);
    const long block = dxf.registerBlock(blockName);
    double origin[3] = {0, 0, 0};
    const double normal[3] = {0, 0, 1};
    const short colourMode = (flags & QM_DXF_COLOUR_BY_LAYER) ? kColourModeByLayer : kColourModeNearest;
    // Entities on layer "0" inside a block take on the layer of the insert, so the geometry
    // follows the named layer without carrying its name.
    if (dxf.endBlockRegistration() != 0 || dxf.beginBlockDefinition(block, origin, layer) != 0 ||
        dxf.writeGmModel(block, "0", 0, kByLayer, colourMode, (flags & QM_DXF_FILL) ? 1 : 0, dxfModel) != 0 ||
        dxf.endBlockDefinition(block) != 0 || dxf.endBlocksSection() != 0 || dxf.beginEntitiesSection() != 0 ||
        dxf.insert(0, layer, block, origin, normal, 0.0, kByLayer) != 0 || dxf.endEntitiesSection() != 0) {
        return -1;
    }
    return 0;
}

} // namespace qm_dxf_export_detail

void qm_dxf_layer_name(char* out, const wchar_t* name, int size)
{
    if (!out || size < 1) {
        return;
    }
    // Clearing first lets the test on the first character below catch a null or empty name.
    std::memset(out, 0, static_cast<size_t>(size));
    if (name && *name) {
        // One byte is held back for the terminator. With size 1 this passes a length of 0, for
        // which Windows only reports the needed size and writes nothing.
        WideCharToMultiByte(CP_ACP, 0, name, -1, out, size - 1, nullptr, nullptr);
        out[size - 1] = 0;
    }
    if (!*out) {
        std::snprintf(out, static_cast<size_t>(size), "PYRRIN");
        return;
    }
    // Works on bytes of the ANSI code page; C4, C5 and D6 are the umlaut and ring capitals of the
    // Western one. "Box 2b" becomes "BOX_2B", while a lower-case a umlaut (E4) becomes "_".
    for (char* p = out; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') {
            *p = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC4 || c == 0xC5) {
            *p = 'A';
        } else if (c == 0xD6) {
            *p = 'O';
        } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            *p = '_';
        }
    }
}

int qm_dxf_write_model(HWND parent, const wchar_t* path, CByteStream* stream, const char* layerName,
                       pyrrin_datatype* model, const gm_model* picture, uint16_t resolution, uint16_t flags)
{
    using namespace qm_dxf_export_detail;
    // Cleared before the handle is checked, so a failed call does not leave an earlier drawing in
    // the stream.
    if (stream) {
        stream->reset();
    }
    pyrrin_datatype* m = qm_checked(model);
    if (!m) {
        return -1;
    }
    const int gen = generatorFlags(resolution, flags);
    CGmModel sourceOwner, dxfOwner;
    gm_model* source = sourceOwner;
    gm_model* dxfModel = dxfOwner;
    // Only a failure to build the picture shows a message; the later failures just return -1.
    if (!picture) {
        if (buildPicture(m, source) != 0) {
            qm_msg(parent, "Model calculation error - dxf cancelled");
            return -1;
        }
        picture = source;
    }
    if (gm_model_create_dxfmodel(picture, dxfModel, gen) != 0) {
        return -1;
    }
    CGmDxf dxf;
    if (writeDrawing(dxf, m, layerName, dxfModel, flags) != 0) {
        return -1;
    }
    // The path wins when both outputs are given, and the stream then stays empty.
    if (path && *path) {
        return dxf.writeToFile(path) == 0 ? 0 : -1;
    }
    if (stream) {
        return stream->copyFrom(dxf.dxfStream()) ? 0 : -1;
    }
    return -1;
}

int qm_export_dxfw(HWND owner, pyrrin_datatype* h, const wchar_t* path, const char* layerName, uint16_t resolution,
                   uint16_t flags)
{
    if (!qm_checked(h)) {
        return -1;
    }
    return qm_dxf_write_model(owner, path, nullptr, layerName, h, nullptr, resolution, flags);
}

int qm_export_dxf(HWND owner, pyrrin_datatype* h, const char* path, const char* layerName, uint16_t resolution,
                  uint16_t flags)
{
    if (!qm_checked(h)) {
        return -1;
    }
    // A null or empty path leaves wide empty, and the export then ends in -1 because it has no
    // output. The buffer takes 300 characters and the terminator; a longer path makes the
    // conversion return 0.
    wchar_t wide[qm_dxf_export_detail::kMaxPath + 1] = {};
    if (path && *path &&
        MultiByteToWideChar(CP_ACP, 0, path, -1, wide, qm_dxf_export_detail::kMaxPath + 1) == 0) {
        return -1;
    }
    return qm_export_dxfw(owner, h, wide, layerName, resolution, flags);
}
