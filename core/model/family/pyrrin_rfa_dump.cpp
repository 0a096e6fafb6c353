// CPyrrinRfa::sprintTo: the readable listing of a family description, one line an array element.
#include <cstdio>
#include <cstring>

#include "model/family/pyrrin_rfa.h"

namespace pyrrin_rfa_dump_detail {

// Numbers print with d decimals, without trailing zeros and without a sign on zero.
void catNumber(CWsz& line, double v, int d)
{
    // snprintf ends the text with a zero inside the buffer, and strlen relies on that.
    char text[100];
    std::snprintf(text, sizeof text, "%0.*lf", d, v);
    int n = static_cast<int>(std::strlen(text));
    // Only text with decimals may lose zeros. With d = 0 there is no point to stop at, and 100
    // would shrink to 1.
    if (d > 0) {
        // Strips from the right until another character shows up: 12.50 becomes 12.5, and 3.00
        // becomes "3." for the next step to finish. The point ends the loop, so 100.00 keeps the
        // zeros of its whole part.
        while (n > 1 && text[n - 1] == '0')
            text[--n] = 0;
        if (n > 0 && text[n - 1] == '.')
            text[--n] = 0;
    }
    // A small negative value can round to zero and keep its sign: -0.001 with d = 2 prints as
    // -0.00, is stripped to -0 and goes out as 0. With d = 0 the text can be -0 straight away, so
    // this test stands outside the stripping block.
    if (n == 2 && text[0] == '-' && text[1] == '0')
        line.cat("0");
    else
        line.cat(text);
}

// Each component is stripped on its own, so (1, 0.5, 0) with d = 4 gives "1, 0.5, 0" rather than
// columns of equal width.
void catTriple(CWsz& line, const gm_point& p, int d)
{
    catNumber(line, p.x, d);
    line.cat(L", ");
    catNumber(line, p.y, d);
    line.cat(L", ");
    catNumber(line, p.z, d);
}

void catId(CWsz& line, long id)
{
    line.catFmt(L"%ld", id);
}

// The ids before index from are skipped, which lets listSolid leave out the border profile it has
// already listed. Each id is followed by a blank, the last one too, and a from at or past the
// length adds nothing.
void catIdList(CWsz& line, const CInt32Array& ids, int from)
{
    for (int i = from; i < ids.length(); ++i)
        line.catFmt(L"%ld ", ids.valueAt(i));
}

// levels is a bit mask. The bits are tested in table order, so LOD200 and LOD350 together give
// "200,350" however the mask was built. A mask with none of the three bits adds nothing.
void catLodSet(CWsz& line, short levels)
{
    const struct {
        short bit;
        const wchar_t* text;
    } kLevels[] = {{PyrrinRfa::LOD200, L"200"}, {PyrrinRfa::LOD300, L"300"}, {PyrrinRfa::LOD350, L"350"}};
    bool first = true;
    for (const auto& level : kLevels) {
        if (levels & level.bit) {
            // The comma goes before every level but the first one found, so none is left hanging
            // at the end.
            if (!first)
                line.cat(L",");
            line.cat(level.text);
            first = false;
        }
    }
}

// Appends the lines of one listing; a line that cannot be stored is lost and the listing goes on.
class Listing {
public:
    // Keeps a reference and does not clear the array: new lines go behind those already in it, and
    // the array must outlive this object.
    explicit Listing(CWszArray& lines) : m_lines(lines) {}

    void blank() { m_lines.append(L""); }
    // With the default value the label alone is the line. Callers use that for lines they have put
    // together beforehand.
    void text(const wchar_t* label, const wchar_t* value = L"")
    {
        CWsz line(label);
        line.cat(value);
        m_lines.append(line.wsz());
    }
    void number(const wchar_t* label, double v, int d)
    {
        CWsz line(label);
        catNumber(line, v, d);
        m_lines.append(line.wsz());
    }
    void triple(const wchar_t* label, const gm_point& p, int d)
    {
        CWsz line(label);
        catTriple(line, p, d);
        m_lines.append(line.wsz());
    }
    // Takes a long, so whatever is listed through here appears as a whole number. Sizes and counts
    // use it as well as ids.
    void id(const wchar_t* label, long v)
    {
        CWsz line(label);
        catId(line, v);
        m_lines.append(line.wsz());
    }
    void idList(const wchar_t* label, const CInt32Array& ids, int from)
    {
        CWsz line(label);
        catIdList(line, ids, from);
        m_lines.append(line.wsz());
    }
    void lodSet(const wchar_t* label, short levels)
    {
        CWsz line(label);
        catLodSet(line, levels);
        m_lines.append(line.wsz());
    }
    // label + value when the value is not empty.
    void optional(const wchar_t* label, const CWsz& value)
    {
        // An empty name leaves out the whole line, so a reader of the listing sees a variable
        // label only where a variable is set.
        if (value.len() > 0)
            text(label, value);
    }
    void idsIfAny(const wchar_t* label, const CInt32Array& ids)
    {
        if (ids.length() > 0)
            idList(label, ids, 0);
    }

private:
    CWszArray& m_lines;
};

void listVariable(Listing& out, const CQmrVariable& v)
{
    out.text(L"VARIABLE: ", v.name());
    out.text(L"  Scope: ", v.isInstanceParameter() ? L"Instance" : L"Type");
    const char type = v.typeId();
    // The distance text and two decimals are the fallback: they hold for every type the two
    // branches below do not name.
    const wchar_t* typeText = L"Real/Distance [mm]";
    const char* valueFormat = "  Value: %0.2lf";
    // Integers and Booleans share the format without decimals, so a Boolean of 1 is listed as 1
    // and not as a word.
    if (type == PyrrinRfa::valueInteger || type == PyrrinRfa::valueBoolean) {
        typeText = type == PyrrinRfa::valueInteger ? L"Integer" : L"Boolean";
        valueFormat = "  Value: %0.0lf";
    } else if (type == PyrrinRfa::valueAngle || type == PyrrinRfa::valueFloat) {
        typeText = type == PyrrinRfa::valueAngle ? L"Angle" : L"Float";
        valueFormat = "  Value: %0.1lf";
    }
    out.text(L"  Valuetype: ", typeText);
    // A formula takes the place of the value; the stored number is not listed beside it.
    if (v.haveFormula()) {
        out.text(L"  Formula: ", v.formula());
    } else {
        // The format is chosen at run time and is narrow, so the line is printed here and then
        // appended to a CWsz. Unlike catNumber this keeps trailing zeros: 1200 becomes 1200.00.
        // The largest double takes 322 characters with label, sign and decimals, which fits.
        char line[400];
        std::snprintf(line, sizeof line, valueFormat, v.value());
        CWsz text;
        text.cat(line);
        out.text(text);
    }
    out.blank();
}

void listCs(Listing& out, const CQmrCoordSystem& cs)
{
    out.id(L"COORDINATE SYSTEM: id = ", cs.id());
    out.triple(L"  Origin [wcs]: ", cs.originWcs(), 1);
    // Directions get four decimals where positions get one: a component of 0.7071 would be cut to
    // 0.7 otherwise.
    out.triple(L"  X-dir [wcs]: ", cs.vxWcs(), 4);
    out.triple(L"  Y-dir [wcs]: ", cs.vyWcs(), 4);
    out.triple(L"  Z-dir [wcs]: ", cs.vzWcs(), 4);
    out.optional(L"  X-rotation: ", cs.xRotationVarName());
    out.optional(L"  Y-rotation: ", cs.yRotationVarName());
    out.optional(L"  Z-rotation: ", cs.zRotationVarName());
    // The tags collect on one line, each with its own leading blank, so planes in XY and YZ give
    // "Referred planes: XY YZ".
    CWsz planes(L"  Referred planes:");
    if (cs.hasXYplanes())
        planes.cat(L" XY");
    if (cs.hasXZplanes())
        planes.cat(L" XZ");
    if (cs.hasYZplanes())
        planes.cat(L" YZ");
    if (!cs.hasXYplanes() && !cs.hasXZplanes() && !cs.hasYZplanes())
        planes.cat(L" NONE");
    out.text(planes);
    out.idsIfAny(L"  Adjusted by planes: ", cs.hostPlaneIds());
    out.blank();
}

void listDsgPlane(Listing& out, const CQmrDsgPlane& p)
{
    out.id(L"DESIGN PLANE: id = ", p.id());
    out.id(L"  Host CS: ", p.hostCsId());
    if (p.hostPlaneId() > 0)
        out.id(L"  Host plane: ", p.hostPlaneId());
    out.text(L"  Is pinned: ", p.isPinned() ? L"Yes" : L"No");
    // The offset label names the axis across the plane: X for YZ, Y for XZ and Z for XY. A plane
    // given by its normal has no such axis and gets no offset value line.
    switch (p.directionId()) {
    case PyrrinRfa::planeByNormal:
        out.text(L"  Plane: ", L"BY-NORMAL");
        break;
    case PyrrinRfa::planeYZ:
        out.text(L"  Plane: ", L"YZ");
        out.number(L"  OffsetValue (X): ", p.offsetValue(), 2);
        break;
    case PyrrinRfa::planeXZ:
        out.text(L"  Plane: ", L"XZ");
        out.number(L"  OffsetValue (Y): ", p.offsetValue(), 2);
        break;
    // Also takes any direction id not named above, which is then listed as XY.
    default:
        out.text(L"  Plane: ", L"XY");
        out.number(L"  OffsetValue (Z): ", p.offsetValue(), 2);
        break;
    }
    out.optional(L"  OffsetVariable: ", p.offsetVariableName());
    out.triple(L"  Origin [wcs]: ", p.wcsPos(), 1);
    out.triple(L"  Normal [wcs]: ", p.wcsNormal(), 4);
    out.blank();
}

void listConnectionPt(Listing& out, const CQmrConnectionPoint& c)
{
    out.id(L"CONNECTION POINT: ConnId = ", c.connectionId());
    out.text(L"  Shape: ", c.isRectangular() ? L"Rectangular" : L"Circular");
    out.optional(L"  ExistenceFlag: ", c.existenceVariableName());
    out.triple(L"  Location: ", c.pos(), 1);
    out.triple(L"  Direction: ", c.direction(), 4);
    out.triple(L"  Normal: ", c.normal(), 4);
    out.id(L"  Sketchplane: ", c.sketchPlaneId());
    // The shape decides which sizes are read: width and height, or the diameter alone. The sizes
    // go through id and so print without decimals.
    if (c.isRectangular()) {
        out.id(L"  Width: ", c.width());
        out.optional(L"  WidthVariable: ", c.widthVariableName());
        out.id(L"  Height: ", c.height());
        out.optional(L"  HeightVariable: ", c.heightVariableName());
    } else {
        out.id(L"  Diameter: ", c.diameter());
        out.optional(L"  DiameterVariable: ", c.diameterVariableName());
    }
    out.idsIfAny(L"  Adjusted by planes: ", c.hostPlaneIds());
    out.blank();
}

// number is the position in the curve, counted from 1 by listCurve. It also matters for the
// content, since the second point of a rectangle can carry its width.
void listProfilePoint(Listing& out, const CQmrProfileCurve& curve, const CQmrProfilePoint& p, int number)
{
    out.id(L"  Point ", number);
    switch (p.ptyId()) {
    case PyrrinRfa::pointArcByHeight:
        out.text(L"    Type: ", L"Arc by height");
        out.number(L"    Height: ", p.value(), 0);
        break;
    case PyrrinRfa::pointArcByRadius:
        out.text(L"    Type: ", L"Arc by radius");
        out.number(L"    Radius: ", p.value(), 0);
        break;
    case PyrrinRfa::pointCenter:
        out.text(L"    Type: ", L"Center point");
        // What the value of a center point means depends on the curve. The rectangle test comes
        // first, so the diameter flag counts only for other curves.
        if (curve.isRectangle())
            out.number(L"    Length: ", p.value(), 0);
        else if (curve.dimIsDiameter())
            out.number(L"    Diameter: ", p.value(), 0);
        else
            out.number(L"    Radius: ", p.value(), 0);
        break;
    default:
        out.text(L"    Type: ", L"Sharp corner");
        // A rectangle spreads its two sizes over its points: the length is listed at a center
        // point, the width at point 2 when that is a corner. Other corners show no value.
        if (curve.isRectangle() && number == 2)
            out.number(L"    Width: ", p.value(), 0);
        break;
    }
    out.optional(L"    Variable: ", p.variableName());
    out.triple(L"    Location: ", p.pos(), 1);
    out.idsIfAny(L"    Adjusted by planes: ", p.hostPlaneIds());
}

void listCurve(Listing& out, const CQmrProfileCurve& c)
{
    out.id(L"PROFILE CURVE: id = ", c.id());
    out.id(L"  Sketchplane: ", c.sketchPlaneId());
    out.triple(L"  Planenormal: ", c.planeNormal(), 4);
    // Circles, polygons and rectangles show a front direction and a type instead of the Closed
    // line. Of the remaining curves only open ones list a width.
    if (c.isCircle() || c.isPolygon() || c.isRectangle()) {
        out.triple(L"  Front direction: ", c.xDirection(), 4);
        out.text(L"  Type: ", c.isCircle() ? L"Circular" : c.isPolygon() ? L"Polygon" : L"Rectangle");
    } else if (c.isClosed()) {
        out.text(L"  Closed: ", L"Yes");
    } else {
        out.text(L"  Closed: ", L"No");
        out.number(L"  Width: ", c.width(), 2);
    }
    int number = 1;
    // Follows the list order, so the printed numbers are positions in the list and shift when a
    // point is inserted or removed.
    for (const CQmrProfilePoint* p = c.firstPoint(); p; p = p->next())
        listProfilePoint(out, c, *p, number++);
    out.blank();
}

// Shared by the sweep and the swept blend, which both place their profiles along a path.
void listSweepLocation(Listing& out, const CQmrSolid& s)
{
    out.id(L"  Path profile: ", s.pathId());
    CGmPoint origin;
    CGmVector ux, uz;
    // Fills all three arguments, so it has to run before the lines below print them.
    s.getSweepProfileLocation(origin, ux, uz);
    out.triple(L"  Profile origin: ", origin, 1);
    out.triple(L"  Start direction: ", ux, 4);
    out.triple(L"  Normal: ", uz, 4);
}

void listSolid(Listing& out, const CQmrSolid& s)
{
    // The position of an id gives its role, and the role depends on the solid type: border first
    // and then holes for an extrusion, the two end profiles for the blends.
    const CInt32Array& profiles = s.profileIds();
    switch (s.typeId()) {
    case PyrrinRfa::solidExtrusion:
        out.id(L"SOLID/EXTRUSION: id = ", s.id());
        out.id(L"  Default material id: ", s.materialId());
        out.id(L"  Top material id: ", s.topMaterialId());
        out.id(L"  Bottom material id: ", s.bottomMaterialId());
        out.id(L"  Border profile: ", profiles.valueAt(0));
        // With profiles 7, 8 and 9 the border line shows 7 and this line shows "8 9 ". An
        // extrusion without holes gets no such line.
        if (profiles.length() > 1)
            out.idList(L"  Hole profiles: ", profiles, 1);
        out.number(L"  Height: ", s.height(), 2);
        out.optional(L"  Height variable: ", s.variableName());
        break;
    case PyrrinRfa::solidRevolve:
        out.id(L"SOLID/REVOLVE: id = ", s.id());
        out.id(L"  Material id: ", s.materialId());
        out.id(L"  Profile: ", profiles.valueAt(0));
        out.id(L"  Axis profile: ", s.axisId());
        out.number(L"  Angle [deg]: ", s.revolveAngle(), 2);
        out.optional(L"  Angle variable: ", s.variableName());
        break;
    case PyrrinRfa::solidSweep:
        out.id(L"SOLID/SWEEP: id = ", s.id());
        out.id(L"  Material id: ", s.materialId());
        out.id(L"  Profile: ", profiles.valueAt(0));
        listSweepLocation(out, s);
        break;
    case PyrrinRfa::solidBlend:
        out.id(L"SOLID/BLEND: id = ", s.id());
        out.id(L"  Material id: ", s.materialId());
        out.id(L"  Profile-1: ", profiles.valueAt(0));
        out.id(L"  Profile-2: ", profiles.valueAt(1));
        break;
    case PyrrinRfa::solidSweptBlend:
        out.id(L"SOLID/SWEPT BLEND: id = ", s.id());
        out.id(L"  Material id: ", s.materialId());
        out.id(L"  Profile-1: ", profiles.valueAt(0));
        out.id(L"  Profile-2: ", profiles.valueAt(1));
        listSweepLocation(out, s);
        break;
    default:
        break;
    }
    out.optional(L"  ExistenceFlag: ", s.existenceVariableName());
    // A mask of 0 leaves the line out, so a solid without levels is not shown with an empty list.
    if (s.getLODLevels() > 0)
        out.lodSet(L"  LOD Levels: ", s.getLODLevels());
    if (s.isVoidCutter())
        out.text(L"  Is void cutter: ", L"YES");
    out.idsIfAny(L"  Cutted by solids: ", s.voidCutterIds());
    out.blank();
}

void listMaterial(Listing& out, const CQmrMaterial& m)
{
    out.id(L"MATERIAL: id = ", m.id());
    out.text(L"  Name: ", m.name());
    out.text(L"  Use exact RGB color: ", m.useExactRGBColor() ? L"Yes" : L"No");
    short red = 0, green = 0, blue = 0;
    m.getColor(red, green, blue);
    CWsz rgb(L"  RGB Color: ");
    rgb.catFmt(L"%hd,%hd,%hd ", red, green, blue);
    out.text(rgb);
    out.id(L"  ACAD Color: ", m.getNearestACadColor());
    out.id(L"  Shininess: ", m.getShininessPrs());
    out.id(L"  Transparency: ", m.getTransparencyPrs());
    out.blank();
}

void listSubmodelRef(Listing& out, const CQmrSubmodelRef& r)
{
    out.id(L"SUB MODEL REFERENCE: id = ", r.id());
    out.id(L"  Sub model id: ", r.submodelId());
    out.optional(L"  ExistenceFlag: ", r.existenceVariableName());
    out.triple(L"  Location: ", r.pos(), 1);
    out.triple(L"  Direction: ", r.direction(), 4);
    out.triple(L"  Normal: ", r.normal(), 4);
    out.id(L"  Sketchplane: ", r.sketchPlaneId());
    out.idsIfAny(L"  Adjusted by planes: ", r.hostPlaneIds());
    // Both mappings are written even when empty, unlike the variable names, which go through
    // optional.
    out.text(L"  Parameter mapping: ", r.parMapping());
    out.text(L"  Material color mapping: ", r.matColorMapping());
    out.blank();
}

void listCopyArray(Listing& out, const CQmrCopyArray& a)
{
    // Any type other than arrayDirect is listed as a sector array. The flag picks the header here
    // and the matching fields below, so the two cannot disagree.
    const bool direct = a.typeId() == PyrrinRfa::arrayDirect;
    out.id(direct ? L"DIRECT ARRAY COPY: id = " : L"SECTOR ARRAY COPY: id = ", a.id());
    out.id(L"  Sub object ref. id: ", a.copiedObjectId());
    out.id(L"  Count: ", a.numberOfObjects());
    out.optional(L"  CountVariable: ", a.numberOfObjectsVar());
    if (direct) {
        out.triple(L"  Direction: ", a.direction(), 4);
        out.number(L"  TotDist: ", a.totalDistance(), 2);
        out.optional(L"  TotDistVariable: ", a.totalDistanceVar());
    } else {
        out.triple(L"  Normal: ", a.normal(), 4);
        out.number(L"  StartAngle [deg]: ", a.sectorStartAngle(), 1);
        out.number(L"  ArcAngle [deg]: ", a.sectorArcAngle(), 2);
        out.optional(L"  StartAngleVariable: ", a.sectorStartAngleVar());
        out.optional(L"  ArcAngleVariable: ", a.sectorArcAngleVar());
    }
    out.blank();
}

} // namespace pyrrin_rfa_dump_detail

// Lines are added behind what the array already holds; a caller who wants only this listing passes
// an empty one. Records come out in list order, kind by kind, each closed by a blank line, and an
// empty list leaves no trace.
void CPyrrinRfa::sprintTo(CWszArray& lines) const
{
    using namespace pyrrin_rfa_dump_detail;
    Listing out(lines);
    out.text(L"MODEL NAME: ", m_modelName);
    if (m_submodelId > 0)
        out.id(L"  Sub model id: ", m_submodelId);
    // Every mode but detailLOD is shown as CAT.
    out.text(L"  Detail mode:  ", m_detailMode == PyrrinRfa::detailLOD ? L"LOD" : L"CAT");
    out.blank();
    for (const CQmrVariable* v = m_variables; v; v = v->next())
        listVariable(out, *v);
    for (const CQmrCoordSystem* cs = m_css; cs; cs = cs->next())
        listCs(out, *cs);
    for (const CQmrDsgPlane* p = m_dsgPlanes; p; p = p->next())
        listDsgPlane(out, *p);
    for (const CQmrConnectionPoint* c = m_connectionPts; c; c = c->next())
        listConnectionPt(out, *c);
    for (const CQmrProfileCurve* c = m_curves; c; c = c->next())
        listCurve(out, *c);
    for (const CQmrSolid* s = m_solids; s; s = s->next())
        listSolid(out, *s);
    for (const CQmrMaterial* m = m_materials; m; m = m->next())
        listMaterial(out, *m);
    for (const CQmrSubmodelRef* r = m_submodelRefs; r; r = r->next())
        listSubmodelRef(out, *r);
    for (const CQmrCopyArray* a = m_copyArrays; a; a = a->next())
        listCopyArray(out, *a);
}
