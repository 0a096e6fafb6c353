// CGmDxf::writeGmModel: the nodes of a node model written as DXF entities.
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/wsz.h"
#include "geometry/dxf/gm_dxf.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

// Walks the node array of a model once, front to back, and writes what it finds through the entity
// methods of CGmDxf. The main loop picks a handler by the type of the current node; the handler
// reads the group that starts there and returns the index at which the walk goes on. That index
// must lie beyond the one passed in, or the walk would not end. Layer and colour nodes change the
// state of the walk and so affect only the entities after them.
constexpr int kTextChunkBytes = 20;
constexpr int kFontNameBytes = 23;
constexpr unsigned kDimTextChars = 100;
constexpr int kDimTextBytes = 199;

// Up to max bytes of the node's data area, ending at the first zero.
std::string nodeBytes(const gm_node& n, int max)
{
    const char* data = reinterpret_cast<const char*>(&n) + offsetof(gm_node, x);
    size_t len = 0;
    // A full chunk has no closing zero, so max is what ends the read there.
    while (len < static_cast<size_t>(max) && data[len])
        ++len;
    return std::string(data, len);
}

// UTF-8 text in the system code page; characters it lacks become its default character.
std::string utf8ToSystem(const std::string& utf8)
{
    if (utf8.empty())
        return utf8;
    // The first call only measures, the second fills the buffer. Lengths are passed explicitly, so
    // no terminator is counted or stored. If measuring fails, the result is an empty string.
    int nw = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (nw < 1)
        return std::string();
    std::wstring wide(static_cast<size_t>(nw), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], nw);
    int nb = WideCharToMultiByte(CP_ACP, 0, wide.data(), nw, nullptr, 0, nullptr, nullptr);
    if (nb < 1)
        return std::string();
    std::string out(static_cast<size_t>(nb), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), nw, &out[0], nb, nullptr, nullptr);
    return out;
}

} // namespace

// One walk over a model: the current layer and colour and the node handlers.
struct GmDxfModelWalk {
    CGmDxf& dxf;
    long owner;
    short flags;
    const gm_model* model;
    const gm_node* nodes;
    int count;
    char layer[sizeof(gmDxfLayerDefType::name)];
    short colour;

    // Answers 0 past the end instead of reading there, so handlers can look ahead with it. at()
    // has no such check: its index must be below count.
    int type(int i) const { return i < count ? nodes[i].type : 0; }
    gm_point at(int i) const { return gm_node_point(nodes[i]); }

    int face(int i);
    int mesh(int i);
    int surface(int i);
    int textLine(int i);
    int dimension(int i);
    int polyline(int i);
    void meshRun(int m, int n, bool closedN, const std::vector<int>& vertexNodes);
};

// A face of more than four corners is written as a fan of faces from its first corner, so none of
// it is lost; the diagonals of the fan are invisible edges.
int GmDxfModelWalk::face(int i)
{
    // The corners are the start node, the midpoints behind it and one end node, so three midpoints
    // make five corners. writeGmModel calls this only with two more nodes present, so the limit to
    // the nodes left still leaves three corners.
    int mids = 0;
    while (type(i + 1 + mids) == GMNODE_PFACE_MIDPOINT)
        ++mids;
    int n = mids + 2;
    if (n < 3)
        n = 3;
    if (n > count - i)
        n = count - i;
    std::vector<gm_point> p;
    std::vector<bool> hidden; // edge k (corner k to the next) is not drawn
    for (int k = 0; k < n; ++k) {
        p.push_back(at(i + k));
        hidden.push_back(nodes[i + k].pen == 99);
    }
    // Each piece takes corner 0 and the corners a to a + 2; if only two are left, it becomes a
    // triangle with its last corner repeated. Five corners give 0,1,2,3 and 0,3,4,4.
    for (int a = 1; a + 1 < n; a += 2) {
        int b = a + 1, c = a + 2 < n ? a + 2 : a + 1;
        bool triangle = c == b;
        bool firstIsOutline = a == 1, lastIsOutline = c == n - 1;
        if (flags & 0x01) {
            dxf.solid2d(owner, layer, &p[0].x, &p[a].x, &p[b].x, &p[c].x, colour);
            continue;
        }
        int edges = 0;
        // The first edge of a piece is outline only in the first piece, and the closing edge only
        // in the last; elsewhere they are diagonals. With five corners and no hidden outline edge,
        // the pieces get 8 and 1 + 4, the 4 being the zero-length edge of the triangle.
        if (!firstIsOutline || hidden[0])
            edges |= 1;
        if (hidden[a])
            edges |= 2;
        if (triangle) {
            edges |= 4;
            if (!lastIsOutline || hidden[b])
                edges |= 8;
        } else {
            if (hidden[b])
                edges |= 4;
            if (!lastIsOutline || hidden[c])
                edges |= 8;
        }
        dxf.face3d(owner, layer, &p[0].x, &p[a].x, &p[b].x, &p[c].x, edges, colour);
    }
    return i + n;
}

// vertexNodes must hold exactly m * n indexes, row by row with N running fastest, because the
// header has already announced both sizes.
void GmDxfModelWalk::meshRun(int m, int n, bool closedN, const std::vector<int>& vertexNodes)
{
    long h = dxf.beginPolyMesh(owner, layer, m, n, closedN ? 1 : 0, 0, colour);
    for (int k : vertexNodes) {
        gm_point p = at(k);
        dxf.polyMeshVertex(h, &p.x, colour);
    }
    dxf.endPolyMesh(h, colour);
}

int GmDxfModelWalk::mesh(int i)
{
    if (i + 3 >= count)
        return i + 1;
    int m = nodes[i + 1].pen, n = nodes[i + 2].pen;
    // The sizes sit in the pens of the second and third node, which are themselves vertices, so
    // the mesh starts at i. The product is formed in 64 bits; once it passes this test, m * n fits
    // an int.
    if (m < 1 || n < 1 || static_cast<long long>(m) * n > count - i)
        return i + 1;
    std::vector<int> vertices;
    for (int k = 0; k < m * n; ++k)
        vertices.push_back(i + k);
    meshRun(m, n, (nodes[i + 3].pen & 0x40) != 0, vertices);
    return i + m * n;
}

int GmDxfModelWalk::surface(int i)
{
    gm_point head = at(i);
    int kind = nodes[i].pen;
    // The sizes are stored as coordinates; adding 0.1 before the truncation lets 3.9999 still
    // count as 4.
    double fm = head.x + 0.1, fn = head.y + 0.1;
    // Sizes out of range (negative, huge or not numbers) make no surface.
    bool needsM = kind >= 1 && kind <= 4;
    if (!(fn >= 1 && fn < 1e6) || (needsM && !(fm >= 1 && fm < 1e6)))
        return i + 1;
    int m = needsM ? static_cast<int>(fm) : 2, n = static_cast<int>(fn);
    long long mn = static_cast<long long>(m) * n;
    std::vector<int> vertices;
    int next = i + 1;
    if (kind == 1 || kind == 2) {
        // The vertices are every second node from i + 2 on. A 2 x 3 surface uses i + 2 to i + 12,
        // and the walk goes on at i + 13.
        if (i + 2 + 2 * (mn - 1) >= count)
            return i + 1;
        for (int k = 0; k < m * n; ++k)
            vertices.push_back(i + 2 + 2 * k);
        meshRun(m, n, kind == 2, vertices);
        next = i + 2 * m * n + 1;
    } else if (kind == 3 || kind == 4) {
        if (i + 2 + mn > count)
            return i + 1;
        for (int k = 0; k < m * n; ++k)
            vertices.push_back(i + 2 + k);
        meshRun(m, n, kind == 4, vertices);
        next = i + m * n + 2;
    } else if (kind == 5 || kind == 6) {
        if (i + 3LL + n > count)
            return i + 1;
        // A fan: node i + 2, repeated n times, forms the first row and the n nodes after it the
        // second, so the mesh narrows to one point. As with the other kinds, the even one is
        // closed in N.
        vertices.assign(static_cast<size_t>(n), i + 2);
        for (int k = 0; k < n; ++k)
            vertices.push_back(i + 3 + k);
        meshRun(2, n, kind == 6, vertices);
        next = i + n + 3;
    }
    return next;
}

int GmDxfModelWalk::textLine(int i)
{
    gm_point pos = at(i), xv = at(i + 1), yv = at(i + 2), view, normal;
    double h = gm_vector_get_len(&yv);
    gm_cs_get_z(&dxf.m_view, &view);
    gm_vector_crossproduct_normalized(&xv, &yv, &normal);
    // A text is read from the side its normal points to, so the normal is turned towards the view.
    if (gmv::dot(normal, view) < 0)
        gm_vector_negation(&normal);
    bool utf8 = nodes[i + 3].pen == 1;
    short align = static_cast<short>(nodes[i + 4].pen);
    std::string style = nodeBytes(nodes[i + 4], kFontNameBytes);
    if (utf8)
        style = utf8ToSystem(style);

    // The pen of the first text node holds the number of chunks; reading stops earlier if the type
    // changes or the array ends. The chunks are joined before the conversion, because a UTF-8
    // character may be split between two of them.
    int chunks = 0, want = type(i + 5) == GMNODE_TXTLINE_BUF ? nodes[i + 5].pen : 0;
    std::string text;
    try {
        while (chunks < want && type(i + 5 + chunks) == GMNODE_TXTLINE_BUF) {
            text += nodeBytes(nodes[i + 5 + chunks], kTextChunkBytes);
            ++chunks;
        }
        if (utf8)
            text = utf8ToSystem(text);
    } catch (...) {
        // The walk resumes at the first text node; the main loop has no case for that type and
        // steps over the chunks.
        return i + 5;
    }

    std::string lineText;
    auto emit = [&]() {
        dxf.text(owner, layer, style.c_str(), &pos.x, &xv.x, &normal.x, static_cast<float>(h), align,
                 lineText.c_str());
        // The next line sits one yv lower, also after an empty line, for which text() writes
        // nothing. With pos at y = 10 and yv (0,2,0) the second line is at y = 8.
        pos = gmv::sub(pos, yv);
        lineText.clear();
    };
    for (char c : text) {
        if (c == '\n')
            emit();
        else if (c != '\r')
            lineText += c;
    }
    if (!lineText.empty())
        emit();
    return i + 5 + chunks;
}

namespace {

// Appends as much of text as fits, keeping the terminator.
void appendBounded(wchar_t* out, unsigned size, const wchar_t* text)
{
    // out must already be terminated, since the append starts at its current end.
    size_t have = std::wcslen(out);
    while (*text && have + 1 < size)
        out[have++] = *text++;
    out[have] = L'\0';
}

bool isWideChunk(const gm_model* model, int index)
{
    return index < model->count && model->nodes[index].type == GMNODE_TXT_WBUF;
}

// The text of a dimension read from the wide chunks at *index: with flag 0x1000 the stored text alone,
// otherwise the measured distance, after the stored text with flag 0x2000 and before a second stored
// text with flag 0x4000. The distance has one decimal when it is more than 0.05 off a whole number.
void gm_dxf_dimtext(const gm_model* model, int* index, int flags, double distance, wchar_t* out, unsigned size)
{
    wchar_t first[kDimTextChars] = L"", second[kDimTextChars] = L"";
    if (isWideChunk(model, *index))
        gm_wtext_read_buf(model, index, first, kDimTextChars);
    if ((flags & 0x4000) && isWideChunk(model, *index))
        gm_wtext_read_buf(model, index, second, kDimTextChars);
    out[0] = L'\0';
    if (flags & 0x1000) {
        appendBounded(out, size, first);
        return;
    }
    if (flags & 0x2000)
        appendBounded(out, size, first);
    char number[80];
    // Distance to the nearest whole number: 12.96 is 0.04 off and gives 13, while 12.3 is 0.3 off
    // and gives 12.3.
    double off = std::fabs(distance - std::floor(distance + 0.5));
    std::snprintf(number, sizeof number, off > 0.05 ? "%0.1lf" : "%0.0lf", distance);
    wchar_t wide[80];
    size_t k = 0;
    for (; number[k] && k + 1 < 80; ++k)
        wide[k] = static_cast<wchar_t>(static_cast<unsigned char>(number[k]));
    wide[k] = L'\0';
    appendBounded(out, size, wide);
    if (flags & 0x4000)
        appendBounded(out, size, second);
}

} // namespace

int GmDxfModelWalk::dimension(int i)
{
    if (i + 2 >= count)
        return i + 1;
    gm_point normal = at(i), p1 = at(i + 1), p2 = at(i + 2), view;
    gm_vector_normalize(&normal);
    gm_cs_get_z(&dxf.m_view, &view);
    if (gmv::dot(normal, view) < 0)
        gm_vector_negation(&normal);
    int dimFlags = nodes[i].pen;
    int next = i + 3;
    wchar_t text[kDimTextChars];
    gm_dxf_dimtext(model, &next, dimFlags, gm_distance(&p1, &p2), text, kDimTextChars);
    // Wide chunks left over after the text still belong to this dimension and are skipped.
    while (isWideChunk(model, next))
        ++next;

    double h = dxf.m_dimTextHeight;
    double w = dxf.m_dimWidthFactor * h * static_cast<double>(std::wcslen(text));
    gm_dimtext_layout lay;
    // The layout is given a text box 1.2 times the real size, so a height of 2.5 goes in as 3.0;
    // the height it returns is divided by 1.2 again for the text. If the layout fails nothing is
    // written, but the walk still goes on behind the text chunks.
    if (gm_locate_dimtext(&p1, &p2, &normal, 1.2 * h, 1.2 * w, dxf.m_dimArrowLength, dimFlags,
                          gm_equpoint_tolerance(), &dxf.m_view, &lay) != 0)
        return next;
    for (int k = 0; k < lay.lineCount && k < 4; ++k)
        dxf.line(owner, layer, &lay.lineStart[k].x, &lay.lineEnd[k].x, colour);
    // solid2d writes no normal, so a SOLID is taken to face +Z. Arrows facing another way become
    // 3DFACEs, whose flag 4 hides the zero-length edge between the repeated corners.
    bool filled = (flags & 0x01) && lay.normal.z > 0.999;
    for (const gm_point* a : {lay.firstArrow, lay.secondArrow}) {
        if (filled)
            dxf.solid2d(owner, layer, &a[0].x, &a[1].x, &a[2].x, &a[2].x, colour);
        else
            dxf.face3d(owner, layer, &a[0].x, &a[1].x, &a[2].x, &a[2].x, 4, colour);
    }
    if (text[0]) {
        char narrow[kDimTextBytes + 1];
        CWsz(text).toAnsi(narrow, sizeof narrow);
        dxf.text(owner, layer, dxf.m_dimStyle, &lay.textPosition.x, &lay.textDirection.x, &lay.normal.x,
                 static_cast<float>(lay.textHeight / 1.2), static_cast<short>(lay.alignment), narrow);
    }
    return next;
}

// Writes one LINE for each pair of neighbouring nodes and looks at the type only after drawing to
// a node, so the segment to the endpoint is included. Without an endpoint the line runs to the end
// of the array.
int GmDxfModelWalk::polyline(int i)
{
    int j = i;
    while (j + 1 < count) {
        gm_point a = at(j), b = at(j + 1);
        dxf.line(owner, layer, &a.x, &b.x, colour);
        ++j;
        if (nodes[j].type == GMNODE_PLINE_ENDPOINT)
            break;
    }
    return j + 1;
}

int CGmDxf::writeGmModel(long owner, const char* layer, short layerMode, short colour, short colourMode,
                         short flags, const gm_model* model)
{
    if (!model || !model->nodes || model->count < 1)
        return 0;
    GmDxfModelWalk walk{*this, owner, flags, model, model->nodes, model->count, {}, 256};
    // With layerMode 0 the given layer holds for the whole model. Other modes start on layer 0,
    // and mode 1 then follows the layer nodes.
    std::snprintf(walk.layer, sizeof walk.layer, "%s", layerMode != 0 || !layer || !*layer ? "0" : layer);
    // 0 is by block and 256 by layer. colourMode 3 therefore starts by layer and changes at the
    // first surface colour node.
    walk.colour = colourMode == 1 ? 0 : colourMode == 2 ? colour : 256;

    for (int i = 0; i < walk.count;) {
        const gm_node& node = walk.nodes[i];
        // textLine and face read their leading nodes without checking the end, so the limits
        // tested against this count must cover those reads.
        int after = walk.count - 1 - i; // nodes after this one
        switch (node.type) {
        case GMNODE_SURFACE_COLOR:
            if (colourMode == 3) {
                gm_point c = walk.at(i);
                // Components beyond a short (or not numbers) are clamped, not converted.
                auto part = [](double v) { return static_cast<short>(gmv::boundedInt(v, SHRT_MIN, SHRT_MAX, 0)); };
                walk.colour = nearestAcadColor(part(c.x), part(c.y), part(c.z));
            }
            ++i;
            break;
        case GMNODE_LAYER_NMB:
            if (layerMode == 1)
                findLayer(walk.layer, sizeof walk.layer, static_cast<short>(node.pen));
            ++i;
            break;
        case GMNODE_DIMTXT_NORMAL:
            i = walk.dimension(i);
            break;
        case GMNODE_PLINE_STARTPOINT:
            i = walk.polyline(i);
            break;
        case GMNODE_CIRCLE_CENTER:
            if (after >= 2) {
                gm_point c = walk.at(i), n = walk.at(i + 1);
                // Three nodes make a circle: the centre, the normal and one whose x is the radius.
                circle(owner, walk.layer, &c.x, &n.x, walk.at(i + 2).x, walk.colour);
                i += 3;
            } else {
                ++i;
            }
            break;
        case GMNODE_TXTLINE_POS:
            i = after >= 5 ? walk.textLine(i) : i + 1;
            break;
        case GMNODE_ARC_CENTER:
            if (after >= 3) {
                gm_point c = walk.at(i), n = walk.at(i + 1), axis = walk.at(i + 2), par = walk.at(i + 3);
                // The fourth node packs three numbers: the start in x, the end in y and the axis
                // ratio in z.
                ellipse(owner, walk.layer, &c.x, &n.x, &axis.x, par.z, par.x, par.y, walk.colour);
                i += 4;
            } else {
                ++i;
            }
            break;
        case GMNODE_PFACE_STARTPOINT:
            i = after >= 2 ? walk.face(i) : i + 1;
            break;
        case GMNODE_MESH_STARTPOINT:
            i = walk.mesh(i);
            break;
        case GMNODE_SURFACE_HEADER:
            i = walk.surface(i);
            break;
        default:
            ++i;
            break;
        }
    }
    return 0;
}
