// Geometry of the family description records: transforms out of a coordinate system, the world
// geometry of design planes, the sweep profile location and the nearest AutoCAD colour.
#include <cmath>

#include "geometry/dxf/gm_dxf.h"
#include "model/family/pyrrin_rfa.h"
#include "model/family/qmr_records.h"

namespace qmr_geometry_detail {

// Host chains longer than this are taken for cycles.
const int kMaxHostPlaneSteps = 9999;

// The placement of a connection point or a sub-model reference.
void transformPlacement(CGmPoint& pos, CGmVector& direction, CGmVector& normal, const CGmCoordSystem& cs)
{
    pos.transFrom(cs);
    direction.transFrom(cs);
    normal.transFrom(cs);
}

} // namespace qmr_geometry_detail

// The index comes from the three colour bytes alone; m_exactRgb is not looked at, so a caller that
// wants exact colours has to test useExactRGBColor() itself.
short CQmrMaterial::getNearestACadColor() const
{
    return CGmDxf::nearestAcadColor(m_red, m_green, m_blue);
}

void CQmrCoordSystem::transFrom(const CGmCoordSystem& cs)
{
    // The z axis is not stored: vzWcs() derives it from x and y, so it follows once both axes are
    // transformed.
    m_origin.transFrom(cs);
    m_vx.transFrom(cs);
    m_vy.transFrom(cs);
}

void CQmrPoint::transFrom(const CGmCoordSystem& cs)
{
    m_pos.transFrom(cs);
}

void CQmrProfileCurve::transFrom(const CGmCoordSystem& cs)
{
    // yDirection() is computed from these two vectors, so they have to be transformed together.
    m_normal.transFrom(cs);
    m_xDir.transFrom(cs);
    for (CQmrProfilePoint* p = m_firstPoint; p; p = p->next())
        p->transFrom(cs);
}

void CQmrSolid::transFrom(const CGmCoordSystem& cs)
{
    m_origin.transFrom(cs);
    m_ux.transFrom(cs);
    m_uz.transFrom(cs);
}

// The three outputs are written for every solid type; the return value only tells whether the type
// is one that sweeps a profile.
bool CQmrSolid::getSweepProfileLocation(CGmPoint& origin, CGmVector& ux, CGmVector& uz) const
{
    origin = m_origin;
    ux = m_ux;
    uz = m_uz;
    return m_type == PyrrinRfa::solidSweep || m_type == PyrrinRfa::solidSweptBlend;
}

void CQmrConnectionPoint::transFrom(const CGmCoordSystem& cs)
{
    qmr_geometry_detail::transformPlacement(m_pos, m_direction, m_normal, cs);
}

void CQmrSubmodelRef::transFrom(const CGmCoordSystem& cs)
{
    qmr_geometry_detail::transformPlacement(m_pos, m_direction, m_normal, cs);
}

void CQmrCopyArray::transFrom(const CGmCoordSystem& cs)
{
    // Only the vector that the array type uses is transformed and the other keeps its old
    // coordinates, so the type must be set before this call.
    if (m_type != PyrrinRfa::arrayDirect)
        m_normal.transFrom(cs);
    else
        m_direction.transFrom(cs);
}

// ---- CQmrDsgPlane

bool CQmrDsgPlane::isPinned() const
{
    // Ids count from 1, so 0 and negative ids both mean that there is no host.
    return m_hostCsId < 1 && m_hostPlaneId < 1 && m_offsetVar.len() == 0;
}

void CQmrDsgPlane::getPlaneGeometryWcs(CGmPoint& pos, CGmVector& normal) const
{
    pos = m_pos;
    normal = m_normal;
}

void CQmrDsgPlane::initPlaneGeometry(const CGmPoint& pos, const CGmVector& normal)
{
    // Only position and normal change here; the direction, the offset and the host ids stay as
    // they were.
    m_pos = pos;
    setNormal(normal);
}

bool CQmrDsgPlane::initPlaneGeometry(const CPyrrinRfa& family)
{
    // These values also remain when a host is missing or the chain is too long, so after a false
    // return the former geometry is gone.
    m_pos.set(0, 0, 0);
    m_normal.set(0, 0, 1);
    double offset = m_offset;
    long host = m_hostPlaneId;
    // The offsets of the whole chain add up: an offset of 50 on a host at 200, itself on a host at
    // 1000, gives 1250. Only the offsets of the hosts count; direction and coordinate system are
    // taken from this plane alone.
    for (int steps = 0; host >= 1; ++steps) {
        // A cycle never reaches an id below 1, so this count is what ends the loop.
        if (steps >= qmr_geometry_detail::kMaxHostPlaneSteps)
            return false;
        const CQmrDsgPlane* hostPlane = family.dsgPlanePtr(host);
        if (!hostPlane)
            return false;
        offset += hostPlane->offsetValue();
        host = hostPlane->hostPlaneId();
    }
    // Without a host coordinate system the summed offset is the world coordinate on the plane's
    // axis: XY with 1250 gives the position (0, 0, 1250).
    if (m_hostCsId < 1) {
        if (m_direction == PyrrinRfa::planeXY) {
            m_pos.z = offset;
            m_normal.set(0, 0, 1);
        } else if (m_direction == PyrrinRfa::planeXZ) {
            m_pos.y = offset;
            m_normal.set(0, 1, 0);
        } else {
            m_pos.x = offset;
            m_normal.set(1, 0, 0);
        }
        return true;
    }
    const CQmrCoordSystem* cs = family.csPtr(m_hostCsId);
    if (!cs)
        return false;
    if (m_direction == PyrrinRfa::planeXY)
        m_normal = cs->vzWcs();
    else if (m_direction == PyrrinRfa::planeXZ)
        m_normal = cs->vyWcs();
    else
        m_normal = cs->vxWcs();
    // The normal has to be chosen before this line, because the offset is measured along it from
    // the origin of the host coordinate system.
    m_pos.move(cs->originWcs(), m_normal, offset);
    return true;
}

void CQmrDsgPlane::transFrom(const CGmCoordSystem& cs)
{
    m_pos.transFrom(cs);
    m_normal.transFrom(cs);
    // The comparisons with 0.9 below are meant for a unit vector.
    m_normal.norm();
    // The direction of a hosted plane refers to the axes of its coordinate system, not to the
    // world, so it is kept.
    if (m_hostCsId >= 1 || m_direction == PyrrinRfa::planeByNormal)
        return;
    // A world plane keeps an axis direction; a normal against the axis becomes the axis itself and
    // the offset changes sign, so that the plane stays where it was.
    double* deciding = nullptr;
    // Two components of a unit vector cannot both exceed 0.9 (0.81 + 0.81 is more than 1), so the
    // order of the tests does not matter. An oblique normal such as (0.707, 0.707, 0) passes none
    // of them and leaves direction and offset unchanged.
    if (std::fabs(m_normal.z) > 0.9) {
        m_direction = PyrrinRfa::planeXY;
        deciding = &m_normal.z;
    } else if (std::fabs(m_normal.y) > 0.9) {
        m_direction = PyrrinRfa::planeXZ;
        deciding = &m_normal.y;
    } else if (std::fabs(m_normal.x) > 0.9) {
        m_direction = PyrrinRfa::planeYZ;
        deciding = &m_normal.x;
    }
    if (deciding && *deciding < 0) {
        // For example, the normal (0, 0, -1) with offset 300 becomes (0, 0, 1) with offset -300.
        m_offset = -m_offset;
        *deciding = 1;
    }
}
