// The single entities of the DXF writer, the colour index conversions and the text code page.
#include "dxfw_entities.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dxfw_writer.h"
#include "geometry/dxf/gm_dxf.h"

namespace dxfw_entities_detail {

// Tilt of the normal from Z up to which dxfw_circle still writes a CIRCLE. A normal of (0.001, 0,
// 1) tilts by about 0.06 degree and passes; (0.01, 0, 1) tilts by about 0.57 degree and becomes an
// ELLIPSE.
constexpr double kCircleTolerance = 0.0017453292519943279; // 0.1 degree
constexpr double kCircleOpposite = 3.139847324337796;      // pi less 0.1 degree
constexpr double kHalfPi = 1.570796326794895;
constexpr double kFullTurn = 6.28318530717958;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The entity head: name, handle, owner, layer and, unless by layer, the colour.
void head(FILE* f, const char* name, long handle, long owner, const char* layer, short colour, bool withColour)
{
    // An empty or unregistered name comes back as "0", so the entity cannot name a layer that the
    // table lacks. Layers must therefore be registered before the entities that use them are
    // written.
    char layerName[kDxfwLayerNameSize];
    dxfw_layer_name(layer, layerName, sizeof layerName);
    if (owner == 0)
        dxfw_putf(f, "0\n%s\n5\n%lx\n330\n1F\n100\nAcDbEntity\n8\n%s\n", name, static_cast<unsigned long>(handle),
                  layerName);
    else
        dxfw_putf(f, "0\n%s\n5\n%lx\n330\n%lx\n100\nAcDbEntity\n8\n%s\n", name, static_cast<unsigned long>(handle),
                  static_cast<unsigned long>(owner), layerName);
    // Group 62 is left out for 256, since an entity without it takes its layer's colour. A caller
    // passing withColour as false gets the same effect whatever the colour.
    if (withColour && colour != 256)
        dxfw_putf(f, "62\n%hd\n", colour);
}

// Groups code, code + 10 and code + 20 of a point.
void point(FILE* f, int code, const gm_point& p)
{
    // With code 10 the groups are 10, 20 and 30; with 210 they are 210, 220 and 230. %f keeps six
    // decimals, so smaller details of a coordinate are lost in the file.
    dxfw_putf(f, "%d\n%f\n%d\n%f\n%d\n%f\n", code, p.x, code + 10, p.y, code + 20, p.z);
}

double length(const gm_point& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Angle in radians between v and a unit axis; 0 for a null vector.
double angleTo(const gm_point& v, const gm_point& axis)
{
    // The early return avoids a division by zero. A null normal thus counts as parallel to Z in
    // dxfw_circle, and a null text direction gives rotation 0.
    double len = length(v);
    if (len <= 0)
        return 0;
    double c = (v.x * axis.x + v.y * axis.y + v.z * axis.z) / len;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN; hence the
    // clamp.
    return std::acos(c > 1 ? 1 : (c < -1 ? -1 : c));
}

int status(FILE* f)
{
    // The stream's error indicator stays set once a write has failed, so one check after the last
    // group covers the writes before it.
    return !f || std::ferror(f) ? -1 : 0;
}

// Unicode code point to Windows-1252; 0 when the code page lacks it.
unsigned char ansiOf(uint32_t cp)
{
    // Windows-1252 and Unicode agree in these two ranges. The code points between them, 0x80 to
    // 0x9F, go on to the table, do not occur there and end as 0.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    static const struct {
        uint16_t unicode;
        unsigned char ansi;
    } upper[] = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
                 {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
                 {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
                 {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
                 {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    for (const auto& u : upper) {
        if (u.unicode == cp)
            return u.ansi;
    }
    // 0 is also the correct answer for code point 0, so the caller has to test for that case
    // itself.
    return 0;
}

} // namespace dxfw_entities_detail

std::string dxfw_utf8_to_ansi(const std::string& utf8)
{
    std::string out;
    // A sequence of one to four bytes becomes one byte, so the result is never longer than the
    // input.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that
        // cannot start a sequence, such as a stray continuation byte.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        // A sequence cut off by the end of the text is invalid. The test of extra comes first, so
        // -1 is never converted to size_t.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, then 0x82, then
        // 0x20AC, which ansiOf turns into 0x80.
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!valid) {
            // A broken sequence gives one "?" for its lead byte; the reading goes on after it.
            out += '?';
            ++i;
            continue;
        }
        const unsigned char ansi = dxfw_entities_detail::ansiOf(cp);
        // A zero from ansiOf means "not in the code page" unless the code point itself is 0; a
        // zero byte in the text is therefore kept.
        out += ansi || cp == 0 ? static_cast<char>(ansi) : '?';
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void dxfw_aci_to_rgb(int aci, int* red, int* green, int* blue)
{
    // The kernel's function fills shorts while the callers hold ints, so the values pass through a
    // local array. Each output pointer may be null.
    short c[3];
    CGmDxf::acadColorToRgb(aci, &c[0], &c[1], &c[2]);
    if (red)
        *red = c[0];
    if (green)
        *green = c[1];
    if (blue)
        *blue = c[2];
}

int dxfw_nearest_aci(int red, int green, int blue)
{
    return CGmDxf::nearestAcadColor(static_cast<short>(red), static_cast<short>(green), static_cast<short>(blue));
}

int dxfw_line(FILE* f, long owner, const char* layer, const gm_point* start, const gm_point* end, short colour)
{
    dxfw_entities_detail::head(f, "LINE", dxfw_next_handle(), owner, layer, colour, true);
    dxfw_put(f, "100\nAcDbLine\n");
    dxfw_entities_detail::point(f, 10, *start);
    dxfw_entities_detail::point(f, 11, *end);
    return dxfw_entities_detail::status(f);
}

// majorAxis is a vector from the centre, not a point; its length is the half axis. The start and
// end are parameters in radians, 0 to a full turn for a closed ellipse.
int dxfw_ellipse(FILE* f, long owner, const char* layer, const gm_point* centre, const gm_point* normal,
                 const gm_point* majorAxis, double ratio, double start, double end, short colour)
{
    dxfw_entities_detail::head(f, "ELLIPSE", dxfw_next_handle(), owner, layer, colour, true);
    dxfw_put(f, "100\nAcDbEllipse\n");
    dxfw_entities_detail::point(f, 10, *centre);
    dxfw_entities_detail::point(f, 11, *majorAxis);
    dxfw_entities_detail::point(f, 210, *normal);
    dxfw_putf(f, "40\n%f\n41\n%f\n42\n%f\n", ratio, start, end);
    return dxfw_entities_detail::status(f);
}

int dxfw_circle(FILE* f, long owner, const char* layer, const gm_point* centre, const gm_point* normal,
                double radius, short colour)
{
    const gm_point zAxis{0, 0, 1};
    const double toZ = dxfw_entities_detail::angleTo(*normal, zAxis);
    // The angle lies between 0 and pi, so normals along +Z show up near 0 and those along -Z near
    // pi.
    if (toZ <= dxfw_entities_detail::kCircleTolerance || toZ > dxfw_entities_detail::kCircleOpposite) {
        dxfw_entities_detail::head(f, "CIRCLE", dxfw_next_handle(), owner, layer, colour, true);
        dxfw_put(f, "100\nAcDbCircle\n");
        dxfw_entities_detail::point(f, 10, *centre);
        dxfw_entities_detail::point(f, 210, *normal);
        dxfw_putf(f, "40\n%f\n", radius);
        return dxfw_entities_detail::status(f);
    }
    // The major axis lies in the circle's plane: +Z across the normal, at the radius.
    gm_point major{-normal->y, normal->x, 0};
    // The length cannot be zero here: null normals and those close to Z have returned above. For
    // normal (0, 2, 0) and radius 5 the vector (-2, 0, 0) has length 2 and is scaled to (-5, 0,
    // 0).
    const double len = dxfw_entities_detail::length(major);
    major.x *= radius / len;
    major.y *= radius / len;
    return dxfw_ellipse(f, owner, layer, centre, normal, &major, 1.0, 0.0, dxfw_entities_detail::kFullTurn, colour);
}

int dxfw_face3d(FILE* f, long owner, const char* layer, const gm_point corners[4], int flags, short colour)
{
    dxfw_entities_detail::head(f, "3DFACE", dxfw_next_handle(), owner, layer, colour, true);
    dxfw_put(f, "100\nAcDbFace\n");
    // Corner k goes to groups 10 + k, 20 + k and 30 + k, so the array order is the order of the
    // edges that the flags refer to.
    for (int k = 0; k < 4; ++k)
        dxfw_entities_detail::point(f, 10 + k, corners[k]);
    dxfw_putf(f, "70\n%d\n", flags);
    return dxfw_entities_detail::status(f);
}

int dxfw_text(FILE* f, long owner, const char* layer, const char* style, const gm_point* position,
              const gm_point* direction, double height, int alignFlags, const char* text)
{
    // The return comes before a handle is taken, so an empty text leaves no trace in the file. The
    // walk over the model relies on this for blank lines.
    if (!text || !*text)
        return 0;
    const dxfw_text_style* use = dxfw_find_text_style(style);
    if (!use)
        use = dxfw_find_text_style(dxfw_default_text_style());
    // Without a single match, as after dxfw_reset, the name STANDARD and factors of 1 are used.
    const char* styleName = use ? use->name : "STANDARD";
    const double heightFactor = use ? use->heightFactor : 1.0;
    const double widthFactor = use ? use->widthFactor : 1.0;

    const gm_point xAxis{1, 0, 0}, yAxis{0, 1, 0};
    // angleTo has no sign, so the angle to Y supplies it. Direction (0, 1, 0) gives 90 and stays;
    // (0, -1, 0) also gives 90 but lies 180 degrees from Y and becomes -90.
    double rotation = dxfw_entities_detail::angleTo(*direction, xAxis) * dxfw_entities_detail::kDegreesPerRadian;
    if (dxfw_entities_detail::angleTo(*direction, yAxis) > dxfw_entities_detail::kHalfPi)
        rotation = -rotation;

    dxfw_entities_detail::head(f, "TEXT", dxfw_next_handle(), owner, layer, 256, false);
    dxfw_put(f, "100\nAcDbText\n");
    dxfw_entities_detail::point(f, 10, *position);
    dxfw_putf(f, "40\n%f\n", height * heightFactor);
    // The text fills one line of the file. A line break inside it would upset the pairing of codes
    // and values, so callers must split the text first.
    dxfw_putf(f, "1\n%s\n", text);
    dxfw_putf(f, "41\n%f\n7\n%s\n50\n%0.1lf\n", widthFactor, styleName, rotation);
    // Centre wins when both horizontal flags are set; with neither the text is left-aligned.
    dxfw_putf(f, "72\n%d\n", alignFlags & 1 ? 1 : (alignFlags & 2 ? 2 : 0));
    // Readers place aligned text by group 11 instead of group 10, so both carry the same position.
    dxfw_entities_detail::point(f, 11, *position);
    dxfw_put(f, "100\nAcDbText\n");
    dxfw_putf(f, "73\n%d\n", alignFlags & 4 ? 1 : (alignFlags & 16 ? 3 : (alignFlags & 8 ? 2 : 0)));
    return dxfw_entities_detail::status(f);
}

long dxfw_begin_mesh(FILE* f, long owner, const char* layer, int m, int n, int closedN, int closedM, short colour)
{
    // The handle is kept because the vertices and the SEQEND must name the polyline as their
    // owner.
    const long handle = dxfw_next_handle();
    dxfw_entities_detail::head(f, "POLYLINE", handle, owner, layer, colour, true);
    // 16 marks a polygon mesh, 32 closes it in the N direction and 1 in the M direction; a mesh
    // closed in N only gets 48. Note that closedN comes before closedM in the parameters.
    const int flags = 16 + (closedN ? 32 : 0) + (closedM ? 1 : 0);
    dxfw_putf(f, "100\nAcDbPolygonMesh\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n%d\n71\n%d\n72\n%d\n", flags, m, n);
    return dxfw_entities_detail::status(f) == 0 ? handle : -1;
}

// The polyline head announces m by n vertices. The caller must write exactly that many, with N
// running fastest, and then call dxfw_seqend.
int dxfw_mesh_vertex(FILE* f, long mesh, const gm_point* point, short colour)
{
    dxfw_entities_detail::head(f, "VERTEX", dxfw_next_handle(), mesh, "0", colour, true);
    dxfw_put(f, "100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n");
    dxfw_entities_detail::point(f, 10, *point);
    dxfw_put(f, "70\n64\n");
    return dxfw_entities_detail::status(f);
}

int dxfw_seqend(FILE* f, long mesh, short colour)
{
    dxfw_entities_detail::head(f, "SEQEND", dxfw_next_handle(), mesh, "0", colour, true);
    return dxfw_entities_detail::status(f);
}
