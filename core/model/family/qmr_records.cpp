// The family description records: defaults, copies, resets, text setters and host-plane lists.
#include "model/family/qmr_records.h"

#include "model/family/qmr_alloc.h"

namespace qmr_records_detail {

// The limit is shared by coordinate systems, points, connection points and sub-model references,
// which all add their hosts through the two helpers below.
const int kMaxHostPlanes = 3;

bool addHostPlane(CInt32Array& hosts, long id)
{
    // findValue gives an index, so 0 or more means that the id is already in the list.
    if (hosts.length() >= kMaxHostPlanes || hosts.findValue(id, 0) >= 0)
        return false;
    return hosts.append(id);
}

// Ids added before the failure stay in the list: adding 7, 5, 9 to a list that holds 5 leaves 5, 7
// and returns false, and 9 is not tried.
bool addHostPlanes(CInt32Array& hosts, const CInt32Array& ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        if (!addHostPlane(hosts, ids.valueAt(i)))
            return false;
    }
    return true;
}

} // namespace qmr_records_detail

// ---- CQmrVariable

CQmrVariable::CQmrVariable() : m_next(nullptr), m_typeId(0), m_isInstance(false), m_value(0) {}
CQmrVariable::CQmrVariable(const CQmrVariable& o) = default;
CQmrVariable& CQmrVariable::operator=(const CQmrVariable& o) = default;
// The record does not own the one behind it, so destroying it leaves the rest of the list alone;
// whoever removes a record has to relink its neighbours first.
CQmrVariable::~CQmrVariable() = default;

void CQmrVariable::reset()
{
    // Assigning a fresh record instead would set m_next to null and cut off the list behind this
    // one. The other list records reset the same way, except the profile curve, which has points
    // to free.
    qmr_alloc::resetKeepingNext(*this);
}

void CQmrVariable::setName(const wchar_t* name)
{
    m_name.cpy(name);
}

void CQmrVariable::setFormula(const wchar_t* formula)
{
    m_formula.cpy(formula);
}

// ---- CQmrMaterial

CQmrMaterial::CQmrMaterial()
    : m_next(nullptr), m_id(0), m_red(0), m_green(0), m_blue(0), m_shininess(0), m_transparency(0),
      m_exactRgb(false)
{
}
CQmrMaterial::CQmrMaterial(const CQmrMaterial& o) = default;
CQmrMaterial& CQmrMaterial::operator=(const CQmrMaterial& o) = default;
CQmrMaterial::~CQmrMaterial() = default;

void CQmrMaterial::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

// The bytes are widened to short, so the results lie between 0 and 255.
void CQmrMaterial::getColor(short& red, short& green, short& blue) const
{
    red = m_red;
    green = m_green;
    blue = m_blue;
}

void CQmrMaterial::setName(const wchar_t* name)
{
    m_name.cpy(name);
}

void CQmrMaterial::setColor(unsigned char red, unsigned char green, unsigned char blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
}

// ---- CQmrCoordSystem

CQmrCoordSystem::CQmrCoordSystem()
    : m_next(nullptr), m_id(0), m_origin(0, 0, 0), m_vx(1, 0, 0), m_vy(0, 1, 0), m_hasXY(false), m_hasXZ(false),
      m_hasYZ(false)
{
}
CQmrCoordSystem::CQmrCoordSystem(const CQmrCoordSystem& o) = default;
CQmrCoordSystem& CQmrCoordSystem::operator=(const CQmrCoordSystem& o) = default;
CQmrCoordSystem::~CQmrCoordSystem() = default;

void CQmrCoordSystem::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

CGmVector CQmrCoordSystem::vzWcs() const
{
    // The order x, y makes the system right-handed: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). The
    // axes must not be parallel, since their cross product would then be zero.
    return m_vx.normCrossProduct(m_vy);
}

bool CQmrCoordSystem::isRotationAdjustable() const
{
    // An empty name means that no variable drives the rotation about that axis; one name is enough
    // to make the system adjustable.
    return m_xRotVar.len() > 0 || m_yRotVar.len() > 0 || m_zRotVar.len() > 0;
}

void CQmrCoordSystem::setXRotationVarName(const char* name)
{
    m_xRotVar.cpy(name, 0);
}

void CQmrCoordSystem::setYRotationVarName(const char* name)
{
    m_yRotVar.cpy(name, 0);
}

void CQmrCoordSystem::setZRotationVarName(const char* name)
{
    m_zRotVar.cpy(name, 0);
}

bool CQmrCoordSystem::addHostPlaneId(long id)
{
    return qmr_records_detail::addHostPlane(m_hostPlanes, id);
}

bool CQmrCoordSystem::addHostPlaneIds(const CInt32Array& ids)
{
    return qmr_records_detail::addHostPlanes(m_hostPlanes, ids);
}

// ---- CQmrDsgPlane

CQmrDsgPlane::CQmrDsgPlane()
    : m_next(nullptr), m_id(0), m_hostCsId(0), m_hostPlaneId(0), m_direction(PyrrinRfa::planeYZ), m_pos(0, 0, 0),
      m_normal(0, 0, 1), m_offset(0)
{
}
CQmrDsgPlane::CQmrDsgPlane(const CQmrDsgPlane& o) = default;
CQmrDsgPlane& CQmrDsgPlane::operator=(const CQmrDsgPlane& o) = default;
CQmrDsgPlane::~CQmrDsgPlane() = default;

void CQmrDsgPlane::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

// The direction id is not adapted to the new normal; a caller that changes one has to see to the
// other.
void CQmrDsgPlane::setNormal(const CGmVector& n)
{
    m_normal = n;
    m_normal.norm();
}

void CQmrDsgPlane::setOffsetVariableName(const char* name)
{
    // "-Width" is stored as "Width" and "--Width" as "-Width", while "-" alone leaves an empty
    // name, so that the plane no longer counts as adjustable. The dropped sign is not recorded in
    // the plane. The null test must come before the first character is read.
    if (name && name[0] == '-')
        ++name;
    m_offsetVar.cpy(name, 0);
}

// ---- CQmrPoint and CQmrProfilePoint

CQmrPoint::CQmrPoint() : m_pos(0, 0, 0) {}
CQmrPoint::CQmrPoint(const CQmrPoint& o) = default;
CQmrPoint& CQmrPoint::operator=(const CQmrPoint& o) = default;
CQmrPoint::~CQmrPoint() = default;

// A plain point has no next to preserve, so a fresh object can be assigned as a whole.
void CQmrPoint::reset()
{
    *this = CQmrPoint();
}

bool CQmrPoint::addHostPlaneId(long id)
{
    return qmr_records_detail::addHostPlane(m_hostPlanes, id);
}

bool CQmrPoint::addHostPlaneIds(const CInt32Array& ids)
{
    return qmr_records_detail::addHostPlanes(m_hostPlanes, ids);
}

CQmrProfilePoint::CQmrProfilePoint() : m_next(nullptr), m_type(PyrrinRfa::pointSharpCorner), m_value(0) {}
CQmrProfilePoint::CQmrProfilePoint(const CQmrProfilePoint& o) = default;
CQmrProfilePoint& CQmrProfilePoint::operator=(const CQmrProfilePoint& o) = default;
CQmrProfilePoint::~CQmrProfilePoint() = default;

// reset() is not virtual: called through a CQmrPoint reference it would clear only the position
// and the host planes, not the type, the value and the variable.
void CQmrProfilePoint::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

void CQmrProfilePoint::setVariableName(const char* name)
{
    m_variable.cpy(name, 0);
}

// ---- CQmrProfileCurve

CQmrProfileCurve::CQmrProfileCurve()
    : m_next(nullptr), m_firstPoint(nullptr), m_id(0), m_sketchPlaneId(0), m_type(PyrrinRfa::profileFree),
      m_isClosed(true), m_dimIsDiameter(false), m_nCorners(0), m_refCounter(0), m_width(0), m_normal(0, 0, 1),
      m_xDir(1, 0, 0)
{
}

// The delegated default constructor must run first: copyFrom frees the present points, and without
// it m_firstPoint would be an uninitialised pointer.
CQmrProfileCurve::CQmrProfileCurve(const CQmrProfileCurve& o) : CQmrProfileCurve()
{
    copyFrom(o);
}

// Unlike the records with a defaulted assignment, a curve keeps its own next, so it can be
// overwritten while it sits in a list. The operator cannot report a point that was not copied;
// callers that need to know use copyFrom.
CQmrProfileCurve& CQmrProfileCurve::operator=(const CQmrProfileCurve& o)
{
    copyFrom(o);
    return *this;
}

CQmrProfileCurve::~CQmrProfileCurve()
{
    // Only the points belong to the curve; the curves behind it in the list are left alone.
    freePoints();
}

void CQmrProfileCurve::freePoints()
{
    // reset and copyFrom go on using the curve after this call, so m_firstPoint has to be null
    // afterwards, or new points would be linked behind freed ones.
    qmr_alloc::freeList(m_firstPoint);
}

void CQmrProfileCurve::reset()
{
    // copyFields does not touch m_firstPoint, so the points have to be freed separately.
    freePoints();
    // A fresh curve owns no points, so only its field values are taken.
    copyFields(CQmrProfileCurve());
}

// A new field must be added here too, or copies and resets will miss it. m_firstPoint is left out
// on purpose: two curves with the same pointer would both free the same points.
void CQmrProfileCurve::copyFields(const CQmrProfileCurve& o)
{
    m_id = o.m_id;
    m_sketchPlaneId = o.m_sketchPlaneId;
    m_type = o.m_type;
    m_isClosed = o.m_isClosed;
    m_dimIsDiameter = o.m_dimIsDiameter;
    m_nCorners = o.m_nCorners;
    // The counter is copied like any other field, so a copy starts with the count of its source,
    // not with 0.
    m_refCounter = o.m_refCounter;
    m_width = o.m_width;
    m_normal = o.m_normal;
    m_xDir = o.m_xDir;
}

int CQmrProfileCurve::nPoints() const
{
    int n = 0;
    // The count is not stored; each call walks the whole list, so loops over the points should
    // follow next() instead.
    for (const CQmrProfilePoint* p = m_firstPoint; p; p = p->next())
        ++n;
    return n;
}

CGmVector CQmrProfileCurve::yDirection() const
{
    // With the defaults, (0, 0, 1) and (1, 0, 0) give (0, 1, 0). After swapNormal() the result is
    // (0, -1, 0), so turning the normal also turns the y direction.
    return m_normal.normCrossProduct(m_xDir);
}

bool CQmrProfileCurve::addCopyOfPoint(const CQmrProfilePoint& p)
{
    CQmrProfilePoint* copy = qmr_alloc::newRecord<CQmrProfilePoint>();
    if (!copy)
        return false;
    *copy = p;
    // The assignment also copied the next pointer of p. Left in place, it would tie this curve to
    // the points of another list, and both owners would free them.
    copy->setNext(nullptr);
    qmr_alloc::linkAtTail(m_firstPoint, copy);
    return true;
}

bool CQmrProfileCurve::copyFrom(const CQmrProfileCurve& o)
{
    // Freeing the points first would free the source's points too.
    if (&o == this)
        return true;
    freePoints();
    copyFields(o);
    // Each copy goes to the tail, so the points keep the order of the source.
    for (const CQmrProfilePoint* p = o.m_firstPoint; p; p = p->next()) {
        // All fields are already copied at this point, so after a failure the curve looks complete
        // but has fewer points than its source.
        if (!addCopyOfPoint(*p))
            return false;
    }
    return true;
}

// ---- CQmrSolid

CQmrSolid::CQmrSolid()
    : m_next(nullptr), m_id(0), m_materialId(0), m_bottomMaterialId(0), m_topMaterialId(0), m_isVoidCutter(false),
      m_type(PyrrinRfa::solidNone), m_pathId(0), m_value(0), m_origin(0, 0, 0), m_ux(1, 0, 0), m_uz(0, 0, 1),
      m_lodLevels(0)
{
}
// Profiles, path and void cutters are held by id, so a copied solid refers to the same curves and
// cutters as its source.
CQmrSolid::CQmrSolid(const CQmrSolid& o) = default;
CQmrSolid& CQmrSolid::operator=(const CQmrSolid& o) = default;
CQmrSolid::~CQmrSolid() = default;

void CQmrSolid::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

void CQmrSolid::setVariableName(const char* name)
{
    m_variable.cpy(name, 0);
}

void CQmrSolid::setExistenceVariableName(const char* name)
{
    m_existenceVar.cpy(name, 0);
}

// ---- CQmrConnectionPoint

CQmrConnectionPoint::CQmrConnectionPoint()
    : m_next(nullptr), m_pos(0, 0, 0), m_direction(1, 0, 0), m_normal(0, 0, 1), m_connectionId(0), m_shape(0),
      m_width(0), m_height(0), m_sketchPlaneId(0)
{
}
CQmrConnectionPoint::CQmrConnectionPoint(const CQmrConnectionPoint& o) = default;
CQmrConnectionPoint& CQmrConnectionPoint::operator=(const CQmrConnectionPoint& o) = default;
CQmrConnectionPoint::~CQmrConnectionPoint() = default;

void CQmrConnectionPoint::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

// The width doubles as the diameter of a circular connection. The shape is not changed here; it is
// set through setShapeId.
void CQmrConnectionPoint::setDimensions(short width, short height)
{
    m_width = width;
    m_height = height;
}

// The three names are replaced together, so a caller that wants to change one must pass the other
// two again. The width name also serves as the diameter name.
void CQmrConnectionPoint::setVariableNames(const char* width, const char* height, const char* existence)
{
    m_widthVar.cpy(width, 0);
    m_heightVar.cpy(height, 0);
    m_existenceVar.cpy(existence, 0);
}

bool CQmrConnectionPoint::addHostPlaneId(long id)
{
    return qmr_records_detail::addHostPlane(m_hostPlanes, id);
}

bool CQmrConnectionPoint::addHostPlaneIds(const CInt32Array& ids)
{
    return qmr_records_detail::addHostPlanes(m_hostPlanes, ids);
}

// ---- CQmrSubmodelRef

CQmrSubmodelRef::CQmrSubmodelRef()
    : m_next(nullptr), m_pos(0, 0, 0), m_direction(1, 0, 0), m_normal(0, 0, 1), m_submodelId(0), m_id(0),
      m_sketchPlaneId(0)
{
}
CQmrSubmodelRef::CQmrSubmodelRef(const CQmrSubmodelRef& o) = default;
CQmrSubmodelRef& CQmrSubmodelRef::operator=(const CQmrSubmodelRef& o) = default;
CQmrSubmodelRef::~CQmrSubmodelRef() = default;

void CQmrSubmodelRef::reset()
{
    qmr_alloc::resetKeepingNext(*this);
}

void CQmrSubmodelRef::setExistanceVariable(const char* name)
{
    m_existenceVar.cpy(name, 0);
}

bool CQmrSubmodelRef::addHostPlaneId(long id)
{
    return qmr_records_detail::addHostPlane(m_hostPlanes, id);
}

bool CQmrSubmodelRef::addHostPlaneIds(const CInt32Array& ids)
{
    return qmr_records_detail::addHostPlanes(m_hostPlanes, ids);
}

// ---- CQmrCopyArray

CQmrCopyArray::CQmrCopyArray()
    : m_next(nullptr), m_type(PyrrinRfa::arrayDirect), m_id(0), m_copiedObjectId(0), m_nObjects(0),
      m_totalDistance(0), m_startAngle(0), m_arcAngle(0), m_direction(1, 0, 0), m_normal(0, 0, 1)
{
}
// The copied object is held by id, so a copy of the array still repeats the same object.
CQmrCopyArray::CQmrCopyArray(const CQmrCopyArray& o) = default;
CQmrCopyArray& CQmrCopyArray::operator=(const CQmrCopyArray& o) = default;
CQmrCopyArray::~CQmrCopyArray() = default;

void CQmrCopyArray::reset()
{
    // The type goes back to direct, so a sector array has to be given its type again before
    // transFrom, which picks the vector by type.
    qmr_alloc::resetKeepingNext(*this);
}

// The number and the name of its variable are separate fields: setting a name leaves the stored
// number as it is. The same holds for the distance and the two angles below.
void CQmrCopyArray::setNumberOfObjectsVar(const char* name)
{
    m_nObjectsVar.cpy(name, 0);
}

void CQmrCopyArray::setTotalDistanceVar(const char* name)
{
    m_totalDistanceVar.cpy(name, 0);
}

void CQmrCopyArray::setSectorStartAngleVar(const char* name)
{
    m_startAngleVar.cpy(name, 0);
}

void CQmrCopyArray::setSectorArcAngleVar(const char* name)
{
    m_arcAngleVar.cpy(name, 0);
}
