// The temporary object and picture of the selection edits.
#include "drawing/objects/qd_selset_temp.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/view/qd_view_tools.h"
#include "geometry/kernel/gm_model_trans.h"

namespace {

// Gathers the selected objects and their snap points into one scratch object and derives from it
// the picture that an edit drags about. qd_selset_build_temp fills the object, and
// qd_temp_picture_transform then starts from that unchanged object each time, so successive moves
// do not accumulate. Both pass their result to qd_temp_picture_set, which stores it according to
// picMode for qd_temp_picture_paint to show.
constexpr uint32_t kTempPictureObject = 21;

// Leaves the selection snap points alone, because qd_selset_build_temp still needs them after this
// call.
void emptyTemp(qd_handle_type* h)
{
    qd_object_reset(&h->tempObject);
    gm_model_release(&h->tempPicture);
    qd_objlist_free(&h->objectLists[3]);
}

} // namespace

void qd_temp_reset(qd_handle_type* h, int withSnaps)
{
    emptyTemp(h);
    if (withSnaps)
        gm_model_release(&h->selectionSnapPoints);
}

void qd_temp_clear(qd_handle_type* h)
{
    qd_temp_reset(h, 1);
}

void qd_selset_build_temp(qd_handle_type* h)
{
    emptyTemp(h);
    gm_model& model = h->tempObject.model;
    for (int i = 0; i < h->selection.count; ++i) {
        const auto* item = static_cast<const qd_selset_item*>(qdarray_at(&h->selection, i));
        if (const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(item->id), nullptr, nullptr))
            gm_model_append_model(&model, &o->model);
    }
    gm_model_append_model(&model, &h->selectionSnapPoints);
    qd_obj_regen(h, &h->tempObject, 1);
    qd_temp_picture_set(h, &h->tempObject.picture);
}

void qd_temp_picture_set(qd_handle_type* h, const gm_model* model)
{
    // The model may be the temporary picture itself: copy it before anything is emptied.
    gm_model copy;
    gm_model_init(&copy);
    gm_model_append_model(&copy, model);
    gm_model_release(&h->tempPicture);
    qd_objlist_free(&h->objectLists[3]);
    if (h->picMode != 1) {
        // The plain assignment hands the copy's storage to tempPicture, so the copy must not be
        // released on this path.
        h->tempPicture = copy;
        return;
    }
    qd_object* feedback = qd_object_lookup(h, 3, 3, kTempPictureObject, 1);
    // Ownership passes to the feedback object only here; with no object or an empty model the copy
    // is released below.
    if (feedback && copy.count > 0) {
        gm_model_release(&feedback->picture);
        feedback->picture = copy;
        return;
    }
    gm_model_release(&copy);
}

void qd_temp_picture_transform(qd_handle_type* h, const gm_cs* cs)
{
    gm_model picture;
    gm_model_init(&picture);
    if (h->picMode == 1) {
        gm_model_append_model(&picture, &h->tempObject.picture);
        gm_model_trans_to_cs(&picture, cs);
    } else {
        qd_object scratch;
        qd_object_init(&scratch);
        gm_model_append_model(&scratch.model, &h->tempObject.model);
        gm_model_trans_to_cs(&scratch.model, cs);
        qd_obj_regen(h, &scratch, 1);
        picture = scratch.picture;
        // The storage now belongs to picture. Resetting the scratch field keeps the next line from
        // freeing it.
        gm_model_init(&scratch.picture);
        qd_object_free_models(&scratch);
    }
    qd_temp_picture_set(h, &picture);
    // qd_temp_picture_set has made its own copy, so this one is released here.
    gm_model_release(&picture);
}

void qd_temp_picture_paint(qd_handle_type* h, int drawMode)
{
    if (!h->window)
        return;
    if (h->picMode == 1)
        qd_invalidate(h);
    else
        qd_paint_picture_now(h, &h->tempPicture, drawMode);
}
