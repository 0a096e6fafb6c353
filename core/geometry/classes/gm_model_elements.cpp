// The model class: builders of lines, arcs, polylines, texts, attributes and meshes.
#include <cstring>
#include <cwchar>

#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"

namespace {

// Two pi: addEllipse passes 0 and this as the start and end angles, where addEllipseArc passes the
// caller's own.
constexpr double kFullTurn = 6.283185307179586;
// A text line is 0.7 of its height wide per character.
constexpr double kCharWidth = 0.7;
// The nodes of a text line before its text chunks, and the characters of a wide-text chunk.
constexpr int kTextLineHead = 5;
constexpr size_t kWtextChunk = 10;

} // namespace

using gm_model_detail::pointsOf;
using gm_model_detail::u16;

bool CGmModel::addLine(const CGmPoint& p1, const CGmPoint& p2, short pen)
{
    return gm_line(&m_model, u16(pen), &p1, &p2) == 0;
}

bool CGmModel::addArc(const CGmPoint& centre, const CGmVector& normal, const CGmPoint& start, const CGmPoint& end,
                      short pen, int flags)
{
    return gm_arc_ex(&m_model, u16(pen), &centre, &normal, &start, &end, u16(flags)) == 0;
}

bool CGmModel::addArc3p(const CGmPoint& start, const CGmPoint& through, const CGmPoint& end, short pen)
{
    return gm_arc_3p(&m_model, u16(pen), nullptr, &start, &through, &end) == 0;
}

bool CGmModel::addCircle(const CGmPoint& centre, const CGmVector& normal, double radius, short pen)
{
    return gm_circle(&m_model, u16(pen), &centre, &normal, radius) == 0;
}

bool CGmModel::addEllipse(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis, double ratio,
                          short pen, int flags)
{
    return gm_ellipse_ex(&m_model, u16(pen), &centre, &normal, &majorAxis, 0.0, kFullTurn, ratio, u16(flags)) == 0;
}

bool CGmModel::addEllipseArc(const CGmPoint& centre, const CGmVector& normal, const CGmVector& majorAxis,
                             double start, double end, double ratio, short pen)
{
    return gm_ellipse(&m_model, u16(pen), &centre, &normal, &majorAxis, start, end, ratio) == 0;
}

// With flags the polyline is written node by node; every node must land, not only the end node.
bool CGmModel::addPolyLine(const CGmPointArray& pts, short pen, int flags)
{
    const int n = pts.length();
    if (n < 2) {
        return false;
    }
    const gm_point* p = pointsOf(pts);
    // The test is made on the 16 bits that would be stored, so flags of 65536 count as none and
    // the whole polyline goes to the kernel in one call.
    if (u16(flags) == 0) {
        return gm_poly(&m_model, u16(pen), p, n) == 0;
    }
    const int before = m_model.count;
    int rc = gm_poly_startpoint(&m_model, &p[0], u16(pen));
    // Two points run this loop zero times; five points give one start, three mid and one end node.
    // The first failure stops the writing, and the nodes already appended stay in the model.
    for (int i = 1; rc == 0 && i < n - 1; ++i) {
        rc = gm_poly_midpoint(&m_model, &p[i], u16(pen));
    }
    if (rc == 0) {
        rc = gm_poly_endpoint_flags(&m_model, &p[n - 1], u16(flags));
    }
    return appended(rc, before, n);
}

// For building a polyline point by point: one start point, then the mid points, then one of the
// two end point calls. Nothing here checks that order, so the caller must keep it.
bool CGmModel::addPolyLineStartPoint(const CGmPoint& p, short pen)
{
    return gm_poly_startpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyLineMidPoint(const CGmPoint& p, short pen)
{
    return gm_poly_midpoint(&m_model, &p, u16(pen)) == 0;
}

bool CGmModel::addPolyLineEndPoint(const CGmPoint& p)
{
    return gm_poly_endpoint(&m_model, &p) == 0;
}

bool CGmModel::addPolyLineEndPointWithFlags(const CGmPoint& p, int flags)
{
    return gm_poly_endpoint_flags(&m_model, &p, u16(flags)) == 0;
}

bool CGmModel::addPolyLineRectangle(const CGmPoint& p1, const CGmPoint& p2, const CGmPoint& p3, const CGmPoint& p4,
                                    short pen)
{
    return gm_rect(&m_model, u16(pen), &p1, &p2, &p3, &p4) == 0;
}

// The kernel reports no failure for texts; a text is whole when all three of its nodes landed.
bool CGmModel::addText(const CGmPoint& pos, const CGmVector& dir, short style, short alignment, const char* text)
{
    // The count is read in its own statement, before the kernel call runs; appended reads it again
    // afterwards and compares the two.
    const int before = m_model.count;
    return appended(gm_text(&m_model, &pos, &dir, u16(style), u16(alignment), text), before, 3);
}

namespace {

// A text line appended at before is whole when its head and as many chunks as its first chunk
// counts are there. A narrow line of an empty text appends nothing, and that is no error.
bool textLineWhole(const gm_model& m, int before, bool emptyText)
{
    // An unchanged count means the kernel returned without writing a node. Only addTextLine can
    // pass true for emptyText, so a wide text line that appended nothing is reported as failed,
    // even for an empty string.
    if (m.count == before) {
        return emptyText;
    }
    // The count is tested before the node is read, which keeps the index inside the array. With 10
    // nodes before, the head takes 10 to 14 and the first chunk must be node 15, so at least 16
    // nodes are needed.
    if (m.count < before + kTextLineHead + 1 || m.nodes[before + kTextLineHead].type != GMNODE_TXTLINE_BUF) {
        return false;
    }
    // The pen of the first chunk holds the number of chunks. With 10 nodes before and a pen of 3,
    // the model must now have exactly 18 nodes; fewer means that the text was cut off.
    return m.count == before + kTextLineHead + m.nodes[before + kTextLineHead].pen;
}

} // namespace

bool CGmModel::addTextLine(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                           const char* text, const char* font, const CGmColor& c, bool b1, bool b2, bool b3)
{
    // Ten characters at height 2 give a width of 14. A null text counts as no characters and gives
    // width 0.
    const double width = height * kCharWidth * static_cast<double>(text ? std::strlen(text) : 0);
    const int before = m_model.count;
    const int rc = gm_textline(&m_model, &pos, &dir, &normal, width, height, text, b1, b2, b3, font, c.red(),
                               c.green(), c.blue());
    // Null and empty text are treated alike: for both, a call that appended nothing still counts
    // as success.
    return rc == 0 && textLineWhole(m_model, before, !text || !*text);
}

bool CGmModel::addWtextLine(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                            const wchar_t* text, const wchar_t* font, const CGmColor& c, bool b1, bool b2, bool b3)
{
    const double width = height * kCharWidth * static_cast<double>(text ? std::wcslen(text) : 0);
    const int before = m_model.count;
    const int rc = gm_wtextline(&m_model, &pos, &dir, &normal, width, height, text, b1, b2, b3, font, c.red(),
                                c.green(), c.blue());
    return rc == 0 && textLineWhole(m_model, before, false);
}

bool CGmModel::addWtextLineAf(const CGmPoint& pos, const CGmVector& dir, const CGmVector& normal, double height,
                              const wchar_t* text, const wchar_t* font, const CGmColor& c, bool b1, bool b2, bool b3,
                              short alignFlags)
{
    const double width = height * kCharWidth * static_cast<double>(text ? std::wcslen(text) : 0);
    const int before = m_model.count;
    const int rc = gm_wtextline_a(&m_model, &pos, &dir, &normal, width, height, text, b1, b2, b3, font, c.red(),
                                  c.green(), c.blue(), u16(alignFlags));
    return rc == 0 && textLineWhole(m_model, before, false);
}

// One chunk of ten characters each, at least one.
bool CGmModel::addWtextBuf(const wchar_t* s)
{
    const size_t n = s ? std::wcslen(s) : 0;
    // Adding nine before the division rounds up: 10 characters give 19 / 10 = 1 chunk, 11 give 20
    // / 10 = 2. An empty or null string is set to 1 apart, because the formula would give 0.
    const int chunks = n == 0 ? 1 : static_cast<int>((n + kWtextChunk - 1) / kWtextChunk);
    const int before = m_model.count;
    return appended(gm_wtext_buf(&m_model, s), before, chunks);
}

bool CGmModel::addConnectionPoint(short number, const CGmPoint& p, const CGmVector& dir, const CGmVector& normal,
                                  short kind, double d1, double d2, double d3)
{
    const int before = m_model.count;
    // A connection point takes four nodes, so one that was only partly written is reported as
    // false.
    return appended(gm_connection_point(&m_model, u16(number), &p, &dir, &normal, u16(kind), d1, d2, d3), before, 4);
}

bool CGmModel::addSnapPoint(snapPointCode code, const CGmPoint& p)
{
    return gm_snap_point(&m_model, u16(code), &p) == 0;
}

bool CGmModel::addFilter(int bits)
{
    return gm_filter(&m_model, u16(bits)) == 0;
}

bool CGmModel::addLayerNmb(short n)
{
    return gm_layer_nmb(&m_model, u16(n)) == 0;
}

bool CGmModel::addMaterialProperty(short kind, double a, double b, double c)
{
    return gm_material_prop(&m_model, u16(kind), a, b, c) == 0;
}

bool CGmModel::addSurfaceColor(const CGmColor& c, short percent)
{
    return gm_surface_color_rgb(&m_model, u16(percent), c.red(), c.green(), c.blue()) == 0;
}

bool CGmModel::addTextureRef(long id, const CGmColor& c, short info)
{
    const int before = m_model.count;
    // The narrowing keeps the low bits: an info of 257 is passed on as 1. The reference is
    // complete only when both of its nodes were appended.
    return appended(gm_texture_ref(&m_model, static_cast<uint32_t>(id), static_cast<uint8_t>(info), c.red(),
                                   c.green(), c.blue()),
                    before, 2);
}

bool CGmModel::addSelfhideProperties(int mode, const CGmVector& dir)
{
    return gm_selfhide_mode(&m_model, u16(mode), &dir) == 0;
}

bool CGmModel::addXref(short pen, long id, short pen2, short pen3, const CGmPoint& position,
                       const CGmVector& xDirection, const CGmVector& normal, double xLength, double yLength)
{
    const int before = m_model.count;
    return appended(gm_xref(&m_model, u16(pen), static_cast<uint32_t>(id), u16(pen2), u16(pen3), &position,
                            &xDirection, &normal, xLength, yLength),
                    before, 4);
}

bool CGmModel::addMesh(short m, short n, short pen, int flags)
{
    const short points = static_cast<short>(m * n);
    // A mesh of 3 x 4 needs 12 points. Fewer than 4 are refused because the four header values sit
    // in the nodes of the first four points. Asking for the room here makes a shortage of memory
    // fail before any node is appended.
    if (points < 4 || gm_model_prealloc(&m_model, points) != 0) {
        return false;
    }
    const CGmPoint origin;
    // The pen fields carry the header: a 3 x 4 mesh in pen 7 without flags gives the pens 7, 3, 4
    // and 0. The origin is only a filler until addMeshPoint sets the real points.
    const uint16_t header[4] = {u16(pen), u16(m), u16(n), u16(flags)};
    const int before = m_model.count;
    int rc = 0;
    for (int i = 0; rc == 0 && i < 4; ++i) {
        rc = gm_model_append_node3(&m_model, GMNODE_MESH_TMPPOINT, header[i], &origin);
    }
    return appended(rc, before, 4);
}

// The first placeholder among the last four nodes takes the point: the fourth-last becomes the
// start point, the others mid points. Without a placeholder the point is appended as a mid point.
bool CGmModel::addMeshPoint(const CGmPoint& p)
{
    // Only the last four nodes are searched, so no other node may be appended between addMesh and
    // the fourth mesh point; it would push a placeholder out of reach. The lower bound of 0 covers
    // models with fewer than four nodes.
    const int first = m_model.count >= 4 ? m_model.count - 4 : 0;
    for (int i = first; i < m_model.count; ++i) {
        gm_node& node = m_model.nodes[i];
        if (node.type == GMNODE_MESH_TMPPOINT) {
            // Filling a placeholder does not change the count, so the start position stays fixed.
            // With 10 nodes, the first call turns node 6 into the start point and the next three
            // turn 7, 8 and 9 into mid points. The pen is not assigned here, as it holds a header
            // value.
            node.type = i == m_model.count - 4 ? GMNODE_MESH_STARTPOINT : GMNODE_MESH_MIDPOINT;
            gm_node_set_point(node, p);
            return true;
        }
    }
    // From the fifth point on no placeholder is left, so the point becomes a new node with pen 0.
    return gm_model_append_node3(&m_model, GMNODE_MESH_MIDPOINT, 0, &p) == 0;
}
