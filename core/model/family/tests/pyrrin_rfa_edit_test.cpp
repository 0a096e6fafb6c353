// Editing a family description: shared profile curves, the six rotations against the axes applied
// by hand, design plane transforms and world geometry, sub-model mappings and the variable purge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/family/pyrrin_rfa.h"
#include "model/family/tests/rfa_test_family.h"

namespace pyrrin_rfa_edit_test_detail {

const double kPi = 3.14159265358979323846;

// Compares with an absolute tolerance of 1e-9, because rotated components come out of sums of
// products and need not be exact. The text names the checked point or vector in a failure.
void expectTriple(const gm_point& p, const gm_point& q, const char* what)
{
    EXPECT_NEAR(p.x, q.x, 1e-9) << what;
    EXPECT_NEAR(p.y, q.y, 1e-9) << what;
    EXPECT_NEAR(p.z, q.z, 1e-9) << what;
}

void expectTriple(const gm_point& p, double x, double y, double z)
{
    expectTriple(p, CGmPoint(x, y, z), "");
}

// The table's X and Z axes, Y = Z x X, applied to local coordinates by hand.
struct HandRotation {
    // World directions of the rotated local X and Z axes. Both must be unit vectors at right
    // angles, as in kModes, or y() would not complete a rotation.
    gm_point x, z;

    // The cross product z x x, which keeps the system right-handed. For mode 1, z = (0,1,0) and x
    // = (1,0,0) give y = (0,0,-1).
    gm_point y() const { return {z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x}; }
    // Adds up the three axes weighted by the local components. In mode 1 the point (1,2,3) becomes
    // 1*(1,0,0) + 2*(0,0,-1) + 3*(0,1,0) = (1,3,-2). There is no translation, so points and
    // direction vectors go through the same function.
    CGmPoint apply(const gm_point& v) const
    {
        const gm_point yy = y();
        return CGmPoint(x.x * v.x + yy.x * v.y + z.x * v.z, x.y * v.x + yy.y * v.y + z.y * v.z,
                        x.z * v.x + yy.z * v.y + z.z * v.z);
    }
};

// Entry mode - 1 holds the axes as {x, z}. The values are written out here, not taken from the
// family code, so that the test does not check rotate() against itself. Mode 5, for example, sends
// X to -Y and Y to X, a quarter turn about Z.
const HandRotation kModes[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}},
};

// One entity of each transformed kind with points and vectors that differ in every component.
void buildRotatable(CPyrrinRfa& f)
{
    CQmrCoordSystem cs;
    cs.setId(1);
    cs.setOriginWcs(CGmPoint(1, 2, 3));
    // The slanted vectors in this function are built from 0.6 and 0.8 or 0.28 and 0.96, whose
    // squares add up to 1. They have unit length, yet a swapped or wrongly signed component still
    // changes the result.
    cs.setVxWcs(CGmVector(0.6, 0.8, 0));
    cs.setVyWcs(CGmVector(-0.8, 0.6, 0));
    f.addCopyOfCs(cs);
    CQmrDsgPlane p;
    p.setId(2);
    // The host matters: a plane with a coordinate system keeps its direction id when transformed,
    // while an unhosted one may get a new id from its turned normal. The rotation test relies on
    // planeXY staying.
    p.setHostCsId(1);
    p.setDirectionId(PyrrinRfa::planeXY);
    p.initPlaneGeometry(CGmPoint(4, 5, 6), CGmVector(0, 0.6, 0.8));
    f.addCopyOfDsgPlane(p);
    CQmrProfileCurve c;
    c.setId(3);
    c.setPlaneNormal(CGmVector(0, 0.8, 0.6));
    c.setXDirection(CGmVector(0.28, 0.96, 0));
    c.addCopyOfPoint(rfatest::point(7, 8, 9));
    c.addCopyOfPoint(rfatest::point(-1, -2, 10));
    f.addCopyOfCurve(c);
    CQmrSolid s;
    s.setId(4);
    s.setOrigin(CGmPoint(11, 12, 13));
    s.setUx(CGmVector(0, 0.6, 0.8));
    s.setUz(CGmVector(0.8, 0, 0.6));
    f.addCopyOfSolid(s);
    CQmrConnectionPoint cp;
    cp.setPos(CGmPoint(14, 15, 16));
    cp.setDirection(CGmVector(0.6, 0, 0.8));
    cp.setNormal(CGmVector(0, 1, 0));
    f.addCopyOfConnectionPt(cp);
    CQmrSubmodelRef r;
    r.setPos(CGmPoint(17, 18, 19));
    r.setDirection(CGmVector(0, 0.8, 0.6));
    r.setNormal(CGmVector(1, 0, 0));
    f.addCopyOfSubmodelRef(r);
    CQmrCopyArray direct;
    direct.setDirection(CGmVector(0.6, 0.8, 0));
    direct.setNormal(CGmVector(0, 0.6, 0.8));
    f.addCopyOfCopyArray(direct);
    // Differs from the first array in its type alone, so any difference in which vector turns must
    // come from the type.
    CQmrCopyArray sector = direct;
    sector.setArrayTypeId(PyrrinRfa::arraySector);
    f.addCopyOfCopyArray(sector);
    // A variable has no geometry; it is here to show that rotation leaves the variable list in
    // place.
    CQmrVariable v;
    v.setName(L"Kept");
    f.addCopyOfVariable(v);
}

// Returns the names in list order, so comparing with an expected vector checks the order of the
// variables as well as their presence. Narrowing is enough for the plain ASCII names used here.
std::vector<std::string> variableNames(const CPyrrinRfa& f)
{
    std::vector<std::string> names;
    for (const CQmrVariable* v = f.firstVariable(); v; v = v->next()) {
        std::string n;
        for (const wchar_t* c = v->name(); *c; ++c)
            n += static_cast<char>(*c);
        names.push_back(n);
    }
    return names;
}

} // namespace pyrrin_rfa_edit_test_detail

using pyrrin_rfa_edit_test_detail::expectTriple;

TEST(PyrrinRfaEdit, ReferenceToAnUnusedCurveIsTheCurveASecondGetsACopy)
{
    CPyrrinRfa f;
    // Copies take their ids from 100 upwards, which tells them apart from the original curve 10 at
    // a glance.
    f.initNextId(100);
    CQmrProfileCurve c;
    c.setId(10);
    c.addCopyOfPoint(rfatest::point(0, 0, 0));
    c.addCopyOfPoint(rfatest::point(1, 0, 0, PyrrinRfa::pointArcByRadius, 4, "R"));
    f.addCopyOfCurve(c);

    // One degree beyond a right angle to the normal (0,0,1). The dot product of at91 with it is
    // cos 91°, about -0.017, just negative, while that of at90 is exactly 0. Together they pin
    // down where the normal starts to be reversed.
    const double deg91 = 91 * pyrrin_rfa_edit_test_detail::kPi / 180;
    const CGmVector at90(1, 0, 0);
    const CGmVector at91(std::sin(deg91), 0, std::cos(deg91));

    // The curve has no user yet, so its own id is returned and its counter goes to 1. A direction
    // at right angles does not reverse the normal.
    EXPECT_EQ(10, f.addReferenceToCurve(10, &at90));
    const CQmrProfileCurve* original = f.curvePtr(10);
    EXPECT_EQ(1, original->refCounter());
    expectTriple(original->planeNormal(), 0, 0, 1);

    // The curve is in use now, so a copy is made with the next id and linked directly behind the
    // original. It starts with its own count of 1 and carries the points along with their variable
    // names. The negative dot product turns the copy's normal only; the first user's curve must
    // not change.
    EXPECT_EQ(100, f.addReferenceToCurve(10, &at91));
    const CQmrProfileCurve* copy = f.curvePtr(100);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy, original->next());
    EXPECT_EQ(1, copy->refCounter());
    EXPECT_EQ(2, copy->nPoints());
    EXPECT_STREQ(L"R", copy->firstPoint()->next()->variableName());
    expectTriple(copy->planeNormal(), 0, 0, -1);
    expectTriple(original->planeNormal(), 0, 0, 1);

    // Without a direction the copy keeps the original's normal.
    EXPECT_EQ(101, f.addReferenceToCurve(10, nullptr));
    expectTriple(f.curvePtr(101)->planeNormal(), 0, 0, 1);
    // An unknown id gives 0 and uses up no number: after the copies 100 and 101 the next id is
    // still 102.
    EXPECT_EQ(0, f.addReferenceToCurve(55, &at90));
    EXPECT_EQ(102, f.nextId());
}

TEST(PyrrinRfaEdit, FirstReferenceTurnsTheNormalTowardsTheDirection)
{
    CPyrrinRfa f;
    CQmrProfileCurve c;
    c.setId(1);
    f.addCopyOfCurve(c);
    // Deliberately not parallel to the normal. The result (0,0,-1) shows that the normal is
    // reversed to the side of the direction, not replaced by the direction itself.
    const CGmVector down(0.1, 0, -1);
    EXPECT_EQ(1, f.addReferenceToCurve(1, &down));
    expectTriple(f.curvePtr(1)->planeNormal(), 0, 0, -1);
}

TEST(PyrrinRfaEdit, ReferenceWithoutMemoryForTheCopyLinksNothing)
{
    CPyrrinRfa f;
    CQmrProfileCurve c;
    c.setId(1);
    // A count of 1 makes the curve look used, which forces the call below to make a copy and
    // therefore to allocate.
    c.setRefCounter(1);
    c.addCopyOfPoint(rfatest::point(0, 0, 0));
    f.addCopyOfCurve(c);
    // Set only after the curve is in the family, so that the setup itself does not meet the
    // failure. The call with 0 follows straight after the tested one, before anything else can run
    // into it.
    qmr_test_fail_after(1);
    EXPECT_EQ(0, f.addReferenceToCurve(1, nullptr));
    qmr_test_fail_after(0);
    EXPECT_EQ(nullptr, f.firstProfileCurve()->next());
}

TEST(PyrrinRfaEdit, RotateRefusesModesOutsideOneToSix)
{
    CPyrrinRfa f;
    rfatest::buildFullFamily(f);
    // The whole listing is taken before and after, so a refused mode that had already changed any
    // printed value would be noticed.
    const std::string before = rfatest::dump(f);
    // 0 and 7 are the neighbours of the valid range, and -1 covers a negative value cast to the
    // enumeration.
    for (int mode : {0, 7, -1}) {
        EXPECT_FALSE(f.rotate(static_cast<PyrrinRfa::rotatationMode>(mode))) << mode;
        EXPECT_EQ(before, rfatest::dump(f)) << mode;
    }
}

TEST(PyrrinRfaEdit, RotateAppliesTheTableAxesToEveryEntity)
{
    using pyrrin_rfa_edit_test_detail::kModes;
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        const auto& r = kModes[mode - 1];
        CPyrrinRfa source;
        pyrrin_rfa_edit_test_detail::buildRotatable(source);
        // The copy is rotated and the source stays as built. Each expectation is the hand rotation
        // of a source value, so the two families must not share entities.
        CPyrrinRfa f(source);
        ASSERT_TRUE(f.rotate(static_cast<PyrrinRfa::rotatationMode>(mode)));

        const CQmrCoordSystem* cs = f.firstCs();
        expectTriple(cs->originWcs(), r.apply(source.firstCs()->originWcs()), "cs origin");
        expectTriple(cs->vxWcs(), r.apply(source.firstCs()->vxWcs()), "cs x");
        expectTriple(cs->vyWcs(), r.apply(source.firstCs()->vyWcs()), "cs y");
        const CQmrDsgPlane* p = f.firstDsgPlane();
        expectTriple(p->wcsPos(), r.apply(source.firstDsgPlane()->wcsPos()), "plane position");
        expectTriple(p->wcsNormal(), r.apply(source.firstDsgPlane()->wcsNormal()), "plane normal");
        // The normal has turned, but the plane is hosted by a coordinate system and keeps its
        // direction id.
        EXPECT_EQ(PyrrinRfa::planeXY, p->directionId());
        const CQmrProfileCurve* c = f.firstProfileCurve();
        const CQmrProfileCurve* c0 = source.firstProfileCurve();
        expectTriple(c->planeNormal(), r.apply(c0->planeNormal()), "curve normal");
        expectTriple(c->xDirection(), r.apply(c0->xDirection()), "curve x");
        expectTriple(c->firstPoint()->pos(), r.apply(c0->firstPoint()->pos()), "point 1");
        expectTriple(c->firstPoint()->next()->pos(), r.apply(c0->firstPoint()->next()->pos()), "point 2");
        CGmPoint o, o0;
        CGmVector ux, uz, ux0, uz0;
        // The returned flag is ignored because buildRotatable sets no solid type, and the flag
        // tells only whether the solid is a sweep. The location is wanted here either way.
        f.firstSolid()->getSweepProfileLocation(o, ux, uz);
        source.firstSolid()->getSweepProfileLocation(o0, ux0, uz0);
        expectTriple(o, r.apply(o0), "solid origin");
        expectTriple(ux, r.apply(ux0), "solid ux");
        expectTriple(uz, r.apply(uz0), "solid uz");
        const CQmrConnectionPoint* cp = f.firstConnectionPt();
        const CQmrConnectionPoint* cp0 = source.firstConnectionPt();
        expectTriple(cp->pos(), r.apply(cp0->pos()), "connection position");
        expectTriple(cp->direction(), r.apply(cp0->direction()), "connection direction");
        expectTriple(cp->normal(), r.apply(cp0->normal()), "connection normal");
        const CQmrSubmodelRef* ref = f.firstSubmodelRef();
        const CQmrSubmodelRef* ref0 = source.firstSubmodelRef();
        expectTriple(ref->pos(), r.apply(ref0->pos()), "reference position");
        expectTriple(ref->direction(), r.apply(ref0->direction()), "reference direction");
        expectTriple(ref->normal(), r.apply(ref0->normal()), "reference normal");
        const CQmrCopyArray* direct = f.firstCopyArray();
        const CQmrCopyArray* direct0 = source.firstCopyArray();
        // A direct array turns its direction and keeps its normal; the sector array behind it does
        // the opposite. The vector that an array type does not turn must come out unchanged.
        expectTriple(direct->direction(), r.apply(direct0->direction()), "direct array direction");
        expectTriple(direct->normal(), direct0->normal(), "direct array normal");
        expectTriple(direct->next()->normal(), r.apply(direct0->next()->normal()), "sector array normal");
        expectTriple(direct->next()->direction(), direct0->next()->direction(), "sector array direction");
        EXPECT_STREQ(L"Kept", f.firstVariable()->name());
    }
}

TEST(PyrrinRfaEdit, WorldPlaneTakesItsDirectionFromTheTransformedNormal)
{
    // One plane before and after the transformation; the offset before is 5 in every case.
    struct Case {
        PyrrinRfa::planeDirectionId direction;
        long hostCs;
        CGmVector normal;
        PyrrinRfa::planeDirectionId expectedDirection;
        double expectedOffset;
        CGmVector expectedNormal;
    };
    // An unhosted plane whose normal lies along an axis takes the direction id of that axis: Z
    // gives planeXY, Y planeXZ, X planeYZ. If the normal points to the negative side it is
    // reversed and the offset changes sign, so (0,0,-1) with 5 becomes (0,0,1) with -5. A slanted
    // normal, a host coordinate system and planeByNormal each leave the id, offset and normal
    // alone.
    const Case cases[] = {
        {PyrrinRfa::planeXY, 0, {0, 0, -1}, PyrrinRfa::planeXY, -5, {0, 0, 1}},
        {PyrrinRfa::planeXY, 0, {0.6, 0.8, 0}, PyrrinRfa::planeXY, 5, {0.6, 0.8, 0}},
        {PyrrinRfa::planeYZ, 0, {0, -1, 0}, PyrrinRfa::planeXZ, -5, {0, 1, 0}},
        {PyrrinRfa::planeXZ, 0, {1, 0, 0}, PyrrinRfa::planeYZ, 5, {1, 0, 0}},
        {PyrrinRfa::planeXY, 1, {0, 0, -1}, PyrrinRfa::planeXY, 5, {0, 0, -1}},
        {PyrrinRfa::planeByNormal, 0, {0, 0, -1}, PyrrinRfa::planeByNormal, 5, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        CQmrDsgPlane p;
        p.setDirectionId(c.direction);
        p.setHostCsId(c.hostCs);
        p.setOffsetValue(5);
        // The position (1,2,3) does not agree with the offset 5. This shows that the expected
        // offset is the old one, at most with its sign changed, and is not measured again from the
        // position.
        p.initPlaneGeometry(CGmPoint(1, 2, 3), c.normal);
        // A default coordinate system moves nothing, which leaves the choice of direction as the
        // only effect to observe.
        p.transFrom(CGmCoordSystem());
        EXPECT_EQ(c.expectedDirection, p.directionId());
        EXPECT_EQ(c.expectedOffset, p.offsetValue());
        expectTriple(p.wcsNormal(), c.expectedNormal, "normal");
        expectTriple(p.wcsPos(), 1, 2, 3);
    }
}

TEST(PyrrinRfaEdit, PlaneGeometryFollowsTheHostChainOntoTheCoordinateSystem)
{
    CPyrrinRfa f;
    CQmrCoordSystem cs;
    cs.setId(1);
    cs.setOriginWcs(CGmPoint(10, 20, 30));
    // Local X is world Y and local Y is world -X, so local Z stays world Z. The quarter turn makes
    // it visible whether an offset follows the system's axes or the world's.
    cs.setVxWcs(CGmVector(0, 1, 0));
    cs.setVyWcs(CGmVector(-1, 0, 0));
    f.addCopyOfCs(cs);
    // The summed offset is measured along the normal of the plane asked for, even where its hosts
    // face another way. Plane 3 is an XZ plane with 1 + 7 + 5 = 13 along local Y, which is world
    // -X, so its x is 10 - 13 = -3. Plane 7 has no coordinate system and lands at 1 + 4 + 3 = 8 on
    // world X.
    struct Row {
        long id, hostPlane, hostCs;
        PyrrinRfa::planeDirectionId direction;
        double offset;
        CGmPoint position;
        CGmVector normal;
    };
    // Sums of offsets along the chain: plane 2 = 7 + 5, plane 3 = 1 + 7 + 5.
    const Row rows[] = {
        {1, 0, 1, PyrrinRfa::planeXY, 5, {10, 20, 35}, {0, 0, 1}},
        {2, 1, 1, PyrrinRfa::planeXY, 7, {10, 20, 42}, {0, 0, 1}},
        {3, 2, 1, PyrrinRfa::planeXZ, 1, {-3, 20, 30}, {-1, 0, 0}},
        {4, 0, 1, PyrrinRfa::planeYZ, -2, {10, 18, 30}, {0, 1, 0}},
        {5, 0, 0, PyrrinRfa::planeXY, 3, {0, 0, 3}, {0, 0, 1}},
        {6, 5, 0, PyrrinRfa::planeXZ, 4, {0, 7, 0}, {0, 1, 0}},
        {7, 6, 0, PyrrinRfa::planeYZ, 1, {8, 0, 0}, {1, 0, 0}},
        {8, 0, 0, PyrrinRfa::planeByNormal, 2, {2, 0, 0}, {1, 0, 0}},
    };
    // Only ids, directions and offsets are set, so the expected positions can come from nothing
    // but initPlaneGeometry. The planes are all added before the second loop because a plane finds
    // its hosts in the family by id.
    for (const Row& r : rows) {
        CQmrDsgPlane p;
        p.setId(r.id);
        p.setHostPlaneId(r.hostPlane);
        p.setHostCsId(r.hostCs);
        p.setDirectionId(r.direction);
        p.setOffsetValue(r.offset);
        f.addCopyOfDsgPlane(p);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        CQmrDsgPlane* p = f.dsgPlanePtr(r.id);
        ASSERT_TRUE(p->initPlaneGeometry(f));
        CGmPoint pos;
        CGmVector normal;
        p->getPlaneGeometryWcs(pos, normal);
        expectTriple(pos, r.position, "position");
        expectTriple(normal, r.normal, "normal");
    }
}

TEST(PyrrinRfaEdit, PlaneGeometryFailsForMissingHostsAndCycles)
{
    CPyrrinRfa f;
    auto add = [&f](long id, long hostPlane, long hostCs) {
        CQmrDsgPlane p;
        p.setId(id);
        p.setHostPlaneId(hostPlane);
        p.setHostCsId(hostCs);
        p.setDirectionId(PyrrinRfa::planeXY);
        p.setOffsetValue(1);
        // Old geometry that differs from the fallback. After a failed call the position must be
        // the origin and the normal the Z axis, so leaving these values in place would be caught.
        p.initPlaneGeometry(CGmPoint(5, 5, 5), CGmVector(1, 0, 0));
        f.addCopyOfDsgPlane(p);
    };
    add(1, 99, 0); // missing host plane
    add(2, 0, 42); // missing coordinate system
    add(3, 4, 0);  // 3 and 4 host each other
    add(4, 3, 0);
    for (long id : {1, 2, 3, 4}) {
        SCOPED_TRACE(id);
        CQmrDsgPlane* p = f.dsgPlanePtr(id);
        // For planes 3 and 4 the call also has to come back at all, since following their hosts
        // never reaches an end.
        EXPECT_FALSE(p->initPlaneGeometry(f));
        expectTriple(p->wcsPos(), 0, 0, 0);
        expectTriple(p->wcsNormal(), 0, 0, 1);
    }
}

TEST(PyrrinRfaEdit, HostChainOf9999PlanesIsFollowedALongerOneIsNot)
{
    CPyrrinRfa f;
    // Each plane stands on the one before it, and host id 0 of plane 1 means no host. With offsets
    // of 1, plane n lies at a height of n.
    for (long id = 1; id <= 10000; ++id) {
        CQmrDsgPlane p;
        p.setId(id);
        p.setHostPlaneId(id - 1);
        p.setDirectionId(PyrrinRfa::planeXY);
        p.setOffsetValue(1);
        ASSERT_TRUE(f.addCopyOfDsgPlane(p));
    }
    // This plane is never added to the family; only its hosts are looked up there. Its own offset
    // is left at 0, so the height 9999 is the sum over exactly 9999 hosts. One host more exceeds
    // the limit and the call fails.
    CQmrDsgPlane top;
    top.setDirectionId(PyrrinRfa::planeXY);
    top.setHostPlaneId(9999);
    ASSERT_TRUE(top.initPlaneGeometry(f));
    expectTriple(top.wcsPos(), 0, 0, 9999);
    top.setHostPlaneId(10000);
    EXPECT_FALSE(top.initPlaneGeometry(f));
}

TEST(PyrrinRfaEdit, PinnedPlanesHaveNoHostsAndNoOffsetVariable)
{
    // A new plane has neither hosts nor an offset variable and is pinned. Each setting is undone
    // before the next is tried, so every false result has a single cause.
    CQmrDsgPlane p;
    EXPECT_TRUE(p.isPinned());
    p.setHostCsId(1);
    EXPECT_FALSE(p.isPinned());
    p.setHostCsId(0);
    p.setHostPlaneId(2);
    EXPECT_FALSE(p.isPinned());
    p.setHostPlaneId(0);
    p.setOffsetVariableName("H");
    EXPECT_FALSE(p.isPinned());
}

TEST(PyrrinRfaEdit, SweepProfileLocationOnlyForSweeps)
{
    // Only types 4 and 5 return true. The origin is still written for the others, so a caller must
    // decide by the return value, not by whether the outputs were filled.
    for (int type = 0; type <= 5; ++type) {
        CQmrSolid s;
        s.setTypeId(static_cast<PyrrinRfa::solidTypeId>(type));
        s.setOrigin(CGmPoint(1, 2, 3));
        CGmPoint o;
        CGmVector ux, uz;
        EXPECT_EQ(type == 4 || type == 5, s.getSweepProfileLocation(o, ux, uz)) << type;
        expectTriple(o, 1, 2, 3);
    }
}

TEST(PyrrinRfaEdit, MaterialColourMapsToTheNearestAcadIndex)
{
    CQmrMaterial m;
    m.setColor(255, 0, 0);
    EXPECT_EQ(1, m.getNearestACadColor());
    // Not a pure blue, so an exact lookup would not do; the nearest entry, 5, is expected.
    m.setColor(0, 0, 250);
    EXPECT_EQ(5, m.getNearestACadColor());
}

TEST(PyrrinRfaEdit, MappingReaders)
{
    CQmrSubmodelRef r;
    EXPECT_EQ(0, r.nParInMapping());
    EXPECT_EQ(0, r.nMatColorInMapping());
    // Entries are separated by semicolons, with the sub-model's parameter on the left and the
    // variable on the right. "Alone" has no equals sign but still counts, which makes 4; reading
    // it fails further down.
    r.setParameterMapping(CWsz(L"D=Diam;L=Width;ABCDEFGHIJKLMNOPQRST=Long;Alone"));
    // "3=x" counts as an entry although its right side is no number, and the last entry checks
    // that spaces around the numbers are accepted.
    r.setMatColorMapping(CWsz(L"3=7;3=x; 12 =  40"));
    EXPECT_EQ(4, r.nParInMapping());
    EXPECT_EQ(3, r.nMatColorInMapping());

    wchar_t parameter[12] = L"untouched";
    wchar_t variable[12] = L"untouched";
    EXPECT_TRUE(r.getParOnMapping(1, parameter, variable));
    EXPECT_STREQ(L"L", parameter);
    EXPECT_STREQ(L"Width", variable);

    // A side longer than 11 characters does not fit the bare form's buffers: refused, nothing written.
    wcscpy(parameter, L"untouched");
    EXPECT_FALSE(r.getParOnMapping(2, parameter, variable));
    EXPECT_STREQ(L"untouched", parameter);
    // The sizes include the terminator. The 20 letters of the long name need 21 places, so a size
    // of 20 is refused, and "Long" needs 5, so 4 is refused. Index 3 has no equals sign, and 4 and
    // -1 lie outside the list.
    wchar_t wide[32];
    wchar_t narrow[8];
    EXPECT_TRUE(r.getParOnMapping(2, wide, 32, narrow, 5));
    EXPECT_STREQ(L"ABCDEFGHIJKLMNOPQRST", wide);
    EXPECT_STREQ(L"Long", narrow);
    EXPECT_FALSE(r.getParOnMapping(2, wide, 20, narrow, 5));
    EXPECT_FALSE(r.getParOnMapping(2, wide, 32, narrow, 4));
    EXPECT_FALSE(r.getParOnMapping(3, wide, 32, narrow, 5));
    EXPECT_FALSE(r.getParOnMapping(4, wide, 32, narrow, 5));
    EXPECT_FALSE(r.getParOnMapping(-1, wide, 32, narrow, 5));

    long sub = -1, material = -1;
    EXPECT_TRUE(r.getMatColorOnMapping(0, sub, material));
    EXPECT_EQ(3, sub);
    EXPECT_EQ(7, material);
    // Reset so that a partial write would show: the left side of "3=x" is readable, yet neither
    // output may change.
    sub = material = -1;
    EXPECT_FALSE(r.getMatColorOnMapping(1, sub, material));
    EXPECT_EQ(-1, sub);
    EXPECT_EQ(-1, material);
    EXPECT_TRUE(r.getMatColorOnMapping(2, sub, material));
    EXPECT_EQ(12, sub);
    EXPECT_EQ(40, material);
    EXPECT_FALSE(r.getMatColorOnMapping(3, sub, material));

    // Only the right-hand sides count as variables, compared as whole names and without regard to
    // case. "L" is a parameter on the left, and "Wid" is merely the start of "Width".
    EXPECT_TRUE(r.usesVariable(L"WIDTH"));
    EXPECT_TRUE(r.usesVariable(L"long"));
    EXPECT_FALSE(r.usesVariable(L"L"));
    EXPECT_FALSE(r.usesVariable(L"Wid"));
}

TEST(PyrrinRfaEdit, PurgeKeepsWhatEntitiesAndKeptFormulasUse)
{
    CPyrrinRfa f;
    // Name, formula; the comment says why it stays or goes.
    const struct {
        // The order matters, because the survivors are expected in the order they were added.
        const wchar_t* name;
        const wchar_t* formula;
    } variables[] = {
        {L"Width", L"Base * 2"},     // a connection point's "WIDTH"
        {L"Base", L"Margin + 1"},    // named by Width's formula
        {L"Margin", nullptr},        // named by Base's formula, two steps down
        {L"Depth", L"Helper"},       // used by nothing
        {L"Helper", nullptr},        // named only by Depth, which goes
        {L"Bas", nullptr},           // "Base" is not a whole "Bas"
        {L"RotA", nullptr},          // a coordinate system's rotation
        {L"Offset", nullptr},        // a design plane's offset
        {L"Radius", nullptr},        // a profile point
        {L"Exists", nullptr},        // a solid's existence
        {L"Copies", nullptr},        // a copy array's count
        {L"Feed", nullptr},          // a sub-model reference's mapping
        {L"Loop1", L"Loop2"},        // a cycle no entity reaches
        {L"Loop2", L"Loop1"},
    };
    for (const auto& v : variables) {
        CQmrVariable r;
        r.setName(v.name);
        r.setFormula(v.formula);
        f.addCopyOfVariable(r);
    }
    CQmrConnectionPoint c;
    // Written in capitals while the variable is "Width": use is decided without regard to case, or
    // the whole chain from Width down to Margin would go.
    c.setVariableNames("WIDTH", nullptr, nullptr);
    f.addCopyOfConnectionPt(c);
    CQmrCoordSystem cs;
    cs.setYRotationVarName("rota");
    f.addCopyOfCs(cs);
    CQmrDsgPlane p;
    // The leading minus belongs to the expression and not to the name, so it must not hide the use
    // of "Offset".
    p.setOffsetVariableName("-Offset");
    f.addCopyOfDsgPlane(p);
    CQmrProfileCurve curve;
    curve.addCopyOfPoint(rfatest::point(0, 0, 0));
    curve.addCopyOfPoint(rfatest::point(0, 0, 0, PyrrinRfa::pointArcByRadius, 5, "Radius"));
    f.addCopyOfCurve(curve);
    CQmrSolid s;
    s.setExistenceVariableName("Exists");
    f.addCopyOfSolid(s);
    CQmrCopyArray a;
    a.setSectorArcAngleVar("Copies");
    f.addCopyOfCopyArray(a);
    CQmrSubmodelRef r;
    r.setParameterMapping(CWsz(L"P=Feed"));
    f.addCopyOfSubmodelRef(r);

    // Use spreads from the entities through the formulas of variables already kept: WIDTH keeps
    // Width, whose formula keeps Base, whose formula keeps Margin. Being named in some formula is
    // not enough, otherwise Helper and the pair Loop1 and Loop2 would stay. Of the 14 variables 9
    // remain.
    f.purgeUnusedVariables();
    const std::vector<std::string> expected = {"Width", "Base", "Margin", "RotA", "Offset",
                                               "Radius", "Exists", "Copies", "Feed"};
    EXPECT_EQ(expected, pyrrin_rfa_edit_test_detail::variableNames(f));
}
