// The model class CGmModel: a node model owned as an object, with one builder a node kind, readers
// of connection points, snap points and texts, the generators, transforms, picks on edge pictures
// and polygon models in the XY plane; and CGmModelArray, a list of owned models.
//
// Nearly every method forwards to one kernel function; "true" below means that function returned
// 0. A builder that the kernel refuses appends nothing; one that runs out of memory part-way
// leaves what it appended and returns false.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/classes/gm_color.h"
#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_model.h"

class CGmConnectionPoint;
class CGmConnectionPointArray;
class CGmCoordSystem;
class CGmDoubleArray;
class CGmEye;
class CGmNode;
class CGmPointArray;

// Exactly one gm_model; it converts to a pointer to it, so a model may be given to every kernel
// function. Copies are deep.
class KESTRUM_API CGmModel {
public:
    // The snap codes are the node types of the snap-point nodes.
    enum snapPointCode : short {
        SNAP_LEFT = GMNODE_PSNAP_LEFT,
        SNAP_RIGHT = GMNODE_PSNAP_RIGHT,
        SNAP_FRONT = GMNODE_PSNAP_FRONT,
        SNAP_BACK = GMNODE_PSNAP_BACK,
        SNAP_MID = GMNODE_PSNAP_MID,
        SNAP_END = GMNODE_PSNAP_END,
        SNAP_CORNER1 = GMNODE_PSNAP_CORNER1,
        SNAP_CORNER2 = GMNODE_PSNAP_CORNER2,
        SNAP_CORNER3 = GMNODE_PSNAP_CORNER3,
        SNAP_CORNER4 = GMNODE_PSNAP_CORNER4,
        SNAP_TOP = GMNODE_PSNAP_TOP,
        SNAP_BOTTOM = GMNODE_PSNAP_BOTTOM,
    };

    // --- Life cycle, copying and raw nodes (gm_model_class.cpp)
    CGmModel();
    CGmModel(const CGmModel& o);
    ~CGmModel();
    // Releases the own nodes, then appends o's (a model assigned to itself keeps its nodes).
    CGmModel& operator=(const CGmModel& o);
    // The same from a kernel model (null: an empty model).
    CGmModel& operator=(const gm_model* o);

    operator gm_model*() { return &m_model; }
    operator const gm_model*() const { return &m_model; }
    int nmbOfNodes() const { return m_model.count; }
    bool isEmpty() const { return m_model.count < 1; }
    // Releases the node array.
    void reset();
    // Release, then append o's nodes.
    bool copyModeldataFrom(const CGmModel& o);
    // Release m, then append this model's nodes to it.
    bool copyModeldataTo(gm_model* m) const;
    bool appendModeldataFrom(const CGmModel& o);
    bool appendModeldataTo(gm_model* m) const;

    bool appendNode(const CGmNode& n);
    bool appendNode(short type, short pen, const CGmPoint& p);
    bool appendNode(short type, short pen, const CGmVector& v);
    // A node whose data area starts with the n bytes of data (the rest zero); false, appending
    // nothing, for n of 24 or more or below 0.
    bool appendNode(short type, short pen, const unsigned char* data, int n);
    bool insertNodeAt(int i, const CGmNode& n);
    bool deleteNodeAt(int i);
    bool updateNodeAt(int i, const CGmNode& n);
    // false for an empty model.
    bool updateLastNode(const CGmNode& n);
    // Out of range: the zero node and false.
    bool getNodeAt(int i, CGmNode& n) const;
    bool getLastNode(CGmNode& n) const;

    // --- Elements, texts and attributes (gm_model_elements.cpp); int flags go on as 16 bits.
    bool addLine(const CGmPoint& p1, const CGmPoint& p2, short pen);
    bool addArc(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& end, short pen,
                int flags);
    bool addArc3p(const CGmPoint& start, const CGmPoint& through, const CGmPoint& end, short pen);
    bool addCircle(const CGmPoint& centre, const CGmVector& normal, double radius, short pen);
    // A full ellipse.
    bool addEllipse(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis, double ratio,
                    short pen, int flags);
    bool addEllipseArc(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis, double start,
                       double end, double ratio, short pen);
    // false below 2 points. With flags the end node carries them and the others the pen.
    bool addPolyLine(const CGmPointArray& pts, short pen, int flags);
    bool addPolyLineStartPoint(const CGmPoint& p, short pen);
    bool addPolyLineMidPoint(const CGmPoint& p, short pen);
    bool addPolyLineEndPoint(const CGmPoint& p);
    bool addPolyLineEndPointWithFlags(const CGmPoint& p, int flags);
    bool addPolyLineRectangle(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, const CGmPoint& p4,
                              short pen);
    // Curves (gm_model_routes.cpp): a header and start point, then mid, arc and end points.
    bool addCurveStartPoint(const CGmPoint& p, short pen, int flags);
    bool addCurveMidPoint(const CGmPoint& p, short pen);
    bool addCurveArcPoint(const CGmPoint& p, short pen);
    bool addCurveEndPoint(const CGmPoint& p, short pen);
    bool addText(const CGmPoint& pos, const CGmVector& dir, short style, short alignment, const char* text);
    // A text line of width height x 0.7 x its character count; b1..b3 go in as the pens 0 or 1.
    bool addTextLine(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                     const char* text, const char* font, const CGmColor& c, bool b1, bool b2, bool b3);
    bool addWtextLine(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                      const wchar_t* text, const wchar_t* font, const CGmColor& c, bool b1, bool b2, bool b3);
    bool addWtextLineAf(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                        const wchar_t* text, const wchar_t* font, const CGmColor& c, bool b1, bool b2, bool b3,
                        short alignFlags);
    bool addWtextBuf(const wchar_t* s);
    bool addConnectionPoint(short number, const CGmPoint& p, const CGmVector& dir, const CGmVector& normal, short kind,
                            double d1, double d2, double d3);
    bool addSnapPoint(snapPointCode code, const CGmPoint& p);
    bool addFilter(int bits);
    bool addLayerNmb(short n);
    bool addMaterialProperty(short kind, double a, double b, double c);
    bool addSurfaceColor(const CGmColor& c, short percent);
    // The kernel keeps 8 bits of info.
    bool addTextureRef(long id, const CGmColor& c, short info);
    bool addSelfhideProperties(int mode, const CGmVector& dir);
    bool addXref(short pen, long id, short pen2, short pen3, const CGmPoint& position, const CGmVector& xDirection,
                 const CGmVector& normal, double xLength, double yLength);
    // An m x n mesh: four placeholders holding pen, m, n and flags, filled by the first four
    // addMeshPoint calls; false when m x n is below 4.
    bool addMesh(short m, short n, short pen, int flags);
    bool addMeshPoint(const CGmPoint& p);

    // --- Solid primitives and faces (gm_model_solids.cpp)
    bool addBox(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length,
                double width, double height, short pen, int flags);
    bool addBall(const CGmPoint& centre, double radius, short pen, int flags);
    bool addBallSegment(const CGmPoint& p, const CGmVector& direction, const CGmVector& normal, double a, double b,
                        short s1, short s2, int flags);
    bool addCuttedBallSegment(const CGmPoint& p, const CGmVector& direction, const CGmVector& normal, double a,
                              double b, double c, short s1, short s2, short s3, int flags);
    bool addDuct(const CGmPoint& centre, const CGmVector& direction, double diameter, double length, short pen,
                 int flags);
    // The duct from p1 to p2.
    bool addDuct(const CGmPoint& p1, const CGmPoint& p2, double diameter, short pen, int flags);
    bool addCircDuctOutlet(const CGmPoint& mainPoint, const CGmVector& mainDir, double mainDiameter,
                           const CGmPoint& branchPoint, const CGmVector& branchDir, double a, double b, short pen,
                           int flags);
    // A round duct stub from ductPoint along ductDir to where its axis meets the plane, a its diameter
    // and b the fillet length of its side view.
    bool addCircPlaneOutlet(const CGmPoint& planePoint, const CGmVector& planeNormal, const CGmPoint& ductPoint,
                            const CGmVector& ductDir, double a, double b, short pen, int flags);
    // The transition from a round duct (centre pc, diameter) to a rectangle a wide and b high at pr;
    // axis points from the round end to the rectangle, normal is the rectangle's height direction.
    bool addCircularToRectangular(const CGmPoint& pc, const CGmVector& axis, double diameter, const CGmPoint& pr,
                                  const CGmVector& normal, double a, double b, short pen, int flags);
    // The frustum of a cone between two circular ends whose planes have the normals dir1 and dir2.
    bool addCone(const CGmPoint& p1, const CGmVector& dir1, double d1, const CGmPoint& p2, const CGmVector& dir2,
                 double d2, short pen, int flags);
    // The cone whose end normals point away from the other end.
    bool addCone(const CGmPoint& p1, double d1, const CGmPoint& p2, double d2, short pen, int flags);
    // The bend of a circular duct at corner p between the directions dir1 and dir2.
    bool addElbow(const CGmPoint& p, const CGmVector& dir1, const CGmVector& dir2, double a, double b, short pen,
                  int flags);
    bool addTorus(const CGmPoint& p, const CGmVector& normal, double a, double b, short pen, int flags);
    bool addNut(const CGmPoint& p, const CGmVector& dir, const CGmVector& normal, short sides, double a, double b,
                short pen, int flags);
    // A skin header (a profiles of b points in pen c); the caller appends the profiles.
    bool addSkin(short a, short b, short c, int flags);
    // A skin along a path; the caller appends the path and the two profiles.
    bool addSkinWithPath(const CGmVector& normal, short s, int flags);
    bool addCircularFace(const CGmPoint& centre, const CGmVector& normal, double r1, double r2, short s1, short s2);
    // The kernel takes the end edge's pen before the start edge's; these take them in order.
    bool addArcFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, double width,
                    short plusArcPen, short minusArcPen, short startEdgePen, short endEdgePen, short silhouettePen);
    bool addArcFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double width, short plusArcPen,
                      short minusArcPen, short startEdgePen, short endEdgePen, short silhouettePen);
    bool addRingSectorFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, double t, short s1,
                           short s2, short s3, short s4, short s5);
    bool addRingSectorFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double t, short s1, short s2,
                             short s3, short s4, short s5);
    bool addSectorFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, short s1, short s2,
                       short s3);
    bool addSectorFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, short s1, short s2, short s3);
    bool addSegmentFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, short s1, short s2);
    bool addSegmentFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, short s1, short s2);
    bool addPolyFace3(const CGmPoint& p1, short s1, const CGmPoint& p2, short s2, const CGmPoint& p3, short s3);
    bool addPolyFace4(const CGmPoint& p1, short s1, const CGmPoint& p2, short s2, const CGmPoint& p3, short s3,
                      const CGmPoint& p4, short s4);
    bool addPolyFaceStartPoint(const CGmPoint& p, short pen);
    bool addPolyFaceMidPoint(const CGmPoint& p, short pen);
    bool addPolyFaceEndPoint(const CGmPoint& p, short pen);
    bool addPolyArcFaceStartPoint(const CGmPoint& p, short pen);
    bool addPolyArcFaceMidPoint(const CGmPoint& p, short pen);
    bool addPolyArcFaceEndPoint(const CGmPoint& p, short pen);
    bool addPolyArcFaceArcPoint(const CGmPoint& p);

    // --- Readers (gm_model_readers.cpp)
    bool getConnectionPoint(short n, CGmPoint& p) const;
    bool getConnectionPoint(short n, CGmPoint& p, CGmVector& dir, CGmVector& normal) const;
    bool getConnectionPoint(short n, CGmPoint& p, CGmVector& dir, CGmVector& normal, short& kind, double& d1,
                            double& d2, double& d3) const;
    // cp is reset first; on success it holds every part and id n.
    bool getConnectionPoint(short n, CGmConnectionPoint& cp) const;
    // The connection points numbered lo..hi, sorted by number (equal numbers in model order).
    void getConnectionPoints(short lo, short hi, CGmConnectionPointArray& a) const;
    // The first snap node of the code.
    bool getSnapPoint(snapPointCode code, CGmPoint& p) const;
    // The chunked wide text at node n into buf of size characters; n moves past it.
    bool getWtextBuf(int& n, wchar_t* buf, int size) const;
    // Adds offset to the id of every texture-id node.
    void adjustTextureRefIdValues(long offset);
    // The box of the model, or with ofFaces of its face model; an empty model gives zero corners and
    // false.
    bool getBoundingBox(CGmPoint& min, CGmPoint& max, bool ofFaces) const;
    // The distinct points of the polyfaces (of the mesh model with viaMesh); false for an empty model.
    bool getFacePoints(CGmPointArray& pts, bool viaMesh) const;
    void swapTextLinesIfRequired();

    // --- Generators (gm_model_generators.cpp): each replaces the nodes by the generator's output and
    // returns true; a generator that fails leaves what it made (possibly nothing).
    bool generateFaceModel(int flags);
    bool generateMeshModel(int flags);
    bool generateSurfaceModel(int flags);
    bool generateDxfModel(int flags);
    bool generateShadow(const CGmEye& eye, int flags);
    bool generateEdgePic(const CGmEye& eye, int flags, bool selfHide, short hiddenPen);
    // shadow is emptied first and receives the hiding faces.
    bool generateEdgePicAndShadow(const CGmEye& eye, CGmModel& shadow, int flags, bool selfHide, short hiddenPen);

    // --- Transforms and model operations (gm_model_transforms.cpp)
    bool move(const CGmVector& v);
    bool scale(double sx, double sy, double sz);
    bool mirror(const CGmPoint& p, const CGmVector& n);
    bool transFrom(const CGmCoordSystem& cs);
    bool transTo(const CGmCoordSystem& cs);
    void changeLinetypes(short from, short to);
    void optimizeOrder();
    bool hatchFaces(const CGmVector& dir, double spacing, short facePen, short hatchPen, short outlinePen);
    // Appends o scaled uniformly in X and Y and centred into the rectangle of this model's connection
    // points nA (lower left) and nB (upper right); false, changing nothing, when either point is
    // missing, b is not right of and above a, or o is empty or flat in X or Y.
    bool appendAndScaleModelDataFrom(const CGmModel& o, short nA, short nB);

    // --- Edge pictures, picks and collisions (gm_model_pictures.cpp). A view direction is the
    // direction in which the viewer looks.
    bool edgePicToPlanPic();
    // maxStep in radians.
    bool edgePicToPolyPic(double maxStep);
    void removeLinesOfType(short pen);
    void orderByHiddens();
    bool getNearestCenterPoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const;
    bool getNearestEndPoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const;
    bool getNearestEdgePoint(const CGmPoint& pick, const CGmVector& view, CGmPoint& out) const;
    bool getNearestEdgePoint(const CGmPoint& pick, CGmPoint& out) const;
    bool getNearestEdgePointAndDir(const CGmPoint& pick, const CGmVector& view, CGmPoint& out, CGmVector& dir) const;
    bool getNearestEdgePointAndDir(const CGmPoint& pick, CGmPoint& out, CGmVector& dir) const;
    bool getNearestQuadrantPoint(const CGmPoint& pick, const CGmVector& view, const CGmVector& a, const CGmVector& b,
                                 CGmPoint& out) const;
    bool getNearestEdgeIntersection(const CGmPoint& p1, const CGmPoint& p2, const CGmVector& v, CGmPoint& out) const;
    // The kernel's result: 1 when the models cut each other, with the cut lines and their centre.
    int collisionCmp(const CGmModel& o, CGmModel& lines, CGmPoint& at) const;
    int faceModelCollisionCmp(const CGmModel& o, CGmModel& lines, CGmPoint& at) const;

    // --- Polygon models in the XY plane (gm_model_polygon_xy.cpp)
    // The triangles of the polygon at height z; err is the kernel's result.
    bool buildTriangleModelXy(const CGmPointArray& pts, double z, short pen, int& err);
    // The region both models (polygons) cover as faces at height z in the pen.
    bool buildUnionXy(const CGmModel& a, const CGmModel& b, double z, short pen, int& err);
    bool buildUnionXy(const CGmPointArray& a, const CGmPointArray& b, double z, short pen, int& err);
    double polyModelAreaSumXy() const;
    bool polyModelBorderXy(CGmPointArray& border, double tol) const;
    bool polyModelRemoveDummyFacesXy();
    // false for an empty border.
    bool polyModelRemoveFacesInBorderXy(const CGmPointArray& border);

    // --- Duct routes (gm_model_routes.cpp): the model holds one route of ducts and elbows, or its
    // lines and arcs, along a polyline. The builders release the model first; fewer than 2 points:
    // false.
    bool cupBuild(const CGmPointArray& pts, double radiusH, double radiusV, const CGmVector& axis, double angleTol,
                  double diameter, short ductPen, short elbowPen);
    bool cupBuild(const CGmPointArray& pts, const double* radii, double radius, double diameter, short ductPen,
                  short elbowPen);
    bool cupBuildBevelled(const CGmPointArray& pts, double sizeH, double sizeV, const CGmVector& axis,
                          double angleTol, short pen);
    bool cupBuildBevelled(const CGmPointArray& pts, const double* sizes, double size, short pen);
    double cupLength() const;
    // -1 when p is not on the route.
    double cupLengthToPoint(const CGmPoint& p) const;
    bool cupGetPointAtLength(double len, CGmPoint& p) const;
    // Keeps the part after the cut (keepEnd) or before it.
    bool cupCutAtLength(double len, bool keepEnd);
    bool cupCutAtPoint(const CGmPoint& p, bool keepEnd);
    // out receives the raster of the route seen along axis.
    void cupCreateRaster(double width, double spacing, const CGmVector& axis, CGmModel& out) const;
    // The corner points (start, corners, end), and the lengths at which they are reached.
    bool cupGetBasePoints(CGmPointArray& pts) const;
    bool cupGetBasePointDistances(CGmDoubleArray& d) const;
    // pens[i] applies from length dist[i] on (0 invisible, 1 the element's own pen).
    void cupAdjustLinetypes(const double* dist, const short* pens, int n);
    void cupAdjustLinetypes(const double* dist, const int* pens, int n);
    // The same with the lengths at which the points lie on the route; false when a point is off it.
    bool cupAdjustLinetypes(const CGmPointArray& pts, const short* pens);
    bool cupAdjustLinetypes(const CGmPointArray& pts, const int* pens);
    // The first curve (or elliptic arc) of the model as points at the step angle, and its flags (pen).
    bool getCurveAsPoly(CGmPointArray& pts, short& pen, double step);

private:
    // Replaces the nodes by o's node block, leaving o empty.
    void takeNodesFrom(CGmModel& o);
    // Replaces the nodes by what the generator makes of them.
    void replaceByGenerated(int (*generator)(const gm_model*, gm_model*, int), int flags);
    // true when rc is 0 and the model grew by exactly n nodes since it held before.
    bool appended(int rc, int before, int n) const;

    gm_model m_model;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmModel) == 12, "one gm_model");
#endif

// A list of separately owned models. Copies are deep.
class KESTRUM_API CGmModelArray {
public:
    CGmModelArray() : m_count(0), m_items(nullptr) {}
    CGmModelArray(const CGmModelArray& o);
    // Resets, then appends a copy of every element of o (an array assigned to itself is kept).
    CGmModelArray& operator=(const CGmModelArray& o);
    ~CGmModelArray();

    int length() const { return m_count; }
    // Appends a copy of m. false, with the array unchanged, when m cannot be copied; false, with the
    // array emptied, when the list cannot grow.
    bool append(const CGmModel& m);
    // A copy of each element of o (o may be this array).
    bool append(const CGmModelArray& o);
    // As append, placing the copy at i (at the end for i at or beyond the count); false for i < 0.
    bool insertAt(int i, const CGmModel& m);
    bool deleteAt(int i);
    bool updateAt(int i, const CGmModel& m);
    // Out of range: m released and false.
    bool getCopyAt(int i, CGmModel& m) const;
    // The element, or null out of range; valid until the element is deleted.
    CGmModel* modelAt(int i) const;
    void reset();

private:
    int m_count;
    CGmModel** m_items;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmModelArray) == 8, "count and the pointer table");
#endif
