// Host models placed in world coordinates.
#include "drawing/objects/qd_obj_place.h"

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_trans.h"

namespace {

bool isIdentity(const gm_cs& cs)
{
    // The comparison is exact, with no tolerance: a system that differs from the identity in the
    // last bit is still transformed, while an exact identity leaves the copied coordinates
    // untouched.
    gm_cs identity;
    gm_cs_identity(&identity);
    for (int k = 0; k < 16; ++k)
        if (cs.m[k] != identity.m[k])
            return false;
    return true;
}

} // namespace

int qd_obj_place(const gm_point* origin, const gm_point* xAxis, const gm_point* zAxis, const gm_model* model,
                 gm_model* out)
{
    // out is emptied before model is read, so the two must not be the same model.
    gm_model_release(out);
    if (!model || model->count == 0)
        return 0;
    if (gm_model_append_model(out, model) != 0)
        return -2;
    const gm_point o = origin ? *origin : gm_point{0, 0, 0};
    const gm_point x = xAxis ? *xAxis : gm_point{1, 0, 0};
    const gm_point z = zAxis ? *zAxis : gm_point{0, 0, 1};
    gm_cs cs;
    gm_cs_init(&cs, &o, &x, nullptr, &z);
    if (!isIdentity(cs))
        gm_model_trans_from_cs(out, &cs);
    return 0;
}
