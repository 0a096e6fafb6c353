// Model generators over the kernel's primitive-handler table.
#include "drawing/regen/qd_generate.h"

#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/registry/gm_prim_table.h"

namespace {

// Generates edges, self-hidden pictures, surface models and face models by one common walk over a
// model's nodes. The walk skips filtered stretches, passes primitives to the kernel's handlers and
// copies selected other nodes; a Walk value sets the handler and the selection. For self-hiding,
// edges and faces are first gathered in scratch models under matching object markers and then
// combined by the kernel. The public functions call through the table g_generators, so replacing
// it changes the later calls of the whole process.
constexpr uint16_t kFilterClassEdges = 0x02, kFilterClassFaces = 0x01;
constexpr uint16_t kFilterDetail = 0x04, kFilterDetailHigh = 0x08;
constexpr int kDetailFlag = 0x100;
constexpr uint16_t kSelfHideModeNode = 2620;

bool inRange(uint16_t t, uint16_t lo, uint16_t hi)
{
    return t >= lo && t <= hi;
}

// At a filter node: the index after the stretch it filters out. The stretch runs to the first
// filter node whose bits are 0 or match neither the class nor the detail bit, the node itself
// included, so a filter node that does not match filters nothing.
int filterEnd(const gm_model* m, int i, uint16_t classBit, int flags)
{
    // For edges this is 0x06, or 0x0A with the detail flag. With 0x0A, a node with pen 0x04 ends
    // the stretch at once, while pen 0x02 opens one that runs on to the next filter node sharing
    // no bit.
    const uint16_t bits = classBit | ((flags & kDetailFlag) ? kFilterDetailHigh : kFilterDetail);
    for (; i < m->count; ++i) {
        const gm_node& n = m->nodes[i];
        if (n.type == GMNODE_FILTER && (n.pen == 0 || !(n.pen & bits)))
            return i + 1;
    }
    return i;
}

// The copies function is asked just for nodes that are neither filters nor primitives, and only
// when there is a target.
struct Walk {
    int handlerKind;
    uint16_t classBit;
    bool (*copies)(uint16_t type);
};

bool edgeCopies(uint16_t t)
{
    return t == GMNODE_SURFACE_COLOR || t == GMNODE_BRENNO_SELECTED_ONLY || inRange(t, 1001, 1973);
}

bool modelCopies(uint16_t t)
{
    return inRange(t, 1000, 1994);
}

// Walks the source: copied nodes go to target, primitive runs to their handlers. With markers, an
// object marker (node 98, objects counted from 1) heads every primitive in target and shadow and
// every run of element nodes in target.
int walk(const Walk& w, const gm_model* source, gm_gen_args& args, bool markers)
{
    uint16_t object = 0;
    bool inRun = false;
    for (int i = 0; i < source->count;) {
        const gm_node& n = source->nodes[i];
        if (n.type == GMNODE_FILTER) {
            i = filterEnd(source, i, w.classBit, args.flags);
            continue;
        }
        // Tested before copying, so a primitive whose type lies in the copied range still goes to
        // its handler.
        if (gm_prim_entry_of(n.type)) {
            if (markers) {
                ++object;
                // The same number goes to both models, which ties an object's edges to its faces.
                gm_edgepic_object_marker(args.target, object, 0);
                gm_edgepic_object_marker(args.shadow, object, 0);
                // Elements after a primitive start a new object of their own.
                inRun = false;
            }
            // The call gets i by address and has to move it past the primitive, as no increment
            // follows here.
            gm_prim_call(w.handlerKind, source, &i, &args);
            continue;
        }
        if (args.target && w.copies(n.type)) {
            // A primitive, two element nodes and another primitive are numbered 1, 2, 2 and 3;
            // target gets markers 1, 2 and 3, shadow just 1 and 3.
            if (markers && !inRun) {
                gm_edgepic_object_marker(args.target, ++object, 0);
                inRun = true;
            }
            if (gm_model_append_node(args.target, &n) != 0)
                return -2;
        }
        ++i;
    }
    return 0;
}

gm_gen_args argsFor(gm_model* target, gm_model* shadow, const gm_eyeinfo* eye, int flags)
{
    gm_gen_args args{};
    args.target = target;
    args.shadow = shadow;
    args.eye = eye;
    args.segments = gm_gen_segments(flags);
    // The step is derived from the segment count, which must be set first.
    args.step = gm_gen_step(args.segments);
    args.flags = flags;
    return args;
}

const Walk kEdges{GM_HANDLER_TO_EDGEPIC, kFilterClassEdges, edgeCopies};

int builtinEdgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int flags)
{
    gm_gen_args args = argsFor(edges, shadow, eye, flags);
    return walk(kEdges, source, args, false);
}

// The hidden-line pen and the first object that draws its hidden lines, as the source's last
// self-hide mode node sets them.
void selfHideMode(const gm_model* source, const gm_eyeinfo* eye, uint16_t* pen, int16_t* dashedFrom)
{
    // The loop does not stop at a match, so a later mode node overrides an earlier one. Each also
    // resets dashedFrom, even if its pen is none of 0, 1 and 2 and the pen stays unchanged.
    for (int i = 0; i < source->count; ++i) {
        const gm_node& n = source->nodes[i];
        if (n.type != kSelfHideModeNode)
            continue;
        *dashedFrom = 0;
        if (n.pen == 0 || n.pen == 1) {
            *pen = n.pen == 1 ? GM_PEN_HIDDEN : GM_PEN_INVISIBLE;
        } else if (n.pen == 2) {
            // Pen 2 makes the choice depend on the view: the node's point is taken as a direction,
            // and the hidden pen is used when the eye's direction agrees with it within the angle
            // tolerance.
            const gm_point d = gm_node_point(n), view{eye->direction[0], eye->direction[1], eye->direction[2]};
            *pen = gm_vector_angle(&d, &view) < gm_equangle_tolerance_rad() ? GM_PEN_HIDDEN : GM_PEN_INVISIBLE;
        }
    }
}

int builtinSelfhided(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture, gm_model* shadow,
                     int flags, int hiddenPen)
{
    if (source->count == 0)
        return 0;
    int16_t dashedFrom = 0;
    uint16_t pen = static_cast<uint16_t>(hiddenPen);
    // A negative value carries an object number: -3 means dashedFrom 3 with the invisible pen. A
    // mode node in the source overrides this below.
    if (hiddenPen < 0) {
        dashedFrom = static_cast<int16_t>(-hiddenPen);
        pen = GM_PEN_INVISIBLE;
    }
    selfHideMode(source, eye, &pen, &dashedFrom);
    // Handlers work on a model in the eye's coordinates, seen from above.
    const bool down = gm_eyeinfo_is_down(eye) != 0;
    gm_model working, edges, faces;
    gm_model_init(&working);
    gm_model_init(&edges);
    gm_model_init(&faces);
    gm_eyeinfo plan = *eye;
    int result = 0;
    if (!down) {
        const gm_point dir{0, 0, -1}, up{0, 1, 0};
        // Once the working copy is in the eye's system, the handlers need an eye looking straight
        // down on it instead of the caller's.
        gm_eyeinfo_init(&plan, &dir, &up);
        result = gm_model_append_model(&working, source) == 0 ? gm_model_trans_to_cs(&working, &eye->system) : -2;
    }
    gm_gen_args args = argsFor(&edges, &faces, &plan, flags);
    if (result == 0)
        result = walk(kEdges, down ? source : &working, args, true);
    // The caller's shadow gets the faces without markers. They are filtered into a separate model
    // because the hiding step below still needs faces with its markers and in its present
    // coordinates.
    if (result == 0 && shadow && faces.count > 0) {
        gm_model kept;
        gm_model_init(&kept);
        for (int i = 0; i < faces.count && result == 0; ++i)
            if (faces.nodes[i].type != GMNODE_OBJECT_MARKER && gm_model_append_node(&kept, &faces.nodes[i]) != 0)
                result = -2;
        // Brings the faces back from the eye's system to that of the source.
        if (result == 0 && !down)
            gm_model_trans_from_cs(&kept, &eye->system);
        if (result == 0 && gm_model_append_model(shadow, &kept) != 0)
            result = -2;
        gm_model_release(&kept);
    }
    if (result == 0)
        result = gm_model_selfhide_objects(&edges, &faces, eye, picture, dashedFrom, pen,
                                           static_cast<int16_t>(args.segments));
    // From the initialisation on, errors are carried in result instead of returning early, so
    // these releases are reached on failure as well.
    gm_model_release(&working);
    gm_model_release(&edges);
    gm_model_release(&faces);
    return result;
}

int builtinSurface(const gm_model* source, gm_model* target, int flags)
{
    // No eye and no shadow take part, and markers are off, so the handlers get null for both.
    gm_gen_args args = argsFor(target, nullptr, nullptr, flags);
    return walk({GM_HANDLER_TO_SURFACEMODEL, kFilterClassFaces, modelCopies}, source, args, false);
}

int builtinFace(const gm_model* source, gm_model* target, int flags)
{
    gm_gen_args args = argsFor(target, nullptr, nullptr, flags);
    return walk({GM_HANDLER_TO_FACEMODEL, kFilterClassFaces, modelCopies}, source, args, false);
}

constexpr qd_generators kBuiltin{builtinEdgepic, builtinSelfhided, builtinSurface, builtinFace};
// Starts as a copy of the built-in table, so the generate functions work before anything is set.
qd_generators g_generators = kBuiltin;

} // namespace

qd_generators qd_generators_set(const qd_generators* generators)
{
    const qd_generators previous = g_generators;
    // The table is copied, so the caller's need not outlive the call; null brings the built-in one
    // back. All four functions must be filled in, as they are called without a test. The returned
    // table can be passed in later to undo the change.
    g_generators = generators ? *generators : kBuiltin;
    return previous;
}

qd_generators qd_generators_builtin(void)
{
    return kBuiltin;
}

int qd_generate_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int flags)
{
    return g_generators.edgepic(source, eye, edges, shadow, flags);
}

int qd_generate_selfhided_edgepic(const gm_model* source, const gm_eyeinfo* eye, gm_model* picture,
                                  gm_model* shadow, int flags, int hiddenPen)
{
    return g_generators.selfhidedEdgepic(source, eye, picture, shadow, flags, hiddenPen);
}

int qd_generate_surfacemodel(const gm_model* source, gm_model* target, int flags)
{
    return g_generators.surfacemodel(source, target, flags);
}

int qd_generate_facemodel(const gm_model* source, gm_model* target, int flags)
{
    return g_generators.facemodel(source, target, flags);
}
