// X3D scenes of a model: see qm_x3d_writer.h.
#include "model/export/qm_x3d_writer.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_buffer.h"
#include "base/byte_buffer_array.h"
#include "base/byte_stream.h"
#include "base/ch_buffer.h"
#include "geometry/classes/gm_coord_system.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/kernel/gm_point_vector.h"
#include "geometry/polygon/gm_model_box.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_model.h"
#include "model/picture/qm_picture.h"

// The viewer's files as the npm package x3dom 1.8.3 holds them, served unchanged by the CDN.
const char* const QM_X3D_VIEWER_CSS = "https://cdn.jsdelivr.net/npm/x3dom@1.8.3/x3dom.css";
// The browser compares the loaded file with this hash and refuses it when they differ, so the
// address and its hash have to be changed together.
const char* const QM_X3D_VIEWER_CSS_SRI = "sha384-rVRMZrgMA6SaDQGaoPcnpA+ILV3OYdc3yMT3eg08bxgtM9OowE4X8gd4AlKOYNl2";
const char* const QM_X3D_VIEWER_JS = "https://cdn.jsdelivr.net/npm/x3dom@1.8.3/x3dom.js";
const char* const QM_X3D_VIEWER_JS_SRI = "sha384-w8ORWjdI7HWkA1nJ1+2+fC+tGuvNaL+vnbcMsCCG5HkvwKXgEgdGBx1uqh2wVuri";

namespace qm_x3d_writer_detail {

// Counts attempts, including those that yield no image. It is shared by the whole process, and
// being atomic it loses no count when scenes are written on several threads.
std::atomic<long> encodings{0};

constexpr int kSurfaceFlags = GM_GEN_SEGMENTS_32;
constexpr uint16_t kTransparencyProp = 6;

// The materials of the model and its sub-models; the texture bytes stay the models'.
struct MaterialList {
    // The destructor frees the array, so copying is ruled out: two lists would free the same
    // items.
    qdarray items;
    MaterialList() { qdarray_init(&items, sizeof(qm_material)); }
    ~MaterialList() { qdarray_free(&items); }
    MaterialList(const MaterialList&) = delete;
    MaterialList& operator=(const MaterialList&) = delete;
};

// The look in force at the current node. The walk changes it at colour, texture and property nodes
// and reads it when a shape is written, so a shape before the first colour node comes out
// mid-grey. Colours, shininess s and transparency t run from 0 to 1; text points into the texture
// list and is not owned.
struct Appearance {
    double r = 0.5, g = 0.5, b = 0.5, s = 0.5, t = 0.0;
    uint32_t texture = 0;
    const unsigned char* text = nullptr;
    long textLen = 0;
};

// One walk over the working model.
struct SceneWriter {
    // The struct is filled by position in writeHead and qm_x3d_write_shapes, so the order of these
    // members must match both. The stream, materials, textures and nodes are borrowed and have to
    // outlive the writer.
    CByteStream& out;
    const qdarray* materials;
    const CByteBufferArray& textures;
    const gm_node* nodes;
    int count;
    Appearance app;
    bool ok = true;

    // The write stands before "&& ok", so it is still attempted after an earlier failure, while ok
    // stays false once it has become false.
    void put(const char* text) { ok = out.writeTxt(text) && ok; }
    template <typename... A>
    void fmt(const char* format, A... args)
    {
        ok = out.writeFmt(format, args...) && ok;
    }
    gm_point point(int i) const { return gm_node_point(nodes[i]); }

    // Number 0 switches the texture off. A number with no stored element keeps its value but has
    // no text: the shapes then still get texture coordinates, just no image.
    void setTexture(uint32_t number)
    {
        app.texture = number;
        app.text = nullptr;
        app.textLen = 0;
        if (number > 0) {
            long len = 0;
            const unsigned char* text = textures.findId(static_cast<long>(number), len);
            if (text) {
                app.text = text;
                app.textLen = len;
            }
        }
    }
    // Node coordinates carry the colour as 0 to 255, so 255 gives 1.0 and 51 gives 0.2.
    // Transparency goes back to opaque here, which is why a transparency node takes effect only
    // after the colour it belongs to.
    void colourOf(const gm_node& n, double shininess)
    {
        app.r = n.x / 255.0;
        app.g = n.y / 255.0;
        app.b = n.z / 255.0;
        app.s = shininess;
        app.t = 0.0;
    }
    void appearance(bool withTexture)
    {
        put(" <Appearance>\n");
        fmt("  <Material ambientIntensity=\"%0.6lf\" diffuseColor=\"%0.2lf %0.2lf %0.2lf\" specularColor=\"%0.2lf "
            "%0.2lf %0.2lf\" shininess=\"%0.2lf\" transparency=\"%0.2lf\"></Material>\n",
            1.0, app.r, app.g, app.b, app.s, app.s, app.s, app.s, app.t);
        // Meshes pass false because they write no texture coordinates.
        if (withTexture && app.text) {
            ok = out.write(app.text, app.textLen) && ok;
        }
        put(" </Appearance>\n");
    }
    // Leaves the coordIndex attribute open: the caller writes the indices and then closes the
    // quote and the tag. With solid false both sides of a face are shown, and the crease angle of
    // 1.5 radians, about 86 degrees, shades flatter edges smoothly.
    void faceSetHead() { put(" <IndexedFaceSet solid=\"false\" creaseAngle=\"1.5\"\n  coordIndex=\""); }
    // The indices already written count from 0 in this list, so the points must come in the order
    // in which they were numbered.
    void coordinates(const std::vector<gm_point>& pts)
    {
        put("  <Coordinate point=\"");
        for (const gm_point& p : pts) {
            fmt("%0.6lf %0.6lf %0.6lf ", p.x, p.y, p.z);
        }
        put("\">\n  </Coordinate>\n");
    }
    // No separate texture index is written, so X3D applies coordIndex to this list too; it needs
    // one pair for each coordinate, in the same order.
    void textureCoordinates(const std::vector<gm_point>& uv)
    {
        put("  <TextureCoordinate point=\"");
        for (const gm_point& p : uv) {
            fmt("%0.6lf %0.6lf ", p.x, p.y);
        }
        put("\">\n  </TextureCoordinate>\n");
    }
    // (u, v) of every point in the plane system at origin with X axis x and normal z, scaled by the
    // texture factors of the two sizes.
    std::vector<gm_point> planeTexture(const std::vector<gm_point>& pts, const gm_point& origin, const gm_point& x,
                                       const gm_point& z, double sizeU, double sizeV) const
    {
        double su = 1.0, sv = 1.0;
        qm_x3d_texture_scale(materials, app.texture, sizeU, sizeV, &su, &sv);
        gm_cs cs;
        // The Y axis is left to the system to derive from x and z. Both axes are then read back
        // and given the lengths su and sv, so that one transformation yields coordinates that are
        // already scaled.
        gm_cs_init(&cs, &origin, &x, nullptr, &z);
        gm_point ax, ay;
        gm_cs_get_x(&cs, &ax);
        gm_cs_get_y(&cs, &ay);
        gm_vector_set_len(&ax, su);
        gm_vector_set_len(&ay, sv);
        gm_cs_set_x(&cs, &ax);
        gm_cs_set_y(&cs, &ay);
        std::vector<gm_point> uv;
        for (const gm_point& p : pts) {
            gm_point local;
            gm_point_trans_to_cs(&p, &cs, &local);
            uv.push_back(local);
        }
        return uv;
    }

    void gridSurface(int h, int A, int B, bool closed);
    void pointGrid(int h, int A, int B, bool closed);
    void fan(int h, int B, bool closed);
    int surface(int h);
    int mesh(int i);
    void walk();
};

double distanceOf(const gm_point& a, const gm_point& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Writes A rows of B points. Each point takes two nodes and its position is in the second, so row
// r, column c lies at h + 2 + 2 * (r * B + c). A capped first or last row shrinks to a single
// vertex, which shifts the numbering: r * B + c is then no longer the vertex index, and each
// vertex keeps its row and column for the texture.
void SceneWriter::gridSurface(int h, int A, int B, bool closed)
{
    struct Vertex {
        gm_point p;
        int row, col;
    };
    // Cap bits are read only with more than two rows: 1 for the start, 2 for the end. With two
    // rows and both caps no ring would remain between the tips.
    const uint16_t caps = A > 2 ? nodes[h + 1].pen : 0;
    const bool startCap = (caps & 0x01) != 0, endCap = (caps & 0x02) != 0;
    auto at = [&](int r, int c) { return point(h + 2 + 2 * (r * B + c)); };
    std::vector<Vertex> v;
    int row = 0, p = 0;
    // Vertex 0 is the tip and the ring of row 1 takes 1 to B. With B = 4 the triangles are 0 1 2,
    // 0 2 3 and 0 3 4, and a closed surface adds 0 4 1.
    if (startCap) {
        v.push_back({at(0, 0), 0, 0});
        for (int c = 1; c <= B - 1; ++c) {
            fmt("0 %d %d -1 ", c, c + 1);
        }
        if (closed) {
            fmt("0 %d 1 -1 ", B);
        }
        p = 1;
        row = 1;
    }
    for (int c = 0; c < B; ++c) {
        v.push_back({at(row, c), row, c});
    }
    // An end cap keeps its row out of the loop, since it becomes one vertex afterwards.
    const int lastRow = endCap ? A - 2 : A - 1;
    for (int r = row + 1; r <= lastRow; ++r) {
        // p is the first vertex of the previous row and q that of the row about to be added, so q
        // must be read before the row is appended. Without caps and with B = 3, the first quad is
        // 0 3 4 1.
        const int q = static_cast<int>(v.size());
        for (int c = 0; c <= B - 2; ++c) {
            fmt("%d %d %d %d -1 ", p + c, q + c, q + c + 1, p + c + 1);
        }
        if (closed) {
            fmt("%d %d %d %d -1 ", p + B - 1, q + B - 1, q, p);
        }
        for (int c = 0; c < B; ++c) {
            v.push_back({at(r, c), r, c});
        }
        p = q;
    }
    if (endCap) {
        // The index of the tip is taken before the tip is appended; nothing is added in between,
        // so the triangles can already name it.
        const int e = static_cast<int>(v.size());
        for (int c = 0; c <= B - 2; ++c) {
            fmt("%d %d %d -1 ", p + c, e, p + c + 1);
        }
        if (closed) {
            fmt("%d %d %d -1 ", p + B - 1, e, p);
        }
        v.push_back({at(A - 1, 0), A - 1, 0});
    }
    put("\">\n");
    std::vector<gm_point> pts;
    for (const Vertex& x : v) {
        pts.push_back(x.p);
    }
    coordinates(pts);
    if (app.texture >= 1) {
        const int n = static_cast<int>(v.size());
        // k is the first vertex of the middle row, whose spacing stands for the whole surface.
        // With A = 5 and B = 8 it is 16; a start cap has one vertex instead of eight, so k becomes
        // 16 - 7 = 9.
        int k = (A > 2 ? A / 2 : 0) * B;
        if (startCap) {
            k -= B - 1;
        }
        // An index outside the list gives distance 0 instead of reading past the vertices.
        auto dist = [&](int a, int b) { return a >= 0 && b >= 0 && a < n && b < n ? distanceOf(v[a].p, v[b].p) : 0.0; };
        const double rowStep = dist(k, k + B);
        // Three or four rows with an end cap have no vertex k + B + 1 beside the cap: the column
        // step is then taken in row k itself.
        const bool capBeside = endCap && k + B == n - 1;
        const double colStep = capBeside ? dist(k, k + 1) : dist(k + B, k + B + 1);
        double su = 1.0, sv = 1.0;
        qm_x3d_texture_scale(materials, app.texture, colStep, rowStep, &su, &sv);
        std::vector<gm_point> uv;
        for (const Vertex& x : v) {
            // The texture is laid out by row and column rather than by true position: u grows with
            // the column and v falls with the row, both in the steps measured above.
            uv.push_back({x.col * colStep * su, -x.row * rowStep * sv, 0});
        }
        textureCoordinates(uv);
    }
}

// Here each point is a single node from h + 2 on, and the node at h + 1 is the normal used for the
// texture. There are no caps, so the vertex index is simply r * B + c.
void SceneWriter::pointGrid(int h, int A, int B, bool closed)
{
    for (int r = 0; r <= A - 2; ++r) {
        for (int c = 0; c <= B - 2; ++c) {
            fmt("%d %d %d %d -1 ", r * B + c, (r + 1) * B + c, (r + 1) * B + c + 1, r * B + c + 1);
        }
        if (closed) {
            fmt("%d %d %d %d -1 ", r * B + B - 1, (r + 1) * B + B - 1, (r + 1) * B, r * B);
        }
    }
    put("\">\n");
    std::vector<gm_point> pts;
    for (int i = 0; i < A * B; ++i) {
        pts.push_back(point(h + 2 + i));
    }
    coordinates(pts);
    if (app.texture >= 1 && pts.size() >= 2) {
        // The first two points give the direction of u. When they coincide there is no such
        // direction, and the shape is written without texture coordinates.
        gm_point x;
        const double L = gm_unitvector_build(&pts[0], &pts[1], &x);
        if (L > 1e-6) {
            // A grid of one row has no point B, so its row step is 0.
            const double rowStep = static_cast<int>(pts.size()) > B ? distanceOf(pts[0], pts[B]) : 0.0;
            textureCoordinates(planeTexture(pts, pts[0], x, point(h + 1), L, rowStep));
        }
    }
}

// Vertex 0 is the centre and 1 to B are the rim, which makes B + 1 points after the header and the
// normal.
void SceneWriter::fan(int h, int B, bool closed)
{
    for (int i = 1; i <= B - 1; ++i) {
        fmt("0 %d %d -1 ", i, i + 1);
    }
    if (closed) {
        fmt("0 %d 1 -1", B);
    }
    put("\">\n");
    std::vector<gm_point> pts;
    for (int i = 0; i <= B; ++i) {
        pts.push_back(point(h + 2 + i));
    }
    coordinates(pts);
    if (app.texture >= 1 && pts.size() >= 2) {
        gm_point x;
        // Twice the distance from the centre to the first rim point is the diameter. An image
        // stretched once over it reaches u = 0.5 at that rim point.
        const double D = 2 * gm_unitvector_build(&pts[0], &pts[1], &x);
        if (D > 1e-6) {
            textureCoordinates(planeTexture(pts, pts[0], x, point(h + 1), D, D));
        }
    }
}

// The surface at h; returns the nodes it consumes.
int SceneWriter::surface(int h)
{
    const gm_node& head = nodes[h];
    const int kind = head.pen;
    // The counts are stored as doubles; adding 0.1 before rounding down turns 3.95 into 4 instead
    // of 3.
    const int64_t A = static_cast<int64_t>(std::floor(head.x + 0.1));
    const int64_t B = static_cast<int64_t>(std::floor(head.y + 0.1));
    int64_t consumed = 1;
    // The bound of 1e9 keeps 2 * A * B at about 2e18, within the range of 64 bits. Beyond it the
    // surface counts as its header alone.
    if (std::isfinite(head.x) && std::isfinite(head.y) && std::fabs(head.x) < 1e9 && std::fabs(head.y) < 1e9) {
        if (kind == 1 || kind == 2) {
            consumed = 2 * A * B + 1;
        } else if (kind == 3 || kind == 4) {
            consumed = A * B + 2;
        } else if (kind == 5 || kind == 6) {
            consumed = B + 3;
        }
    }
    // Counts that name no node (negative or zero) move on by the header alone.
    if (consumed < 1) {
        return 1;
    }
    // A surface that needs more nodes than remain is not drawn, and returning the remainder ends
    // the walk. An unknown kind skips just its header.
    if (consumed > count - h || kind < 1 || kind > 6) {
        return static_cast<int>(consumed > count - h ? count - h : consumed);
    }
    put("<Shape>\n");
    appearance(true);
    faceSetHead();
    // The even kinds join the last column, or the last rim point, back to the first.
    const bool closed = kind % 2 == 0;
    if (kind <= 2) {
        gridSurface(h, static_cast<int>(A), static_cast<int>(B), closed);
    } else if (kind <= 4) {
        pointGrid(h, static_cast<int>(A), static_cast<int>(B), closed);
    } else {
        fan(h, static_cast<int>(B), closed);
    }
    put(" </IndexedFaceSet>\n</Shape>\n\n");
    return static_cast<int>(consumed);
}

// The mesh at i; returns the nodes it consumes.
int SceneWriter::mesh(int i)
{
    // The two sizes sit in the pen fields of the second and third node, while these nodes are also
    // points of the mesh: its M * N points start at i itself.
    const int M = static_cast<int16_t>(nodes[i + 1].pen), N = static_cast<int16_t>(nodes[i + 2].pen);
    const int64_t MN = static_cast<int64_t>(M) * N;
    // Returning 1 for an empty size keeps the walk moving.
    if (MN < 1) {
        return 1;
    }
    // A single row or column has no faces, so its nodes are skipped without a shape; so is a mesh
    // that reaches past the end.
    if (M < 2 || N < 2 || i > count - MN) {
        return static_cast<int>(MN > count - i ? count - i : MN);
    }
    put("<Shape>\n");
    appearance(false);
    faceSetHead();
    for (int r = 0; r <= M - 2; ++r) {
        for (int c = 1; c <= N - 1; ++c) {
            // With N = 3 the first face is 0 1 4 3.
            fmt("%d %d %d %d -1 ", r * N + c - 1, r * N + c, (r + 1) * N + c, (r + 1) * N + c - 1);
        }
    }
    put("\">\n  <Coordinate point=\"");
    for (int k = 0; k < M * N; ++k) {
        const gm_point p = point(i + k);
        fmt(k + 1 < M * N ? "%0.6lf %0.6lf %0.6lf " : "%0.6lf %0.6lf %0.6lf", p.x, p.y, p.z);
    }
    put("\">\n  </Coordinate>\n </IndexedFaceSet>\n</Shape>\n\n");
    return static_cast<int>(MN);
}

// Goes through the nodes once: colour, texture and property nodes change app, and surfaces and
// meshes are written with what app holds at that point. Each case moves i forward by at least one
// node, so the loop ends.
void SceneWriter::walk()
{
    for (int i = 0; i < count;) {
        const gm_node& n = nodes[i];
        switch (n.type) {
        case GMNODE_SURFACE_COLOR:
            colourOf(n, static_cast<int16_t>(n.pen) / 100.0);
            setTexture(0);
            ++i;
            break;
        case GMNODE_TEXTURE_INFO:
            // The high byte of pen is the shininess in percent and the low byte the texture
            // number: 0x3202 gives 0.5 and texture 2.
            colourOf(n, (n.pen >> 8) / 100.0);
            setTexture(n.pen & 0xFF);
            ++i;
            break;
        case GMNODE_TEXTURE_ID: {
            // The colour is in the following node; without it the walk stops.
            if (i + 1 >= count) {
                return;
            }
            uint32_t number;
            // The number is stored as raw bits in the first four bytes of x, so it is copied and
            // not converted from a double. This carries numbers above 255, which the low byte of
            // pen cannot hold.
            std::memcpy(&number, reinterpret_cast<const char*>(&n) + offsetof(gm_node, x), sizeof number);
            colourOf(nodes[i + 1], (nodes[i + 1].pen >> 8) / 100.0);
            setTexture(number);
            i += 2;
            break;
        }
        case GMNODE_MATERIAL_PROP:
            if (n.pen == kTransparencyProp) {
                // Given in percent, so 30 becomes 0.3; it holds until the next colour node.
                app.t = n.x / 100.0;
            }
            ++i;
            break;
        case GMNODE_MESH_STARTPOINT:
            // The smallest mesh, 2 by 2, has four nodes. Requiring three more after this one also
            // makes the two size nodes readable.
            i += count - 1 - i >= 3 ? mesh(i) : 1;
            break;
        case GMNODE_SURFACE_HEADER:
            i += surface(i);
            break;
        // An arc takes four nodes and a circle three. They are stepped over whole, so that their
        // points are not taken for nodes of another type.
        case GMNODE_ARC_CENTER:
            i += 4;
            break;
        case GMNODE_CIRCLE_CENTER:
            i += 3;
            break;
        default:
            ++i;
            break;
        }
    }
}

// The texture elements of the materials, by texture number; each texture is encoded once.
void collectTextures(const qdarray& materials, CByteBufferArray& textures)
{
    const qm_material* mats = static_cast<const qm_material*>(materials.items);
    for (int i = 0; i < materials.count; ++i) {
        const qm_material& mat = mats[i];
        // The first material that yields an image for a number supplies it. A failed encoding
        // stores nothing, so a later material with the same number is still tried.
        if (!mat.texture || mat.texture_len < 1 || textures.indexOf(static_cast<long>(mat.texture_number)) >= 0) {
            continue;
        }
        CByteBuffer png;
        ++encodings;
        if (qm_material_png(&mat, &png) != 1 || png.dataLen() < 1) {
            continue;
        }
        CChBuffer base64;
        if (!png.writeBase64(base64)) {
            continue;
        }
        // The image is embedded as a data URL, so the scene needs no picture files beside it.
        std::string text = "  <ImageTexture url=\"data:image/png;base64,";
        text += base64.text();
        text += "\"></ImageTexture>\n";
        textures.append(text.data(), static_cast<long>(mat.texture_number), static_cast<long>(text.size()));
    }
}

void writeHead(CByteStream& out, int html, int width, int height, const gm_point& pos, const CGmVector& axis,
               double angle)
{
    CByteBufferArray noTextures;
    // Serves only for put and fmt here, so it gets no nodes and no materials.
    SceneWriter w{out, nullptr, noTextures, nullptr, 0, Appearance()};
    if (html) {
        w.put("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n"
              "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\n"
              "<title>Pyrrin/x3d</title>\n");
        w.fmt("<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\" integrity=\"%s\" crossorigin=\"anonymous\">\n",
              QM_X3D_VIEWER_CSS, QM_X3D_VIEWER_CSS_SRI);
        w.fmt("<script type=\"text/javascript\" src=\"%s\" integrity=\"%s\" crossorigin=\"anonymous\"></script>\n",
              QM_X3D_VIEWER_JS, QM_X3D_VIEWER_JS_SRI);
        w.put("</head>\n\n<body>\n");
    }
    w.put("<X3D");
    // A width or height of 0 or less is left out, and the viewer or its page then decides the
    // size.
    if (width > 0) {
        w.fmt(" width=\"%dpx\"", width);
    }
    if (height > 0) {
        w.fmt(" height=\"%dpx\"", height);
    }
    w.put(">\n<Scene>\n");
    w.fmt("<Viewpoint position=\"%0.2lf %0.2lf %0.2lf\"", pos.x, pos.y, pos.z);
    // X3D takes the orientation as an axis and an angle in radians; the field of view of 0.5
    // radians is about 29 degrees.
    w.fmt(" orientation=\"%0.2lf %0.2lf %0.2lf %0.2lf\"", axis.x, axis.y, axis.z, angle);
    w.put(" fieldOfView=\"0.5\"></Viewpoint>\n");
}

// Clears the output and checks the handle: the model, or null when either is missing.
pyrrin_datatype* startScene(pyrrin_datatype* h, CByteStream* out)
{
    if (out) {
        out->reset();
    }
    return out ? qm_checked(h) : nullptr;
}

} // namespace qm_x3d_writer_detail

// Writes only the shapes, with no head or closing tags. Without materials the surfaces keep their
// colours but get no images. Returns -1 for a missing model or output and -2 when a write failed.
int qm_x3d_write_shapes(const gm_model* surfaceModel, const qdarray* materials, CByteStream* out)
{
    using namespace qm_x3d_writer_detail;
    if (!surfaceModel || !out) {
        return -1;
    }
    // Has to live until the walk is over, because the current appearance points into it.
    CByteBufferArray textures;
    if (materials) {
        collectTextures(*materials, textures);
    }
    SceneWriter w{*out, materials, textures, surfaceModel->nodes, surfaceModel->count, Appearance()};
    w.walk();
    return w.ok ? 0 : -2;
}

long qm_x3d_texture_encodings(void)
{
    return qm_x3d_writer_detail::encodings.load();
}

// Finds the factors that turn lengths on a surface into texture coordinates, where 1 is one image.
// They stay 1 when no material has the number, or when no mapping bit applies and the image size
// is at least 0.001.
void qm_x3d_texture_scale(const qdarray* materials, uint32_t textureNumber, double sizeU, double sizeV, double* su,
                          double* sv)
{
    *su = 1.0;
    *sv = 1.0;
    const qm_material* mat = nullptr;
    for (int i = 0; materials && i < materials->count; ++i) {
        const qm_material* m = static_cast<const qm_material*>(materials->items) + i;
        if (m->texture_number == textureNumber) {
            mat = m;
            break;
        }
    }
    if (!mat) {
        return;
    }
    const double w = mat->scale_u, h = mat->scale_v;
    const uint16_t map = mat->mapping;
    // A whole number of images covering the size, at least one.
    auto whole = [](double size, double image) {
        // For a size of 2.5 and an image of 1, three images are needed, so the factor is 3 / 2.5 =
        // 1.2 and the far edge lands exactly on 3.
        double n = std::ceil(size / image);
        if (n < 0.99) {
            n = 1;
        }
        return n / size;
    };
    // One image is stretched over the whole size. An image width below 0.001 also ends up here,
    // which keeps it out of the divisions further down.
    if ((map & 0x04) || w < 0.001) {
        if (sizeU > 0.0001) {
            *su = 1.0 / sizeU;
        }
    } else if (map & 0x01) {
        *su = 1.0 / w;
    } else if (map & 0x02) {
        *su = sizeU > 0.0001 ? whole(sizeU, w) : 1.0 / w;
    }
    // Takes over the factor of u, so su has to be settled first.
    if (map & 0x40) {
        *sv = *su;
    } else if ((map & 0x20) || h < 0.001) {
        if (sizeV > 0.0001) {
            *sv = 1.0 / sizeV;
        }
    } else if (map & 0x08) {
        *sv = 1.0 / h;
    } else if (map & 0x10) {
        *sv = sizeV > 0.0001 ? whole(sizeV, h) : 1.0 / h;
    }
}

int qm_x3d_write_stream(pyrrin_datatype* h, const gm_model* picture, CByteStream* out, int html, int width,
                        int height)
{
    using namespace qm_x3d_writer_detail;
    pyrrin_datatype* m = startScene(h, out);
    if (!m) {
        return -1;
    }
    if (!picture || picture->count < 1) {
        return -3;
    }
    CGmModel workOwner;
    gm_model* work = workOwner;
    // The work is done on a new model, so the caller's picture is neither moved nor changed.
    gm_model_create_surfacemodel(picture, work, kSurfaceFlags);
    if (work->count < 1) {
        return -4;
    }
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    gm_model_get_bounding_box(work, &lo, &hi);
    // Puts the centre of the box at the origin, the point the camera is aimed at. lo and hi keep
    // the old position; from here on only the distance between them is used.
    gm_model_move(work, -(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, -(lo.z + hi.z) / 2);

    gm_point pos{m->viewpoint[0], m->viewpoint[1], m->viewpoint[2]};
    if (gm_vector_get_len(&pos) < 0.01) {
        pos = {-1, -1, 0.5};
    }
    // The viewpoint counts as a direction only. The camera stands two box diagonals away: a box of
    // 3 by 4 by 12 has a diagonal of 13, so the distance is 26. At that distance the field of view
    // covers about half a diagonal on either side of the centre.
    gm_vector_set_len(&pos, 2 * distanceOf(lo, hi));
    gm_point dir, up;
    gm_vector_negacopy(&dir, &pos);
    gm_vector_normalize(&dir);
    // Near the vertical the up direction is built from the X axis instead: looking straight down,
    // (1, 0, 0) x (0, 0, -1) gives (0, 1, 0), so Y points up in the image.
    if (dir.z < -0.999 || dir.z > 0.999) {
        const gm_point xAxis{1, 0, 0};
        gm_vector_crossproduct_normalized(&xAxis, &dir, &up);
    } else {
        gm_vector_default_normal(&dir, &up);
    }
    CGmVector axis;
    double angle = 0;
    // An X3D camera looks along -Z with Y up until it is turned, so this is the rotation from that
    // pose to dir and up.
    CGmCoordSystem::buildRotationAxisAndAngle(CGmVector(0, 0, -1), CGmVector(0, 1, 0), CGmVector(dir), CGmVector(up),
                                              axis, angle);

    MaterialList materials;
    qm_model_collect_materials(m, &materials.items);
    writeHead(*out, html, width, height, pos, axis, angle);
    bool ok = qm_x3d_write_shapes(work, &materials.items, out) == 0;
    ok = out->writeTxt("</Scene>\n</X3D>\n") && ok;
    if (html) {
        ok = out->writeTxt("</body>\n</html>\n") && ok;
    }
    // The output is emptied after a failed write, so a caller never receives half a scene with the
    // -2.
    if (!ok) {
        out->reset();
        return -2;
    }
    return 0;
}

int qm_x3d_write_model(pyrrin_datatype* h, CByteStream* out, int html, int width, int height)
{
    using namespace qm_x3d_writer_detail;
    pyrrin_datatype* m = startScene(h, out);
    if (!m) {
        return -1;
    }
    CGmModel pictureOwner;
    gm_model* picture = pictureOwner;
    // An empty picture counts as a failure, with the same -3 as one that could not be built.
    if (qm_build_picture(m, picture, 0, 0, 0) != 0 || picture->count < 1) {
        return -3;
    }
    return qm_x3d_write_stream(m, picture, out, html, width, height);
}

int qm_x3d_write_file(pyrrin_datatype* h, const wchar_t* folder, const wchar_t* name, int html, int width,
                      int height)
{
    if (!folder || !*folder || !name || !*name) {
        return -1;
    }
    // The scene is completed in memory first, so a failed export does not touch an existing file.
    CByteStream scene;
    const int rc = qm_x3d_write_model(h, &scene, html, width, height);
    if (rc != 0) {
        return rc;
    }
    std::wstring path = folder;
    path += L"\\";
    path += name;
    // The name comes without an extension: folder "out", name "roof" and html 1 give
    // out\roof.html.
    path += html ? L".html" : L".x3d";
    return scene.writeToFile(path.c_str()) ? 0 : -1;
}

int qm_write_x3d(pyrrin_datatype* h, const wchar_t* folder, const wchar_t* name, int html, int width, int height)
{
    if (!qm_checked(h)) {
        return -1;
    }
    return qm_x3d_write_file(h, folder, name, html, width, height);
}
