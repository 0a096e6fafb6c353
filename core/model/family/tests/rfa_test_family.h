// A family description holding one entity of every kind and variant, and the text forms the
// family tests compare.
#pragma once

#include <string>

#include "model/family/pyrrin_rfa.h"

namespace rfatest {

// The lines of an array, each ended by "\n"; the texts are ASCII, so each character is one byte.
inline std::string joinLines(const CWszArray& lines)
{
    std::string text;
    for (int i = 0; i < lines.length(); ++i) {
        for (const wchar_t* c = lines.wszAt(i); *c; ++c)
            text += static_cast<char>(*c);
        // The break follows the last line as well, so an empty line stays visible: "a" and "" give
        // "a\n\n".
        text += '\n';
    }
    return text;
}

inline std::string dump(const CPyrrinRfa& family)
{
    // Takes in the description's own lines only. Changes inside a sub-model need dumpWithSubmodels
    // to be seen.
    CWszArray lines;
    family.sprintTo(lines);
    return joinLines(lines);
}

// The dump of a description and of all its sub-models, depth first.
inline std::string dumpWithSubmodels(const CPyrrinRfa& family)
{
    std::string text = dump(family);
    for (int i = 0; i < family.nSubmodel(); ++i) {
        // The braces keep the levels apart: a sub-model nested in another gives different text
        // from two that stand side by side, even when their own lines are the same.
        text += "{\n" + dumpWithSubmodels(*family.getSubmodel(i)) + "}\n";
    }
    return text;
}

inline CInt32Array ids(std::initializer_list<long> values)
{
    // Order and duplicates are kept as given, which the host plane tests need when they pass 5, 5,
    // 6.
    CInt32Array a;
    for (long v : values)
        a.append(v);
    return a;
}

inline CQmrProfilePoint point(double x, double y, double z, PyrrinRfa::profilePointTypeId type = PyrrinRfa::pointSharpCorner,
                              double value = 0, const char* variable = nullptr)
{
    CQmrProfilePoint p;
    p.setPos(CGmPoint(x, y, z));
    p.setPtyId(type);
    p.setValue(value);
    // Without a variable this passes null, which leaves the name empty.
    p.setVariableName(variable);
    return p;
}

inline void addVariables(CPyrrinRfa& f)
{
    struct Row {
        const wchar_t* name;
        char type;
        bool instance;
        double value;
        const wchar_t* formula;
    };
    // Six rows, a number the record tests count on, so a new row means changing them too. Types 0
    // and 7 stand beside the named ones, and the fractions, such as 3.6 for an integer, bring
    // rounding into the printed text.
    const Row rows[] = {
        {L"Width", 0, true, 600.456, nullptr},     {L"Count", PyrrinRfa::valueInteger, false, 3.6, nullptr},
        {L"Visible", PyrrinRfa::valueBoolean, false, 1, nullptr}, {L"Tilt", PyrrinRfa::valueAngle, true, 12.26, nullptr},
        {L"Ratio", PyrrinRfa::valueFloat, false, 0.78, nullptr}, {L"Height", 7, false, 250, L"Width / 2"},
    };
    for (const Row& r : rows) {
        CQmrVariable v;
        v.setName(r.name);
        v.setValueTypeId(r.type);
        v.setIsInstanceParameter(r.instance);
        v.setValue(r.value);
        // Null stands for no formula; only Height has one.
        v.setFormula(r.formula);
        f.addCopyOfVariable(v);
    }
}

inline void addCssAndPlanes(CPyrrinRfa& f)
{
    CQmrCoordSystem cs;
    cs.setId(11);
    cs.setOriginWcs(CGmPoint(100, 200.26, -300));
    // The axes are turned by 90 degrees about z. The cross product of (0, 1, 0) and (-1, 0, 0) is
    // (0, 0, 1), so the default z axis still fits and is not set.
    cs.setVxWcs(CGmVector(0, 1, 0));
    cs.setVyWcs(CGmVector(-1, 0, 0));
    cs.setHasXYplanes(true);
    cs.setHasYZplanes(true);
    cs.setXRotationVarName("RotX");
    cs.setYRotationVarName("RotY");
    cs.setZRotationVarName("RotZ");
    // Planes 21 and 22 are added only further down. Ids are plain numbers here, so a record may
    // name one that comes later.
    cs.addHostPlaneIds(ids({21, 22}));
    f.addCopyOfCs(cs);
    // Only the id is set, so the dump also shows how a coordinate system with default values
    // prints.
    CQmrCoordSystem bare;
    bare.setId(12);
    f.addCopyOfCs(bare);

    // One record is used for all four planes, and each append stores a copy. Whatever is not set
    // again carries over to the next plane, so the order of the setters matters.
    CQmrDsgPlane p;
    p.setId(21);
    p.setDirectionId(PyrrinRfa::planeYZ);
    p.setOffsetValue(12.345);
    p.initPlaneGeometry(CGmPoint(12.345, 0, 0), CGmVector(1, 0, 0));
    f.addCopyOfDsgPlane(p);
    p.setId(22);
    p.setDirectionId(PyrrinRfa::planeXZ);
    p.setHostPlaneId(21);
    // The minus is a sign on the variable, not part of its name. Depth is not among the variables
    // of addVariables, so names used here need not exist there.
    p.setOffsetVariableName("-Depth");
    p.setOffsetValue(-40);
    f.addCopyOfDsgPlane(p);
    p.setId(23);
    p.setDirectionId(PyrrinRfa::planeXY);
    // Clears the host plane left from plane 22, so that plane 23 is hosted by coordinate system 11
    // alone. The null variable name below does the same for "-Depth".
    p.setHostPlaneId(0);
    p.setHostCsId(11);
    p.setOffsetVariableName(nullptr);
    p.setOffsetValue(5);
    f.addCopyOfDsgPlane(p);
    p.setId(24);
    p.setDirectionId(PyrrinRfa::planeByNormal);
    p.setHostCsId(0);
    p.initPlaneGeometry(CGmPoint(1, 2, 3), CGmVector(0, 3, 4));
    f.addCopyOfDsgPlane(p);
}

inline void addConnectionPoints(CPyrrinRfa& f)
{
    CQmrConnectionPoint c;
    c.setConnectionId(1);
    c.setShapeId(0);
    c.setPos(CGmPoint(0, -50.05, 125));
    c.setDirection(CGmVector(0, -1, 0));
    c.setNormal(CGmVector(0, 0, 1));
    c.setSketchPlaneId(22);
    // The first dimension is width and diameter in one, so this is a diameter of 160 with no
    // height.
    c.setDimensions(160, 0);
    // The names go in the order width or diameter, height, existence. A null leaves that one
    // empty.
    c.setVariableNames("Diam", nullptr, "HasDuct");
    f.addCopyOfConnectionPt(c);
    CQmrConnectionPoint r;
    r.setConnectionId(2);
    r.setShapeId(1);
    r.setPos(CGmPoint(300, 0, 0));
    r.setDimensions(400, 200);
    r.setVariableNames("Width", "Height", nullptr);
    r.addHostPlaneIds(ids({21, 23}));
    f.addCopyOfConnectionPt(r);
    // Shape values other than 1 list a diameter.
    CQmrConnectionPoint odd;
    odd.setConnectionId(3);
    odd.setShapeId(5);
    // The two values differ, so the text shows which one was taken as the diameter: 80, the first.
    odd.setDimensions(80, 90);
    f.addCopyOfConnectionPt(odd);
}

inline void addCurves(CPyrrinRfa& f)
{
    // This name hides the C library function free for the rest of the function. The curve comes
    // first in the list, and the out-of-memory test relies on it having at least two points.
    CQmrProfileCurve free;
    free.setId(31);
    free.setSketchPlaneId(23);
    free.addCopyOfPoint(point(0, 0, 0));
    CQmrProfilePoint arc = point(100, 0, 0, PyrrinRfa::pointArcByRadius, 50.4, "Radius");
    // Three host planes are as many as a point can hold, so this one prints a full list.
    arc.addHostPlaneIds(ids({21, 22, 23}));
    free.addCopyOfPoint(arc);
    free.addCopyOfPoint(point(100, 100, 0, PyrrinRfa::pointArcByHeight, 12.6));
    free.addCopyOfPoint(point(50, 50, 0, PyrrinRfa::pointCenter, 25));
    f.addCopyOfCurve(free);

    CQmrProfileCurve open;
    // Solids 42, 43 and 45 name this open curve by its id, 32, as their path or axis.
    open.setId(32);
    open.setIsClosed(false);
    open.setWidth(2.5);
    open.setPlaneNormal(CGmVector(1, 0, 0));
    open.addCopyOfPoint(point(0, 0, 0));
    open.addCopyOfPoint(point(0, 0, 500));
    f.addCopyOfCurve(open);

    CQmrProfileCurve circle;
    circle.setId(33);
    circle.setTypeId(PyrrinRfa::profileCircle);
    // Makes the 160 of the centre point below a diameter and not a radius.
    circle.setDimIsDiameter(true);
    circle.setXDirection(CGmVector(0, 1, 0));
    circle.addCopyOfPoint(point(0, 0, 10, PyrrinRfa::pointCenter, 160, "Diam"));
    f.addCopyOfCurve(circle);

    CQmrProfileCurve polygon;
    polygon.setId(34);
    polygon.setTypeId(PyrrinRfa::profilePolygon);
    polygon.setNPolygonCorners(6);
    polygon.addCopyOfPoint(point(0, 0, 0, PyrrinRfa::pointCenter, 40));
    f.addCopyOfCurve(polygon);

    CQmrProfileCurve rectangle;
    rectangle.setId(35);
    rectangle.setTypeId(PyrrinRfa::profileRectangle);
    rectangle.addCopyOfPoint(point(0, 0, 0, PyrrinRfa::pointCenter, 600, "Width"));
    rectangle.addCopyOfPoint(point(0, 0, 0, PyrrinRfa::pointSharpCorner, 300, "Depth"));
    // A third point, beyond the two that carry Width and Depth, with a value of its own and no
    // variable.
    rectangle.addCopyOfPoint(point(0, 0, 0, PyrrinRfa::pointSharpCorner, 77));
    f.addCopyOfCurve(rectangle);
}

inline void addSolids(CPyrrinRfa& f)
{
    CQmrSolid extrusion;
    extrusion.setId(41);
    extrusion.setTypeId(PyrrinRfa::solidExtrusion);
    // The materials 61 and 62 come from addMaterialsRefsAndArrays and the profiles from addCurves.
    // Nothing here looks them up, so this function can also fill a description that has neither.
    extrusion.setMaterialId(61);
    extrusion.setTopMaterialId(62);
    extrusion.setBottomMaterialId(61);
    extrusion.addProfileId(31);
    extrusion.addProfileId(33);
    extrusion.addProfileId(34);
    extrusion.setValue(250.126);
    extrusion.setVariableName("Height");
    extrusion.setExistenceVariableName("Visible");
    extrusion.setLODLevels(PyrrinRfa::LOD200 | PyrrinRfa::LOD350);
    extrusion.addVoidCutterId(46);
    f.addCopyOfSolid(extrusion);

    CQmrSolid revolve;
    revolve.setId(42);
    revolve.setTypeId(PyrrinRfa::solidRevolve);
    revolve.setMaterialId(62);
    revolve.addProfileId(35);
    // For a revolve the path id is the axis id and the value is the angle, so this turns 90 about
    // curve 32.
    revolve.setPathId(32);
    revolve.setValue(90);
    revolve.setVariableName("Tilt");
    revolve.setLODLevels(PyrrinRfa::LOD300);
    f.addCopyOfSolid(revolve);

    CQmrSolid sweep;
    sweep.setId(43);
    sweep.setTypeId(PyrrinRfa::solidSweep);
    sweep.setMaterialId(61);
    sweep.addProfileId(33);
    sweep.setPathId(32);
    sweep.setOrigin(CGmPoint(0, 0, 10));
    sweep.setUx(CGmVector(0, 1, 0));
    sweep.setUz(CGmVector(0, 0, -1));
    f.addCopyOfSolid(sweep);

    CQmrSolid blend;
    blend.setId(44);
    blend.setTypeId(PyrrinRfa::solidBlend);
    blend.setMaterialId(61);
    blend.addProfileId(33);
    blend.addProfileId(34);
    blend.setLODLevels(PyrrinRfa::LOD200 | PyrrinRfa::LOD300 | PyrrinRfa::LOD350);
    f.addCopyOfSolid(blend);

    CQmrSolid swept;
    swept.setId(45);
    swept.setTypeId(PyrrinRfa::solidSweptBlend);
    swept.setMaterialId(62);
    swept.addProfileId(33);
    swept.addProfileId(35);
    swept.setPathId(32);
    // Only the origin is set; ux and uz keep their defaults of (1, 0, 0) and (0, 0, 1), in
    // contrast to the sweep above.
    swept.setOrigin(CGmPoint(5, 5, 5));
    f.addCopyOfSolid(swept);

    CQmrSolid cutter;
    // No type is set, so the cutter stays solidNone. The cutters 47 and 48 that it names are not
    // added by this function.
    cutter.setId(46);
    cutter.setIsVoidCutter(true);
    cutter.setExistenceVariableName("HasDuct");
    cutter.addVoidCutterId(47);
    cutter.addVoidCutterId(48);
    f.addCopyOfSolid(cutter);
}

inline void addMaterialsRefsAndArrays(CPyrrinRfa& f)
{
    CQmrMaterial m;
    m.setId(61);
    m.setName(L"Steel");
    m.setColor(255, 0, 0);
    m.setShininessPrs(40);
    m.setTransparencyPrs(0);
    m.setUseExactRGBColor(true);
    f.addCopyOfMaterial(m);
    // A new record and not m again, so that the shininess and the exact colour flag of the steel
    // do not carry over.
    CQmrMaterial glass;
    glass.setId(62);
    glass.setName(L"Glass");
    glass.setColor(128, 128, 128);
    glass.setTransparencyPrs(70);
    f.addCopyOfMaterial(glass);

    CQmrSubmodelRef r;
    r.setId(71);
    // Matches the id that buildFullFamily gives to its first sub-model; the bare reference below
    // names the second.
    r.setSubmodelId(1);
    r.setExistanceVariable("HasDuct");
    r.setPos(CGmPoint(10, 20, 30));
    r.setSketchPlaneId(23);
    r.addHostPlaneIds(ids({22}));
    r.setParameterMapping(CWsz(L"D=Diam;L=Width"));
    r.setMatColorMapping(CWsz(L"1=61;2=62"));
    f.addCopyOfSubmodelRef(r);
    CQmrSubmodelRef bare;
    bare.setId(72);
    bare.setSubmodelId(2);
    f.addCopyOfSubmodelRef(bare);

    CQmrCopyArray direct;
    direct.setId(81);
    // A copied object can be of different kinds: 41 is the extrusion, while the sector array below
    // copies 71, a sub-model reference.
    direct.setCopiedObjectId(41);
    direct.setNumberOfObjects(4);
    direct.setNumberOfObjectsVar("Count");
    direct.setDirection(CGmVector(0, 1, 0));
    direct.setTotalDistance(1200.5);
    direct.setTotalDistanceVar("Width");
    f.addCopyOfCopyArray(direct);
    CQmrCopyArray sector;
    sector.setArrayTypeId(PyrrinRfa::arraySector);
    sector.setId(82);
    sector.setCopiedObjectId(71);
    sector.setNumberOfObjects(6);
    sector.setNormal(CGmVector(0, 0, -1));
    sector.setSectorStartAngle(15.26f);
    sector.setSectorArcAngle(180.127f);
    sector.setSectorStartAngleVar("Start");
    sector.setSectorArcAngleVar("Arc");
    f.addCopyOfCopyArray(sector);
}

// One entity of every kind and variant, and two sub-models, the first holding one of its own. No
// value lies exactly halfway between two printed roundings, so every printf rounds it alike.
inline void buildFullFamily(CPyrrinRfa& f)
{
    f.setModelName(L"Beam family");
    f.setSubmodelId(0);
    f.setDetailMode(PyrrinRfa::detailLOD);
    // Lies above the largest entity id used here, 82, so numbers handed out later do not collide
    // with those set by hand.
    f.initNextId(90);
    addVariables(f);
    addCssAndPlanes(f);
    addConnectionPoints(f);
    addCurves(f);
    addSolids(f);
    addMaterialsRefsAndArrays(f);

    CPyrrinRfa inner;
    inner.setModelName(L"Nozzle");
    inner.setSubmodelId(5);
    addVariables(inner);
    CPyrrinRfa outer;
    outer.setModelName(L"Duct end");
    outer.setSubmodelId(1);
    addCurves(outer);
    // Appending takes a copy, so inner has to go into outer before outer goes into f. The other
    // way round, the copy in f would lack the nested sub-model.
    outer.addCopyOfSubmodel(inner);
    f.addCopyOfSubmodel(outer);
    CPyrrinRfa second;
    second.setModelName(L"Damper");
    second.setSubmodelId(2);
    addSolids(second);
    f.addCopyOfSubmodel(second);
}

} // namespace rfatest
