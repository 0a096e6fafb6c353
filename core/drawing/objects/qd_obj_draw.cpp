// Objects and pictures shown at once.
#include "drawing/objects/qd_obj_draw.h"

#include "drawing/view/qd_view_tools.h"

// Neither the draw mode nor the object's selected state matters here; only the window and the
// picture's count decide.
void qd_paint_object_now(qd_handle_type* h, const qd_object* o, int drawMode)
{
    qd_paint_picture_now(h, &o->picture, drawMode);
}

void qd_paint_picture_now(qd_handle_type* h, const gm_model* picture, int)
{
    if (h->window && picture->count > 0)
        qd_invalidate(h);
}
