// The model class: reading connection points, snap points and texts back, the bounding box and the
// face points.
#include <cstring>

#include "geometry/classes/gm_connection_points.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_model_internal.h"
#include "geometry/faces/gm_facemodel.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/polygon/gm_model_box.h"

using gm_model_detail::u16;

bool CGmModel::getConnectionPoint(short n, CGmPoint& p) const
{
    // The six null pointers mark the values this overload does not ask for. Only the position is
    // wanted.
    return gm_connection_point_get(&m_model, u16(n), &p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
}

bool CGmModel::getConnectionPoint(short n, CGmPoint& p, CGmVector& dir, CGmVector& normal) const
{
    // Same lookup as above, with the direction and normal asked for as well. The type and the
    // three sizes stay null.
    return gm_connection_point_get(&m_model, u16(n), &p, &dir, &normal, nullptr, nullptr, nullptr, nullptr) == 0;
}

bool CGmModel::getConnectionPoint(short n, CGmPoint& p, CGmVector& dir, CGmVector& normal, short& kind, double& d1,
                                  double& d2, double& d3) const
{
    // The kernel writes the type as an unsigned 16-bit value, so it goes through a local of that
    // width. Starting at 0 gives kind a defined value even if the lookup fails without writing it.
    uint16_t k = 0;
    const int rc = gm_connection_point_get(&m_model, u16(n), &p, &dir, &normal, &k, &d1, &d2, &d3);
    kind = static_cast<short>(k);
    return rc == 0;
}

bool CGmModel::getConnectionPoint(short n, CGmConnectionPoint& cp) const
{
    // Clearing first and reading into locals means that a failed lookup leaves cp reset, never
    // half filled with new values.
    cp.reset();
    CGmPoint p;
    CGmVector dir, normal;
    short kind = 0;
    double d1 = 0, d2 = 0, d3 = 0;
    if (!getConnectionPoint(n, p, dir, normal, kind, d1, d2, d3)) {
        return false;
    }
    cp.setId(n);
    cp.setPt(p);
    cp.setDirection(dir);
    cp.setNormal(normal);
    cp.setTypeId(kind);
    cp.setDimensions(d1, d2, d3);
    return true;
}

// Behind each 1980 node in the range, the direction, normal and size nodes are taken only while
// they follow in that order.
void CGmModel::getConnectionPoints(short lo, short hi, CGmConnectionPointArray& a) const
{
    a.reset();
    const gm_node* nodes = m_model.nodes;
    const int count = m_model.count;
    int i = 0;
    while (i < count) {
        // The pen field of a connection node holds its number. It is cast back to short so that
        // numbers stored as 16-bit fields compare correctly with lo and hi: a stored 65535 is read
        // as -1.
        const short number = static_cast<short>(nodes[i].pen);
        if (nodes[i].type != GMNODE_CONNPOINT_P || number < lo || number > hi) {
            ++i;
            continue;
        }
        // With lo 1 and hi 5, the nodes P(3), DIR, NOR, P(9), P(4) give two entries: 3 with
        // direction and normal, and 4 with its position only. P(9) is stepped over.
        CGmConnectionPoint cp;
        cp.setId(number);
        cp.setPt(CGmPoint(gm_node_point(nodes[i++])));
        // Every look ahead tests i against count first, since a model may end right after a
        // position node. The nesting means a normal is only read behind a direction, and sizes
        // only behind a normal. Each node taken moves i on, so the outer loop resumes at the first
        // node not used.
        if (i < count && nodes[i].type == GMNODE_CONNPOINT_DIR) {
            cp.setDirection(CGmVector(gm_node_point(nodes[i++])));
            if (i < count && nodes[i].type == GMNODE_CONNPOINT_NOR) {
                cp.setNormal(CGmVector(gm_node_point(nodes[i++])));
                if (i < count && nodes[i].type == GMNODE_CONNPOINT_DIM) {
                    // In the size node the pen field carries the type, not a number, and the
                    // coordinates carry the three sizes.
                    cp.setTypeId(static_cast<short>(nodes[i].pen));
                    cp.setDimensions(nodes[i].x, nodes[i].y, nodes[i].z);
                    ++i;
                }
            }
        }
        a.append(cp);
    }
    // Entries are gathered in node order, so sorting waits until the whole model has been read.
    a.sort(0);
}

bool CGmModel::getSnapPoint(snapPointCode code, CGmPoint& p) const
{
    return gm_snap_point_get(&m_model, u16(code), &p) == 0;
}

bool CGmModel::getWtextBuf(int& n, wchar_t* buf, int size) const
{
    // The size test must come before the cast below, as a negative size would turn into a huge
    // unsigned one. When it fails, n is left untouched.
    if (!buf || size < 1) {
        return false;
    }
    return gm_wtext_read_buf(&m_model, &n, buf, static_cast<unsigned int>(size)) == 0;
}

// The id is added modulo 2^32, as the 32-bit field wraps.
void CGmModel::adjustTextureRefIdValues(long offset)
{
    for (int i = 0; i < m_model.count; ++i) {
        gm_node& node = m_model.nodes[i];
        if (node.type != GMNODE_TEXTURE_ID) {
            continue;
        }
        // The id lies 4 bytes into the node, over fields declared with other types. Copying it out
        // and back with memcpy avoids a misaligned or wrongly typed access.
        unsigned char* data = reinterpret_cast<unsigned char*>(&node) + 4;
        uint32_t id;
        std::memcpy(&id, data, sizeof id);
        // A negative offset works through the wrap: for id 5 and offset -2, the sum with
        // 4294967294 comes out as 3.
        id += static_cast<uint32_t>(offset);
        std::memcpy(data, &id, sizeof id);
    }
}

bool CGmModel::getBoundingBox(CGmPoint& min, CGmPoint& max, bool ofFaces) const
{
    // Both corners are reset before the empty test and again after a failed kernel call, so a
    // false result never leaves a partial box in them.
    min.reset();
    max.reset();
    if (isEmpty()) {
        return false;
    }
    int rc;
    if (ofFaces) {
        // The box of the faces is taken from a temporary face model, so this model stays as it is.
        CGmModel faces;
        gm_model_create_facemodel(&m_model, faces, 0);
        rc = gm_model_get_bounding_box(faces, &min, &max);
    } else {
        rc = gm_model_get_bounding_box(&m_model, &min, &max);
    }
    if (rc != 0) {
        min.reset();
        max.reset();
    }
    return rc == 0;
}

bool CGmModel::getFacePoints(CGmPointArray& pts, bool viaMesh) const
{
    pts.reset();
    if (isEmpty()) {
        return false;
    }
    // The points are gathered as nodes of a temporary model, either straight from this model or
    // from a mesh made of it, and then copied to the array.
    CGmModel gathered;
    if (viaMesh) {
        CGmModel mesh;
        gm_model_create_meshmodel(&m_model, mesh, 0);
        gm_model_get_face_points(mesh, gathered);
    } else {
        gm_model_get_face_points(&m_model, gathered);
    }
    const gm_model* g = gathered;
    // Room for all the points is asked for up front, so lack of memory normally shows before the
    // first point is copied. If an append still fails, the points copied so far stay in pts.
    if (!pts.preAlloc(g->count)) {
        return false;
    }
    for (int i = 0; i < g->count; ++i) {
        if (!pts.append(CGmPoint(gm_node_point(g->nodes[i])))) {
            return false;
        }
    }
    return true;
}

void CGmModel::swapTextLinesIfRequired()
{
    gm_model_swap_textlines(&m_model);
}
