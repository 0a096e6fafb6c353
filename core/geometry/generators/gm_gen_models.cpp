// The face, mesh, surface and DXF-ready generators.
#include <vector>

#include "geometry/faces/gm_facemodel_impl.h"
#include "geometry/generators/gm_gen_walk.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/polygon/gm_model_box.h"

using gmgen::inRange;

namespace {

// Face, mesh and surface models copy the element, snap, reference, connection and attribute nodes.
bool copiedIntoModels(uint16_t t)
{
    return inRange(t, 1000, 1994);
}

// The primitives that a generator of the kind reaches; meshes only where the kind converts them.
bool reaches(uint16_t t, int kind)
{
    if (!gm_prim_entry_of(t)) {
        return false;
    }
    return t != GMNODE_MESH_STARTPOINT || kind == GM_HANDLER_TO_FACEMODEL || kind == GM_HANDLER_TO_SURFACEMODEL;
}

// The walk of the face, mesh and surface generators, after reserving their estimate.
int convert(const gm_model* source, gm_model* target, int flags, int kind, int estimate)
{
    int rc = gm_model_prealloc(target, estimate);
    if (rc != 0) {
        return rc;
    }
    const gm_gen_args args = gmgen::argsFor(target, flags);
    return gmgen::walk(source, gmgen::kModelClass, gmgen::detailBit(flags), [&](int& i) {
        const gm_node n = source->nodes[i];
        if (copiedIntoModels(n.type)) {
            ++i;
            return gm_model_append_node(target, &n);
        }
        if (gmgen::isCurveStart(n.type)) {
            return gmgen::callCurve(source, &i, target, args.step, 0);
        }
        if (reaches(n.type, kind)) {
            return gmgen::callPrimitive(kind, source, &i, &args, true);
        }
        ++i;
        return 0;
    });
}

// The final steps of a face model, over the whole target: the box nodes first, the normals before
// the polyfaces; built beside the model and put in place in one step.
int finishFaceModel(gm_model* target, int flags)
{
    if (!(flags & (GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS))) {
        return 0;
    }
    std::vector<gm_node> out;
    out.reserve(static_cast<size_t>(target->count) + 2);
    if (flags & GM_GEN_BOUNDING_BOX) {
        gm_point lo{0, 0, 0}, hi{0, 0, 0};
        gm_model_get_bounding_box(target, &lo, &hi);
        gm_node n;
        gm_node_init(&n, GMNODE_BBOX_MIN, 0, lo.x, lo.y, lo.z);
        out.push_back(n);
        gm_node_init(&n, GMNODE_BBOX_MAX, 0, hi.x, hi.y, hi.z);
        out.push_back(n);
    }
    if (flags & GM_GEN_NORMALS) {
        gmface::appendWithNormals(target->nodes, target->count, out);
    } else {
        out.insert(out.end(), target->nodes, target->nodes + target->count);
    }
    return gmk::replaceNodes(target, out);
}

// Which handler the DXF model takes for a primitive, and the part of the flags it passes: plane faces,
// the box and the nut as polyfaces, the round solids as meshes (closed by the flag when asked).
struct DxfForm {
    int kind;
    int flagMask;
};

bool dxfForm(uint16_t t, DxfForm* form)
{
    switch (t) {
    case 2501: case 2601: case 2001: case 2011: case 2021: case 2031: case 2051: case 2061:
        *form = {GM_HANDLER_TO_FACEMODEL, 0};
        return true;
    case 2511: case 2521: case 2531: case 2541: case 2561: case 2571: case 2581: case 2591:
        *form = {GM_HANDLER_TO_MESHMODEL, GM_GEN_CLOSED_MESH};
        return true;
    case 2551: case 2041: case 2611: case 2615:
        *form = {GM_HANDLER_TO_MESHMODEL, 0};
        return true;
    default:
        return false;
    }
}

// A dimension text: its normal node, the two measured points and the wide-text chunks after them.
int copyDimension(const gm_model* source, int* index, gm_model* target)
{
    int end = *index + 3;
    while (end < source->count && source->nodes[end].type == GMNODE_TXT_WBUF) {
        ++end;
    }
    if (end > source->count) {
        end = source->count;
    }
    int rc = 0;
    for (int k = *index; k < end && rc == 0; ++k) {
        rc = gm_model_append_node(target, &source->nodes[k]);
    }
    *index = end;
    return rc;
}

bool hasEndNode(const gm_model* source, int start)
{
    for (int k = start + 1; k < source->count; ++k) {
        if (source->nodes[k].type == GMNODE_PLINE_ENDPOINT) {
            return true;
        }
    }
    return false;
}

int dxfStep(const gm_model* source, int* index, gm_model* target, int flags, gm_gen_args* args)
{
    const int i = *index;
    const uint16_t t = source->nodes[i].type;
    const int fill = (flags & GM_GEN_FILL) ? 1 : 0;
    DxfForm form;
    if (t == GMNODE_PLINE_STARTPOINT) {
        const bool cut = fill && !hasEndNode(source, i);
        const int rc = gm_pline_generate(source, index, target, fill);
        return cut ? -1 : rc == -2 ? -2 : 0;
    }
    if (t == GMNODE_ARC_CENTER) {
        return gmgen::callArc(source, index, target, args->step, fill);
    }
    if (gmgen::isCurveStart(t)) {
        return gmgen::callCurve(source, index, target, args->step, fill);
    }
    if (t == GMNODE_DIMTXT_NORMAL) {
        return copyDimension(source, index, target);
    }
    if (t == GMNODE_SURFACE_COLOR || t == GMNODE_LAYER_NMB || inRange(t, 1001, 1973)) {
        ++*index;
        return gm_model_append_node(target, &source->nodes[i]);
    }
    if (dxfForm(t, &form)) {
        args->flags = flags & form.flagMask;
        return gmgen::callPrimitive(form.kind, source, index, args, false);
    }
    ++*index;
    return 0;
}

// Runs one generator body against its targets: a failure (or memory running out) puts them back.
template <typename Body>
int generate(gm_model* target, Body body)
{
    return gmk::guardMemory([&] {
        gmgen::Targets keep{target};
        return keep.finish(body());
    });
}

} // namespace

int gm_model_create_facemodel(const gm_model* source, gm_model* target, int flags)
{
    return generate(target, [&] {
        const int segments = gm_gen_segments(flags);
        const int rc = convert(source, target, flags, GM_HANDLER_TO_FACEMODEL,
                               gm_model_count_face_nodes(source, flags, segments));
        return rc == 0 ? finishFaceModel(target, flags) : rc;
    });
}

int gm_model_create_meshmodel(const gm_model* source, gm_model* target, int flags)
{
    return generate(target, [&] {
        const int estimate = gm_model_count_mesh_nodes(source, gm_gen_segments(flags), gmgen::detailBit(flags));
        return convert(source, target, flags, GM_HANDLER_TO_MESHMODEL, estimate);
    });
}

int gm_model_create_surfacemodel(const gm_model* source, gm_model* target, int flags)
{
    return generate(target, [&] {
        const int estimate = gm_model_count_surface_nodes(source, gm_gen_segments(flags), gmgen::detailBit(flags));
        return convert(source, target, flags, GM_HANDLER_TO_SURFACEMODEL, estimate);
    });
}

int gm_model_create_dxfmodel(const gm_model* source, gm_model* target, int flags)
{
    return generate(target, [&] {
        gm_gen_args args = gmgen::argsFor(target, flags);
        return gmgen::walk(source, gmgen::kModelClass, gmgen::detailBit(flags),
                           [&](int& i) { return dxfStep(source, &i, target, flags, &args); });
    });
}
