// The model class: polygon models in the XY plane (triangle models, common regions, areas, borders
// and clean-up).
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"

using gm_model_detail::pointsOf;
using gm_model_detail::u16;

namespace {

constexpr int kMinPolygonNodes = 3;

// The faces of a common region go to height z in the pen.
void levelFaces(gm_model& m, double z, short pen)
{
    for (int i = 0; i < m.count; ++i) {
        gm_node& n = m.nodes[i];
        if (n.type >= GMNODE_PFACE_STARTPOINT && n.type <= GMNODE_PFACE_ENDPOINT) {
            n.z = z;
            n.pen = u16(pen);
        }
    }
}

} // namespace

bool CGmModel::buildTriangleModelXy(const CGmPointArray& pts, double z, short pen, int& err)
{
    gm_model_release(&m_model);
    err = gm_pface_triangles_xy(&m_model, pointsOf(pts), pts.length(), u16(pen), z);
    return err == 0 && !isEmpty();
}

// The region is made in a model of its own, so that a or b may be this model.
bool CGmModel::buildUnionXy(const CGmModel& a, const CGmModel& b, double z, short pen, int& err)
{
    CGmModel out;
    if (a.nmbOfNodes() < kMinPolygonNodes || b.nmbOfNodes() < kMinPolygonNodes) {
        err = -1;
    } else {
        err = gm_triangles_unionpic_xy(a, b, out);
    }
    if (err == 0) {
        levelFaces(out.m_model, z, pen);
    }
    takeNodesFrom(out);
    return err == 0;
}

bool CGmModel::buildUnionXy(const CGmPointArray& a, const CGmPointArray& b, double z, short pen, int& err)
{
    gm_model_release(&m_model);
    if (a.length() < kMinPolygonNodes || b.length() < kMinPolygonNodes) {
        err = -1;
        return false;
    }
    err = gm_poly_unionpic_xy(pointsOf(a), a.length(), pointsOf(b), b.length(), &m_model, pen);
    if (err != 0) {
        return false;
    }
    levelFaces(m_model, z, pen);
    return true;
}

double CGmModel::polyModelAreaSumXy() const
{
    return gm_polymodel_area_xy(&m_model);
}

bool CGmModel::polyModelBorderXy(CGmPointArray& border, double tol) const
{
    border.reset();
    int n = 0;
    gm_point* block = gm_polymodel_border_xy(&m_model, &n, tol);
    if (!block) {
        return false;
    }
    const bool ok = border.append(reinterpret_cast<const double(*)[3]>(block), n);
    gm_free_mem(block);
    return ok;
}

bool CGmModel::polyModelRemoveDummyFacesXy()
{
    return gm_polymodel_remove_dummy_faces_xy(&m_model) == 0;
}

bool CGmModel::polyModelRemoveFacesInBorderXy(const CGmPointArray& border)
{
    if (border.length() < 1) {
        return false;
    }
    return gm_polymodel_remove_faces_in_border_xy(&m_model, pointsOf(border), border.length()) == 0;
}
