// The model class beyond its plain builders: raw nodes, meshes, the failure of partial appends,
// generators, connection points, fitting a model into a rectangle, picks and the model list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "geometry/classes/gm_connection_points.h"
#include "geometry/classes/gm_eye_hide.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_node.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

// Gives the used part of a model's node block as raw bytes, so that two models can be compared in
// one step. The length comes from count, not capacity, which keeps spare slots out of the
// comparison. It is stricter than comparing positions and pens, because the whole gm_node counts.
std::string bytesOf(const gm_model* m)
{
    return std::string(reinterpret_cast<const char*>(m->nodes), static_cast<size_t>(m->count) * sizeof(gm_node));
}

// Copies one node out through the kernel and keeps the fields the tests look at. The result of
// gm_model_get_node is not looked at, so i must be a valid index; the tests assert the node count
// or a successful build first.
NodeView nodeAt(const CGmModel& m, int i)
{
    gm_node n;
    gm_model_get_node(m, i, &n);
    return {n.type, n.pen, n.x, n.y, n.z};
}

// Makes a model whose node block cannot grow for the life of the object, then empties it again.
class UngrowableModel {
public:
    // The cast selects the gm_model part of m, so its fields are overwritten directly instead of
    // going through an assignment operator of CGmModel. Nothing that m held is released, so m has
    // to be empty when the guard is made.
    explicit UngrowableModel(CGmModel& m) : m_(m) { *static_cast<gm_model*>(m_) = FullModel().m; }
    // Resets the fields before m is used again or destroyed. The guard must therefore end before
    // the model it refers to, which the inner block in the test below takes care of.
    ~UngrowableModel() { gm_model_init(m_); }

private:
    CGmModel& m_;
};

// A model with 99 nodes in a block of 100, so that the second node appended needs the block to grow.
void fillToOneBelowGrowth(CGmModel& m)
{
    // The 99 nodes leave one free slot: the next append fills slot 100, and the one after it has
    // to allocate.
    for (int i = 0; i < 99; ++i) {
        ASSERT_TRUE(m.appendNode(GMNODE_SELECTED_POINT, 0, CGmPoint(i, 0, 0)));
    }
    // The failure tests depend on this block size. A failed ASSERT leaves only this helper and not
    // the calling test, but it still marks the test as failed.
    ASSERT_EQ(static_cast<const gm_model*>(m)->capacity, 100);
}

} // namespace

TEST(GmModelClass, AppendNodeTakesAtMost23DataBytes)
{
    unsigned char data[24];
    // The values run from 1 to 24, so no source byte is zero and a zero read back cannot have been
    // copied from data.
    for (int i = 0; i < 24; ++i) {
        data[i] = static_cast<unsigned char>(i + 1);
    }
    CGmModel m;
    // Both a length one above the limit and a negative length are refused, and the check below
    // shows that no partly filled node stays behind.
    EXPECT_FALSE(m.appendNode(GMNODE_TXT_BUF, 0, data, 24));
    EXPECT_FALSE(m.appendNode(GMNODE_TXT_BUF, 0, data, -1));
    EXPECT_TRUE(m.isEmpty());
    ASSERT_TRUE(m.appendNode(GMNODE_TXT_BUF, 4, data, 23));
    CGmNode n;
    ASSERT_TRUE(m.getLastNode(n));
    unsigned char back[24];
    n.getData(back);
    EXPECT_EQ(std::memcmp(back, data, 23), 0);
    // The array back was not initialised and data[23] is 24, so this zero shows that getData also
    // writes the byte after the 23 that were stored.
    EXPECT_EQ(back[23], 0);
    EXPECT_EQ(n.gmLinetype(), 4);
}

TEST(GmModelClass, RawNodeAccess)
{
    CGmModel m;
    CGmNode n;
    // Reading or updating the last node needs at least one node, so both calls fail on the new
    // model.
    EXPECT_FALSE(m.getLastNode(n));
    EXPECT_FALSE(m.updateLastNode(n));
    n.set(GMNODE_PLINE_STARTPOINT, 2, CGmPoint(1, 2, 3));
    ASSERT_TRUE(m.appendNode(n));
    n.set(GMNODE_PLINE_ENDPOINT, 0, CGmPoint(4, 5, 6));
    ASSERT_TRUE(m.appendNode(n));
    n.set(GMNODE_PLINE_MIDPOINT, 2, CGmPoint(7, 8, 9));
    // Inserting at 1 pushes the end point to index 2, which gives start, middle, end. A negative
    // index is refused and leaves the count at 3.
    ASSERT_TRUE(m.insertNodeAt(1, n));
    EXPECT_FALSE(m.insertNodeAt(-1, n));
    EXPECT_EQ(m.nmbOfNodes(), 3);
    EXPECT_EQ(nodeAt(m, 1).type, GMNODE_PLINE_MIDPOINT);
    n.set(GMNODE_PLINE_ENDPOINT, 0x200, CGmPoint(0, 0, 0));
    ASSERT_TRUE(m.updateLastNode(n));
    EXPECT_EQ(nodeAt(m, 2).pen, 0x200);
    // Index 3 is one past the last node. The failed read also clears n, which still held the end
    // point node with pen 0x200, so a caller cannot go on with old data by mistake.
    EXPECT_FALSE(m.getNodeAt(3, n));
    EXPECT_EQ(n.nodeType(), 0);
    CGmPoint p;
    n.getData(p);
    EXPECT_EQ(p.x + p.y + p.z, 0.0);
    // Deleting the start point moves the later nodes down by one, so the middle point is now at
    // index 0.
    EXPECT_TRUE(m.deleteNodeAt(0));
    EXPECT_FALSE(m.deleteNodeAt(5));
    EXPECT_EQ(nodeAt(m, 0).type, GMNODE_PLINE_MIDPOINT);
}

TEST(GmModelClass, CopiesAreDeepAndSelfAssignmentKeepsTheNodes)
{
    CGmModel a;
    ASSERT_TRUE(a.addLine(CGmPoint(0, 0, 0), CGmPoint(1, 0, 0), 3));
    CGmModel b(a);
    // Adding to the copy must leave a at its 2 nodes while b goes to 4; with a shared node block
    // both would show the change.
    ASSERT_TRUE(b.addLine(CGmPoint(0, 0, 0), CGmPoint(0, 1, 0), 3));
    EXPECT_EQ(a.nmbOfNodes(), 2);
    EXPECT_EQ(b.nmbOfNodes(), 4);
    CGmModel& alias = a;
    // A model can meet itself as a CGmModel reference, as a plain gm_model pointer or through the
    // copy methods. Each route has to notice this or copy first, since clearing the target before
    // reading would lose the nodes.
    a = alias;
    a = static_cast<const gm_model*>(a);
    EXPECT_TRUE(a.copyModeldataFrom(a));
    EXPECT_TRUE(a.copyModeldataTo(a));
    EXPECT_EQ(a.nmbOfNodes(), 2);
    b = a;
    EXPECT_EQ(bytesOf(b), bytesOf(a));
    // Here the source grows while it is being appended. Only the nodes present at the start are
    // taken, so 2 nodes become 4.
    EXPECT_TRUE(a.appendModeldataFrom(a));
    EXPECT_EQ(a.nmbOfNodes(), 4);
    TestModel k;
    // b holds 2 nodes again after the assignment from a. Copying puts 2 into the kernel model and
    // appending adds 2 more, which gives 4.
    EXPECT_TRUE(b.copyModeldataTo(&k.m));
    EXPECT_TRUE(b.appendModeldataTo(&k.m));
    EXPECT_EQ(k.m.count, 4);
}

TEST(GmModelClass, MeshPlaceholdersTakeTheFirstFourPoints)
{
    CGmModel m;
    // A mesh with only one point in a direction is refused before any node is written.
    EXPECT_FALSE(m.addMesh(1, 3, 5, 0));
    EXPECT_TRUE(m.isEmpty());
    ASSERT_TRUE(m.addMesh(2, 2, 5, 0));
    // addMesh has already put down placeholder nodes. The first four points fill these and the
    // fifth is appended, so the count ends at 5 and not at 9.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(m.addMeshPoint(CGmPoint(i, 2 * i, 0)));
    }
    const uint16_t types[] = {3001, 3002, 3002, 3002, 3002};
    // addMeshPoint is given only a position, so these pens stem from addMesh: its third argument 5
    // on the first node, then the two dimensions 2 and 2. Filling a placeholder must keep its pen,
    // or the mesh size would be lost.
    const uint16_t pens[] = {5, 2, 2, 0, 0};
    ASSERT_EQ(m.nmbOfNodes(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nodeAt(m, i).type, types[i]) << i;
        EXPECT_EQ(nodeAt(m, i).pen, pens[i]) << i;
        EXPECT_EQ(nodeAt(m, i).y, 2.0 * i) << i;
    }
}

TEST(GmModelClass, PolyLineFlagsGoOnTheEndNode)
{
    CGmPointArray pts;
    EXPECT_TRUE(pts.append(CGmPoint(0, 0, 0)));
    CGmModel m;
    // One point makes no line, so the call is refused.
    EXPECT_FALSE(m.addPolyLine(pts, 4, 0x200));
    pts.append(CGmPoint(1, 0, 0));
    pts.append(CGmPoint(1, 1, 0));
    ASSERT_TRUE(m.addPolyLine(pts, 4, 0x200));
    EXPECT_EQ(nodeAt(m, 0).pen, 4);
    EXPECT_EQ(nodeAt(m, 1).pen, 4);
    // The end node carries the flags in place of the linetype, while the nodes before it carry
    // linetype 4.
    EXPECT_EQ(nodeAt(m, 2).pen, 0x200);
}

// A builder whose nodes do not all land reports the failure, also where the kernel or the last
// append alone would report success.
TEST(GmModelClass, BuildersReportAFailedAppend)
{
    CGmPointArray pts;
    pts.append(CGmPoint(0, 0, 0));
    pts.append(CGmPoint(1, 0, 0));
    pts.append(CGmPoint(1, 1, 0));
    {
        CGmModel m;
        fillToOneBelowGrowth(m);
        // The first of the three points takes the last free slot and the second needs the
        // allocation that fails. The third may succeed again, so addPolyLine must combine the
        // results of its appends instead of returning the last one.
        gm_debug_fail_allocation(1);
        EXPECT_FALSE(m.addPolyLine(pts, 4, 0x200));
        // The setting is global to the kernel, so it is put back before the next block fills its
        // own model.
        gm_debug_fail_allocation(0);
    }
    {
        CGmModel m;
        fillToOneBelowGrowth(m);
        gm_debug_fail_allocation(1);
        // The first point still fits and the second needs the block to grow. The expression is
        // false as soon as either append fails.
        EXPECT_FALSE(m.addMeshPoint(CGmPoint(0, 0, 0)) && m.addMeshPoint(CGmPoint(0, 0, 0)));
        gm_debug_fail_allocation(0);
    }
    CGmModel m;
    const CGmVector x(1, 0, 0), z(0, 0, 1);
    {
        // While this guard lives, no append to m can succeed, so each builder below meets the
        // failure at its very first node.
        UngrowableModel full(m);
        EXPECT_FALSE(m.addText(CGmPoint(), x, 1, 0, "text"));
        EXPECT_FALSE(m.addTextLine(CGmPoint(), x, z, 1.0, "text", "", CGmColor(), false, false, false));
        EXPECT_FALSE(m.addWtextLine(CGmPoint(), x, z, 1.0, L"text", L"", CGmColor(), false, false, false));
        EXPECT_FALSE(m.addWtextBuf(L"text"));
        EXPECT_FALSE(m.addConnectionPoint(1, CGmPoint(), x, z, 0, 0, 0, 0));
        EXPECT_FALSE(m.addTextureRef(5, CGmColor(), 1));
        EXPECT_FALSE(m.addXref(1, 2, 3, 4, CGmPoint(), x, z, 1, 1));
        EXPECT_FALSE(m.addMesh(2, 2, 1, 0));
        EXPECT_FALSE(m.addCircPlaneOutlet(CGmPoint(), z, CGmPoint(0, 0, 3), z, 1, 0, 1, 0));
    }
    // An empty narrow text line appends nothing and is no error.
    EXPECT_TRUE(m.addTextLine(CGmPoint(), x, z, 1.0, "", "", CGmColor(), false, false, false));
    // The guard has emptied m at the end of its block, so what this shows is that the empty text
    // line added no node.
    EXPECT_TRUE(m.isEmpty());
}

TEST(GmModelClass, GeneratorsReplaceTheModelByTheirOutput)
{
    CGmModel empty;
    // An empty model is valid input: the generator succeeds and the result is empty too.
    EXPECT_TRUE(empty.generateFaceModel(0));
    EXPECT_TRUE(empty.isEmpty());

    CGmModel m;
    ASSERT_TRUE(m.addBox(CGmPoint(1, 2, 3), CGmVector(1, 0, 0), CGmVector(0, 0, 1), 4, 3, 2, 1, 0));
    ASSERT_TRUE(m.addBall(CGmPoint(5, 0, 0), 1.0, 2, 0));
    const CGmEye eye;
    // Each row pairs a class method with the kernel function it should match. The lambdas capture
    // nothing, so they convert to plain function pointers. The class reports success as true and
    // the kernel as 0. When a row changes, both sides need the same flags.
    struct Case {
        const char* name;
        bool (*viaClass)(CGmModel&, const CGmEye&);
        int (*viaKernel)(const gm_model*, const CGmEye&, gm_model*);
    };
    const Case cases[] = {
        {"faces", [](CGmModel& c, const CGmEye&) { return c.generateFaceModel(0x08); },
         [](const gm_model* s, const CGmEye&, gm_model* t) { return gm_model_create_facemodel(s, t, 0x08); }},
        {"meshes", [](CGmModel& c, const CGmEye&) { return c.generateMeshModel(0); },
         [](const gm_model* s, const CGmEye&, gm_model* t) { return gm_model_create_meshmodel(s, t, 0); }},
        {"surfaces", [](CGmModel& c, const CGmEye&) { return c.generateSurfaceModel(0); },
         [](const gm_model* s, const CGmEye&, gm_model* t) { return gm_model_create_surfacemodel(s, t, 0); }},
        {"DXF", [](CGmModel& c, const CGmEye&) { return c.generateDxfModel(0); },
         [](const gm_model* s, const CGmEye&, gm_model* t) { return gm_model_create_dxfmodel(s, t, 0); }},
        {"shadow", [](CGmModel& c, const CGmEye& e) { return c.generateShadow(e, 0); },
         [](const gm_model* s, const CGmEye& e, gm_model* t) { return gm_model_create_shadow(s, e, t, 0); }},
        {"edge picture", [](CGmModel& c, const CGmEye& e) { return c.generateEdgePic(e, 0, false, 98); },
         [](const gm_model* s, const CGmEye& e, gm_model* t) { return gm_model_create_edgepic(s, e, t, 0); }},
        {"self-hidden edge picture", [](CGmModel& c, const CGmEye& e) { return c.generateEdgePic(e, 0, true, 98); },
         [](const gm_model* s, const CGmEye& e, gm_model* t) {
             // Of the two edge picture functions in the table, only this one takes the value 98.
             // The row above passes 98 to the class as well, and its result must still equal the
             // kernel call made without it.
             return gm_model_create_selfhided_edgepic(s, e, t, 0, 98);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A generator replaces the nodes of the model it is called on, so each case starts from a
        // new copy of m.
        CGmModel generated(m);
        TestModel expected;
        ASSERT_EQ(c.viaKernel(m, eye, &expected.m), 0);
        // Without this check two empty results would compare as equal and the case would prove
        // nothing.
        ASSERT_GT(expected.m.count, 0);
        EXPECT_TRUE(c.viaClass(generated, eye));
        EXPECT_EQ(bytesOf(generated), bytesOf(&expected.m));
    }
    for (bool selfHide : {false, true}) {
        CGmModel picture(m), shadow;
        // The shadow model starts with a line in it. The byte comparison below therefore fails if
        // the faces are appended to the old content instead of replacing it.
        ASSERT_TRUE(shadow.addLine(CGmPoint(0, 0, 0), CGmPoint(1, 1, 1), 1));
        TestModel edges, faces;
        if (selfHide) {
            gm_model_create_selfhided_edgepic_and_shadow(m, eye, &edges.m, &faces.m, 0, 98);
        } else {
            gm_model_create_edgepic_and_shadow(m, eye, &edges.m, &faces.m, 0);
        }
        EXPECT_TRUE(picture.generateEdgePicAndShadow(eye, shadow, 0, selfHide, 98));
        EXPECT_EQ(bytesOf(picture), bytesOf(&edges.m));
        EXPECT_EQ(bytesOf(shadow), bytesOf(&faces.m));
    }
}

TEST(GmModelClass, ConnectionPointsComeSortedAndStable)
{
    CGmModel m;
    const CGmVector x(1, 0, 0), z(0, 0, 1);
    // The points go in with the ids 3, 1, 2, 1, 4, so the order asked for below cannot come from
    // the order of the nodes.
    ASSERT_TRUE(m.addConnectionPoint(3, CGmPoint(3, 0, 0), x, z, 7, 1, 2, 3));
    ASSERT_TRUE(m.addConnectionPoint(1, CGmPoint(1, 0, 0), z, x, 5, 4, 5, 6));
    // A run cut short: only the point and its direction.
    ASSERT_TRUE(m.appendNode(GMNODE_CONNPOINT_P, 2, CGmPoint(2, 0, 0)));
    // The id of a point is the pen of its first node, here 2. The nodes for the normal and the
    // type are left out on purpose.
    ASSERT_TRUE(m.appendNode(GMNODE_CONNPOINT_DIR, 0, CGmVector(0, 1, 0)));
    ASSERT_TRUE(m.addConnectionPoint(1, CGmPoint(9, 0, 0), x, z, 0, 0, 0, 0));
    ASSERT_TRUE(m.addConnectionPoint(4, CGmPoint(4, 0, 0), x, z, 0, 0, 0, 0));

    CGmConnectionPointArray a;
    // Both ends of the id range count, so 1 to 3 leaves out only point 4. The two points with id 1
    // stay in the order they were added: x = 1 before x = 9.
    m.getConnectionPoints(1, 3, a);
    ASSERT_EQ(a.length(), 4);
    const short ids[] = {1, 1, 2, 3};
    const double xs[] = {1, 9, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.cpAt(i)->id(), ids[i]) << i;
        EXPECT_EQ(a.cpAt(i)->pt().x, xs[i]) << i;
    }
    const CGmConnectionPoint& cut = *a.cpAt(2);
    // The direction comes from the node that is there; the missing normal falls back to the Z axis
    // and the missing type to 0. The next point in the model must not lend its values to the cut
    // run.
    EXPECT_EQ(cut.direction().y, 1.0);
    EXPECT_EQ(cut.normal().z, 1.0);
    EXPECT_EQ(cut.typeId(), 0);
    EXPECT_EQ(a.cpAt(0)->typeId(), 5);
    EXPECT_EQ(a.cpAt(3)->typeId(), 7);
    double d1, d2, d3;
    a.cpAt(3)->getDimensions(d1, d2, d3);
    EXPECT_EQ(d1 + d2 + d3, 6.0);
    // The array holds four points, so index 4 is past the end and gives a null pointer.
    EXPECT_EQ(a.cpAt(4), nullptr);

    CGmConnectionPoint cp;
    ASSERT_TRUE(m.getConnectionPoint(3, cp));
    EXPECT_EQ(cp.id(), 3);
    EXPECT_EQ(cp.typeId(), 7);
    EXPECT_EQ(cp.pt().x, 3.0);
    // Linetype 9 is set so that the failed search can be seen to reset the whole object:
    // afterwards the id is 0 and the linetype 1.
    cp.setGmLinetype(9);
    EXPECT_FALSE(m.getConnectionPoint(8, cp));
    EXPECT_EQ(cp.id(), 0);
    EXPECT_EQ(cp.gmLinetype(), 1);
    CGmPoint p;
    CGmVector dir, normal;
    EXPECT_TRUE(m.getConnectionPoint(4, p));
    EXPECT_EQ(p.x, 4.0);
    // Id 1 occurs twice. The direction tells which one was found: the first was added with Z as
    // its direction, the second with X.
    EXPECT_TRUE(m.getConnectionPoint(1, p, dir, normal));
    EXPECT_EQ(dir.z, 1.0);
}

TEST(GmModelClass, SnapPointsAndWideTextsReadBack)
{
    CGmModel m;
    ASSERT_TRUE(m.addSnapPoint(CGmModel::SNAP_TOP, CGmPoint(1, 2, 3)));
    ASSERT_TRUE(m.addWtextBuf(L"a text of 23 characters"));
    CGmPoint p;
    EXPECT_TRUE(m.getSnapPoint(CGmModel::SNAP_TOP, p));
    EXPECT_EQ(p.z, 3.0);
    EXPECT_FALSE(m.getSnapPoint(CGmModel::SNAP_BOTTOM, p));
    // The snap point takes node 0, so the text starts at node 1.
    int at = 1;
    wchar_t buf[40];
    // A buffer of length 0 is refused and the position stays as it is, because the next call reads
    // the text from the same value.
    EXPECT_FALSE(m.getWtextBuf(at, buf, 0));
    ASSERT_TRUE(m.getWtextBuf(at, buf, 40));
    EXPECT_STREQ(buf, L"a text of 23 characters");
    // The text of 23 characters fills nodes 1 to 3. A successful read moves the position to the
    // node behind the text, so a caller can go on from there.
    EXPECT_EQ(at, 4);
}

TEST(GmModelClass, TextureIdsMove)
{
    CGmModel m;
    ASSERT_TRUE(m.addTextureRef(100, CGmColor(), 1));
    ASSERT_TRUE(m.addTextureRef(-5, CGmColor(), 1));
    m.adjustTextureRefIdValues(20);
    int32_t ids[2];
    CGmNode n;
    unsigned char data[24];
    for (int k = 0; k < 2; ++k) {
        // Each texture reference takes two nodes, so the ids are in nodes 0 and 2, in the first
        // four data bytes.
        ASSERT_TRUE(m.getNodeAt(2 * k, n));
        ASSERT_EQ(n.nodeType(), GMNODE_TEXTURE_ID);
        n.getData(data);
        std::memcpy(&ids[k], data, 4);
    }
    // The shift is added to every id here, whatever its sign: 100 + 20 = 120 and -5 + 20 = 15.
    EXPECT_EQ(ids[0], 120);
    EXPECT_EQ(ids[1], 15);
}

TEST(GmModelClass, BoundingBoxAndFacePoints)
{
    CGmModel m;
    CGmPoint lo, hi;
    EXPECT_FALSE(m.getBoundingBox(lo, hi, false));
    ASSERT_TRUE(m.addBall(CGmPoint(1, 1, 1), 2.0, 1, 0));
    // The ball itself has no drawn points; its faces have.
    EXPECT_FALSE(m.getBoundingBox(lo, hi, false));
    EXPECT_EQ(hi.x, 0.0);
    // With the last argument true the box is taken from the faces of the ball. Centre 1 and radius
    // 2 give a Z range from 1 - 2 = -1 to 1 + 2 = 3.
    ASSERT_TRUE(m.getBoundingBox(lo, hi, true));
    EXPECT_NEAR(lo.z, -1.0, 1e-9);
    EXPECT_NEAR(hi.z, 3.0, 1e-9);
    // The ball holds no polyfaces of its own; its mesh model has points.
    CGmPointArray pts;
    // Finding no points in a model that has nodes is a success with an empty list. Only the model
    // without nodes, further down, makes the call fail.
    EXPECT_TRUE(m.getFacePoints(pts, false));
    EXPECT_EQ(pts.length(), 0);
    CGmModel face;
    ASSERT_TRUE(face.addPolyFace3(CGmPoint(0, 0, 0), 1, CGmPoint(1, 0, 0), 1, CGmPoint(0, 0, 0), 1));
    EXPECT_TRUE(face.getFacePoints(pts, false));
    // The third corner repeats the first, so the face yields two points and not three.
    EXPECT_EQ(pts.length(), 2);
    CGmPointArray viaMesh;
    EXPECT_TRUE(m.getFacePoints(viaMesh, true));
    EXPECT_GT(viaMesh.length(), 10);
    CGmModel empty;
    // The list still holds the two points of the face here, so the length 0 below shows that a
    // failure clears it.
    EXPECT_FALSE(empty.getFacePoints(pts, false));
    EXPECT_EQ(pts.length(), 0);
}

namespace {

// A model with connection points 1 at a and 2 at b.
CGmModel frame(const CGmPoint& a, const CGmPoint& b)
{
    CGmModel m;
    // A connection point takes four nodes, so the frame has eight. The test below relies on this
    // when it looks for appended nodes from index 8 on.
    m.addConnectionPoint(1, a, CGmVector(1, 0, 0), CGmVector(0, 0, 1), 0, 0, 0, 0);
    m.addConnectionPoint(2, b, CGmVector(1, 0, 0), CGmVector(0, 0, 1), 0, 0, 0, 0);
    return m;
}

} // namespace

TEST(GmModelClass, AppendAndScaleFitsIntoTheRectangle)
{
    CGmModel rect;
    ASSERT_TRUE(rect.addPolyLineRectangle(CGmPoint(0, 0, 1), CGmPoint(4, 0, 1), CGmPoint(4, 2, 1),
                                          CGmPoint(0, 2, 1), 3));
    CGmModel m = frame(CGmPoint(0, 0, 0), CGmPoint(10, 4, 0));
    ASSERT_TRUE(m.appendAndScaleModelDataFrom(rect, 1, 2));
    ASSERT_EQ(m.nmbOfNodes(), 8 + 5);
    // Scaled by min(10 / 4, 4 / 2) = 2 in X and Y, centred on (5, 2, 0).
    const double xs[] = {1, 9, 9, 1, 1}, ys[] = {0, 0, 4, 4, 0};
    // The centre (2, 1, 1) of the rectangle moves to (5, 2, 0). Its corner (4, 0, 1) is 2 right of
    // and 1 below that centre, so it lands at x = 5 + 2 * 2 = 9 and y = 2 - 1 * 2 = 0. The fifth
    // node closes the outline on the first corner.
    for (int i = 0; i < 5; ++i) {
        const NodeView n = nodeAt(m, 8 + i);
        EXPECT_NEAR(n.x, xs[i], 1e-9) << i;
        EXPECT_NEAR(n.y, ys[i], 1e-9) << i;
        EXPECT_NEAR(n.z, 0.0, 1e-9) << i;
    }

    struct Refused {
        const char* name;
        CGmModel frameModel;
        short a, b;
    };
    // The line has no extent in Y, so no scale can be formed from its height.
    CGmModel flat;
    ASSERT_TRUE(flat.addLine(CGmPoint(0, 0, 0), CGmPoint(5, 0, 0), 1));
    const Refused refused[] = {
        {"b left of a", frame(CGmPoint(10, 0, 0), CGmPoint(0, 4, 0)), 1, 2},
        {"b below a", frame(CGmPoint(0, 4, 0), CGmPoint(10, 0, 0)), 1, 2},
        {"a missing", frame(CGmPoint(0, 0, 0), CGmPoint(10, 4, 0)), 5, 2},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        // The cases are const, so the call works on a copy. The count of 8 afterwards shows that a
        // refusal leaves the frame without any part of the rectangle.
        CGmModel target(r.frameModel);
        EXPECT_FALSE(target.appendAndScaleModelDataFrom(rect, r.a, r.b));
        EXPECT_EQ(target.nmbOfNodes(), 8);
    }
    CGmModel target = frame(CGmPoint(0, 0, 0), CGmPoint(10, 4, 0));
    EXPECT_FALSE(target.appendAndScaleModelDataFrom(CGmModel(), 1, 2));
    EXPECT_FALSE(target.appendAndScaleModelDataFrom(flat, 1, 2));
    EXPECT_EQ(target.nmbOfNodes(), 8);
}

TEST(GmModelClass, PicksTurnTheViewTowardsTheViewer)
{
    CGmModel picture;
    ASSERT_TRUE(picture.addLine(CGmPoint(0, 0, 0), CGmPoint(10, 0, 0), 1));
    ASSERT_TRUE(picture.addLine(CGmPoint(0, 0, 5), CGmPoint(10, 0, 5), 1));
    ASSERT_TRUE(picture.addCircle(CGmPoint(0, 0, 0), CGmVector(0, 0, 1), 2.0, 1));
    ASSERT_TRUE(picture.addCircle(CGmPoint(0, 0, 5), CGmVector(0, 0, 1), 2.0, 1));
    // Looking down, the points on top are nearer to the viewer: ties go towards the viewer.
    const CGmPoint pick(10, 0, 2);
    const CGmVector down(0, 0, -1), up(0, 0, 1);
    CGmPoint out;
    // The pick is 2 above the lower end point and 3 below the upper one, so plain distance would
    // choose z = 0. The answer z = 5 shows that depth along the view does not count as distance
    // and only decides between points that coincide in the view.
    ASSERT_TRUE(picture.getNearestEndPoint(pick, down, out));
    EXPECT_EQ(out.z, 5.0);
    // Turning the view around swaps the choice, with the same pick and the same picture.
    ASSERT_TRUE(picture.getNearestEndPoint(pick, up, out));
    EXPECT_EQ(out.z, 0.0);
    ASSERT_TRUE(picture.getNearestCenterPoint(pick, down, out));
    EXPECT_EQ(out.z, 5.0);
    ASSERT_TRUE(picture.getNearestEdgePoint(CGmPoint(5, 0.5, 2), down, out));
    EXPECT_EQ(out.z, 5.0);
    CGmVector dir;
    // This call takes no view direction. The pick is just above the lower line and its foot there
    // has y = 0. The line may be followed either way, so only the size of dir.x is compared.
    ASSERT_TRUE(picture.getNearestEdgePointAndDir(CGmPoint(5, 0.5, 0.2), out, dir));
    EXPECT_NEAR(out.y, 0.0, 1e-9);
    EXPECT_NEAR(std::abs(dir.x), 1.0, 1e-9);
    // The two vectors give the axes on which the quadrant points lie. With radius 2 the point on
    // the Y axis has y = 2, and the downward view again chooses the upper circle.
    ASSERT_TRUE(picture.getNearestQuadrantPoint(CGmPoint(0, 2, 2), down, CGmVector(1, 0, 0), CGmVector(0, 1, 0), out));
    EXPECT_NEAR(out.y, 2.0, 1e-9);
    EXPECT_EQ(out.z, 5.0);
    CGmModel empty;
    EXPECT_FALSE(empty.getNearestEdgePoint(pick, out));
}

TEST(GmModelClass, PolyPicturesTakeTheStepInRadians)
{
    CGmModel picture;
    ASSERT_TRUE(picture.addCircle(CGmPoint(0, 0, 0), CGmVector(0, 0, 1), 2.0, 1));
    TestModel expected;
    // The kernel converts a model in place, so it gets its own copy of the circle before the class
    // method changes the picture.
    gm_model_append_model(&expected.m, picture);
    ASSERT_EQ(gm_edgepic_to_polypic(&expected.m, 10.0), 0);
    // The class takes radians and the kernel degrees; this value is 10 degrees. A full circle
    // gives 360 / 10 = 36 segments, hence 37 nodes with the closing point.
    ASSERT_TRUE(picture.edgePicToPolyPic(0.17453292519943295));
    EXPECT_EQ(bytesOf(picture), bytesOf(&expected.m));
    EXPECT_EQ(picture.nmbOfNodes(), 37);
}

TEST(GmModelClass, PolygonModelsInThePlan)
{
    CGmPointArray square, shifted;
    for (const CGmPoint& p : {CGmPoint(0, 0, 0), CGmPoint(2, 0, 0), CGmPoint(2, 2, 0), CGmPoint(0, 2, 0)}) {
        square.append(p);
        shifted.append(CGmPoint(p.x + 1, p.y + 1, 0));
    }
    CGmModel a, b;
    // The start value 99 shows that success really writes 0 into err.
    int err = 99;
    ASSERT_TRUE(a.buildTriangleModelXy(square, 1.5, 3, err));
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(a.polyModelAreaSumXy(), 4.0, 1e-9);
    ASSERT_TRUE(b.buildTriangleModelXy(shifted, 0.0, 3, err));
    CGmModel common;
    ASSERT_TRUE(common.buildUnionXy(a, b, 7.0, 9, err));
    // Despite its name the method gives the area both models share. The squares cover (0, 0) to
    // (2, 2) and (1, 1) to (3, 3), so 1 * 1 remains, where a joined area would be 7.
    EXPECT_NEAR(common.polyModelAreaSumXy(), 1.0, 1e-9);
    for (int i = 0; i < common.nmbOfNodes(); ++i) {
        // The height and pen come from the call and replace those of both inputs.
        EXPECT_EQ(nodeAt(common, i).z, 7.0);
        EXPECT_EQ(nodeAt(common, i).pen, 9);
    }
    // A model may be one of its own inputs.
    ASSERT_TRUE(a.buildUnionXy(a, b, 0.0, 1, err));
    EXPECT_NEAR(a.polyModelAreaSumXy(), 1.0, 1e-9);
    // common still holds the earlier result. An empty input sets err to -1 and also clears the
    // target, and the border check further down uses that empty model.
    EXPECT_FALSE(common.buildUnionXy(CGmModel(), b, 0.0, 1, err));
    EXPECT_EQ(err, -1);
    EXPECT_TRUE(common.isEmpty());
    CGmPointArray border;
    ASSERT_TRUE(b.polyModelBorderXy(border, 0.0));
    // The border holds just the four corners: the inner edges of the triangles drop out and the
    // first corner is not repeated at the end.
    EXPECT_EQ(border.length(), 4);
    EXPECT_FALSE(common.polyModelBorderXy(border, 0.0));
    EXPECT_EQ(border.length(), 0);
    // The failed call above has emptied border, and a border without points is refused. Moving
    // this line up would test something else.
    EXPECT_FALSE(b.polyModelRemoveFacesInBorderXy(border));
    // shifted is the outline from which b was built, so all faces of b lie inside it and nothing
    // remains.
    ASSERT_TRUE(b.polyModelRemoveFacesInBorderXy(shifted));
    EXPECT_TRUE(b.isEmpty());
}

TEST(GmModelArray, CopyInsertAndDelete)
{
    // The length ends up as the x of node 1, which serves as the mark by which the checks below
    // recognise a model.
    auto lineModel = [](double length) {
        CGmModel m;
        m.addLine(CGmPoint(0, 0, 0), CGmPoint(length, 0, 0), 1);
        return m;
    };
    CGmModelArray a;
    ASSERT_TRUE(a.append(lineModel(1)));
    ASSERT_TRUE(a.append(lineModel(3)));
    ASSERT_TRUE(a.insertAt(1, lineModel(2)));
    // An index past the end appends, so the lengths read 1, 2, 3, 4. Only the negative index is
    // refused.
    ASSERT_TRUE(a.insertAt(99, lineModel(4)));
    EXPECT_FALSE(a.insertAt(-1, lineModel(5)));
    ASSERT_EQ(a.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nodeAt(*a.modelAt(i), 1).x, i + 1.0) << i;
    }
    CGmModelArray b(a);
    ASSERT_TRUE(b.deleteAt(0));
    // Three models remain after the deletion, so 3 is already past the end for both deleteAt and
    // updateAt.
    EXPECT_FALSE(b.deleteAt(3));
    ASSERT_TRUE(b.updateAt(0, lineModel(7)));
    EXPECT_FALSE(b.updateAt(3, lineModel(7)));
    // The model of length 2 sits at index 1 in a and was at index 0 in b until the update. It is
    // unchanged in a, so the arrays do not share their models.
    EXPECT_EQ(nodeAt(*a.modelAt(1), 1).x, 2.0);
    EXPECT_EQ(nodeAt(*b.modelAt(0), 1).x, 7.0);
    EXPECT_NE(a.modelAt(1), b.modelAt(0));

    CGmModelArray& alias = a;
    a = alias;
    EXPECT_EQ(a.length(), 4);
    // The array is its own source while it grows. Only the four models present at the start are
    // added, so index 7 is again the line of length 4.
    EXPECT_TRUE(a.append(a));
    EXPECT_EQ(a.length(), 8);
    b = a;
    EXPECT_EQ(b.length(), 8);
    EXPECT_EQ(nodeAt(*b.modelAt(7), 1).x, 4.0);

    CGmModel m = lineModel(9);
    // m holds a line before the call, so the check below shows that a failed copy empties the
    // target.
    EXPECT_FALSE(a.getCopyAt(8, m));
    EXPECT_TRUE(m.isEmpty());
    ASSERT_TRUE(a.getCopyAt(2, m));
    EXPECT_EQ(nodeAt(m, 1).x, 3.0);
    EXPECT_EQ(a.modelAt(-1), nullptr);
    a.reset();
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.modelAt(0), nullptr);
}
