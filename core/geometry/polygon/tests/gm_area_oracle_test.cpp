// The area booleans, the triangles of areas and the fan pieces of outlines held against an
// independent library: 500 random pairs of areas with and without holes, convex and concave, with
// the areas shapely gives (data/gen_area_cases.py writes them into data/area_cases.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/polygon/tests/gm_area_test_util.h"
#include "geometry/tests_common/gm_fixture.h"
#include "tav_test_support.h"

using namespace areatest;

namespace {

// One pair of areas with the results expected of it. The three boolean results start at -1, which
// no real area can equal, so a result left out of the data fails its comparison instead of passing
// as an empty one.
struct AreaCase {
    int id = -1;
    std::string kind;
    Ring a, b;
    std::vector<Ring> aHoles, bHoles;
    double areaA = 0, areaB = 0, inter = -1, uni = -1, diff = -1;
};

// Fills one tagged field of a case. AH and BH may come several times, each adding one hole, while
// a repeated A or B replaces the outline. An unknown tag changes nothing, and id and kind are not
// set here.
void readField(AreaCase& c, const std::string& tag, std::istringstream& in)
{
    if (tag == "A") {
        c.a = readPointsXy(in);
    } else if (tag == "AH") {
        c.aHoles.push_back(readPointsXy(in));
    } else if (tag == "B") {
        c.b = readPointsXy(in);
    } else if (tag == "BH") {
        c.bHoles.push_back(readPointsXy(in));
    } else if (tag == "area") {
        in >> c.areaA >> c.areaB;
    } else if (tag == "inter") {
        in >> c.inter;
    } else if (tag == "union") {
        in >> c.uni;
    } else if (tag == "diff") {
        in >> c.diff;
    }
}

std::vector<AreaCase> readCases()
{
    return readCaseFile<AreaCase>(L"core/geometry/polygon/tests/data/area_cases.txt", readField);
}

// The tolerance is relative above an area of 1 and absolute below it: 250 allows 2.5e-5, while
// 0.01 and 0 both allow 1e-7, so an expected area of zero still leaves room for rounding.
double allowance(double area)
{
    return 1e-7 * (area > 1 ? area : 1);
}

// The faces of a model as point lists.
std::vector<Ring> facesOf(CGmModel& m)
{
    std::vector<Ring> faces;
    const gm_model* model = m;
    for (int i = 0; i < model->count; ++i) {
        const gm_node& node = model->nodes[i];
        if (node.type == GMNODE_PFACE_STARTPOINT) {
            faces.emplace_back();
        }
        // Not an else branch: the start node also carries the first corner of the face it opens.
        // Nodes ahead of the first start node belong to no face and are skipped.
        if (!faces.empty()) {
            faces.back().push_back(gm_node_point(node));
        }
    }
    return faces;
}

// Inside the border and outside every hole.
bool insideArea(const gm_point& p, const Ring& border, const std::vector<Ring>& holes)
{
    // The border must answer 2 and each hole 0, so any other answer, on either side, rejects the
    // point.
    if (gm_poly_point_inside_xy(&p, border.data(), static_cast<int>(border.size())) != 2) {
        return false;
    }
    for (const Ring& h : holes) {
        if (gm_poly_point_inside_xy(&p, h.data(), static_cast<int>(h.size())) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(GmAreaOracle, BooleansOfRandomPairsAgreeWithShapely)
{
    const std::vector<AreaCase> cases = readCases();
    // Without this count an empty list would let the loop pass with nothing compared.
    ASSERT_EQ(cases.size(), 500u);
    int withHoles = 0;
    for (const AreaCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.id) + " " + c.kind);
        const CGmPolyArea a = areaOf(c.a, c.aHoles), b = areaOf(c.b, c.bHoles);
        withHoles += !c.aHoles.empty() || !c.bHoles.empty();
        // One array serves all three operations, so each must replace the result before it;
        // leftovers would add to the next area.
        CGmPolyAreaArray r;
        ASSERT_EQ(r.intersectionOf(a, b, 0), CGmPolyAreaArray::ok);
        EXPECT_NEAR(r.areaXy(), c.inter, allowance(c.inter)) << "intersection";
        EXPECT_TRUE(validAreas(r)) << "intersection";
        ASSERT_EQ(r.unionOf(a, b, 0), CGmPolyAreaArray::ok);
        EXPECT_NEAR(r.areaXy(), c.uni, allowance(c.uni)) << "union";
        EXPECT_TRUE(validAreas(r)) << "union";
        ASSERT_EQ(r.differenceOf(a, b, 0), CGmPolyAreaArray::ok);
        EXPECT_NEAR(r.areaXy(), c.diff, allowance(c.diff)) << "difference";
        EXPECT_TRUE(validAreas(r)) << "difference";
    }
    // Guards the data rather than the engine: a pair counts once, even when both its areas have
    // holes.
    EXPECT_GT(withHoles, 300) << "most pairs have holes";
}

TEST(GmAreaOracle, TrianglesTileEveryArea)
{
    for (const AreaCase& c : readCases()) {
        SCOPED_TRACE("case " + std::to_string(c.id) + " " + c.kind);
        for (int side = 0; side < 2; ++side) {
            const Ring& border = side == 0 ? c.a : c.b;
            const std::vector<Ring>& holes = side == 0 ? c.aHoles : c.bHoles;
            const double area = side == 0 ? c.areaA : c.areaB;
            SCOPED_TRACE(side == 0 ? "A" : "B");
            CGmModel m;
            ASSERT_TRUE(areaOf(border, holes).createTriangleModel(m, 3, 1.5));
            // The sum alone could hide an overlap that makes up for a gap: an area of 10 covered
            // only over 9, with 1 of that covered twice, still sums to 10. The union area below
            // would then give 9.
            EXPECT_NEAR(gm_polymodel_area_xy(m), area, allowance(area)) << "the triangles' areas add up to the area";
            EXPECT_NEAR(gm_triangles_unionarea_xy(m, m), area, allowance(area)) << "no two triangles overlap";
            for (const Ring& t : facesOf(m)) {
                ASSERT_EQ(t.size(), 3u);
                // The centroid lies strictly inside any triangle that has area, so triangles
                // sharing an edge with the border or a hole are still judged clearly.
                const gm_point mid{(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3, 0};
                EXPECT_TRUE(insideArea(mid, border, holes)) << "a triangle lies outside the area";
                EXPECT_EQ(t[0].z, 1.5);
            }
        }
    }
}

TEST(GmAreaOracle, FanPiecesTileEveryOutline)
{
    for (const AreaCase& c : readCases()) {
        SCOPED_TRACE("case " + std::to_string(c.id) + " " + c.kind);
        for (const Ring* border : {&c.a, &c.b}) {
            // The expected area comes from the outline itself, since holes play no part here; the
            // absolute value allows for clockwise outlines.
            const double area = std::fabs(signedArea(*border));
            CGmModel m;
            ASSERT_TRUE(pointsOf(*border).buildConvexPolygonModelXy(m, 1, 2, false, 0.0));
            // Each piece is drawn as a fan from its first corner: every triangle of the fan runs
            // counter-clockwise, but for a polygon of three points, which is written as given.
            // (The pieces need not be convex: their corners see each other inside the polygon,
            // which may reach past a piece's own edges.)
            const double way = border->size() == 3 && signedArea(*border) < 0 ? -1 : 1;
            for (const Ring& face : facesOf(m)) {
                // A face of n corners gives n - 2 triangles: five corners give 0-1-2, 0-2-3 and
                // 0-3-4.
                for (size_t k = 1; k + 1 < face.size(); ++k) {
                    EXPECT_GT(way * turn(face[0], face[k], face[k + 1]), 0) << "a fan triangle runs backwards";
                }
            }
            EXPECT_NEAR(gm_polymodel_area_xy(m), area, allowance(area)) << "the pieces add up to the outline";
            EXPECT_NEAR(gm_triangles_unionarea_xy(m, m), area, allowance(area)) << "no two pieces overlap";
        }
    }
}
