// Pictures of one object.
#include "drawing/regen/qd_obj_regen.h"

#include "drawing/control/qd_modes.h"
#include "drawing/pens/qd_stroke_text.h"
#include "drawing/regen/qd_generate.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden.h"

namespace {

// Empties an object's picture and shadow and fills them again from its model, branching on the
// picture mode. The model is left as it is: regenLines adds text and changes coordinates in a
// copy. qd_hiding_mode decides here whether shadows are made and the picture stays unconverted,
// and the full regeneration asks it again before hiding and converting, so both must get the same
// answer.
constexpr int kObjDetailFlag = 0x100;

int generatorFlags(const qd_handle_type* h, int base)
{
    return base | (h->detailMode ? kObjDetailFlag : 0);
}

int selfHidePen(const qd_handle_type* h)
{
    return h->selfHideMode == 1 ? GM_PEN_HIDDEN : GM_PEN_INVISIBLE;
}

void regenRendered(qd_handle_type* h, qd_object* o)
{
    qd_generate_surfacemodel(&o->model, &o->picture, generatorFlags(h, h->surfaceFlags));
    if (!qd_fnc_enabled(h, QD_FNC_NO_RENDERED_TEXT))
        qd_textlines_to_model(h, &o->model, &o->picture, qd_fnc_enabled(h, QD_FNC_TEXT_FORCE));
}

void regenLines(qd_handle_type* h, qd_object* o, int convert)
{
    const int flags = generatorFlags(h, h->edgePicFlags);
    gm_model copy;
    gm_model_init(&copy);
    gm_model_append_model(&copy, &o->model);
    // Text goes in before the change to view coordinates, so that its strokes are transformed
    // together with the rest.
    qd_textlines_to_model(h, &o->model, &copy, 0);
    if (!h->viewIsWorld)
        gm_model_trans_to_cs(&copy, &h->viewSystem);
    const bool selfHiding = (o->flags & QD_OBJ_SELFHIDE) != 0;
    if (qd_hiding_mode(h)) {
        // A self-hiding object passes its shadow target even with the no-shadow flag set.
        gm_model* shadow = (o->flags & QD_OBJ_NO_SHADOW) && !selfHiding ? nullptr : &o->shadow;
        if (selfHiding)
            qd_generate_selfhided_edgepic(&copy, &h->eye, &o->picture, shadow, flags, selfHidePen(h));
        else
            qd_generate_edgepic(&copy, &h->eye, &o->picture, shadow, flags);
        // Hiding between objects works on edge pictures, so a caller that hides afterwards passes
        // 0 and leaves the conversion to qd_hide_between_objects.
        if (convert)
            gm_edgepic_to_polypic(&o->picture, h->curveStep);
        if (o->shadow.count > 0)
            gm_edgepic_hide_init_shadow(&o->shadow, &h->eye);
    } else {
        if (h->picMode != 2 && selfHiding && !qd_view_rotating(h))
            qd_generate_selfhided_edgepic(&copy, &h->eye, &o->picture, nullptr, flags, selfHidePen(h));
        else
            qd_generate_edgepic(&copy, &h->eye, &o->picture, nullptr, flags);
        // No hiding pass follows in these modes, so the conversion happens here whatever convert
        // says.
        gm_edgepic_to_polypic(&o->picture, h->curveStep);
    }
    gm_model_release(&copy);
}

} // namespace

int qd_view_rotating(const qd_handle_type* h)
{
    return h->rotate.state == 2 ? 1 : 0;
}

int qd_hiding_mode(const qd_handle_type* h)
{
    return h->picMode == 0 && h->hideMode == 0 && !qd_view_rotating(h) ? 1 : 0;
}

void qd_obj_regen(qd_handle_type* h, qd_object* o, int convert)
{
    // The generators append, so without this the new picture would be added to the old one.
    gm_model_release(&o->picture);
    gm_model_release(&o->shadow);
    if ((o->flags & QD_OBJ_HIDDEN) || o->model.count == 0)
        return;
    if (h->picMode == 1)
        regenRendered(h, o);
    else
        regenLines(h, o, convert);
}

void qd_objlist_regen(qd_handle_type* h, int list)
{
    qdarray& a = h->objectLists[list];
    auto* objects = static_cast<qd_object*>(a.items);
    for (int i = 0; i < a.count; ++i)
        qd_obj_regen(h, &objects[i], 0);
}
