// The edge-picture generators: the picture an eye sees with the hiding faces beside it, and the
// self-hidden picture in which every object is hidden by the faces of the others.
#include <cmath>

#include "geometry/generators/gm_gen_walk.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"

using gmgen::inRange;

namespace {

bool isElement(uint16_t t)
{
    return inRange(t, 1001, 1973);
}

// Edge pictures reach every primitive but meshes.
bool hasOutline(uint16_t t)
{
    return t != GMNODE_MESH_STARTPOINT && gm_prim_entry_of(t);
}

int copyNode(gm_model* target, const gm_node& n)
{
    return target ? gm_model_append_node(target, &n) : 0;
}

void removeMarkers(gm_model* m)
{
    int kept = 0;
    for (int i = 0; i < m->count; ++i) {
        if (m->nodes[i].type != GMNODE_OBJECT_MARKER) {
            m->nodes[kept++] = m->nodes[i];
        }
    }
    m->count = kept;
}

// The hidden-line setting of a self-hidden picture as the model's self-hide mode nodes leave it.
struct HiddenLines {
    uint16_t pen;
    int firstObject; // from this object on (counted from 0) hidden lines are dashed; 0: pen for all

    // A mode node: 0 removes hidden lines, 1 dashes them, 2 dashes them only when the eye looks along
    // the node's direction (given in the source's coordinates).
    void mode(const gm_node& node, const gm_eyeinfo* eye)
    {
        firstObject = 0;
        if (node.pen == 0) {
            pen = GM_PEN_INVISIBLE;
        } else if (node.pen == 1) {
            pen = GM_PEN_HIDDEN;
        } else if (node.pen == 2) {
            const gm_point d = gm_node_point(node);
            const gm_point view{eye->direction[0], eye->direction[1], eye->direction[2]};
            pen = gm_vector_angle(&d, &view) < gm_equangle_tolerance_rad() ? GM_PEN_HIDDEN : GM_PEN_INVISIBLE;
        }
    }
};

// The objects of a self-hidden picture: each headed by a marker with its number.
struct Objects {
    gm_model* edges;
    gm_model* hiding;
    uint16_t next = 0;

    int open(bool withHiding)
    {
        ++next;
        const int rc = gm_edgepic_object_marker(edges, next, 0);
        return rc == 0 && withHiding ? gm_edgepic_object_marker(hiding, next, 0) : rc;
    }
};

int selfHided(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture, gm_model* hidingFaces, int flags,
              int hiddenPen)
{
    HiddenLines hidden{hiddenPen < 0 ? GM_PEN_INVISIBLE : static_cast<uint16_t>(hiddenPen),
                       hiddenPen < 0 ? -hiddenPen : 0};
    // Unless the eye looks straight down, the objects are written in the eye's system and seen by the
    // plan eye.
    const bool down = gm_eyeinfo_is_down(eye) != 0;
    gmk::ScopedModel copy, edges, hiding;
    const gm_model* model = source;
    const gm_eyeinfo* seenBy = eye;
    if (!down) {
        int rc = gm_model_append_model(&copy.m, source);
        if (rc != 0) {
            return rc;
        }
        gm_model_trans_to_cs(&copy.m, &eye->system);
        model = &copy.m;
        seenBy = &gm_module_state_ptr()->defaultEye;
    }
    gm_gen_args args = gmgen::argsFor(&edges.m, flags);
    args.shadow = &hiding.m;
    args.eye = seenBy;
    args.selfHide = 1;
    Objects objects{&edges.m, &hiding.m};
    int rc = gmgen::walk(model, gmgen::kPictureClass, gmgen::detailBit(flags), [&](int& i) {
        const uint16_t t = model->nodes[i].type;
        if (t == GMNODE_SELFHIDEMODE) {
            hidden.mode(source->nodes[i], eye);
            ++i;
            return 0;
        }
        if (isElement(t)) {
            int r = objects.open(false);
            for (; r == 0 && i < model->count && isElement(model->nodes[i].type); ++i) {
                r = gm_model_append_node(&edges.m, &model->nodes[i]);
            }
            return r;
        }
        if (gmgen::isCurveStart(t)) {
            const int r = objects.open(false);
            return r != 0 ? r : gmgen::callCurve(model, &i, &edges.m, args.step, 0);
        }
        if (hasOutline(t)) {
            const int r = objects.open(true);
            args.selfHidePen = hidden.pen;
            return r != 0 ? r : gmgen::callPrimitive(GM_HANDLER_TO_EDGEPIC, model, &i, &args, false);
        }
        ++i;
        return 0;
    });
    if (rc == 0 && hidingFaces && hiding.m.count > 0) {
        rc = gm_hideface_copy(hidingFaces, &hiding.m, 1, down ? nullptr : &eye->system);
    }
    if (rc != 0) {
        return rc;
    }
    if (hiding.m.count == 0) {
        // Nothing hides (no solid): the picture is the plain one, whose objects carry no markers.
        removeMarkers(&edges.m);
    }
    return gm_model_selfhide_objects(&edges.m, &hiding.m, eye, picture, static_cast<int16_t>(hidden.firstObject),
                                     hidden.pen, static_cast<int16_t>(args.segments));
}

} // namespace

int gm_model_create_edgepic_and_shadow(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges,
                                       gm_model* hidingFaces, int flags)
{
    return gmk::guardMemory([&] {
        gmgen::Targets keep{edges, hidingFaces};
        gm_gen_args args = gmgen::argsFor(edges, flags);
        args.shadow = hidingFaces;
        args.eye = eye;
        return keep.finish(gmgen::walk(source, gmgen::kPictureClass, gmgen::detailBit(flags), [&](int& i) {
            const gm_node n = source->nodes[i];
            if (n.type == GMNODE_ARC_CENTER) {
                return gmgen::callArc(source, &i, edges, args.step, 0);
            }
            if (gmgen::isCurveStart(n.type)) {
                return gmgen::callCurve(source, &i, edges, args.step, 0);
            }
            if (n.type == GMNODE_SURFACE_COLOR || n.type == GMNODE_BRENNO_SELECTED_ONLY || isElement(n.type)) {
                ++i;
                return copyNode(edges, n);
            }
            if (hasOutline(n.type)) {
                return gmgen::callPrimitive(GM_HANDLER_TO_EDGEPIC, source, &i, &args, false);
            }
            ++i;
            return 0;
        }));
    });
}

int gm_model_create_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, int flags)
{
    return gm_model_create_edgepic_and_shadow(source, eye, edges, nullptr, flags);
}

int gm_model_create_shadow(const gm_model* source, const gm_eyeinfo* eye, gm_model* hidingFaces, int flags)
{
    return gm_model_create_edgepic_and_shadow(source, eye, nullptr, hidingFaces, flags);
}

int gm_model_create_selfhided_edgepic_and_shadow(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture,
                                                 gm_model* hidingFaces, int flags, int hiddenPen)
{
    if (source->count == 0) {
        return 0;
    }
    return gmk::guardMemory([&] {
        gmgen::Targets keep{picture, hidingFaces};
        return keep.finish(selfHided(source, eye, picture, hidingFaces, flags, hiddenPen));
    });
}

int gm_model_create_selfhided_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture, int flags,
                                      int hiddenPen)
{
    return gm_model_create_selfhided_edgepic_and_shadow(source, eye, picture, nullptr, flags, hiddenPen);
}
