// The walk every generator and estimate shares: filters, damaged runs, handler calls and the targets
// that a failed generator puts back (not exported).
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "geometry/generators/gm_gen_curve.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/registry/gm_prim_table.h"

namespace gmgen {

constexpr int kModelClass = 0x01;   // the filter bit of face, mesh, surface and DXF models
constexpr int kPictureClass = 0x02; // the filter bit of edge pictures

// The filter bit of detail parts for the generator flags.
inline int detailBit(int flags)
{
    return (flags & GM_GEN_DETAIL) ? 0x08 : 0x04;
}

inline bool inRange(uint16_t t, uint16_t lo, uint16_t hi)
{
    return t >= lo && t <= hi;
}

// true when the run whose header is at index passes the model's end: a primitive of fixed run
// length, or (with meshes) a mesh whose counts do not fit.
bool runIsCut(const gm_model* m, int index, bool meshes);

// Calls every node that no filter hides: step(i) handles the node at i, moves i on and returns 0 to
// go on or a failure, which ends the walk.
template <typename Step>
int walk(const gm_model* source, int classBit, int detail, Step step)
{
    for (int i = 0; i < source->count;) {
        if (source->nodes[i].type == GMNODE_FILTER) {
            gm_model_skip_filtered(source, &i, classBit, detail);
            continue;
        }
        const int rc = step(i);
        if (rc != 0) {
            return rc;
        }
    }
    return 0;
}

// The primitive at *index through its handler of the kind: -1 for a damaged run, -2 when memory ran
// out, else 0 (a refused or unhandled primitive is passed over).
inline int callPrimitive(int kind, const gm_model* source, int* index, const gm_gen_args* args, bool meshes)
{
    // The handler still sees a damaged run, so that it reports what it reports of one.
    const bool cut = runIsCut(source, *index, meshes);
    const int rc = gm_prim_call(kind, source, index, args);
    return cut ? -1 : rc == -2 ? -2 : 0;
}

// The arc at *index through gm_arc_generate: -1 for an arc cut by the model's end, -2 when memory ran
// out, else 0.
inline int callArc(const gm_model* source, int* index, gm_model* target, double step, int fill)
{
    const bool cut = *index + 4 > source->count;
    const int rc = gm_arc_generate(source, index, target, step, fill);
    return cut ? -1 : rc == -2 ? -2 : 0;
}

inline bool isCurveStart(uint16_t t)
{
    return t == GMNODE_CURVE_HEADER || t == GMNODE_CURVE_STARTPOINT;
}

// true when the curve at index has no end point before the model's end or a node that is not a curve
// node.
bool curveIsCut(const gm_model* m, int index);

// The curve at *index through gm_curve_generate: -1 for a curve without its end point, -2 when memory
// ran out, else 0 (a refused curve is passed over).
inline int callCurve(const gm_model* source, int* index, gm_model* target, double step, int fill)
{
    const bool cut = curveIsCut(source, *index);
    const int rc = gm_curve_generate(source, index, target, step, fill);
    return cut ? -1 : rc == -2 ? -2 : 0;
}

// The arguments of a generator's handlers.
inline gm_gen_args argsFor(gm_model* target, int flags)
{
    gm_gen_args a{};
    a.target = target;
    a.segments = gm_gen_segments(flags);
    a.step = gm_gen_step(a.segments);
    a.flags = flags;
    return a;
}

// The targets of one generator call with their node counts at the start: unless finish is given 0,
// each is cut back to that count, so that a failed generator leaves them as they were (it only appends
// until it succeeds).
class Targets {
public:
    Targets(std::initializer_list<gm_model*> models)
    {
        for (gm_model* m : models) {
            if (m) {
                m_start.emplace_back(m, m->count);
            }
        }
    }
    ~Targets()
    {
        if (m_done) {
            return;
        }
        for (auto& [m, count] : m_start) {
            if (m->count > count) {
                m->count = count;
            }
        }
    }
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    int finish(int rc)
    {
        m_done = rc == 0;
        return rc;
    }

private:
    std::vector<std::pair<gm_model*, int>> m_start;
    bool m_done = false;
};

} // namespace gmgen
