// CGmDxf entities: LINE, ARC, ELLIPSE, 3DFACE, SOLID, INSERT, POLYLINE, TEXT, the object coordinate
// system of texts and the AutoCAD colour index.
#include "geometry/dxf/gm_dxf.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

// Writes single DXF entities as group code and value pairs through the pair and fixed helpers of
// CGmDxf. An entity opens with a common head that draws the next handle, and its own groups
// follow. Polylines and meshes span several calls: the begin call returns a handle, the vertex
// calls take it as owner, and the end call closes the sequence. Texts first pass through the
// object coordinate helpers, which turn world points and directions into the plane of the normal.
// The colour functions convert between colour indexes and RGB and write nothing.
constexpr double kRadToDeg = 57.29577951308238;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kNearZ = 0.0017453292519943279;   // 0.1 degree
constexpr double kNearMinusZ = 3.139847324337796; // pi - 0.1 degree

// Reads three consecutive doubles as a gm_point, so gm_point must begin with x, y, z as doubles. A
// null pointer gives the shared zero point.
const gm_point& pt(const double* p)
{
    static const gm_point zero{0, 0, 0};
    return p ? *reinterpret_cast<const gm_point*>(p) : zero;
}

} // namespace

// ---- common parts ---------------------------------------------------------------------------

void CGmDxf::entityStart(const char* name, long owner, const char* layer, short colour, bool withColour)
{
    char layerName[sizeof(gmDxfLayerDefType::name)];
    checkLayer(layer, layerName, sizeof layerName);
    pairStr(0, name);
    // beginPolyLine and beginPolyMesh read m_nextHandle just before entityStart and return it as
    // the polyline's handle, so no other handle may be drawn ahead of this one.
    pairHex(5, nextHandle());
    pairOwner(owner);
    fixed("100;AcDbEntity");
    pairStr(8, layerName);
    // Colour 256 means by layer, which DXF assumes when group 62 is absent.
    if (withColour && colour != 256)
        pairInt(62, colour);
}

void CGmDxf::vertexStart(const char* name, long polyline, short colour)
{
    pairStr(0, name);
    pairHex(5, nextHandle());
    pairOwner(polyline);
    fixed("100;AcDbEntity;8;0");
    if (colour != 256)
        pairInt(62, colour);
}

// ---- entities -------------------------------------------------------------------------------

int CGmDxf::line(long owner, const char* layer, const double* p1, const double* p2, short colour)
{
    entityStart("LINE", owner, layer, colour, true);
    fixed("100;AcDbLine");
    pairPoint(10, p1);
    pairPoint(11, p2);
    return 0;
}

// Angles come in radians and go out in degrees, so pi / 2 becomes 90. ELLIPSE keeps its parameters
// in radians.
int CGmDxf::arc(long owner, const char* layer, const double* centre, const double* normal, double radius,
                double start, double end, short colour)
{
    entityStart("ARC", owner, layer, colour, true);
    fixed("100;AcDbCircle");
    pairPoint(10, centre);
    pairPoint(210, normal);
    pairReal(40, radius);
    fixed("100;AcDbArc");
    pairReal(50, start * kRadToDeg);
    pairReal(51, end * kRadToDeg);
    return 0;
}

int CGmDxf::ellipse(long owner, const char* layer, const double* centre, const double* normal,
                    const double* majorAxis, double ratio, double start, double end, short colour)
{
    // DXF wants the normal exactly perpendicular to the major axis.
    gm_point axis = pt(majorAxis), side, n;
    // The second product is the part of the normal at right angles to the axis, at unit length.
    // Axis (1,0,0) with normal (0.1,0,1) gives side (0,1,0) and n (0,0,1). The axis stays as
    // given, since its length is the major radius.
    gm_vector_crossproduct(&pt(normal), &axis, &side);
    gm_vector_crossproduct_normalized(&axis, &side, &n);
    entityStart("ELLIPSE", owner, layer, colour, true);
    fixed("100;AcDbEllipse");
    pairPoint(10, centre);
    pairPoint(11, &axis.x);
    pairPoint(210, &n.x);
    pairReal(40, ratio);
    pairReal(41, start);
    pairReal(42, end);
    return 0;
}

int CGmDxf::circle(long owner, const char* layer, const double* centre, const double* normal, double radius,
                   short colour)
{
    const gm_point unitZ{0, 0, 1};
    gm_point axis{1, 0, 0};
    double a = gm_vector_angle(&pt(normal), &unitZ);
    // Z x normal lies in the circle's plane but vanishes as the normal nears Z or -Z, so within
    // 0.1 degree of them the X axis stays. Normal (1,0,0) gives the axis (0,1,0), then stretched
    // to the radius.
    if (a >= kNearZ && a <= kNearMinusZ)
        gm_vector_crossproduct(&unitZ, &pt(normal), &axis);
    gm_vector_set_len(&axis, radius);
    return ellipse(owner, layer, centre, normal, &axis.x, 1.0, 0.0, kFullTurn, colour);
}

// The bits of flags hide edges: 1 for p1-p2, 2 for p2-p3, 4 for p3-p4, 8 for p4-p1.
int CGmDxf::face3d(long owner, const char* layer, const double* p1, const double* p2, const double* p3,
                   const double* p4, int flags, short colour)
{
    entityStart("3DFACE", owner, layer, colour, true);
    fixed("100;AcDbFace");
    pairPoint(10, p1);
    pairPoint(11, p2);
    pairPoint(12, p3);
    pairPoint(13, p4);
    pairInt(70, flags);
    return 0;
}

// A SOLID takes its corners in the order 1, 2, 4, 3.
int CGmDxf::solid2d(long owner, const char* layer, const double* p1, const double* p2, const double* p3,
                    const double* p4, short colour)
{
    entityStart("SOLID", owner, layer, colour, true);
    fixed("100;AcDbTrace");
    pairPoint(10, p1);
    pairPoint(11, p2);
    // The parameters go round the outline; written in that order the SOLID would come out as a bow
    // tie. For a triangle with p3 equal to p4 the swap changes nothing.
    pairPoint(12, p4);
    pairPoint(13, p3);
    return 0;
}

int CGmDxf::insert(long owner, const char* layer, long block, const double* position, const double* normal,
                   double rotation, short colour)
{
    char name[sizeof(gmDxfBlockDefType::name)];
    // Looked up before the first pair goes out, so a failure writes nothing and uses no handle.
    if (getBlkname(block, name, sizeof name) < 0)
        return -1;
    entityStart("INSERT", owner, layer, colour, true);
    fixed("100;AcDbBlockReference");
    pairStr(2, name);
    pairPoint(10, position);
    pairPoint(210, normal);
    pairReal(50, rotation * kRadToDeg);
    return 0;
}

long CGmDxf::beginPolyLine(long owner, const char* layer, int flags, short colour)
{
    long h = m_nextHandle;
    entityStart("POLYLINE", owner, layer, colour, true);
    fixed("100;AcDb2dPolyline;66;1;10;0.0;20;0.0;30;0.0");
    pairInt(70, flags);
    return h;
}

int CGmDxf::polyLineVertex(long polyline, const double* p, short colour)
{
    vertexStart("VERTEX", polyline, colour);
    fixed("100;AcDbVertex;100;AcDb2dVertex");
    pairPoint(10, p);
    return 0;
}

long CGmDxf::beginPolyMesh(long owner, const char* layer, int m, int n, int closedN, int closedM, short colour)
{
    long h = m_nextHandle;
    entityStart("POLYLINE", owner, layer, colour, true);
    fixed("100;AcDbPolygonMesh;66;1;10;0.0;20;0.0;30;0.0");
    // 16 marks a polygon mesh, 32 closes it in N and 1 in M: closed in N only gives 48, closed
    // both ways 49.
    pairInt(70, (closedN ? 48 : 16) + (closedM ? 1 : 0));
    pairInt(71, m);
    pairInt(72, n);
    return h;
}

int CGmDxf::polyMeshVertex(long polyline, const double* p, short colour)
{
    vertexStart("VERTEX", polyline, colour);
    fixed("100;AcDbVertex;100;AcDbPolygonMeshVertex");
    pairPoint(10, p);
    fixed("70;64");
    return 0;
}

int CGmDxf::endPolyLine(long polyline, short colour)
{
    vertexStart("SEQEND", polyline, colour);
    return 0;
}

int CGmDxf::endPolyMesh(long polyline, short colour)
{
    return endPolyLine(polyline, colour);
}

// ---- texts ----------------------------------------------------------------------------------

int CGmDxf::text(long owner, const char* layer, const char* style, const double* position,
                 const double* direction, const double* normal, float height, short flags, const char* text)
{
    if (!text || !*text)
        return 0;
    // A text that keeps readable turns round when it would read upside down in the view.
    gm_point d = pt(direction);
    if (flags & 0x20) {
        gm_point seen;
        // Tested in view coordinates, since one direction can read well from one side and upside
        // down from the other. Turning the direction alone would move the text to the other side
        // of its point, so the horizontal alignment is swapped with it.
        gm_vector_trans_to_cs(&d, &m_view, &seen);
        if (gm_text_is_upside_down(&seen)) {
            gm_vector_negation(&d);
            uint16_t f = static_cast<uint16_t>(flags);
            gm_text_swap_horiz_alignment(&f);
            flags = static_cast<short>(f);
        }
    }
    double local[3], unitNormal[3], angle = 0;
    acadLocalPosition(position, &d.x, normal, local, unitNormal, angle);

    const gmDxfStyleDefType* s = getTextStylePointer(style);
    if (!s)
        s = getTextStylePointer(m_defaultStyle);
    const char* styleName = s ? s->name : "STANDARD";
    double width = s ? s->widthFactor : 1.0;
    double heightFactor = s ? s->heightFactor : 1.0;

    entityStart("TEXT", owner, layer, 256, false);
    fixed("100;AcDbText");
    pairPoint(10, local);
    pairReal(40, height * heightFactor);
    pairStr(1, text);
    pairReal(41, width);
    pairStr(7, styleName);
    // Group 72 is 0 left, 1 centre, 2 right; group 73 below is 0 baseline, 1 bottom, 2 middle, 3
    // top. If several bits are set, the first one tested wins.
    pairStr(72, (flags & 0x01) ? "1" : (flags & 0x02) ? "2" : "0");
    pairPoint(11, local);
    pairReal(50, angle, 1);
    pairPoint(210, unitNormal);
    fixed("100;AcDbText");
    pairStr(73, (flags & 0x04) ? "1" : (flags & 0x10) ? "3" : (flags & 0x08) ? "2" : "0");
    return 0;
}

// ---- object coordinate system ---------------------------------------------------------------

double gm_dxf_snap_angle_deg(const gm_point* v, const gm_point* x, const gm_point* y)
{
    // The angle to x has no sign, so y supplies it: a direction more than 90 degrees from y counts
    // as negative. For v = -y the result is -90.
    double a = gm_vector_angle(v, x) * kRadToDeg;
    if (gm_vector_angle(v, y) > GM_PI_2)
        a = -a;
    float f = static_cast<float>(a);
    static const float snaps[] = {0.0f, 90.0f, -90.0f, 180.0f, -180.0f};
    // Values within 0.01 degree of an axis direction become exact: 89.995 gives 90.
    for (float s : snaps) {
        if (std::fabs(f - s) < 0.01f)
            return s;
    }
    return f;
}

// The x axis is Z x normal, hence horizontal in the world, and y completes the plane. Normal
// (0,-1,0) gives x (1,0,0) and y (0,0,1).
int CGmDxf::acadLocalCsAxis(const double* normal, double* xAxis, double* yAxis)
{
    gm_point n = pt(normal), x{1, 0, 0}, y{0, 1, 0};
    gm_vector_normalize(&n);
    // Z x normal vanishes near both poles, so the axes are fixed there. For -Z, x is reversed and
    // y kept, which leaves x, y and the normal right-handed.
    if (n.z < -0.99999) {
        x = {-1, 0, 0};
    } else if (n.z <= 0.99999) {
        const gm_point unitZ{0, 0, 1};
        gm_vector_crossproduct_normalized(&unitZ, &n, &x);
        gm_vector_crossproduct_normalized(&n, &x, &y);
    }
    std::memcpy(xAxis, &x, sizeof x);
    std::memcpy(yAxis, &y, sizeof y);
    return 0;
}

int CGmDxf::acadLocalPosition(const double* point, const double* direction, const double* normal,
                              double* localPoint, double* unitNormal, double& angleDeg)
{
    gm_point n{0, 0, 1};
    if (normal) {
        n = pt(normal);
        gm_vector_normalize(&n);
    }
    gm_point x{1, 0, 0}, y{0, 1, 0}, p = pt(point);
    // Near +Z the point stays as it is. Otherwise it is projected on the two axes and the normal:
    // with normal (0,-1,0), point (5,2,3) becomes (5,3,-2).
    if (n.z <= 0.9999) {
        acadLocalCsAxis(&n.x, &x.x, &y.x);
        p = {gmv::dot(p, x), gmv::dot(p, y), gmv::dot(p, n)};
    }
    angleDeg = gm_dxf_snap_angle_deg(&pt(direction), &x, &y);
    std::memcpy(localPoint, &p, sizeof p);
    std::memcpy(unitNormal, &n, sizeof n);
    return 0;
}

double CGmDxf::acad2dRotationAngleDeg(const double* direction, const double* normal)
{
    gm_point x, y;
    acadLocalCsAxis(normal, &x.x, &y.x);
    return gm_dxf_snap_angle_deg(&pt(direction), &x, &y);
}

// ---- colour index ---------------------------------------------------------------------------

void gm_dxf_aci_fractions(int i, double* r, double* g, double* b)
{
    static const double base[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},   {0, 1, 1},
                                       {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}};
    double c[3] = {1, 1, 1};
    if (i >= 0 && i <= 9) {
        std::memcpy(c, base[i], sizeof c);
    } else if (i >= 10 && i <= 249) {
        static const double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        // There are 24 hues of ten indexes, each a quarter sector apart; s is the sector, at most
        // 5, and t the place in it. Within a ten, pairs step through the five brightnesses and odd
        // indexes are half saturated. Index 35: p = 0.5, s = 0, v = 0.5, q = 0.5, so (1, 0.75,
        // 0.5) * 0.5 = (0.5, 0.375, 0.25).
        double p = ((i - 10) / 10) * 0.25;
        int s = static_cast<int>(std::floor(p));
        double t = p - s;
        double v = values[(i % 10) / 2];
        double q = (i % 10) % 2 ? 0.5 : 1.0;
        double m = 1 - q, up = 1 - (1 - t) * q, down = 1 - q * t;
        const double sectors[6][3] = {{1, up, m}, {down, 1, m}, {m, 1, up}, {m, down, 1}, {up, m, 1}, {1, m, down}};
        for (int k = 0; k < 3; ++k)
            c[k] = sectors[s][k] * v;
    } else if (i >= 250 && i <= 255) {
        c[0] = c[1] = c[2] = 0.33 + 0.134 * (i - 250);
    }
    if (r)
        *r = c[0];
    if (g)
        *g = c[1];
    if (b)
        *b = c[2];
}

int CGmDxf::acadColorToRgb(int aci, short* r, short* g, short* b)
{
    double f[3];
    gm_dxf_aci_fractions(aci, &f[0], &f[1], &f[2]);
    short* out[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        if (out[k])
            *out[k] = static_cast<short>(std::floor(255.0 * f[k] + 0.5));
    }
    return 0;
}

// Takes the index whose largest component difference is smallest. Index 0 is not tried, because as
// an entity colour it means by block.
short CGmDxf::nearestAcadColor(short r, short g, short b)
{
    short best = 1;
    int bestDiff = 1 << 30;
    for (int i = 1; i <= 255; ++i) {
        short c[3];
        acadColorToRgb(i, &c[0], &c[1], &c[2]);
        int d = std::abs(c[0] - r);
        d = std::max(d, std::abs(c[1] - g));
        d = std::max(d, std::abs(c[2] - b));
        // Strictly less, so the lowest index wins a tie: pure red gives 1, although 10 has the
        // same RGB.
        if (d < bestDiff) {
            bestDiff = d;
            best = static_cast<short>(i);
        }
    }
    return best;
}
