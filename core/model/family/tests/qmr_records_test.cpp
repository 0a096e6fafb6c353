// Family description records: defaults, aliased accessors, deep copies of whole descriptions with
// nested sub-models, resets, look-ups and appends that run out of memory.
#include <gtest/gtest.h>

#include <string>

#include "model/family/pyrrin_rfa.h"
#include "model/family/tests/rfa_test_family.h"

namespace qmr_records_test_detail {

// Points and vectors both come through here. The tolerance is absolute, so a normalised vector
// such as (0, 0.6, 0.8) still passes when its last bits are off.
void expectTriple(const gm_point& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// Follows the next links from the head instead of asking for a stored count, so a lost or badly
// linked record changes the result.
int countVariables(const CPyrrinRfa& f)
{
    int n = 0;
    for (const CQmrVariable* v = f.firstVariable(); v; v = v->next())
        ++n;
    return n;
}

int countCurves(const CPyrrinRfa& f)
{
    int n = 0;
    for (const CQmrProfileCurve* c = f.firstProfileCurve(); c; c = c->next())
        ++n;
    return n;
}

// Puts the switch back however a test ends.
struct FailSwitch {
    // Makes the allocation numbered n from here fail, counting from 1, and lets the later ones
    // succeed. The destructor sets 0, which means off, and not the earlier value, so an inner
    // switch would also end an outer one.
    explicit FailSwitch(int n) { qmr_test_fail_after(n); }
    ~FailSwitch() { qmr_test_fail_after(0); }
};

} // namespace qmr_records_test_detail

using qmr_records_test_detail::countCurves;
using qmr_records_test_detail::countVariables;
using qmr_records_test_detail::expectTriple;
using qmr_records_test_detail::FailSwitch;

TEST(QmrRecords, NewDescriptionIsEmptyWithItsDefaults)
{
    CPyrrinRfa f;
    // nextId hands out a number and moves on, so calling it twice gives 1 and then 2. A third call
    // in this test would give 3.
    EXPECT_EQ(1, f.nextId());
    EXPECT_EQ(2, f.nextId());
    EXPECT_DOUBLE_EQ(0.1, f.planeDistTolerance());
    EXPECT_EQ(0, f.submodelId());
    EXPECT_EQ(0, f.detailMode());
    EXPECT_STREQ(L"", f.modelName());
    EXPECT_EQ(nullptr, f.firstVariable());
    EXPECT_EQ(nullptr, f.firstMaterial());
    EXPECT_EQ(nullptr, f.firstCs());
    EXPECT_EQ(nullptr, f.firstDsgPlane());
    EXPECT_EQ(nullptr, f.firstProfileCurve());
    EXPECT_EQ(nullptr, f.firstSolid());
    EXPECT_EQ(nullptr, f.firstConnectionPt());
    EXPECT_EQ(nullptr, f.firstSubmodelRef());
    EXPECT_EQ(nullptr, f.firstCopyArray());
    EXPECT_EQ(0, f.nSubmodel());
    // With no sub-models even index 0 is out of range. The pointer form answers null for that and
    // for a negative index, while the copying form below answers false.
    EXPECT_EQ(nullptr, f.getSubmodel(0));
    EXPECT_EQ(nullptr, f.getSubmodel(-1));
    CPyrrinRfa out;
    EXPECT_FALSE(f.getSubmodel(0, out));
}

TEST(QmrRecords, RecordDefaults)
{
    const CQmrDsgPlane plane;
    EXPECT_EQ(PyrrinRfa::planeYZ, plane.directionId());
    expectTriple(plane.wcsNormal(), 0, 0, 1);
    EXPECT_TRUE(plane.isPinned());

    const CQmrProfileCurve curve;
    EXPECT_TRUE(curve.isClosed());
    EXPECT_EQ(0, curve.nPoints());
    expectTriple(curve.planeNormal(), 0, 0, 1);
    expectTriple(curve.xDirection(), 1, 0, 0);
    expectTriple(curve.yDirection(), 0, 1, 0);

    const CQmrSolid solid;
    EXPECT_EQ(PyrrinRfa::solidNone, solid.typeId());
    // Starts away from the expected result, so the check for (0, 0, 0) shows that the call fills
    // its outputs even when it returns false.
    CGmPoint origin(9, 9, 9);
    CGmVector ux, uz;
    EXPECT_FALSE(solid.getSweepProfileLocation(origin, ux, uz));
    expectTriple(origin, 0, 0, 0);
    expectTriple(ux, 1, 0, 0);
    expectTriple(uz, 0, 0, 1);

    const CQmrConnectionPoint conn;
    expectTriple(conn.direction(), 1, 0, 0);
    expectTriple(conn.normal(), 0, 0, 1);
    EXPECT_TRUE(conn.isCircular());

    const CQmrCopyArray array;
    EXPECT_EQ(PyrrinRfa::arrayDirect, array.typeId());
    expectTriple(array.direction(), 1, 0, 0);
    expectTriple(array.normal(), 0, 0, 1);

    const CQmrCoordSystem cs;
    expectTriple(cs.vxWcs(), 1, 0, 0);
    expectTriple(cs.vyWcs(), 0, 1, 0);
    expectTriple(cs.vzWcs(), 0, 0, 1);
    EXPECT_FALSE(cs.isOriginAdjustable());
    EXPECT_FALSE(cs.isRotationAdjustable());
}

TEST(QmrRecords, AliasedAccessorsReadOneField)
{
    CQmrProfileCurve rectangle;
    rectangle.setTypeId(PyrrinRfa::profileRectangle);
    // The count is stored whatever the type is, but the getter gives 0 unless the curve is a
    // polygon. The 6 therefore shows up only after the type changes, without being set again.
    rectangle.setNPolygonCorners(6);
    EXPECT_EQ(0, rectangle.nPolygonCorners());
    rectangle.setTypeId(PyrrinRfa::profilePolygon);
    EXPECT_EQ(6, rectangle.nPolygonCorners());

    CQmrConnectionPoint c;
    // Width and diameter are one field, as are their variable names, so 250 and "W" come back
    // under both names whatever the shape is.
    c.setDimensions(250, 100);
    c.setVariableNames("W", "H", "E");
    EXPECT_EQ(250, c.diameter());
    EXPECT_EQ(250, c.width());
    EXPECT_EQ(100, c.height());
    EXPECT_STREQ(L"W", c.widthVariableName());
    EXPECT_STREQ(L"W", c.diameterVariableName());
    EXPECT_STREQ(L"H", c.heightVariableName());
    EXPECT_TRUE(c.hasExistenceVariable());

    CQmrSolid s;
    // One value serves as extrusion height and as revolve angle, and one id as path and as axis.
    // Setting either meaning overwrites the other.
    s.setValue(270);
    s.setPathId(8);
    EXPECT_EQ(270, s.height());
    EXPECT_EQ(270, s.revolveAngle());
    EXPECT_EQ(8, s.pathId());
    EXPECT_EQ(8, s.axisId());
    // The levels are bits combined with |, so LOD300 has to stay off although a level on each side
    // of it is set.
    s.setLODLevels(PyrrinRfa::LOD200 | PyrrinRfa::LOD350);
    EXPECT_TRUE(s.haveLODlevel(PyrrinRfa::LOD350));
    EXPECT_FALSE(s.haveLODlevel(PyrrinRfa::LOD300));

    CQmrDsgPlane p;
    // One leading minus is taken off the stored name: "-H" reads back as "H", and "--H" as "-H",
    // because only the first sign goes.
    p.setOffsetVariableName("-H");
    EXPECT_STREQ(L"H", p.offsetVariableName());
    EXPECT_TRUE(p.isCoordAdjustable());
    p.setOffsetVariableName("--H");
    EXPECT_STREQ(L"-H", p.offsetVariableName());
    // The vector has length 5, and the setter normalises it: 3 / 5 = 0.6 and 4 / 5 = 0.8.
    p.setNormal(CGmVector(0, 3, 4));
    expectTriple(p.wcsNormal(), 0, 0.6, 0.8);

    CQmrCoordSystem cs;
    cs.setZRotationVarName("Turn");
    EXPECT_TRUE(cs.isRotationAdjustable());
    // Variable names match without regard to case, so "TURN" finds the rotation variable set as
    // "Turn".
    EXPECT_TRUE(cs.usesVariable(L"TURN"));
}

TEST(QmrRecords, NarrowSettersConvertAndNullEmpties)
{
    CQmrSolid s;
    s.setExistenceVariableName("Exists");
    EXPECT_STREQ(L"Exists", s.existenceVariableName());
    // Null is a valid argument and clears the name. The getter then gives an empty string, not
    // null, and an empty name counts as having no existence variable.
    s.setExistenceVariableName(nullptr);
    EXPECT_STREQ(L"", s.existenceVariableName());
    EXPECT_FALSE(s.hasExistenceVariable());
}

TEST(QmrRecords, HostPlaneListsHoldThreeDistinctIds)
{
    // The same rule on every record with host planes.
    auto check = [](auto record) {
        // The lambda takes its record by value, so every type starts from a fresh one. Id 1 is
        // refused the second time as a duplicate, and id 4 because three ids are the limit.
        EXPECT_TRUE(record.addHostPlaneId(1));
        EXPECT_FALSE(record.addHostPlaneId(1));
        EXPECT_TRUE(record.addHostPlaneId(2));
        EXPECT_TRUE(record.addHostPlaneId(3));
        EXPECT_FALSE(record.addHostPlaneId(4));
        EXPECT_EQ(3, record.hostPlaneIds().length());

        decltype(record) other;
        // Adding stops at the first refusal and keeps what went in before it: 5 is added, the
        // second 5 is refused, and 6 is not reached, which leaves a length of 1.
        EXPECT_FALSE(other.addHostPlaneIds(rfatest::ids({5, 5, 6})));
        ASSERT_EQ(1, other.hostPlaneIds().length());
        EXPECT_EQ(5, other.hostPlaneIds().valueAt(0));
        // An empty list has nothing to refuse, so it counts as success. Adding 6 and 7 after it
        // fills the record up to its limit of three.
        EXPECT_TRUE(other.addHostPlaneIds(CInt32Array()));
        EXPECT_TRUE(other.addHostPlaneIds(rfatest::ids({6, 7})));
        EXPECT_EQ(3, other.hostPlaneIds().length());
    };
    check(CQmrCoordSystem());
    check(CQmrPoint());
    check(CQmrProfilePoint());
    check(CQmrConnectionPoint());
    check(CQmrSubmodelRef());
}

TEST(QmrRecords, ListsKeepInsertionOrderAndLookUpsFindTheFirst)
{
    CPyrrinRfa f;
    for (long id : {5, 3, 5}) {
        CQmrDsgPlane p;
        p.setId(id);
        // nextId runs 1, 2, 3 here, so the offsets are 51, 32 and 53, and the two planes that
        // share id 5 differ in content.
        p.setOffsetValue(id * 10.0 + f.nextId());
        ASSERT_TRUE(f.addCopyOfDsgPlane(p));
    }
    const CQmrDsgPlane* first = f.firstDsgPlane();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(5, first->id());
    EXPECT_EQ(3, first->next()->id());
    EXPECT_EQ(5, first->next()->next()->id());
    EXPECT_EQ(nullptr, first->next()->next()->next());
    // Ids need not be unique within a list. The look-up goes from the head and returns the first
    // match, so the second plane with id 5 can be reached only through next.
    EXPECT_EQ(first, f.dsgPlanePtr(5));
    EXPECT_EQ(nullptr, f.dsgPlanePtr(4));
    EXPECT_EQ(nullptr, f.csPtr(1));
    EXPECT_EQ(nullptr, f.curvePtr(1));
    EXPECT_EQ(nullptr, f.solidPtr(1));
    EXPECT_EQ(nullptr, f.materialPtr(1));
    EXPECT_EQ(nullptr, f.connPtPtr(1));

    CQmrConnectionPoint c;
    c.setConnectionId(7);
    f.addCopyOfConnectionPt(c);
    ASSERT_NE(nullptr, f.connPtPtr(7));
    EXPECT_EQ(f.firstConnectionPt(), f.connPtPtr(7));
}

TEST(QmrRecords, AppendedCopiesHaveNextClearedAndStayApart)
{
    CQmrVariable a, b;
    a.setName(L"A");
    b.setName(L"B");
    // The link leads to a local record. If the appended copy kept it, the description's list would
    // run on into memory that it does not own.
    a.setNext(&b);
    CPyrrinRfa f;
    ASSERT_TRUE(f.addCopyOfVariable(a));
    ASSERT_NE(nullptr, f.firstVariable());
    EXPECT_EQ(nullptr, f.firstVariable()->next());
    a.setName(L"Changed");
    EXPECT_STREQ(L"A", f.firstVariable()->name());
    // Plain record assignment copies next as well.
    CQmrVariable c;
    // Assigning to a record that sits in a list therefore relinks that list, unlike the append
    // above, which clears next in its copy.
    c = a;
    EXPECT_EQ(&b, c.next());
}

TEST(QmrRecords, CopiesOfAFullDescriptionAreDeepAndEqual)
{
    CPyrrinRfa source;
    rfatest::buildFullFamily(source);
    const std::string expected = rfatest::dumpWithSubmodels(source);
    // These are ASSERTs because the lines below dereference the sub-model pointers, which would be
    // null if the family had been built short.
    ASSERT_EQ(2, source.nSubmodel());
    ASSERT_EQ(1, source.getSubmodel(0)->nSubmodel());

    CPyrrinRfa constructed(source);
    CPyrrinRfa assigned;
    // The target holds variables beforehand, so the equal dumps below also show that assignment
    // replaces the old content and does not append to it.
    rfatest::addVariables(assigned);
    assigned = source;
    EXPECT_EQ(expected, rfatest::dumpWithSubmodels(constructed));
    EXPECT_EQ(expected, rfatest::dumpWithSubmodels(assigned));
    // Both sides are asked exactly once. Each call uses up a number, so an extra call on one side
    // would make them differ.
    EXPECT_EQ(source.nextId(), constructed.nextId());
    EXPECT_DOUBLE_EQ(source.planeDistTolerance(), assigned.planeDistTolerance());

    // Changing the copies, down to the nested sub-model, leaves the source as it was.
    constructed.firstVariable()->setName(L"Renamed");
    constructed.firstProfileCurve()->firstPoint()->setValue(999);
    constructed.getSubmodel(0)->getSubmodel(0)->firstVariable()->setFormula(L"X");
    assigned.resetSolids();
    assigned.getSubmodel(1)->reset();
    EXPECT_EQ(expected, rfatest::dumpWithSubmodels(source));
    // Shows that the dump does notice these edits. Without it, the unchanged dump of the source
    // would prove little.
    EXPECT_NE(expected, rfatest::dumpWithSubmodels(constructed));

    // Self-assignment keeps everything (it used to reset the target first and so empty it).
    CPyrrinRfa& alias = source;
    source = alias;
    EXPECT_EQ(expected, rfatest::dumpWithSubmodels(source));
    source.copyFrom(alias);
    EXPECT_EQ(expected, rfatest::dumpWithSubmodels(source));

    // A sub-model copied into its own parent is copied before the parent lets it go.
    CPyrrinRfa parent(source);
    // The text has to be taken before the assignment, which destroys the sub-model it describes.
    const std::string outerDump = rfatest::dumpWithSubmodels(*parent.getSubmodel(0));
    parent = *parent.getSubmodel(0);
    EXPECT_EQ(outerDump, rfatest::dumpWithSubmodels(parent));

    CPyrrinRfa fetched;
    ASSERT_TRUE(source.getSubmodel(1, fetched));
    EXPECT_EQ(rfatest::dumpWithSubmodels(*source.getSubmodel(1)), rfatest::dumpWithSubmodels(fetched));
    // The index and the id are separate numbers: the sub-model at index 1 carries the id 2.
    EXPECT_EQ(2, fetched.submodelId());
}

TEST(QmrRecords, ProfileCurveCopiesItsPointsAndSurvivesSelfAssignment)
{
    CQmrProfileCurve c;
    c.setId(4);
    c.setWidth(3);
    c.addCopyOfPoint(rfatest::point(1, 2, 3, PyrrinRfa::pointArcByRadius, 5, "R"));
    c.addCopyOfPoint(rfatest::point(4, 5, 6));
    CQmrProfileCurve copy(c);
    ASSERT_EQ(2, copy.nPoints());
    // A copied curve has a point list of its own. With a shared one, the reset of the copy further
    // down would empty c too.
    EXPECT_NE(c.firstPoint(), copy.firstPoint());
    EXPECT_STREQ(L"R", copy.firstPoint()->variableName());
    expectTriple(copy.firstPoint()->next()->pos(), 4, 5, 6);
    EXPECT_EQ(3, copy.width());

    CQmrProfileCurve& alias = c;
    c = alias;
    EXPECT_EQ(2, c.nPoints());
    EXPECT_EQ(4, c.id());

    copy.reset();
    EXPECT_EQ(0, copy.nPoints());
    EXPECT_EQ(0, copy.id());
    EXPECT_EQ(2, c.nPoints());
}

TEST(QmrRecords, ResetEmptiesTheDescriptionAndRestoresDefaults)
{
    CPyrrinRfa f;
    rfatest::buildFullFamily(f);
    // Moves the tolerance off its default of 0.1, so that the check after the reset can fail if
    // reset forgets it.
    f.initPlaneDistTolerance(0.5);
    f.reset();
    const CPyrrinRfa fresh;
    EXPECT_EQ(rfatest::dump(fresh), rfatest::dump(f));
    EXPECT_EQ(0, f.nSubmodel());
    EXPECT_EQ(1, f.nextId());
    EXPECT_DOUBLE_EQ(0.1, f.planeDistTolerance());
    EXPECT_EQ(nullptr, f.firstProfileCurve());
    EXPECT_EQ(nullptr, f.firstCopyArray());
}

TEST(QmrRecords, ResettingARecordInAListKeepsTheListLinked)
{
    CPyrrinRfa f;
    rfatest::addVariables(f);
    // reset has to leave next alone. If it cleared the link, the five variables behind the head
    // would be lost and the count would be 1.
    f.firstVariable()->reset();
    EXPECT_EQ(6, countVariables(f));
    EXPECT_STREQ(L"", f.firstVariable()->name());
}

TEST(QmrRecords, AppendWithoutMemoryLeavesTheListAsItWas)
{
    CPyrrinRfa f;
    rfatest::addVariables(f);
    rfatest::addCurves(f);
    const std::string before = rfatest::dump(f);
    {
        FailSwitch fail(1);
        EXPECT_FALSE(f.addCopyOfVariable(CQmrVariable()));
    }
    {
        // The curve record is obtained, its second point is not: the curve is not linked.
        FailSwitch fail(3);
        EXPECT_FALSE(f.addCopyOfCurve(*f.firstProfileCurve()));
    }
    {
        FailSwitch fail(1);
        EXPECT_FALSE(f.addCopyOfSubmodel(CPyrrinRfa()));
    }
    EXPECT_EQ(6, countVariables(f));
    EXPECT_EQ(5, countCurves(f));
    EXPECT_EQ(0, f.nSubmodel());
    EXPECT_EQ(before, rfatest::dump(f));
    // The switches went off with their blocks, so the same append now succeeds, which shows that
    // the failures left the list usable.
    EXPECT_TRUE(f.addCopyOfVariable(CQmrVariable()));
}

TEST(QmrRecords, CopyFromSkipsASubmodelWithoutMemory)
{
    CPyrrinRfa source;
    CQmrVariable v;
    v.setName(L"Only");
    source.addCopyOfVariable(v);
    CPyrrinRfa sub;
    sub.setSubmodelId(4);
    source.addCopyOfSubmodel(sub);
    // Adding the same sub-model twice is allowed and gives two separate copies, both with id 4.
    source.addCopyOfSubmodel(sub);

    CPyrrinRfa target;
    {
        // Allocations in order: the variable, the first sub-model, the second sub-model.
        FailSwitch fail(2);
        target.copyFrom(source);
    }
    EXPECT_EQ(1, countVariables(target));
    // Allocation 2 fails, so the first sub-model is left out, but copying goes on and the second
    // one arrives. It then sits at index 0, so indexes can shift against the source.
    EXPECT_EQ(1, target.nSubmodel());
    EXPECT_EQ(4, target.getSubmodel(0)->submodelId());
}
