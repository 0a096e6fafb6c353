// Host objects read back and drawn on request.
#include "drawing/objects/qd_obj_query.h"

#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_find.h"

namespace {

// Unlike qd_object_for_change, this neither checks the handle nor ends the view tools: callers
// check first, and a running tool is left alone.
const qd_object* find(qd_handle_type* h, int32_t id)
{
    return qd_object_at_id(h, static_cast<uint32_t>(id), nullptr, nullptr);
}

} // namespace

int qd_obj_redraw(qd_handle_type* h, int32_t id, int drawMode)
{
    if (!qd_check_handle(h))
        return -1;
    const qd_object* o = find(h, id);
    if (!o)
        return -1;
    qd_paint_object_now(h, o, drawMode);
    return 0;
}

int qd_obj_getnode(qd_handle_type* h, int32_t id, uint16_t nodeType, int n, gm_point* point)
{
    if (!qd_check_handle(h) || !point)
        return -1;
    const qd_object* o = find(h, id);
    if (!o || n < 0)
        return -1;
    for (int i = 0; i < o->model.count; ++i) {
        // n drops only on nodes of the wanted type, since the type is tested first. With types 1,
        // 2, 1 and a request for type 1, n = 1, node 0 lowers n to 0 and node 2 is returned.
        if (o->model.nodes[i].type == nodeType && n-- == 0) {
            *point = gm_node_point(o->model.nodes[i]);
            return 0;
        }
    }
    return -1;
}

int qd_obj_getpic(qd_handle_type* h, int32_t id, gm_model* out)
{
    if (!out)
        return -1;
    // Released before the handle and id checks, so a failed call does not leave an earlier result
    // in out.
    gm_model_release(out);
    if (!qd_check_handle(h))
        return -1;
    const qd_object* o = find(h, id);
    if (!o)
        return -1;
    return gm_model_append_model(out, &o->model) == 0 ? 0 : -2;
}
