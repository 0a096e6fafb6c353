// The entity records of a family description: variables, materials, coordinate systems, design
// planes, profile curves with their points, solids, connection points, sub-model references and
// copy arrays.
//
// Records refer to each other by id (0: none), never by pointer. Every record but the points starts
// a singly linked list through next(); the family description (CPyrrinRfa) owns the records of its
// lists and a profile curve owns its points. Assignment copies every field, next included; the
// list operations clear next of the copies they link. reset() restores the defaults of the
// contents and leaves next alone, so a record can be reset while it sits in a list.
#pragma once

#include "base/kestrum_api.h"
#include "base/num_arrays.h"
#include "base/wsz.h"
#include "geometry/classes/gm_coord_system.h"
#include "geometry/kernel/gm_point_vector.h"

class CPyrrinRfa;

namespace PyrrinRfa {

enum detailModes : short { detailNone = 0, detailCAT = 1, detailLOD = 2 };

// Any other value (0 by default) is a real number or a distance in millimetres.
enum valueTypeId : signed char { valueReal = 0, valueInteger = 1, valueBoolean = 2, valueAngle = 3, valueFloat = 4 };

// The plane's normal runs along x (YZ), y (XZ), z (XY), or is given freely.
enum planeDirectionId : int { planeYZ = 0, planeXZ = 1, planeXY = 2, planeByNormal = 3 };

enum profilePointTypeId : int { pointSharpCorner = 0, pointArcByRadius = 1, pointArcByHeight = 2, pointCenter = 3 };

enum profileTypeId : int { profileFree = 0, profileCircle = 1, profilePolygon = 2, profileRectangle = 3 };

enum solidTypeId : int { solidNone = 0, solidExtrusion = 1, solidBlend = 2, solidRevolve = 3, solidSweep = 4,
                         solidSweptBlend = 5 };

enum arrayTypeId : int { arrayDirect = 0, arraySector = 1 };

// Bits of a solid's level-of-detail set.
enum LODLevel : short { LOD200 = 1, LOD300 = 2, LOD350 = 4 };

// The six standard orientations of CPyrrinRfa::rotate; other values are refused.
enum rotatationMode : int { rotateMode1 = 1, rotateMode2, rotateMode3, rotateMode4, rotateMode5, rotateMode6 };

} // namespace PyrrinRfa

class KESTRUM_API CQmrVariable {
public:
    CQmrVariable();
    CQmrVariable(const CQmrVariable& o);
    CQmrVariable& operator=(const CQmrVariable& o);
    ~CQmrVariable();
    void reset();

    CQmrVariable* next() const { return m_next; }
    const CWsz& name() const { return m_name; }
    const CWsz& formula() const { return m_formula; }
    bool haveFormula() const { return m_formula.len() > 0; }
    char typeId() const { return m_typeId; }
    bool isInstanceParameter() const { return m_isInstance; }
    double value() const { return m_value; }

    void setNext(CQmrVariable* p) { m_next = p; }
    void setName(const wchar_t* name);
    void setFormula(const wchar_t* formula);
    void setValueTypeId(char typeId) { m_typeId = typeId; }
    void setIsInstanceParameter(bool isInstance) { m_isInstance = isInstance; }
    void setValue(double value) { m_value = value; }

private:
    CQmrVariable* m_next;
    CWsz m_name;
    CWsz m_formula;
    signed char m_typeId;
    bool m_isInstance;
    double m_value;
};

class KESTRUM_API CQmrMaterial {
public:
    CQmrMaterial();
    CQmrMaterial(const CQmrMaterial& o);
    CQmrMaterial& operator=(const CQmrMaterial& o);
    ~CQmrMaterial();
    void reset();

    CQmrMaterial* next() const { return m_next; }
    long id() const { return m_id; }
    const CWsz& name() const { return m_name; }
    void getColor(short& red, short& green, short& blue) const;
    unsigned char getShininessPrs() const { return m_shininess; }
    unsigned char getTransparencyPrs() const { return m_transparency; }
    bool useExactRGBColor() const { return m_exactRgb; }
    // The AutoCAD colour index nearest to the material's colour.
    short getNearestACadColor() const;

    void setNext(CQmrMaterial* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setName(const wchar_t* name);
    void setColor(unsigned char red, unsigned char green, unsigned char blue);
    void setShininessPrs(unsigned char percent) { m_shininess = percent; }
    void setTransparencyPrs(unsigned char percent) { m_transparency = percent; }
    void setUseExactRGBColor(bool exact) { m_exactRgb = exact; }

private:
    CQmrMaterial* m_next;
    long m_id;
    CWsz m_name;
    unsigned char m_red, m_green, m_blue;
    unsigned char m_shininess;
    unsigned char m_transparency;
    bool m_exactRgb;
};

class KESTRUM_API CQmrCoordSystem {
public:
    CQmrCoordSystem();
    CQmrCoordSystem(const CQmrCoordSystem& o);
    CQmrCoordSystem& operator=(const CQmrCoordSystem& o);
    ~CQmrCoordSystem();
    void reset();

    CQmrCoordSystem* next() const { return m_next; }
    long id() const { return m_id; }
    CGmPoint originWcs() const { return m_origin; }
    CGmVector vxWcs() const { return m_vx; }
    CGmVector vyWcs() const { return m_vy; }
    // The normalised cross product of the x and y axes.
    CGmVector vzWcs() const;
    const CInt32Array& hostPlaneIds() const { return m_hostPlanes; }
    bool hasXYplanes() const { return m_hasXY; }
    bool hasXZplanes() const { return m_hasXZ; }
    bool hasYZplanes() const { return m_hasYZ; }
    const CWsz& xRotationVarName() const { return m_xRotVar; }
    const CWsz& yRotationVarName() const { return m_yRotVar; }
    const CWsz& zRotationVarName() const { return m_zRotVar; }
    bool isOriginAdjustable() const { return m_hostPlanes.length() > 0; }
    bool isRotationAdjustable() const;
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrCoordSystem* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setOriginWcs(const CGmPoint& p) { m_origin = p; }
    void setVxWcs(const CGmVector& v) { m_vx = v; }
    void setVyWcs(const CGmVector& v) { m_vy = v; }
    void setHasXYplanes(bool b) { m_hasXY = b; }
    void setHasXZplanes(bool b) { m_hasXZ = b; }
    void setHasYZplanes(bool b) { m_hasYZ = b; }
    void setXRotationVarName(const char* name);
    void setYRotationVarName(const char* name);
    void setZRotationVarName(const char* name);
    // False when 3 ids are held already or the id is among them.
    bool addHostPlaneId(long id);
    // In order; stops at the first id that cannot be added and returns false.
    bool addHostPlaneIds(const CInt32Array& ids);
    // Out of cs into world coordinates: origin, x axis, y axis.
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrCoordSystem* m_next;
    long m_id;
    CGmPoint m_origin;
    CGmVector m_vx;
    CGmVector m_vy;
    CInt32Array m_hostPlanes;
    bool m_hasXY, m_hasXZ, m_hasYZ;
    CWsz m_xRotVar, m_yRotVar, m_zRotVar;
};

class KESTRUM_API CQmrDsgPlane {
public:
    CQmrDsgPlane();
    CQmrDsgPlane(const CQmrDsgPlane& o);
    CQmrDsgPlane& operator=(const CQmrDsgPlane& o);
    ~CQmrDsgPlane();
    void reset();

    CQmrDsgPlane* next() const { return m_next; }
    long id() const { return m_id; }
    long hostCsId() const { return m_hostCsId; }
    long hostPlaneId() const { return m_hostPlaneId; }
    PyrrinRfa::planeDirectionId directionId() const { return m_direction; }
    CGmPoint wcsPos() const { return m_pos; }
    CGmVector wcsNormal() const { return m_normal; }
    void getPlaneGeometryWcs(CGmPoint& pos, CGmVector& normal) const;
    double offsetValue() const { return m_offset; }
    const CWsz& offsetVariableName() const { return m_offsetVar; }
    bool isCoordAdjustable() const { return m_offsetVar.len() > 0; }
    // No host coordinate system, no host plane and no offset variable.
    bool isPinned() const;
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrDsgPlane* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setHostCsId(long id) { m_hostCsId = id; }
    void setHostPlaneId(long id) { m_hostPlaneId = id; }
    void setDirectionId(PyrrinRfa::planeDirectionId d) { m_direction = d; }
    // Stores the normalised copy.
    void setNormal(const CGmVector& n);
    void setOffsetValue(double v) { m_offset = v; }
    // One leading "-" is dropped.
    void setOffsetVariableName(const char* name);
    // Stores the position and the normalised normal.
    void initPlaneGeometry(const CGmPoint& pos, const CGmVector& normal);
    // World position and normal from the host plane chain and the host coordinate system of family;
    // false for a missing host or a chain longer than 9,999 planes.
    bool initPlaneGeometry(const CPyrrinRfa& family);
    // Position and normal out of cs; a world-hosted plane that is not by normal then takes its
    // direction from the normal.
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrDsgPlane* m_next;
    long m_id;
    long m_hostCsId;
    long m_hostPlaneId;
    PyrrinRfa::planeDirectionId m_direction;
    CGmPoint m_pos;
    CGmVector m_normal;
    double m_offset;
    CWsz m_offsetVar;
};

class KESTRUM_API CQmrPoint {
public:
    CQmrPoint();
    CQmrPoint(const CQmrPoint& o);
    CQmrPoint& operator=(const CQmrPoint& o);
    ~CQmrPoint();
    void reset();

    CGmPoint pos() const { return m_pos; }
    void getPos(CGmPoint& p) const { p = m_pos; }
    const CInt32Array& hostPlaneIds() const { return m_hostPlanes; }

    void setPos(const CGmPoint& p) { m_pos = p; }
    // False when 3 ids are held already or the id is among them.
    bool addHostPlaneId(long id);
    // In order; stops at the first id that cannot be added and returns false.
    bool addHostPlaneIds(const CInt32Array& ids);
    void transFrom(const CGmCoordSystem& cs);

private:
    CGmPoint m_pos;
    CInt32Array m_hostPlanes;
};

class KESTRUM_API CQmrProfilePoint : public CQmrPoint {
public:
    CQmrProfilePoint();
    CQmrProfilePoint(const CQmrProfilePoint& o);
    CQmrProfilePoint& operator=(const CQmrProfilePoint& o);
    ~CQmrProfilePoint();
    void reset();

    CQmrProfilePoint* next() const { return m_next; }
    PyrrinRfa::profilePointTypeId ptyId() const { return m_type; }
    double value() const { return m_value; }
    const CWsz& variableName() const { return m_variable; }
    bool hasVariable() const { return m_variable.len() > 0; }
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrProfilePoint* p) { m_next = p; }
    void setPtyId(PyrrinRfa::profilePointTypeId t) { m_type = t; }
    void setValue(double v) { m_value = v; }
    void setVariableName(const char* name);

private:
    CQmrProfilePoint* m_next;
    PyrrinRfa::profilePointTypeId m_type;
    double m_value;
    CWsz m_variable;
};

class KESTRUM_API CQmrProfileCurve {
public:
    CQmrProfileCurve();
    CQmrProfileCurve(const CQmrProfileCurve& o);
    // The same as copyFrom; assigning a curve to itself changes nothing.
    CQmrProfileCurve& operator=(const CQmrProfileCurve& o);
    ~CQmrProfileCurve();
    // Frees the points and restores the defaults.
    void reset();

    CQmrProfileCurve* next() const { return m_next; }
    const CQmrProfilePoint* firstPoint() const { return m_firstPoint; }
    CQmrProfilePoint* firstPoint() { return m_firstPoint; }
    int nPoints() const;
    long id() const { return m_id; }
    long sketchPlaneId() const { return m_sketchPlaneId; }
    PyrrinRfa::profileTypeId typeId() const { return m_type; }
    bool isCircle() const { return m_type == PyrrinRfa::profileCircle; }
    bool isPolygon() const { return m_type == PyrrinRfa::profilePolygon; }
    bool isRectangle() const { return m_type == PyrrinRfa::profileRectangle; }
    bool isClosed() const { return m_isClosed; }
    bool dimIsDiameter() const { return m_dimIsDiameter; }
    // The stored count for a polygon, 0 for every other type.
    short nPolygonCorners() const { return isPolygon() ? m_nCorners : 0; }
    short refCounter() const { return m_refCounter; }
    double width() const { return m_width; }
    CGmVector planeNormal() const { return m_normal; }
    CGmVector xDirection() const { return m_xDir; }
    // The normalised cross product of the plane normal and the x direction.
    CGmVector yDirection() const;
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrProfileCurve* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setSketchPlaneId(long id) { m_sketchPlaneId = id; }
    void setTypeId(PyrrinRfa::profileTypeId t) { m_type = t; }
    void setIsClosed(bool b) { m_isClosed = b; }
    void setDimIsDiameter(bool b) { m_dimIsDiameter = b; }
    void setNPolygonCorners(short n) { m_nCorners = n; }
    void setRefCounter(short n) { m_refCounter = n; }
    void setWidth(double w) { m_width = w; }
    void setPlaneNormal(const CGmVector& n) { m_normal = n; }
    void swapNormal() { m_normal.negate(); }
    void setXDirection(const CGmVector& v) { m_xDir = v; }
    // Appends a copy (next cleared) at the tail; false, nothing linked, without memory.
    bool addCopyOfPoint(const CQmrProfilePoint& p);
    // Frees the points, copies every field but next and appends copies of the source's points;
    // false when a point could not be copied (the points copied so far stay).
    bool copyFrom(const CQmrProfileCurve& o);
    // Plane normal, x direction and every point out of cs.
    void transFrom(const CGmCoordSystem& cs);

private:
    void freePoints();
    // Every field but next and the points.
    void copyFields(const CQmrProfileCurve& o);

    CQmrProfileCurve* m_next;
    CQmrProfilePoint* m_firstPoint;
    long m_id;
    long m_sketchPlaneId;
    PyrrinRfa::profileTypeId m_type;
    bool m_isClosed;
    bool m_dimIsDiameter;
    short m_nCorners;
    short m_refCounter;
    double m_width;
    CGmVector m_normal;
    CGmVector m_xDir;
};

class KESTRUM_API CQmrSolid {
public:
    CQmrSolid();
    CQmrSolid(const CQmrSolid& o);
    CQmrSolid& operator=(const CQmrSolid& o);
    ~CQmrSolid();
    void reset();

    CQmrSolid* next() const { return m_next; }
    long id() const { return m_id; }
    long materialId() const { return m_materialId; }
    long topMaterialId() const { return m_topMaterialId; }
    long bottomMaterialId() const { return m_bottomMaterialId; }
    bool isVoidCutter() const { return m_isVoidCutter; }
    PyrrinRfa::solidTypeId typeId() const { return m_type; }
    const CInt32Array& profileIds() const { return m_profileIds; }
    const CInt32Array& voidCutterIds() const { return m_voidCutterIds; }
    // The path curve of a sweep, the axis curve of a revolve: one field.
    long pathId() const { return m_pathId; }
    long axisId() const { return m_pathId; }
    // The extrusion height or the revolve angle in degrees: one field.
    double height() const { return m_value; }
    double revolveAngle() const { return m_value; }
    const CWsz& variableName() const { return m_variable; }
    bool hasVariable() const { return m_variable.len() > 0; }
    const CWsz& existenceVariableName() const { return m_existenceVar; }
    bool hasExistenceVariable() const { return m_existenceVar.len() > 0; }
    short getLODLevels() const { return m_lodLevels; }
    bool haveLODlevel(PyrrinRfa::LODLevel level) const { return (m_lodLevels & level) != 0; }
    // Origin, x and z direction of the profile; true for a sweep or a swept blend.
    bool getSweepProfileLocation(CGmPoint& origin, CGmVector& ux, CGmVector& uz) const;
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrSolid* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setMaterialId(long id) { m_materialId = id; }
    void setTopMaterialId(long id) { m_topMaterialId = id; }
    void setBottomMaterialId(long id) { m_bottomMaterialId = id; }
    void setIsVoidCutter(bool b) { m_isVoidCutter = b; }
    void setTypeId(PyrrinRfa::solidTypeId t) { m_type = t; }
    bool addProfileId(long id) { return m_profileIds.append(id); }
    bool addVoidCutterId(long id) { return m_voidCutterIds.append(id); }
    void setPathId(long id) { m_pathId = id; }
    void setValue(double v) { m_value = v; }
    void setOrigin(const CGmPoint& p) { m_origin = p; }
    void setUx(const CGmVector& v) { m_ux = v; }
    void setUz(const CGmVector& v) { m_uz = v; }
    void setVariableName(const char* name);
    void setExistenceVariableName(const char* name);
    void setLODLevels(short levels) { m_lodLevels = levels; }
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrSolid* m_next;
    long m_id;
    long m_materialId;
    long m_bottomMaterialId;
    long m_topMaterialId;
    bool m_isVoidCutter;
    PyrrinRfa::solidTypeId m_type;
    CInt32Array m_profileIds;
    CInt32Array m_voidCutterIds;
    long m_pathId;
    double m_value;
    CGmPoint m_origin;
    CGmVector m_ux;
    CGmVector m_uz;
    CWsz m_variable;
    CWsz m_existenceVar;
    short m_lodLevels;
};

class KESTRUM_API CQmrConnectionPoint {
public:
    CQmrConnectionPoint();
    CQmrConnectionPoint(const CQmrConnectionPoint& o);
    CQmrConnectionPoint& operator=(const CQmrConnectionPoint& o);
    ~CQmrConnectionPoint();
    void reset();

    CQmrConnectionPoint* next() const { return m_next; }
    CGmPoint pos() const { return m_pos; }
    void getPos(CGmPoint& p) const { p = m_pos; }
    CGmVector direction() const { return m_direction; }
    void getDirection(CGmVector& v) const { v = m_direction; }
    CGmVector normal() const { return m_normal; }
    void getNormal(CGmVector& v) const { v = m_normal; }
    short connectionId() const { return m_connectionId; }
    bool isCircular() const { return m_shape == 0; }
    bool isRectangular() const { return m_shape == 1; }
    // Width and diameter are one field, in whole millimetres.
    short width() const { return m_width; }
    short diameter() const { return m_width; }
    short height() const { return m_height; }
    long sketchPlaneId() const { return m_sketchPlaneId; }
    const CWsz& widthVariableName() const { return m_widthVar; }
    const CWsz& diameterVariableName() const { return m_widthVar; }
    const CWsz& heightVariableName() const { return m_heightVar; }
    const CWsz& existenceVariableName() const { return m_existenceVar; }
    bool hasExistenceVariable() const { return m_existenceVar.len() > 0; }
    const CInt32Array& hostPlaneIds() const { return m_hostPlanes; }
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrConnectionPoint* p) { m_next = p; }
    void setPos(const CGmPoint& p) { m_pos = p; }
    void setDirection(const CGmVector& v) { m_direction = v; }
    void setNormal(const CGmVector& v) { m_normal = v; }
    void setConnectionId(short id) { m_connectionId = id; }
    // 0 circular, 1 rectangular.
    void setShapeId(short shape) { m_shape = shape; }
    void setDimensions(short width, short height);
    void setSketchPlaneId(long id) { m_sketchPlaneId = id; }
    void setVariableNames(const char* width, const char* height, const char* existence);
    bool addHostPlaneId(long id);
    bool addHostPlaneIds(const CInt32Array& ids);
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrConnectionPoint* m_next;
    CGmPoint m_pos;
    CGmVector m_direction;
    CGmVector m_normal;
    short m_connectionId;
    short m_shape;
    short m_width;
    short m_height;
    long m_sketchPlaneId;
    CWsz m_widthVar;
    CWsz m_heightVar;
    CWsz m_existenceVar;
    CInt32Array m_hostPlanes;
};

class KESTRUM_API CQmrSubmodelRef {
public:
    CQmrSubmodelRef();
    CQmrSubmodelRef(const CQmrSubmodelRef& o);
    CQmrSubmodelRef& operator=(const CQmrSubmodelRef& o);
    ~CQmrSubmodelRef();
    void reset();

    CQmrSubmodelRef* next() const { return m_next; }
    long id() const { return m_id; }
    long submodelId() const { return m_submodelId; }
    CGmPoint pos() const { return m_pos; }
    void getPos(CGmPoint& p) const { p = m_pos; }
    CGmVector direction() const { return m_direction; }
    void getDirection(CGmVector& v) const { v = m_direction; }
    CGmVector normal() const { return m_normal; }
    void getNormal(CGmVector& v) const { v = m_normal; }
    long sketchPlaneId() const { return m_sketchPlaneId; }
    const CWsz& existenceVariableName() const { return m_existenceVar; }
    bool hasExistenceVariable() const { return m_existenceVar.len() > 0; }
    // "parameter=variable;..." and "subMaterial=material;...".
    const CWsz& parMapping() const { return m_parMapping; }
    const CWsz& matColorMapping() const { return m_matColorMapping; }
    // The number of ";"-separated entries.
    short nParInMapping() const;
    short nMatColorInMapping() const;
    // Entry i of the parameter mapping into buffers of the given sizes (characters, terminator
    // included); false, nothing copied, when the entry or a side is missing or a side does not fit.
    bool getParOnMapping(int i, wchar_t* parameter, int parameterSize, wchar_t* variable, int variableSize) const;
    // The same into buffers of 12 characters: a side longer than 11 characters is refused.
    bool getParOnMapping(int i, wchar_t* parameter, wchar_t* variable) const;
    // Entry i of the material colour mapping; the outputs are written only when both sides are numbers.
    bool getMatColorOnMapping(int i, long& subMaterial, long& material) const;
    const CInt32Array& hostPlaneIds() const { return m_hostPlanes; }
    // The existence variable, or the right side of a parameter mapping entry.
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrSubmodelRef* p) { m_next = p; }
    void setId(long id) { m_id = id; }
    void setSubmodelId(long id) { m_submodelId = id; }
    void setPos(const CGmPoint& p) { m_pos = p; }
    void setDirection(const CGmVector& v) { m_direction = v; }
    void setNormal(const CGmVector& v) { m_normal = v; }
    void setSketchPlaneId(long id) { m_sketchPlaneId = id; }
    void setExistanceVariable(const char* name);
    void setParameterMapping(const CWsz& mapping) { m_parMapping.cpy(mapping); }
    void setMatColorMapping(const CWsz& mapping) { m_matColorMapping.cpy(mapping); }
    bool addHostPlaneId(long id);
    bool addHostPlaneIds(const CInt32Array& ids);
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrSubmodelRef* m_next;
    CGmPoint m_pos;
    CGmVector m_direction;
    CGmVector m_normal;
    long m_submodelId;
    long m_id;
    long m_sketchPlaneId;
    CWsz m_existenceVar;
    CWsz m_parMapping;
    CWsz m_matColorMapping;
    CInt32Array m_hostPlanes;
};

class KESTRUM_API CQmrCopyArray {
public:
    CQmrCopyArray();
    CQmrCopyArray(const CQmrCopyArray& o);
    CQmrCopyArray& operator=(const CQmrCopyArray& o);
    ~CQmrCopyArray();
    void reset();

    CQmrCopyArray* next() const { return m_next; }
    PyrrinRfa::arrayTypeId typeId() const { return m_type; }
    long id() const { return m_id; }
    long copiedObjectId() const { return m_copiedObjectId; }
    // The copied object included.
    int numberOfObjects() const { return m_nObjects; }
    const CWsz& numberOfObjectsVar() const { return m_nObjectsVar; }
    double totalDistance() const { return m_totalDistance; }
    const CWsz& totalDistanceVar() const { return m_totalDistanceVar; }
    float sectorStartAngle() const { return m_startAngle; }
    const CWsz& sectorStartAngleVar() const { return m_startAngleVar; }
    float sectorArcAngle() const { return m_arcAngle; }
    const CWsz& sectorArcAngleVar() const { return m_arcAngleVar; }
    CGmVector direction() const { return m_direction; }
    void getDirection(CGmVector& v) const { v = m_direction; }
    CGmVector normal() const { return m_normal; }
    void getNormal(CGmVector& v) const { v = m_normal; }
    bool usesVariable(const wchar_t* name) const;

    void setNext(CQmrCopyArray* p) { m_next = p; }
    void setArrayTypeId(PyrrinRfa::arrayTypeId t) { m_type = t; }
    void setId(long id) { m_id = id; }
    void setCopiedObjectId(long id) { m_copiedObjectId = id; }
    void setNumberOfObjects(int n) { m_nObjects = n; }
    void setNumberOfObjectsVar(const char* name);
    void setTotalDistance(double d) { m_totalDistance = d; }
    void setTotalDistanceVar(const char* name);
    void setSectorStartAngle(float deg) { m_startAngle = deg; }
    void setSectorStartAngleVar(const char* name);
    void setSectorArcAngle(float deg) { m_arcAngle = deg; }
    void setSectorArcAngleVar(const char* name);
    void setDirection(const CGmVector& v) { m_direction = v; }
    void setNormal(const CGmVector& v) { m_normal = v; }
    // The normal of a sector array, the direction of a direct one.
    void transFrom(const CGmCoordSystem& cs);

private:
    CQmrCopyArray* m_next;
    PyrrinRfa::arrayTypeId m_type;
    long m_id;
    long m_copiedObjectId;
    int m_nObjects;
    CWsz m_nObjectsVar;
    double m_totalDistance;
    CWsz m_totalDistanceVar;
    float m_startAngle;
    CWsz m_startAngleVar;
    float m_arcAngle;
    CWsz m_arcAngleVar;
    CGmVector m_direction;
    CGmVector m_normal;
};
