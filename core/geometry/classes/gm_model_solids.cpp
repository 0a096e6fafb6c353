// The model class: builders of solid primitives and faces.
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_creduction.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_nut.h"
#include "geometry/primitives/gm_pathskin.h"
#include "geometry/primitives/gm_rcreduction.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/gm_torus.h"

using gm_model_detail::u16;

bool CGmModel::addBox(const CGmPoint& centre, const CGmVector& direction, const CGmVector& normal, double length,
                      double width, double height, short pen, int flags)
{
    // The builders here add to the model without emptying it, so several solids can be collected
    // in one. Kernel result 0 becomes true. Pen and flags are cut to 16 bits, so a flag above bit
    // 15 is lost: 65537 arrives as 1.
    return gm_box(&m_model, &centre, &direction, &normal, length, width, height, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addBall(const CGmPoint& centre, double radius, short pen, int flags)
{
    // A ball needs no direction or normal, so unlike the box it takes only a centre and a radius.
    return gm_ball(&m_model, &centre, radius, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addBallSegment(const CGmPoint& p, const CGmVector& direction, const CGmVector& normal, double a,
                              double b, short s1, short s2, int flags)
{
    // s1 and s2 are narrowed like pens, while a and b keep their full precision as doubles.
    return gm_ballsegment(&m_model, &p, &direction, &normal, a, b, u16(s1), u16(s2), u16(flags)) == 0;
}

bool CGmModel::addCuttedBallSegment(const CGmPoint& p, const CGmVector& direction, const CGmVector& normal, double a,
                                    double b, double c, short s1, short s2, short s3, int flags)
{
    // Compared with addBallSegment, this takes one more double and one more 16-bit value, and it
    // uses a separate kernel call.
    return gm_ballsegment_cutted(&m_model, &p, &direction, &normal, a, b, c, u16(s1), u16(s2), u16(s3), u16(flags)) ==
           0;
}

bool CGmModel::addDuct(const CGmPoint& centre, const CGmVector& direction, double diameter, double length, short pen,
                       int flags)
{
    // The duct is placed by its centre, not by an end. A caller who has the two end points can use
    // the overload below.
    return gm_cduct(&m_model, &centre, &direction, diameter, length, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addDuct(const CGmPoint& p1, const CGmPoint& p2, double diameter, short pen, int flags)
{
    CGmPoint centre;
    centre.setMidOf(p1, p2);
    CGmVector direction;
    // One call gives both the unit direction and the distance between the points. For (0, 0, 0)
    // and (0, 0, 10) the length is 10 and the centre (0, 0, 5), so the duct reaches 5 to either
    // side and ends at the points.
    const double length = direction.buildUnitVector(p1, p2);
    return addDuct(centre, direction, diameter, length, pen, flags);
}

bool CGmModel::addCircDuctOutlet(const CGmPoint& mainPoint, const CGmVector& mainDir, double mainDiameter,
                                 const CGmPoint& branchPoint, const CGmVector& branchDir, double a, double b, short pen,
                                 int flags)
{
    // The main duct is given by a point, a direction and a diameter, and the branch by a point and
    // a direction followed by a and b. The two must not be swapped, as only the main one has its
    // diameter in front.
    return gm_cc_collar(&m_model, &mainPoint, &mainDir, mainDiameter, &branchPoint, &branchDir, a, b, u16(pen),
                        u16(flags)) == 0;
}

bool CGmModel::addCircPlaneOutlet(const CGmPoint& planePoint, const CGmVector& planeNormal,
                                  const CGmPoint& ductPoint, const CGmVector& ductDir, double a, double b, short pen,
                                  int flags)
{
    // A plane takes the place of the main duct of addCircDuctOutlet, so a point and a normal
    // describe it and there is no diameter.
    return gm_cp_collar(&m_model, &planePoint, &planeNormal, &ductPoint, &ductDir, a, b, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addCircularToRectangular(const CGmPoint& pc, const CGmVector& axis, double diameter,
                                        const CGmPoint& pr, const CGmVector& normal, double a, double b, short pen,
                                        int flags)
{
    // The kernel wants a direction for each end, and the two must be opposite. The circular end
    // gets the reversed axis and the rectangular end the axis itself: for axis (0, 0, 1) these are
    // (0, 0, -1) and (0, 0, 1).
    const CGmVector back(-axis.x, -axis.y, -axis.z);
    return gm_rcreduction(&m_model, &pc, &back, diameter, &pr, &axis, &normal, a, b, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addCone(const CGmPoint& p1, const CGmVector& dir1, double d1, const CGmPoint& p2,
                       const CGmVector& dir2, double d2, short pen, int flags)
{
    // Each end has its own point, direction and diameter, so the ends need not be parallel. The
    // overload below covers the straight case.
    return gm_creduction(&m_model, &p1, &dir1, d1, &p2, &dir2, d2, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addCone(const CGmPoint& p1, double d1, const CGmPoint& p2, double d2, short pen, int flags)
{
    CGmVector u;
    u.buildUnitVector(p2, p1);
    // The directions at the two ends are exact opposites along the line through p1 and p2. The
    // copy is needed because negate changes the vector in place, and u is still used for the first
    // end.
    CGmVector back = u;
    back.negate();
    return addCone(p1, u, d1, p2, back, d2, pen, flags);
}

bool CGmModel::addElbow(const CGmPoint& p, const CGmVector& dir1, const CGmVector& dir2, double a, double b,
                        short pen, int flags)
{
    // One point and two directions place the elbow, so its end points are not given by the caller.
    return gm_elbow(&m_model, &p, &dir1, &dir2, a, b, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addTorus(const CGmPoint& p, const CGmVector& normal, double a, double b, short pen, int flags)
{
    // A single normal is enough to orient the torus, with no second direction as for the box or
    // the nut.
    return gm_torus(&m_model, &p, &normal, a, b, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addNut(const CGmPoint& p, const CGmVector& dir, const CGmVector& normal, short sides, double a,
                      double b, short pen, int flags)
{
    // The number of sides is cut to 16 bits like the pen. It is not checked here, so the kernel's
    // result decides whether the nut was made.
    return gm_nut(&m_model, &p, &dir, &normal, u16(sides), a, b, u16(pen), u16(flags)) == 0;
}

bool CGmModel::addSkin(short a, short b, short c, int flags)
{
    // No geometry is passed besides the model itself. The values a, b and c go over as shorts
    // without conversion, and only flags is narrowed.
    return gm_skin(&m_model, a, b, c, u16(flags)) == 0;
}

bool CGmModel::addSkinWithPath(const CGmVector& normal, short s, int flags)
{
    // Works on the model like addSkin, but also hands over a normal, and has one 16-bit value
    // instead of three.
    return gm_skin_with_path(&m_model, &normal, u16(s), u16(flags)) == 0;
}

bool CGmModel::addCircularFace(const CGmPoint& centre, const CGmVector& normal, double r1, double r2, short s1,
                               short s2)
{
    // Takes two radii and two 16-bit values but no flags, unlike the solids above.
    return gm_cface(&m_model, &centre, &normal, r1, r2, u16(s1), u16(s2)) == 0;
}

bool CGmModel::addArcFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, double width,
                          short plusArcPen, short minusArcPen, short startEdgePen, short endEdgePen,
                          short silhouettePen)
{
    // The kernel takes centre, first, middle and last point in that order. Here the centre is
    // known and the middle point is null. The pen of the end edge goes before that of the start
    // edge, the reverse of this method's parameters, so keep the order when editing the call.
    return gm_arcface(&m_model, &centre, &start, nullptr, &end, width, u16(plusArcPen), u16(minusArcPen),
                      u16(endEdgePen), u16(startEdgePen), u16(silhouettePen)) == 0;
}

bool CGmModel::addArcFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double width,
                            short plusArcPen, short minusArcPen, short startEdgePen, short endEdgePen,
                            short silhouettePen)
{
    // The other use of the same kernel call: the centre is null and the arc is given by three
    // points, with p2 in the middle place. The edge pens are reversed as in addArcFace.
    return gm_arcface(&m_model, nullptr, &p1, &p2, &p3, width, u16(plusArcPen), u16(minusArcPen), u16(endEdgePen),
                      u16(startEdgePen), u16(silhouettePen)) == 0;
}

bool CGmModel::addRingSectorFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, double t,
                                 short s1, short s2, short s3, short s4, short s5)
{
    // The points follow the pattern of addArcFace, with null for the middle point. The five values
    // s1 to s5 keep their order here and none are exchanged.
    return gm_ringsectorface(&m_model, &centre, &start, nullptr, &end, t, u16(s1), u16(s2), u16(s3), u16(s4),
                             u16(s5)) == 0;
}

bool CGmModel::addRingSectorFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, double t, short s1,
                                   short s2, short s3, short s4, short s5)
{
    // With null for the centre, p1, p2 and p3 go in as first, middle and last point, so their
    // order matters.
    return gm_ringsectorface(&m_model, nullptr, &p1, &p2, &p3, t, u16(s1), u16(s2), u16(s3), u16(s4), u16(s5)) == 0;
}

bool CGmModel::addSectorFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, short s1, short s2,
                             short s3)
{
    // No width is passed for a sector, and three 16-bit values are enough instead of five.
    return gm_sectorface(&m_model, &centre, &start, nullptr, &end, u16(s1), u16(s2), u16(s3)) == 0;
}

bool CGmModel::addSectorFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, short s1, short s2,
                               short s3)
{
    // Three points replace the centre, and p2 must be the one between the ends because it fills
    // the middle place.
    return gm_sectorface(&m_model, nullptr, &p1, &p2, &p3, u16(s1), u16(s2), u16(s3)) == 0;
}

bool CGmModel::addSegmentFace(const CGmPoint& centre, const CGmPoint& start, const CGmPoint& end, short s1, short s2)
{
    // Takes the same points as addSectorFace but one 16-bit value fewer, two instead of three.
    return gm_segmentface(&m_model, &centre, &start, nullptr, &end, u16(s1), u16(s2)) == 0;
}

bool CGmModel::addSegmentFace3p(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, short s1, short s2)
{
    // The centre is left null as in the other methods ending in 3p, so the arc comes from the
    // three points alone.
    return gm_segmentface(&m_model, nullptr, &p1, &p2, &p3, u16(s1), u16(s2)) == 0;
}

bool CGmModel::addPolyFace3(const CGmPoint& p1, short s1, const CGmPoint& p2, short s2, const CGmPoint& p3, short s3)
{
    // A whole triangle in one call. Each point is followed by its own 16-bit value, so keep the
    // pairs together when changing the arguments.
    return gm_pface_3(&m_model, &p1, u16(s1), &p2, u16(s2), &p3, u16(s3)) == 0;
}

bool CGmModel::addPolyFace4(const CGmPoint& p1, short s1, const CGmPoint& p2, short s2, const CGmPoint& p3, short s3,
                            const CGmPoint& p4, short s4)
{
    // The same pairing for four points. For faces with more points, use the start, mid and end
    // point methods below.
    return gm_pface_4(&m_model, &p1, u16(s1), &p2, u16(s2), &p3, u16(s3), &p4, u16(s4)) == 0;
}

bool CGmModel::addPolyFaceStartPoint(const CGmPoint& p, short pen)
{
    // Starts a face that is given point by point. Each call adds to the model on its own and
    // returns its own result, so a caller must check every one to know that the face is complete.
    return gm_pface_startpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyFaceMidPoint(const CGmPoint& p, short pen)
{
    return gm_pface_midpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyFaceEndPoint(const CGmPoint& p, short pen)
{
    // The last call for a face. The kernel has separate calls for start, mid and end, so the final
    // point must come through here and not as another mid point.
    return gm_pface_endpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyArcFaceStartPoint(const CGmPoint& p, short pen)
{
    // Starts a face whose outline may also hold arcs. Its points go through a different family of
    // kernel calls from the polygon faces, so use the matching mid and end methods and do not mix
    // the two.
    return gm_paface_startpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyArcFaceMidPoint(const CGmPoint& p, short pen)
{
    return gm_paface_midpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyArcFaceEndPoint(const CGmPoint& p, short pen)
{
    return gm_paface_endpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyArcFaceArcPoint(const CGmPoint& p)
{
    // An arc point takes no pen, unlike the start, mid and end points of the same face.
    return gm_paface_arcpoint(&m_model, &p) == 0;
}
