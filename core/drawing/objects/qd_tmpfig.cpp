// The temporary figure.
#include "drawing/objects/qd_tmpfig.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/objects/qd_obj_draw.h"
#include "drawing/objects/qd_obj_place.h"
#include "drawing/regen/qd_obj_regen.h"

// Holds one host-supplied figure in tmpFigure, apart from the object lists. Adding frees the
// previous figure and places the new model; deleting can paint over the figure before freeing it.
int qd_tmpfig_add(qd_handle_type* h, const gm_point* origin, const gm_point* xAxis, const gm_point* zAxis,
                  const gm_model* model, uint32_t flags)
{
    if (!qd_check_handle(h))
        return -1;
    qd_object_free_models(&h->tmpFigure);
    qd_obj_place(origin, xAxis, zAxis, model, &h->tmpFigure.model);
    if (h->picMode == 1)
        return 0;
    qd_obj_regen(h, &h->tmpFigure, 1);
    if (flags & 1)
        qd_paint_object_now(h, &h->tmpFigure, 0);
    return 0;
}

int qd_tmpfig_delete(qd_handle_type* h, uint32_t flags)
{
    if (!qd_check_handle(h))
        return -1;
    // Erasing draws the existing picture again, so it has to come before the models are freed.
    if ((flags & 1) && h->tmpFigure.picture.count > 0)
        qd_paint_object_now(h, &h->tmpFigure, 1);
    qd_object_free_models(&h->tmpFigure);
    return 0;
}
