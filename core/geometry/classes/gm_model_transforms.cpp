// The model class: transforms, pens and order, hatching, and placing another model scaled into a
// rectangle.
#include <algorithm>

#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/faces/gm_hatch.h"
#include "geometry/kernel/gm_model_order.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/registry/gm_model_scale.h"

using gm_model_detail::u16;

namespace {

// Sizes below this count as none when fitting a model into a rectangle.
constexpr double kMinFitSize = 0.0001;

} // namespace

bool CGmModel::move(const CGmVector& v)
{
    return gm_model_move(&m_model, v.x, v.y, v.z) == 0;
}

bool CGmModel::scale(double sx, double sy, double sz)
{
    return gm_model_scale(&m_model, sx, sy, sz) == 0;
}

bool CGmModel::mirror(const CGmPoint& p, const CGmVector& n)
{
    return gm_model_mirror(&m_model, &p, &n) == 0;
}

bool CGmModel::transFrom(const CGmCoordSystem& cs)
{
    return gm_model_trans_from_cs(&m_model, &cs) == 0;
}

bool CGmModel::transTo(const CGmCoordSystem& cs)
{
    return gm_model_trans_to_cs(&m_model, &cs) == 0;
}

void CGmModel::changeLinetypes(short from, short to)
{
    gm_model_change_linetype(&m_model, from, to);
}

void CGmModel::optimizeOrder()
{
    gm_model_optimize_order(&m_model);
}

bool CGmModel::hatchFaces(const CGmVector& dir, double spacing, short facePen, short hatchPen, short outlinePen)
{
    return gm_model_hatch_faces(&m_model, &dir, spacing, u16(facePen), u16(hatchPen), u16(outlinePen)) == 0;
}

// The box of o's face model is fitted into the rectangle a..b: scaled by the smaller of the two
// ratios in X and Y (Z stays), then its middle moved onto the rectangle's middle.
bool CGmModel::appendAndScaleModelDataFrom(const CGmModel& o, short nA, short nB)
{
    CGmPoint a, b;
    if (!getConnectionPoint(nA, a) || !getConnectionPoint(nB, b)) {
        return false;
    }
    if (b.x - a.x < kMinFitSize || b.y - a.y < kMinFitSize) {
        return false;
    }
    CGmModel t(o);
    if (t.isEmpty()) {
        return false;
    }
    CGmPoint lo, hi;
    t.getBoundingBox(lo, hi, true);
    const double w = hi.x - lo.x, h = hi.y - lo.y;
    if (w < kMinFitSize || h < kMinFitSize) {
        return false;
    }
    const double s = std::min((b.x - a.x) / w, (b.y - a.y) / h);
    gm_model_scale(t, s, s, 1.0);
    t.getBoundingBox(lo, hi, true);
    CGmPoint target, middle;
    target.setMidOf(a, b);
    middle.setMidOf(lo, hi);
    t.move(target - middle);
    return appendModeldataFrom(t);
}
