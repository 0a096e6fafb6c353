// The node model: the kernel's flat container of geometry nodes, the float copy, the item array and
// the kernel memory that crosses module borders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/kernel/gm_point.h"

// Node type codes that have a name; callers also use the open ranges 1101-1929 (points)
// and 1930-1949 (directions), and 98, 99 and 501-505 of edge pictures.
enum gm_node_type : uint16_t {
    GMNODE_PLINE_STARTPOINT = 1001,
    GMNODE_PLINE_MIDPOINT = 1002,
    GMNODE_PLINE_ENDPOINT = 1003,
    GMNODE_ARC_CENTER = 1011,
    GMNODE_ARC_NORMAL = 1012,
    GMNODE_ARC_BASEAXIS = 1013,
    GMNODE_ARC_PARAMS = 1014,
    GMNODE_CIRCLE_CENTER = 1021,
    GMNODE_CIRCLE_NORMAL = 1022,
    GMNODE_CIRCLE_RADIUS = 1023,
    GMNODE_TXT_POS = 1031,
    GMNODE_TXT_DIR = 1032,
    GMNODE_TXT_BUF = 1033,
    GMNODE_TXT_WBUF = 1034,
    GMNODE_TXTLINE_POS = 1041,
    GMNODE_TXTLINE_XDIR = 1042,
    GMNODE_TXTLINE_YDIR = 1043,
    GMNODE_TXTLINE_COLOR = 1044,
    GMNODE_TXTLINE_FONT = 1045,
    GMNODE_TXTLINE_BUF = 1046,
    GMNODE_DIMTXT_NORMAL = 1048,
    GMNODE_PSNAP_LEFT = 1101,
    GMNODE_PSNAP_RIGHT = 1102,
    GMNODE_PSNAP_FRONT = 1103,
    GMNODE_PSNAP_BACK = 1104,
    GMNODE_PSNAP_MID = 1105,
    GMNODE_PSNAP_END = 1106,
    GMNODE_PSNAP_CORNER1 = 1107,
    GMNODE_PSNAP_CORNER2 = 1108,
    GMNODE_PSNAP_CORNER3 = 1109,
    GMNODE_PSNAP_CORNER4 = 1110,
    GMNODE_PSNAP_TOP = 1111,
    GMNODE_PSNAP_BOTTOM = 1112,
    GMNODE_SELECTED_POINT = 1120,
    GMNODE_SELECTED_CROSS = 1121,
    GMNODE_BBOX_MIN = 1191,
    GMNODE_BBOX_MAX = 1192,
    GMNODE_XREF_ID = 1970,
    GMNODE_XREF_POS = 1971,
    GMNODE_XREF_VX = 1972,
    GMNODE_XREF_VY = 1973,
    GMNODE_CONNPOINT_P = 1980,
    GMNODE_CONNPOINT_DIR = 1981,
    GMNODE_CONNPOINT_NOR = 1982,
    GMNODE_CONNPOINT_DIM = 1983,
    GMNODE_BRENNO_SELECTED_ONLY = 1985,
    GMNODE_SURFACE_COLOR = 1990,
    GMNODE_TEXTURE_INFO = 1991,
    GMNODE_MATERIAL_PROP = 1992,
    GMNODE_TEXTURE_ID = 1993,
    GMNODE_FILTER = 1995,
    GMNODE_LAYER_NMB = 1996,
    GMNODE_PFACE_STARTPOINT = 2001,
    GMNODE_PFACE_MIDPOINT = 2002,
    GMNODE_PFACE_ENDPOINT = 2003,
    GMNODE_PFACE_NORMAL = 2004,
    GMNODE_CFACE_CENTER = 2011,
    GMNODE_CFACE_NORMAL = 2012,
    GMNODE_CFACE_RADIUS = 2013,
    GMNODE_SECTORFACE_CENTER = 2021,
    GMNODE_SECTORFACE_NORMAL = 2022,
    GMNODE_SECTORFACE_STARTPOINT = 2023,
    GMNODE_SECTORFACE_ENDPOINT = 2024,
    GMNODE_SEGFACE_CENTER = 2031,
    GMNODE_SEGFACE_NORMAL = 2032,
    GMNODE_SEGFACE_STARTPOINT = 2033,
    GMNODE_SEGFACE_ENDPOINT = 2034,
    GMNODE_ARCFACE_CENTER = 2041,
    GMNODE_ARCFACE_NORMAL = 2042,
    GMNODE_ARCFACE_STARTPOINT = 2043,
    GMNODE_ARCFACE_ENDPOINT = 2044,
    GMNODE_ARCFACE_DIM = 2045,
    GMNODE_PAFACE_STARTPOINT = 2051,
    GMNODE_PAFACE_MIDPOINT = 2052,
    GMNODE_PAFACE_ARCPOINT = 2053,
    GMNODE_PAFACE_ENDPOINT = 2054,
    GMNODE_RINGSECFACE_CENTER = 2061,
    GMNODE_RINGSECFACE_NORMAL = 2062,
    GMNODE_RINGSECFACE_STARTPOINT = 2063,
    GMNODE_RINGSECFACE_ENDPOINT = 2064,
    GMNODE_RINGSECFACE_THICKNESS = 2065,
    GMNODE_CURVE_HEADER = 2070,
    GMNODE_CURVE_STARTPOINT = 2071,
    GMNODE_CURVE_MIDPOINT = 2072,
    GMNODE_CURVE_ARCPOINT = 2073,
    GMNODE_CURVE_ENDPOINT = 2074,
    GMNODE_BOX_CENTER = 2501,
    GMNODE_BOX_DIRECTION = 2502,
    GMNODE_BOX_NORMAL = 2503,
    GMNODE_BOX_LWH = 2504,
    GMNODE_CREDUCTION_P1 = 2511,
    GMNODE_CREDUCTION_DIR1 = 2512,
    GMNODE_CREDUCTION_P2 = 2513,
    GMNODE_CREDUCTION_DIR2 = 2514,
    GMNODE_CREDUCTION_DIAMETERS = 2515,
    GMNODE_CDUCT_P = 2521,
    GMNODE_CDUCT_DIR = 2522,
    GMNODE_CDUCT_DL = 2523,
    GMNODE_CC_COLLAR_MAIN_P = 2531,
    GMNODE_CC_COLLAR_MAIN_DIR = 2532,
    GMNODE_CC_COLLAR_BRANCH_P = 2533,
    GMNODE_CC_COLLAR_BRANCH_DIR = 2534,
    GMNODE_CC_COLLAR_DIAMETERS = 2535,
    GMNODE_ELBOW_PINT = 2541,
    GMNODE_ELBOW_DIR1 = 2542,
    GMNODE_ELBOW_DIR2 = 2543,
    GMNODE_ELBOW_DIM = 2544,
    GMNODE_RCREDUCTION_PC = 2551,
    GMNODE_RCREDUCTION_DIRC = 2552,
    GMNODE_RCREDUCTION_PR = 2553,
    GMNODE_RCREDUCTION_DIRR = 2554,
    GMNODE_RCREDUCTION_NORMALR = 2555,
    GMNODE_RCREDUCTION_DIMS = 2556,
    GMNODE_CP_COLLAR_PLANE_P = 2561,
    GMNODE_CP_COLLAR_PLANE_NORMAL = 2562,
    GMNODE_CP_COLLAR_DUCT_P = 2563,
    GMNODE_CP_COLLAR_DIMS = 2564,
    GMNODE_BALLSEG_P = 2571,
    GMNODE_BALLSEG_DIR = 2572,
    GMNODE_BALLSEG_NORMAL = 2573,
    GMNODE_BALLSEG_DIM = 2574,
    GMNODE_BALL_P = 2581,
    GMNODE_BALL_DIM = 2582,
    GMNODE_TORUS_P = 2591,
    GMNODE_TORUS_NORMAL = 2592,
    GMNODE_TORUS_DIM = 2593,
    GMNODE_NUT_P = 2601,
    GMNODE_NUT_DIRECTION = 2602,
    GMNODE_NUT_NORMAL = 2603,
    GMNODE_NUT_DIM = 2604,
    GMNODE_SKIN_HEADER = 2611,
    GMNODE_PATHSKIN_HEADER = 2615,
    GMNODE_PATHSKIN_NORMAL = 2616,
    GMNODE_SELFHIDEMODE = 2620,
    GMNODE_MESH_STARTPOINT = 3001,
    GMNODE_MESH_MIDPOINT = 3002,
    GMNODE_MESH_ENDPOINT = 3003,
    GMNODE_MESH_TMPPOINT = 3004,
    GMNODE_SURFACE_HEADER = 3011,
    GMNODE_SURFACE_NORMAL = 3012,
    GMNODE_SURFACE_POINT = 3013,
};

#pragma pack(push, 1)
// One node: a type code, a pen (or flag word, count, kind) and three doubles. The doubles are
// unaligned: copy them out, never take a reference or pointer to them.
struct gm_node {
    uint16_t type;
    uint16_t pen;
    double x, y, z;
};
// The compact node of float models.
struct gm_floatnode {
    uint16_t type;
    uint16_t pen;
    float x, y, z;
};
#pragma pack(pop)
static_assert(sizeof(gm_node) == 28, "raw node data is counted in 28-byte units");
static_assert(offsetof(gm_node, type) == 0 && offsetof(gm_node, pen) == 2 && offsetof(gm_node, x) == 4 &&
                  offsetof(gm_node, y) == 12 && offsetof(gm_node, z) == 20,
              "packed node layout");
static_assert(sizeof(gm_floatnode) == 16, "float nodes are 16 bytes");
static_assert(offsetof(gm_floatnode, x) == 4 && offsetof(gm_floatnode, z) == 12, "float node offsets");

// The point of a node, copied out of its unaligned fields.
inline gm_point gm_node_point(const gm_node& n)
{
    return {n.x, n.y, n.z};
}
// Stores a point into a node's unaligned fields.
inline void gm_node_set_point(gm_node& n, const gm_point& p)
{
    n.x = p.x;
    n.y = p.y;
    n.z = p.z;
}

// The container header: the caller owns it, the kernel owns the node block.
// Invariants: count <= capacity; nodes null means count and capacity 0.
struct gm_model {
    gm_node* nodes;
    int count;
    int capacity;
};
struct gm_floatmodel {
    gm_floatnode* nodes;
    int count;
    int capacity;
};
#if !defined(_WIN64)
static_assert(sizeof(gm_model) == 12 && sizeof(gm_floatmodel) == 12, "model headers are 12 bytes");
#endif

// Generic growable item array: count items of itemSize bytes each, contiguous.
struct qdarray {
    void* items;
    int count;
    int itemSize;
};
#if !defined(_WIN64)
static_assert(sizeof(qdarray) == 12, "item array header is 12 bytes");
#endif

// One row of the node type name table.
struct gm_node_type_name {
    char name[40];
    uint16_t code;
};
static_assert(sizeof(gm_node_type_name) == 42, "name row layout");

// Results: 0 success, -1 index out of range, -2 out of memory ("Out of memory" is warned;
// the model keeps the nodes it had).

KESTRUM_CAPI void gm_model_init(gm_model* m);
KESTRUM_CAPI void gm_floatmodel_init(gm_floatmodel* m);
// Frees the nodes and zeroes the header; harmless on a released model.
KESTRUM_CAPI void gm_model_release(gm_model* m);
KESTRUM_CAPI void gm_model_reset(gm_model* m);
KESTRUM_CAPI void gm_floatmodel_release(gm_floatmodel* m);
// Makes room for n more nodes (exactly count + n when the block is too small).
KESTRUM_CAPI int gm_model_prealloc(gm_model* m, int n);
// Appends a copy of the node; a full model grows by 100 nodes.
KESTRUM_CAPI int gm_model_append_node(gm_model* m, const gm_node* node);
// Appends all nodes of source (may be m itself); capacity becomes the new count.
KESTRUM_CAPI int gm_model_append_model(gm_model* target, const gm_model* source);
// Inserts before index, or appends for an index at or beyond count; a full model grows by 10 nodes.
KESTRUM_CAPI int gm_model_insert_node(gm_model* m, int index, const gm_node* node);
KESTRUM_CAPI int gm_model_delete_node(gm_model* m, int index);
// Copies the node at index; -1 and a zeroed node out of range.
KESTRUM_CAPI int gm_model_get_node(const gm_model* m, int index, gm_node* out);
KESTRUM_CAPI int gm_model_update_node(gm_model* m, int index, const gm_node* node);
// The node block (null for an empty model); valid until the model next grows or is released.
KESTRUM_CAPI gm_node* gm_model_firstnodeptr(gm_model* m);
// Replaces the nodes by bytes / 28 raw nodes from data; a remainder is ignored.
KESTRUM_CAPI int gm_model_set_model_data(gm_model* m, const void* data, unsigned int bytes);
KESTRUM_CAPI void gm_node_init(gm_node* node, uint16_t type, uint16_t pen, double x, double y, double z);
KESTRUM_CAPI int gm_model_append_node3(gm_model* m, uint16_t type, uint16_t pen, const gm_point* p);
KESTRUM_CAPI void gm_debug_show_allocation_info(int);
// For tests of the out-of-memory paths: the n-th growth of a node block (or hiding of an edge picture
// against one face) from now on fails as if memory had run out (n below 1 turns this off again).
// Returns how many such steps were still to come before the failure asked for earlier: 0 when it has
// happened (or none was asked for). Process-wide.
KESTRUM_CAPI int gm_debug_fail_allocation(int n);

// The node type names in code order, closed by a row with an empty name and code 0.
KESTRUM_CAPI const gm_node_type_name* gm_node_type_names(void);

// Kernel memory: blocks the kernel hands out are resized and freed only here.
KESTRUM_CAPI int gm_free_mem(void* block);
KESTRUM_CAPI void* gm_realloc_mem(void* block, unsigned int bytes);
KESTRUM_CAPI gm_point* gm_poly_alloc(int n);
// Resizes to n points; n below 1 frees the block and returns null.
KESTRUM_CAPI gm_point* gm_poly_realloc(gm_point* points, int n);

// The first pen of a..d that is not 0, 98 or 99; else the first 98; else 99.
KESTRUM_CAPI uint16_t gm_pick_pen(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
// a - b wrapped once into -pi..pi.
KESTRUM_CAPI double gm_angle_diff(double a, double b);
// a + b wrapped once in the direction of b.
KESTRUM_CAPI double gm_angle_add(double a, double b);
// Exchanges the two bits when exactly one of them is set.
KESTRUM_CAPI void gm_flags_swap_bits(uint16_t* flags, uint16_t a, uint16_t b);
KESTRUM_CAPI void gm_swap_u16(uint16_t* a, uint16_t* b);

// Item arrays.
KESTRUM_CAPI void qdarray_init(qdarray* a, int itemSize);
// Frees the items and zeroes all fields, the item size too.
KESTRUM_CAPI void qdarray_free(qdarray* a);
// Appends a copy of itemSize bytes; -2 empties the array and warns "gmArray out of memory (1)".
KESTRUM_CAPI int gm_array_append(qdarray* a, const void* item);
KESTRUM_CAPI int gm_array_remove_at(qdarray* a, int index);
