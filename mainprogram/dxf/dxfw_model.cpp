// dxfw_write_model: the nodes of a node model, first to last, written as DXF entities. Each
// primitive is recognised by the type of its first node; a primitive whose nodes do not fit in the
// model is passed over node by node, so the walk never reads past the model.
#include <cmath>
#include <cstddef>
#include <string>

#include "dxfw_entities.h"
#include "dxfw_writer.h"
#include "geometry/kernel/gm_model.h"

namespace dxfw_model_detail {

// Text bytes taken from one GMNODE_TXTLINE_BUF node; longer texts continue in the following nodes.
constexpr int kTextChunk = 20;
constexpr int kFontNameChars = 22;
// A face corner with this pen hides the edge that starts at it.
constexpr int kPenInvisible = 99;
constexpr int kMeshClosedBit = 64;
// Keeps the conversion to an integer defined and 2 * m * n + 1 well within long long, however wild
// the header's values are.
constexpr double kMaxSurfaceCount = 1e6;

// One call's walk: the model, the chosen layer and the current colour.
struct Walk {
    FILE* f;
    long owner;
    const char* layer;
    int layerMode;
    int colourMode;
    // In colour mode 3 this changes during the walk with each surface colour node and holds for
    // the primitives after it; in the other modes it is fixed at the start.
    short colour;
    const gm_node* nodes;
    int count;

    // Returns 0 outside the model, so callers may look ahead without a check of their own. at()
    // has no such guard and needs fits() or a loop bound first.
    int type(int i) const { return i >= 0 && i < count ? nodes[i].type : 0; }
    gm_point at(int i) const { return gm_node_point(nodes[i]); }
    // True when the node `more` places after i still exists: with 10 nodes and i = 7, 2 fits and 3
    // does not. The sum is widened so that it cannot overflow.
    bool fits(int i, int more) const { return static_cast<long long>(i) + more < count; }

    // The layer asked for by an entity whose first node has this pen.
    std::string layerFor(int pen) const
    {
        // A null layer becomes an empty name, which the entity head writes as "0".
        if (layerMode == 1)
            return layer ? layer : "";
        char name[kDxfwLayerNameSize];
        dxfw_layer_of_number(static_cast<short>(pen), name, sizeof name);
        return name;
    }

    // These take the index of a primitive's first node and return the index at which the walk goes
    // on. The result must be greater than i, or the loop in dxfw_write_model would not end.
    int polyline(int i);
    int face(int i);
    int textLine(int i);
    int mesh(int i);
    int surface(int i);
    void meshOf(const std::string& layerName, int m, int n, bool closedN, int first, int step, int apexRepeat);
};

int Walk::polyline(int i)
{
    // Each pair of neighbouring nodes gives a separate LINE on the layer of the pair's first node,
    // so 4 points give 3 lines and may lie on several layers. The bound stops a polyline without
    // an end node at the model's last node.
    int k = i + 1;
    for (; k < count; ++k) {
        const gm_point from = at(k - 1), to = at(k);
        dxfw_line(f, owner, layerFor(nodes[k - 1].pen).c_str(), &from, &to, colour);
        if (nodes[k].type == GMNODE_PLINE_ENDPOINT)
            return k + 1;
    }
    return k;
}

int Walk::face(int i)
{
    // The third node tells the shapes apart: a midpoint there means that a fourth corner follows.
    // The caller has checked only three nodes, hence the extra fits().
    const int corners = type(i + 2) == GMNODE_PFACE_MIDPOINT && fits(i, 3) ? 4 : 3;
    gm_point p[4];
    bool hidden[4];
    for (int k = 0; k < corners; ++k) {
        p[k] = at(i + k);
        // The first corner's pen has two uses: it marks the edge here and selects the layer below.
        hidden[k] = nodes[i + k].pen == kPenInvisible;
    }
    // A triangle repeats its last corner. Edge 3 then has no length and is hidden, and the real
    // closing edge becomes edge 4, so its mark moves there. With pen 99 on the second corner the
    // flags are 2 + 4 = 6.
    if (corners == 3) {
        p[3] = p[2];
        hidden[3] = hidden[2];
        hidden[2] = true;
    }
    const int flags = (hidden[0] ? 1 : 0) + (hidden[1] ? 2 : 0) + (hidden[2] ? 4 : 0) + (hidden[3] ? 8 : 0);
    dxfw_face3d(f, owner, layerFor(nodes[i].pen).c_str(), p, flags, colour);
    return i + corners;
}

// The text of up to `max` bytes of a node's data area, ending at the first zero.
std::string nodeText(const gm_node& n, int max)
{
    // The characters lie in the bytes where other nodes keep their coordinates. A full chunk needs
    // no terminating zero, because max ends it.
    const char* data = reinterpret_cast<const char*>(&n) + offsetof(gm_node, x);
    int len = 0;
    while (len < max && data[len])
        ++len;
    return std::string(data, static_cast<size_t>(len));
}

int Walk::textLine(int i)
{
    // The nodes are position, X direction, Y direction, colour and font, then the text buffers.
    // The length of the Y direction is the text height, the colour node's pen tells whether the
    // text is UTF-8, and the font node's pen holds the alignment flags.
    const gm_point xDir = at(i + 1), yDir = at(i + 2);
    const double height = std::sqrt(yDir.x * yDir.x + yDir.y * yDir.y + yDir.z * yDir.z);
    const bool utf8 = nodes[i + 3].pen != 0;
    int align = nodes[i + 4].pen;
    std::string font = nodeText(nodes[i + 4], kFontNameChars);
    if (utf8 && !font.empty())
        font = dxfw_utf8_to_ansi(font);
    // A name starting with "*" is no style but an alignment that replaces the one from the pen.
    // Clearing the name makes dxfw_text use the default style.
    if (!font.empty() && font[0] == '*') {
        const char how = font.size() > 1 ? font[1] : '\0';
        align = how == 'C' || how == 'c' || how == 'R' || how == 'r' ? 1 : 0;
        font.clear();
    }

    // The first buffer node's pen announces how many buffers belong to the text. The loop stops
    // earlier at a node of another type or at the model's end.
    const int announced = type(i + 5) == GMNODE_TXTLINE_BUF ? nodes[i + 5].pen : 0;
    std::string text;
    int next = i + 5;
    for (int k = 0; k < announced && type(next) == GMNODE_TXTLINE_BUF; ++k, ++next)
        text += nodeText(nodes[next], kTextChunk);
    // The chunks are joined before the conversion, since a character of several bytes may be split
    // between two nodes.
    if (utf8)
        text = dxfw_utf8_to_ansi(text);

    gm_point pos = at(i);
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        dxfw_text(f, owner, "0", font.c_str(), &pos, &xDir, height, align, line.c_str());
        line.clear();
        // The next line lies one Y direction lower: with (0, 2.5, 0) and a first line at y = 100
        // the second is at 97.5. A blank line writes nothing but still moves the position.
        pos.x -= yDir.x;
        pos.y -= yDir.y;
        pos.z -= yDir.z;
    }
    // The last line has no line break to trigger its output in the loop.
    dxfw_text(f, owner, "0", font.c_str(), &pos, &xDir, height, align, line.c_str());
    return next;
}

// A mesh of m by n vertices: node first, then every step-th node; the first apexRepeat vertices all
// repeat the first node (the apex of a cone).
void Walk::meshOf(const std::string& layerName, int m, int n, bool closedN, int first, int step, int apexRepeat)
{
    const long handle = dxfw_begin_mesh(f, owner, layerName.c_str(), m, n, closedN ? 1 : 0, 0, colour);
    // Without a polyline the vertices would have no owner, so none are written.
    if (handle < 0)
        return;
    int node = first;
    for (int k = 0; k < m * n; ++k) {
        const gm_point p = at(node);
        dxfw_mesh_vertex(f, handle, &p, colour);
        // With apexRepeat 4, vertices 1 to 4 use the first node and the fifth is the first to move
        // on. With 0 the node advances after every vertex.
        if (k + 1 >= apexRepeat)
            node += step;
    }
    dxfw_seqend(f, handle, colour);
}

int Walk::mesh(int i)
{
    // The first nodes of the grid are vertices and also carry its data in their pens: the layer in
    // the first, m and n in the next two, the closing bit in the fourth.
    const int m = nodes[i + 1].pen, n = nodes[i + 2].pen;
    // The product is formed in long long so that large pens cannot overflow it. On a misfit only
    // the start node is passed over.
    if (m < 1 || n < 1 || static_cast<long long>(m) * n > count - i)
        return i + 1;
    meshOf(layerFor(nodes[i].pen), m, n, (nodes[i + 3].pen & kMeshClosedBit) != 0, i, 1, 0);
    return i + m * n;
}

// Surface headers carry their counts in x and y; counts that are not positive, not numbers or whose
// nodes do not fit in the model make no mesh, and the header alone is passed over.
int Walk::surface(int i)
{
    const int kind = nodes[i].pen;
    // The 0.1 keeps a count stored slightly too low from being cut to the next smaller one: 3.9999
    // gives 4. A NaN fails the comparisons below.
    const double fm = nodes[i].x + 0.1, fn = nodes[i].y + 0.1;
    // The header's pen holds the surface kind, not a layer number, so no layer can be looked up
    // from it.
    const std::string layerName = layer && *layer ? layer : "0";
    const bool nOk = fn >= 1 && fn < kMaxSurfaceCount;
    const bool mOk = fm >= 1 && fm < kMaxSurfaceCount;
    const long long m = mOk ? static_cast<long long>(fm) : 0, n = nOk ? static_cast<long long>(fn) : 0;
    const long long left = count - i;
    // The vertices are every second node from i + 2. For m = 3 and n = 4 they are i + 2 to i + 24,
    // which needs 25 nodes, and the walk goes on at i + 25. The even kinds are closed in N.
    if ((kind == 1 || kind == 2) && mOk && nOk && 2 * m * n + 1 <= left) {
        meshOf(layerName, static_cast<int>(m), static_cast<int>(n), kind == 2, i + 2, 2, 0);
        return i + static_cast<int>(2 * m * n + 1);
    }
    // Here the vertices are adjacent: 3 by 4 uses i + 2 to i + 13 and goes on at i + 14.
    if ((kind == 3 || kind == 4) && mOk && nOk && m * n + 2 <= left) {
        meshOf(layerName, static_cast<int>(m), static_cast<int>(n), kind == 4, i + 2, 1, 0);
        return i + static_cast<int>(m * n + 2);
    }
    // A cone becomes two rows: the apex n times, then the n nodes of the rim. For n = 8 the apex
    // is i + 2, the rim i + 3 to i + 10, and m is not used.
    if ((kind == 5 || kind == 6) && nOk && n + 3 <= left) {
        meshOf(layerName, 2, static_cast<int>(n), kind == 6, i + 2, 1, static_cast<int>(n));
        return i + static_cast<int>(n + 3);
    }
    return i + 1;
}

} // namespace dxfw_model_detail

int dxfw_write_model(FILE* f, long owner, const char* layer, int layerMode, short colour, int colourMode,
                     const gm_model* model)
{
    if (!f)
        return -1;
    if (!model || !model->nodes || model->count < 1)
        return std::ferror(f) ? -1 : 0;
    dxfw_model_detail::Walk w{f, owner, layer, layerMode, colourMode, 256, model->nodes, model->count};
    // In mode 3 the walk starts by layer, which holds until the first surface colour node.
    w.colour = colourMode == 1 ? 0 : (colourMode == 2 ? colour : 256);
    int i = 0;
    while (i < w.count) {
        const gm_node& n = w.nodes[i];
        switch (n.type) {
        case GMNODE_SURFACE_COLOR:
            if (colourMode == 3)
                w.colour = static_cast<short>(dxfw_nearest_aci(static_cast<int>(n.x), static_cast<int>(n.y),
                                                               static_cast<int>(n.z)));
            ++i;
            break;
        case GMNODE_PLINE_STARTPOINT:
            i = w.polyline(i);
            break;
        case GMNODE_CIRCLE_CENTER:
            // A circle takes three nodes: centre, normal and one with the radius in x.
            if (!w.fits(i, 2)) {
                ++i;
                break;
            }
            {
                const gm_point c = w.at(i), normal = w.at(i + 1);
                dxfw_circle(f, owner, w.layerFor(n.pen).c_str(), &c, &normal, w.nodes[i + 2].x, w.colour);
            }
            i += 3;
            break;
        case GMNODE_TXTLINE_POS:
            i = w.fits(i, 5) ? w.textLine(i) : i + 1;
            break;
        case GMNODE_ARC_CENTER:
            if (!w.fits(i, 3)) {
                ++i;
                break;
            }
            {
                // The fourth node is no point: z holds the axis ratio, x the start and y the end
                // parameter.
                const gm_point c = w.at(i), normal = w.at(i + 1), major = w.at(i + 2), par = w.at(i + 3);
                dxfw_ellipse(f, owner, w.layerFor(n.pen).c_str(), &c, &normal, &major, par.z, par.x, par.y,
                             w.colour);
            }
            i += 4;
            break;
        case GMNODE_PFACE_STARTPOINT:
            i = w.fits(i, 2) ? w.face(i) : i + 1;
            break;
        case GMNODE_MESH_STARTPOINT:
            // Four nodes are required even for smaller grids, because mesh() reads the closing bit
            // from the fourth.
            i = w.fits(i, 3) ? w.mesh(i) : i + 1;
            break;
        case GMNODE_SURFACE_HEADER:
            i = w.surface(i);
            break;
        // The remaining nodes of a primitive that was passed over also end here, one at a time.
        default:
            ++i;
            break;
        }
    }
    // The results of the single entities can be ignored above, as the stream remembers a failure.
    return std::ferror(f) ? -1 : 0;
}
