// Builders and readers of the attribute and marker nodes of node models.
#include "geometry/kernel/gm_attribute.h"

#include <cstddef>
#include <cstring>

#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

// Attributes and markers are stored as ordinary nodes appended to the end of a model, their values
// packed into the type, pen and coordinate fields. Builders either pass plain numbers or an
// integer identifier through the two append helpers, or append a point directly. Records of
// several nodes depend on their order: the connection point reader finds the first node by type
// and number, then takes the following ones by position. Both getters scan forward from the start
// of the model and leave it unchanged.
int appendNode(gm_model* m, uint16_t type, uint16_t pen, double x, double y, double z)
{
    gm_node node;
    gm_node_init(&node, type, pen, x, y, z);
    return gm_model_append_node(m, &node);
}

// A node whose x holds a 32-bit integer in its first four bytes, the other bytes zero.
int appendIdNode(gm_model* m, uint16_t type, uint16_t pen, uint32_t id)
{
    gm_node node;
    gm_node_init(&node, type, pen, 0, 0, 0);
    // The bytes of id are copied into the storage of x, not converted to a double, so a reader has
    // to copy them back the same way; x read as a number is meaningless here.
    std::memcpy(reinterpret_cast<unsigned char*>(&node) + offsetof(gm_node, x), &id, sizeof id);
    return gm_model_append_node(m, &node);
}

// v scaled to length when that exceeds the point tolerance, else to unit length.
gm_point scaledOrUnit(gm_point v, double length)
{
    // A length that is not a number also fails this test and gives the unit vector.
    if (length > gm_module_state_ptr()->pointTol) {
        gm_vector_set_len(&v, length);
    } else {
        gm_vector_normalize(&v);
    }
    return v;
}

} // namespace

int gm_surface_color_rgb(gm_model* m, uint16_t percent, short red, short green, short blue)
{
    return appendNode(m, GMNODE_SURFACE_COLOR, percent, red, green, blue);
}

int gm_material_prop(gm_model* m, uint16_t kind, double a, double b, double c)
{
    return appendNode(m, GMNODE_MATERIAL_PROP, kind, a, b, c);
}

int gm_texture_ref(gm_model* m, uint32_t textureId, uint8_t info, short a, short b, short c)
{
    gm_model_prealloc(m, 2);
    appendIdNode(m, GMNODE_TEXTURE_ID, 0, textureId);
    // info fills bits 8 to 15 and the low byte stays 0: info 3 gives pen 768.
    return appendNode(m, GMNODE_TEXTURE_INFO, static_cast<uint16_t>(info << 8), a, b, c);
}

int gm_texture_info(gm_model* m, short low, short high, short a, short b, short c)
{
    // Masking keeps a negative or large value out of the other byte: low 300 leaves 44, high 2
    // gives 512, so pen is 556.
    auto pen = static_cast<uint16_t>((low & 0xFF) | ((high & 0xFF) << 8));
    return appendNode(m, GMNODE_TEXTURE_INFO, pen, a, b, c);
}

int gm_filter(gm_model* m, uint16_t bits)
{
    return appendNode(m, GMNODE_FILTER, bits, 0, 0, 0);
}

int gm_layer_nmb(gm_model* m, uint16_t layer)
{
    return appendNode(m, GMNODE_LAYER_NMB, layer, 0, 0, 0);
}

int gm_selfhide_mode(gm_model* m, uint16_t mode, const gm_point* direction)
{
    gm_point d{0, 0, -1};
    if (direction) {
        gm_vector_normalcopy(&d, direction);
    }
    return gm_model_append_node3(m, GMNODE_SELFHIDEMODE, mode, &d);
}

int gm_snap_point(gm_model* m, uint16_t code, const gm_point* p)
{
    return gm_model_append_node3(m, code, 0, p);
}

int gm_snap_point_get(const gm_model* m, uint16_t code, gm_point* out)
{
    // out is written only on a match; after -1 it still holds what the caller had there.
    for (int i = 0; i < m->count; ++i) {
        if (m->nodes[i].type == code) {
            *out = gm_node_point(m->nodes[i]);
            return 0;
        }
    }
    return -1;
}

int gm_connection_point(gm_model* m, uint16_t number, const gm_point* point, const gm_point* direction,
                        const gm_point* normal, uint16_t kind, double d1, double d2, double d3)
{
    // These four nodes must stay adjacent and in this order, because gm_connection_point_get reads
    // the later three at offsets 1, 2 and 3 from the numbered one.
    gm_model_prealloc(m, 4);
    gm_model_append_node3(m, GMNODE_CONNPOINT_P, number, point);
    gm_model_append_node3(m, GMNODE_CONNPOINT_DIR, 0, direction);
    gm_model_append_node3(m, GMNODE_CONNPOINT_NOR, 0, normal);
    return appendNode(m, GMNODE_CONNPOINT_DIM, kind, d1, d2, d3);
}

int gm_connection_point_get(const gm_model* m, uint16_t number, gm_point* point, gm_point* direction,
                            gm_point* normal, uint16_t* kind, double* d1, double* d2, double* d3)
{
    int i = 0;
    while (i < m->count && !(m->nodes[i].type == GMNODE_CONNPOINT_P && m->nodes[i].pen == number)) {
        ++i;
    }
    if (i >= m->count) {
        return -1;
    }
    if (point) {
        *point = gm_node_point(m->nodes[i]);
    }
    // The direction and the normal are taken by position.
    if (i + 1 >= m->count) {
        return -1;
    }
    if (direction) {
        *direction = gm_node_point(m->nodes[i + 1]);
    }
    if (i + 2 >= m->count) {
        return -1;
    }
    if (normal) {
        *normal = gm_node_point(m->nodes[i + 2]);
    }
    // Unlike the direction and normal, the sizes are checked by type, so a run without them does
    // not take its values from whatever node follows.
    const bool sized = i + 3 < m->count && m->nodes[i + 3].type == GMNODE_CONNPOINT_DIM;
    const gm_node none{};
    const gm_node& dim = sized ? m->nodes[i + 3] : none;
    if (kind) {
        *kind = dim.pen;
    }
    if (d1) {
        *d1 = dim.x;
    }
    if (d2) {
        *d2 = dim.y;
    }
    if (d3) {
        *d3 = dim.z;
    }
    return 0;
}

int gm_xref(gm_model* m, uint16_t pen, uint32_t id, uint16_t pen2, uint16_t pen3, const gm_point* position,
            const gm_point* xDirection, const gm_point* normal, double xLength, double yLength)
{
    const gm_point x = *xDirection;
    // The order of the product makes X, Y and the normal right-handed: normal (0, 0, 1) and X (1,
    // 0, 0) give Y (0, 1, 0).
    gm_point y = gmv::cross(*normal, x);
    gm_vector_normalize(&y);
    const gm_point vx = scaledOrUnit(x, xLength), vy = scaledOrUnit(y, yLength);
    gm_model_prealloc(m, 4);
    appendIdNode(m, GMNODE_XREF_ID, pen, id);
    gm_model_append_node3(m, GMNODE_XREF_POS, pen2, position);
    gm_model_append_node3(m, GMNODE_XREF_VX, pen3, &vx);
    return gm_model_append_node3(m, GMNODE_XREF_VY, 0, &vy);
}
