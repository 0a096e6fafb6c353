// Every builder of the model class against the kernel function it stands for: one table, each row
// building one element both ways; the two node models must be identical byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/curves/gm_curve.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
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
#include "geometry/tests_common/gm_test_model.h"

namespace {

// Pairs two ways of building the same element: one through the model class, one through the kernel
// functions on a plain node model. The two tables below hold these pairs, and checkCases runs each
// pair on two fresh models and compares success, node count and raw bytes. Rows expected to be
// refused must leave both models empty. The class reports success as true and the kernel as 0, so
// the two results are each compared with the expected outcome and not with one another. To cover a
// new builder, add a row to one of the tables.
struct BuilderCase {
    // Shown with each failure, since all rows run inside the same two tests.
    std::string name;
    // Appends the element to the given model and returns true when it was built.
    std::function<bool(CGmModel&)> viaClass;
    // Returns 0 when the element was built. Rows with no kernel call to compare return -1, which
    // counts as a refusal and leaves the model empty.
    std::function<int(gm_model*)> viaKernel;
    bool accepted; // whether the kernel builds the element
};

// These constants live at namespace scope, so the lambdas use them without capturing and can pass
// their addresses to the kernel. The four points have no coordinate pattern in common, so two
// points given in the wrong order change the nodes.
const CGmPoint O(0, 0, 0), P1(1, 2, 3), P2(4, -1, 2), P3(2, 5, -1), P4(-3, 1, 0);
// S, T and E lie on the circle of radius 2 about C, a quarter turn apart. The same points
// therefore serve the builders that take a centre and those that take three points on the arc.
const CGmPoint C(1, 1, 0), S(3, 1, 0), T(1, 3, 0), E(-1, 1, 0);
// D has length sqrt(2), not 1. Rows that pass it show whether the class hands on or normalises a
// direction in the way the kernel call expects.
const CGmVector X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), D(1, 1, 0);
// Three different components, so that a swap of red, green and blue changes the nodes.
const CGmColor Colour(10, 20, 30);

// The order of the points matters: the polyline rows compare the array with kernel calls that name
// P1, P2 and P3 in turn.
CGmPointArray pointArray(std::initializer_list<CGmPoint> pts)
{
    CGmPointArray a;
    for (const CGmPoint& p : pts) {
        a.append(p);
    }
    return a;
}

// Rows for lines, curves, text, and the nodes that carry properties or references. Many class
// builders take their arguments in another order than the kernel, with the pen last instead of
// first, and the pairs pin that mapping. The full ellipse must equal a kernel ellipse from 0 to 2
// pi. The texture row gives 0x1ff to the class and 0xff to the kernel, so only the low eight bits
// may pass.
std::vector<BuilderCase> elementCases()
{
    // Lambdas that need this array capture it by value, because the returned table outlives this
    // function.
    const CGmPointArray three = pointArray({P1, P2, P3});
    // A polyline needs at least two points. The class has to refuse this one by itself, as the row
    // makes no kernel call.
    const CGmPointArray one = pointArray({P1});
    return {
        {"line", [](CGmModel& m) { return m.addLine(P1, P2, 7); }, [](gm_model* k) { return gm_line(k, 7, &P1, &P2); },
         true},
        {"line of one point", [](CGmModel& m) { return m.addLine(P1, P1, 7); },
         [](gm_model* k) { return gm_line(k, 7, &P1, &P1); }, false},
        {"arc", [](CGmModel& m) { return m.addArc(C, Z, S, T, 3, 1); },
         [](gm_model* k) { return gm_arc_ex(k, 3, &C, &Z, &S, &T, 1); }, true},
        {"arc through three points", [](CGmModel& m) { return m.addArc3p(S, T, E, 4); },
         [](gm_model* k) { return gm_arc_3p(k, 4, nullptr, &S, &T, &E); }, true},
        {"circle", [](CGmModel& m) { return m.addCircle(C, Z, 2.5, 5); },
         [](gm_model* k) { return gm_circle(k, 5, &C, &Z, 2.5); }, true},
        {"circle of radius 0", [](CGmModel& m) { return m.addCircle(C, Z, 0.0, 5); },
         [](gm_model* k) { return gm_circle(k, 5, &C, &Z, 0.0); }, false},
        {"full ellipse", [](CGmModel& m) { return m.addEllipse(C, Z, D, 0.5, 6, 1); },
         [](gm_model* k) { return gm_ellipse_ex(k, 6, &C, &Z, &D, 0.0, 6.283185307179586, 0.5, 1); }, true},
        {"ellipse arc", [](CGmModel& m) { return m.addEllipseArc(C, Z, D, 0.2, 2.0, 0.5, 6); },
         [](gm_model* k) { return gm_ellipse(k, 6, &C, &Z, &D, 0.2, 2.0, 0.5); }, true},
        {"polyline", [three](CGmModel& m) { return m.addPolyLine(three, 8, 0); },
         [three](gm_model* k) { return gm_poly(k, 8, reinterpret_cast<const gm_point*>(three.arrayPtr()), 3); }, true},
        {"polyline with flags",
         [three](CGmModel& m) { return m.addPolyLine(three, 8, 0x200); },
         [](gm_model* k) {
             // Spells out the nodes that the class makes from the array: a start, a middle and an
             // end point. The pen goes with the first two, and the flags go only with the end
             // point.
             gm_poly_startpoint(k, &P1, 8);
             gm_poly_midpoint(k, &P2, 8);
             return gm_poly_endpoint_flags(k, &P3, 0x200);
         },
         true},
        {"polyline of one point", [one](CGmModel& m) { return m.addPolyLine(one, 8, 0); },
         [](gm_model*) { return -1; }, false},
        {"polyline nodes",
         [](CGmModel& m) {
             // The chain stops at the first refusal, so one failing call makes the row false and
             // leaves the later nodes out. Two end points in a row let one case cover the form
             // with flags and the form without.
             return m.addPolyLineStartPoint(P1, 2) && m.addPolyLineMidPoint(P2, 3) && m.addPolyLineEndPoint(P3) &&
                    m.addPolyLineEndPointWithFlags(P4, 0x300);
         },
         [](gm_model* k) {
             // The results of the earlier calls are dropped; if one of them failed, the node count
             // or the bytes would differ from the class's model.
             gm_poly_startpoint(k, &P1, 2);
             gm_poly_midpoint(k, &P2, 3);
             gm_poly_endpoint(k, &P3);
             return gm_poly_endpoint_flags(k, &P4, 0x300);
         },
         true},
        {"rectangle", [](CGmModel& m) { return m.addPolyLineRectangle(P1, P2, P3, P4, 9); },
         [](gm_model* k) { return gm_rect(k, 9, &P1, &P2, &P3, &P4); }, true},
        {"curve",
         [](CGmModel& m) {
             // The class takes the point before the pen and the kernel the pen before the point.
             // Pens 2 to 5 are all different, so a pen that reaches the wrong node is noticed.
             return m.addCurveStartPoint(S, 2, 0x01) && m.addCurveMidPoint(T, 3) && m.addCurveArcPoint(E, 4) &&
                    m.addCurveEndPoint(C, 5);
         },
         [](gm_model* k) {
             // The flag 0x01 belongs to the start point alone; the other three calls have only a
             // pen and a point.
             gm_curve_startpoint(k, 2, &S, 0x01);
             gm_curve_midpoint(k, 3, &T);
             gm_curve_arcpoint(k, 4, &E);
             return gm_curve_endpoint(k, 5, &C);
         },
         true},
        {"text", [](CGmModel& m) { return m.addText(P1, X, 2, 1, "Zunt"); },
         [](gm_model* k) { return gm_text(k, &P1, &X, 2, 1, "Zunt"); }, true},
        // Four characters of height 2.0 are 5.6 wide.
        {"text line",
         [](CGmModel& m) { return m.addTextLine(P1, X, Z, 2.0, "abcd", "Arial", Colour, true, false, true); },
         [](gm_model* k) { return gm_textline(k, &P1, &X, &Z, 5.6, 2.0, "abcd", 1, 0, 1, "Arial", 10, 20, 30); },
         true},
        {"wide text line",
         [](CGmModel& m) {
             // The umlauts check that the width is counted in characters, not in encoded bytes:
             // the text has 18 characters, but would take 20 bytes in UTF-8.
             return m.addWtextLine(P1, X, Z, 1.5, L"Lüftung über Decke", L"Arial", Colour, false, true, false);
         },
         [](gm_model* k) {
             // The class is given only a height, so it must work out the width as 0.7 times the
             // height for each character: 1.5 * 0.7 * 18 = 18.9. By the same rule the two
             // characters of height 1.0 in the next row are 1.4 wide.
             return gm_wtextline(k, &P1, &X, &Z, 1.5 * 0.7 * 18, 1.5, L"Lüftung über Decke", 0, 1, 0, L"Arial", 10,
                                 20, 30);
         },
         true},
        {"wide text line with alignment",
         [](CGmModel& m) { return m.addWtextLineAf(P1, X, Z, 1.0, L"xy", L"", Colour, false, false, false, 0x21); },
         [](gm_model* k) { return gm_wtextline_a(k, &P1, &X, &Z, 1.4, 1.0, L"xy", 0, 0, 0, L"", 10, 20, 30, 0x21); },
         true},
        {"empty wide text line",
         [](CGmModel& m) { return m.addWtextLine(P1, X, Z, 1.0, L"", L"", Colour, false, false, false); },
         [](gm_model*) { return -1; }, false},
        {"wide text chunks", [](CGmModel& m) { return m.addWtextBuf(L"twenty-one characters"); },
         [](gm_model* k) { return gm_wtext_buf(k, L"twenty-one characters"); }, true},
        {"connection point", [](CGmModel& m) { return m.addConnectionPoint(3, P1, X, Z, 2, 100, 200, 0); },
         [](gm_model* k) { return gm_connection_point(k, 3, &P1, &X, &Z, 2, 100, 200, 0); }, true},
        {"snap point", [](CGmModel& m) { return m.addSnapPoint(CGmModel::SNAP_CORNER2, P2); },
         [](gm_model* k) { return gm_snap_point(k, GMNODE_PSNAP_CORNER2, &P2); }, true},
        {"filter and layer", [](CGmModel& m) { return m.addFilter(0x14) && m.addLayerNmb(12); },
         [](gm_model* k) {
             // Only the second result is returned; a missing filter would show when the models are
             // compared.
             gm_filter(k, 0x14);
             return gm_layer_nmb(k, 12);
         },
         true},
        {"material", [](CGmModel& m) { return m.addMaterialProperty(2, 0.1, 0.2, 0.3); },
         [](gm_model* k) { return gm_material_prop(k, 2, 0.1, 0.2, 0.3); }, true},
        {"surface colour", [](CGmModel& m) { return m.addSurfaceColor(Colour, 60); },
         [](gm_model* k) { return gm_surface_color_rgb(k, 60, 10, 20, 30); }, true},
        {"texture reference", [](CGmModel& m) { return m.addTextureRef(123456, Colour, 0x1ff); },
         [](gm_model* k) { return gm_texture_ref(k, 123456, 0xff, 10, 20, 30); }, true},
        {"self-hide mode", [](CGmModel& m) { return m.addSelfhideProperties(2, D); },
         [](gm_model* k) { return gm_selfhide_mode(k, 2, &D); }, true},
        {"external reference", [](CGmModel& m) { return m.addXref(1, 77, 2, 3, P1, X, Z, 4.0, 5.0); },
         [](gm_model* k) { return gm_xref(k, 1, 77, 2, 3, &P1, &X, &Z, 4.0, 5.0); }, true},
    };
}

// Rows for solids and faces. The skin row passes 40000, which the kernel side casts to a 16-bit
// number, so the class must narrow it the same way. For arcs with a centre, the kernel gets a null
// middle point; for arcs through three points, it gets a null centre. The edge pens are swapped
// only for the arc face: 3, 4 becomes 4, 3 there, while the ring sector passes 3, 4 unchanged.
// Rows that expect a refusal mostly change one value of a good row, such as a thickness or a
// diameter of 0.
std::vector<BuilderCase> solidCases()
{
    return {
        {"box", [](CGmModel& m) { return m.addBox(P1, X, Z, 4, 3, 2, 1, 0x01); },
         [](gm_model* k) { return gm_box(k, &P1, &X, &Z, 4, 3, 2, 1, 0x01); }, true},
        {"flat box", [](CGmModel& m) { return m.addBox(P1, X, Z, 4, 3, 0, 1, 0); },
         [](gm_model* k) { return gm_box(k, &P1, &X, &Z, 4, 3, 0, 1, 0); }, false},
        {"ball", [](CGmModel& m) { return m.addBall(P1, 2.0, 3, 0); },
         [](gm_model* k) { return gm_ball(k, &P1, 2.0, 3, 0); }, true},
        {"ball segment", [](CGmModel& m) { return m.addBallSegment(P1, Z, X, 3.0, 1.0, 2, 3, 0); },
         [](gm_model* k) { return gm_ballsegment(k, &P1, &Z, &X, 3.0, 1.0, 2, 3, 0); }, true},
        {"cut ball segment", [](CGmModel& m) { return m.addCuttedBallSegment(P1, Z, X, 3.0, 2.0, 1.0, 2, 3, 4, 0); },
         [](gm_model* k) { return gm_ballsegment_cutted(k, &P1, &Z, &X, 3.0, 2.0, 1.0, 2, 3, 4, 0); }, true},
        {"duct", [](CGmModel& m) { return m.addDuct(P1, D, 0.4, 5.0, 1, 3); },
         [](gm_model* k) { return gm_cduct(k, &P1, &D, 0.4, 5.0, 1, 3); }, true},
        // From end points: centre at their middle, direction from the first, length their distance.
        {"duct from end points", [](CGmModel& m) { return m.addDuct(CGmPoint(0, 0, 0), CGmPoint(0, 6, 8), 0.5, 2, 0); },
         [](gm_model* k) {
             // The end points are (0, 0, 0) and (0, 6, 8), so the length is sqrt(36 + 64) = 10,
             // the middle (0, 3, 4) and the unit direction (0, 0.6, 0.8).
             const gm_point centre{0, 3, 4}, dir{0, 0.6, 0.8};
             return gm_cduct(k, &centre, &dir, 0.5, 10.0, 2, 0);
         },
         true},
        {"collar on a duct",
         [](CGmModel& m) { return m.addCircDuctOutlet(O, X, 1.0, CGmPoint(2, 0, 1), Z, 0.5, 0.0, 1, 0x600); },
         [](gm_model* k) {
             // The kernel takes addresses, so points that are not among the shared constants need
             // a named local that lives until the call returns.
             const gm_point branch{2, 0, 1};
             return gm_cc_collar(k, &O, &X, 1.0, &branch, &Z, 0.5, 0.0, 1, 0x600);
         },
         true},
        {"collar on a plane",
         [](CGmModel& m) {
             // The duct meets the plane at a slant, since (1, 0, -2) is not parallel to the plane
             // normal Z. A mix-up of normal and duct direction would therefore change the collar.
             return m.addCircPlaneOutlet(O, Z, CGmPoint(1, 0, 3), CGmVector(1, 0, -2), 0.8, 0.1, 2, 0x81);
         },
         [](gm_model* k) {
             // The direction is passed on with its full length, sqrt(5), as it was given to the
             // class.
             const gm_point duct{1, 0, 3}, dir{1, 0, -2};
             return gm_cp_collar(k, &O, &Z, &duct, &dir, 0.8, 0.1, 2, 0x81);
         },
         true},
        {"collar on a plane at the plane point",
         [](CGmModel& m) { return m.addCircPlaneOutlet(O, Z, O, Z, 0.8, 0.0, 2, 0); },
         [](gm_model* k) { return gm_cp_collar(k, &O, &Z, &O, &Z, 0.8, 0.0, 2, 0); }, false},
        // The round end's direction is the axis turned back; the kernel turns it towards the rectangle.
        {"circular to rectangular",
         [](CGmModel& m) { return m.addCircularToRectangular(O, Z, 1.0, CGmPoint(0, 0, 3), Y, 2.0, 0.5, 1, 0x0C); },
         [](gm_model* k) {
             // The class takes one axis for both ends, while the kernel takes a direction for
             // each: (0, 0, -1) at the round end and Z at the rectangular one, 3 further up.
             const gm_point pr{0, 0, 3}, back{0, 0, -1};
             return gm_rcreduction(k, &O, &back, 1.0, &pr, &Z, &Y, 2.0, 0.5, 1, 0x0C);
         },
         true},
        {"circular to rectangular of no width",
         [](CGmModel& m) { return m.addCircularToRectangular(O, Z, 1.0, CGmPoint(0, 0, 3), Y, 0.0, 0.5, 1, 0); },
         [](gm_model* k) {
             // Same geometry as the row before; the width of 0 is what makes the kernel refuse it.
             const gm_point pr{0, 0, 3}, back{0, 0, -1};
             return gm_rcreduction(k, &O, &back, 1.0, &pr, &Z, &Y, 0.0, 0.5, 1, 0);
         },
         false},
        {"cone with end normals", [](CGmModel& m) { return m.addCone(O, X, 2.0, P1, D, 1.0, 3, 0x0c); },
         [](gm_model* k) { return gm_creduction(k, &O, &X, 2.0, &P1, &D, 1.0, 3, 0x0c); }, true},
        {"cone along its axis",
         [](CGmModel& m) { return m.addCone(CGmPoint(4, 0, 0), 2.0, O, 1.0, 3, 0); },
         [](gm_model* k) {
             // Without end normals, the class must derive them from the two points. The axis runs
             // from (4, 0, 0) to the zero point, so the normals are (1, 0, 0) at the first end and
             // (-1, 0, 0) at the second, each pointing out of the cone.
             const gm_point p1{4, 0, 0}, back{-1, 0, 0};
             return gm_creduction(k, &p1, &X, 2.0, &O, &back, 1.0, 3, 0);
         },
         true},
        {"cone of equal points", [](CGmModel& m) { return m.addCone(P1, 1.0, P1, 2.0, 3, 0); },
         [](gm_model* k) {
             // Equal points give no axis, so the directions here are arbitrary. They leave no
             // trace, because the element is refused and both models stay empty.
             const gm_point back{-1, 0, 0};
             return gm_creduction(k, &P1, &X, 1.0, &P1, &back, 2.0, 3, 0);
         },
         true},
        {"elbow", [](CGmModel& m) { return m.addElbow(P1, X, Y, 0.4, 0.6, 1, 2); },
         [](gm_model* k) { return gm_elbow(k, &P1, &X, &Y, 0.4, 0.6, 1, 2); }, true},
        {"elbow of no diameter", [](CGmModel& m) { return m.addElbow(P1, X, Y, 0.0, 0.6, 1, 2); },
         [](gm_model* k) { return gm_elbow(k, &P1, &X, &Y, 0.0, 0.6, 1, 2); }, false},
        {"torus", [](CGmModel& m) { return m.addTorus(P1, D, 3.0, 0.5, 2, 0); },
         [](gm_model* k) { return gm_torus(k, &P1, &D, 3.0, 0.5, 2, 0); }, true},
        {"nut", [](CGmModel& m) { return m.addNut(P1, X, Z, 6, 1.0, 0.8, 3, 0); },
         [](gm_model* k) { return gm_nut(k, &P1, &X, &Z, 6, 1.0, 0.8, 3, 0); }, true},
        {"nut of four sides", [](CGmModel& m) { return m.addNut(P1, X, Z, 4, 1.0, 0.8, 3, 0); },
         [](gm_model* k) { return gm_nut(k, &P1, &X, &Z, 4, 1.0, 0.8, 3, 0); }, false},
        {"skin header", [](CGmModel& m) { return m.addSkin(3, 40000, 5, 0x11); },
         [](gm_model* k) { return gm_skin(k, 3, static_cast<int16_t>(40000), 5, 0x11); }, true},
        {"skin along a path", [](CGmModel& m) { return m.addSkinWithPath(D, 4, 0x02); },
         [](gm_model* k) { return gm_skin_with_path(k, &D, 4, 0x02); }, true},
        {"circular face", [](CGmModel& m) { return m.addCircularFace(C, Z, 0.5, 2.0, 3, 4); },
         [](gm_model* k) { return gm_cface(k, &C, &Z, 0.5, 2.0, 3, 4); }, true},
        {"circular face inside out", [](CGmModel& m) { return m.addCircularFace(C, Z, 2.0, 0.5, 3, 4); },
         [](gm_model* k) { return gm_cface(k, &C, &Z, 2.0, 0.5, 3, 4); }, false},
        // The start and end edge pens change places on the way to the kernel.
        {"arc face", [](CGmModel& m) { return m.addArcFace(C, S, T, 2.0, 1, 2, 3, 4, 5); },
         [](gm_model* k) { return gm_arcface(k, &C, &S, nullptr, &T, 2.0, 1, 2, 4, 3, 5); }, true},
        {"arc face through three points", [](CGmModel& m) { return m.addArcFace3p(S, T, E, 2.0, 1, 2, 3, 4, 5); },
         [](gm_model* k) { return gm_arcface(k, nullptr, &S, &T, &E, 2.0, 1, 2, 4, 3, 5); }, true},
        {"ring sector face", [](CGmModel& m) { return m.addRingSectorFace(C, S, T, 0.5, 1, 2, 3, 4, 1); },
         [](gm_model* k) { return gm_ringsectorface(k, &C, &S, nullptr, &T, 0.5, 1, 2, 3, 4, 1); }, true},
        {"ring sector face through three points",
         [](CGmModel& m) { return m.addRingSectorFace3p(S, T, E, 0.5, 1, 2, 3, 4, 0); },
         [](gm_model* k) { return gm_ringsectorface(k, nullptr, &S, &T, &E, 0.5, 1, 2, 3, 4, 0); }, true},
        {"sector face", [](CGmModel& m) { return m.addSectorFace(C, S, T, 1, 2, 3); },
         [](gm_model* k) { return gm_sectorface(k, &C, &S, nullptr, &T, 1, 2, 3); }, true},
        {"sector face through three points", [](CGmModel& m) { return m.addSectorFace3p(S, T, E, 1, 2, 3); },
         [](gm_model* k) { return gm_sectorface(k, nullptr, &S, &T, &E, 1, 2, 3); }, true},
        {"sector face without an arc", [](CGmModel& m) { return m.addSectorFace(C, S, S, 1, 2, 3); },
         [](gm_model* k) { return gm_sectorface(k, &C, &S, nullptr, &S, 1, 2, 3); }, false},
        {"segment face", [](CGmModel& m) { return m.addSegmentFace(C, S, T, 1, 2); },
         [](gm_model* k) { return gm_segmentface(k, &C, &S, nullptr, &T, 1, 2); }, true},
        {"segment face through three points", [](CGmModel& m) { return m.addSegmentFace3p(S, T, E, 1, 2); },
         [](gm_model* k) { return gm_segmentface(k, nullptr, &S, &T, &E, 1, 2); }, true},
        {"polyfaces",
         [](CGmModel& m) { return m.addPolyFace3(P1, 1, P2, 2, P3, 3) && m.addPolyFace4(P1, 4, P2, 5, P3, 6, P4, 99); },
         [](gm_model* k) {
             // Two faces go into one model, so the second must follow the first without disturbing
             // it. The edge pens all differ, which shows a pen attached to the wrong corner.
             gm_pface_3(k, &P1, 1, &P2, 2, &P3, 3);
             return gm_pface_4(k, &P1, 4, &P2, 5, &P3, 6, &P4, 99);
         },
         true},
        {"polyface nodes",
         [](CGmModel& m) {
             // The three calls must come in the order start, middle, end, because each appends to
             // the model and the comparison depends on the order of the nodes.
             return m.addPolyFaceStartPoint(P1, 1) && m.addPolyFaceMidPoint(P2, 2) && m.addPolyFaceEndPoint(P3, 3);
         },
         [](gm_model* k) {
             // Takes point and pen in the same order as the class, unlike the curve nodes.
             gm_pface_startpoint(k, &P1, 1);
             gm_pface_midpoint(k, &P2, 2);
             return gm_pface_endpoint(k, &P3, 3);
         },
         true},
        {"poly-arc face nodes",
         [](CGmModel& m) {
             // The arc point has no pen of its own. S, T and E make a half circle of radius 2, and
             // C lies on the straight line between E and S, so the outline is a half disc.
             return m.addPolyArcFaceStartPoint(S, 1) && m.addPolyArcFaceArcPoint(T) && m.addPolyArcFaceMidPoint(E, 2) &&
                    m.addPolyArcFaceEndPoint(C, 3);
         },
         [](gm_model* k) {
             // The arc point must stand between the start point and the middle point whose arc it
             // shapes.
             gm_paface_startpoint(k, &S, 1);
             gm_paface_arcpoint(k, &T);
             gm_paface_midpoint(k, &E, 2);
             return gm_paface_endpoint(k, &C, 3);
         },
         true},
    };
}

// The node bytes of a model.
std::string bytesOf(const gm_model* m)
{
    // The length is given explicitly, so zero bytes inside the nodes do not end the string. An
    // empty model gives an empty string. The comparison takes in whole nodes, so a field that one
    // way of building fills and the other leaves different counts as a difference, even if no
    // reader uses it.
    return std::string(reinterpret_cast<const char*>(m->nodes), static_cast<size_t>(m->count) * sizeof(gm_node));
}

// Runs both halves of each row and compares the outcomes. The checks are EXPECT and not ASSERT, so
// one bad row does not hide the rows after it.
void checkCases(const std::vector<BuilderCase>& cases)
{
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both models are new for each row, so nodes from an earlier element cannot shift or mask
        // a difference.
        CGmModel viaClass;
        TestModel viaKernel;
        const bool ok = c.viaClass(viaClass);
        const int rc = c.viaKernel(&viaKernel.m);
        // Each side is held to the table on its own. If class and kernel both wrongly accepted an
        // element, their models could be equal and only these two checks would fail.
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(rc == 0, c.accepted);
        // A differing count is reported with both numbers, which says more than the plain byte
        // comparison further down.
        EXPECT_EQ(viaClass.nmbOfNodes(), viaKernel.m.count);
        // A refused element must leave nothing behind, not even a header or the first nodes of a
        // sequence.
        EXPECT_EQ(viaClass.isEmpty(), !c.accepted);
        // Comparing inside EXPECT_TRUE keeps the raw node bytes out of the failure message;
        // EXPECT_EQ would print both strings.
        EXPECT_TRUE(bytesOf(viaClass) == bytesOf(&viaKernel.m)) << "the node models differ";
    }
}

} // namespace

// Covers the table of lines, curves, text and property nodes; the trace set in checkCases names
// the row that fails.
TEST(GmModelBuilders, ElementsAsTheKernelBuildsThem)
{
    checkCases(elementCases());
}

// Keeps the solids and faces in a test of their own, so they can be run by a filter without the
// other table.
TEST(GmModelBuilders, SolidsAndFacesAsTheKernelBuildsThem)
{
    checkCases(solidCases());
}
