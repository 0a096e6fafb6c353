// Self-hidden pictures: every object of a picture hidden against the faces of the other objects.
#include <cstdint>
#include <new>
#include <vector>

#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden_impl.h"
#include "geometry/pictures/gm_picture_nodes.h"

namespace {

int appendFromEye(gm_model* target, gm_model* part, const gm_eyeinfo* eye)
{
    if (!gm_eyeinfo_is_down(eye)) {
        gm_model_trans_from_cs(part, &eye->system);
    }
    return gm_model_append_model(target, part);
}

struct SelfHide {
    gm_model* shadow;
    const gm_eyeinfo* eye;
    gm_model* target;
    int dashedFrom;
    gm_hide_options options;

    // Hides one object (numbers from its marker) and appends it to target.
    int object(const std::vector<gm_node>& nodes, int counted, uint16_t first, uint16_t second)
    {
        if (dashedFrom > 0 && counted == dashedFrom) {
            options.hiddenLinetype = GM_PEN_HIDDEN;
        }
        gmpic::ScopedModel part;
        int rc = gmpic::assignNodes(&part.m, nodes);
        if (rc != 0) {
            return rc;
        }
        const gm_eyeinfo* plan = &gm_module_state_ptr()->defaultEye;
        // An object without lines is passed on as it is; one that memory did not suffice for fails.
        gm_hide_context* ctx = gmhide::createContext(&part.m, plan, &options, first, second, &rc);
        if (rc == -2) {
            return rc;
        }
        if (ctx) {
            ctx->selfHide = true;
            if (gm_edgepic_hide_cmp(ctx, shadow) == -2) {
                gm_edgepic_hide_free(ctx);
                return -2;
            }
            if (gm_edgepic_hide_get_result(ctx, &part.m) == -2) {
                return -2;
            }
            if (options.hiddenLinetype == GM_PEN_INVISIBLE) {
                gm_edgepic_remove_lines(&part.m, GM_PEN_INVISIBLE);
            }
        }
        return appendFromEye(target, &part.m, eye);
    }
};

} // namespace

int gm_model_selfhide_objects(const gm_model* edges, gm_model* shadow, const gm_eyeinfo* eye, gm_model* target,
                              int16_t dashedFrom, uint16_t hiddenLinetype, int16_t resolution)
{
    try {
        if (shadow->count == 0) {
            gmpic::ScopedModel copy;
            const int rc = gm_model_append_model(&copy.m, edges);
            return rc != 0 ? rc : appendFromEye(target, &copy.m, eye);
        }
        gm_edgepic_hide_init_shadow(shadow, &gm_module_state_ptr()->defaultEye);
        SelfHide job{shadow, eye, target, dashedFrom, {}};
        job.options.hiddenLinetype = dashedFrom > 0 ? GM_PEN_INVISIBLE : hiddenLinetype;
        job.options.resolution = static_cast<uint16_t>(resolution > 0 ? resolution : 0);
        job.options.tolerance1 = 0;
        job.options.tolerance2 = 100 * gm_equpoint_tolerance();

        std::vector<gm_node> nodes;
        int counted = 0;
        uint16_t first = 0, second = 0;
        int rc = 0;
        const gm_node* n = edges->nodes;
        // The nodes before the first marker are the first object, so a picture without markers is
        // hidden whole rather than lost.
        for (int i = 0; i <= edges->count && rc == 0; ++i) {
            const bool end = i == edges->count;
            if (!end && n[i].type != GMNODE_OBJECT_MARKER) {
                nodes.push_back(n[i]);
                continue;
            }
            if (!nodes.empty()) {
                rc = job.object(nodes, counted, first, second);
                nodes.clear();
                ++counted;
            }
            if (!end) {
                first = n[i].pen;
                // A marker's x holds a 16-bit number; anything else in it is read as 0 or clamped.
                second = static_cast<uint16_t>(gmv::boundedInt(n[i].x, 0, UINT16_MAX, 0));
            }
        }
        if (rc == 0 && job.options.hiddenLinetype == GM_PEN_HIDDEN) {
            // Only running out of memory fails here: nodes the caller had in target before may be
            // of a form the ordering leaves alone.
            if (gm_edgepic_order_by_hidden(target) == -2) {
                rc = -2;
            }
        }
        return rc;
    } catch (const std::bad_alloc&) {
        gm_warning("Out of memory");
        return -2;
    }
}
