// The node model container: growing, copying, inserting, deleting and releasing nodes.
#include "geometry/kernel/gm_model.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"

namespace {

// A block never exceeds 2 GB, so byte counts stay in range on every build.
constexpr long long kMaxNodes = INT_MAX / static_cast<long long>(sizeof(gm_node));

// Counts down to a growth that tests make fail; 0 when off.
int g_failAllocation = 0;

// Resizes the node block to exactly newCapacity nodes. On failure the model keeps
// its nodes, "Out of memory" is warned and -2 returned.
int resizeBlock(gm_model* m, long long newCapacity)
{
    void* block = nullptr;
    if (newCapacity <= kMaxNodes && !gmk::failureAsked()) {
        block = std::realloc(m->nodes, static_cast<size_t>(newCapacity) * sizeof(gm_node));
    }
    if (!block) {
        gm_warning("Out of memory");
        return -2;
    }
    m->nodes = static_cast<gm_node*>(block);
    m->capacity = static_cast<int>(newCapacity);
    return 0;
}

// Room for one more node, growing by step nodes when the model is full.
int ensureOneMore(gm_model* m, int step)
{
    if (m->count < m->capacity) {
        return 0;
    }
    return resizeBlock(m, static_cast<long long>(m->capacity) + step);
}

} // namespace

void gm_model_init(gm_model* m)
{
    m->nodes = nullptr;
    m->count = 0;
    m->capacity = 0;
}

void gm_floatmodel_init(gm_floatmodel* m)
{
    m->nodes = nullptr;
    m->count = 0;
    m->capacity = 0;
}

void gm_model_release(gm_model* m)
{
    std::free(m->nodes);
    gm_model_init(m);
}

void gm_model_reset(gm_model* m)
{
    gm_model_release(m);
}

void gm_floatmodel_release(gm_floatmodel* m)
{
    std::free(m->nodes);
    gm_floatmodel_init(m);
}

int gm_model_prealloc(gm_model* m, int n)
{
    if (n < 1) {
        return 0;
    }
    long long needed = static_cast<long long>(m->count) + n;
    if (m->capacity < needed) {
        return resizeBlock(m, needed);
    }
    return 0;
}

int gm_model_append_node(gm_model* m, const gm_node* node)
{
    const gm_node copy = *node; // node may lie in the block that moves
    int r = ensureOneMore(m, 100);
    if (r != 0) {
        return r;
    }
    m->nodes[m->count++] = copy;
    return 0;
}

int gm_model_append_model(gm_model* target, const gm_model* source)
{
    const int n = source->count;
    if (n == 0 || !source->nodes) {
        return 0;
    }
    const int oldCount = target->count;
    long long sum = static_cast<long long>(oldCount) + n;
    if (target->capacity < sum) {
        int r = resizeBlock(target, sum);
        if (r != 0) {
            return r;
        }
    }
    // For a model appended to itself, source->nodes has followed the resize.
    std::memcpy(target->nodes + oldCount, source->nodes, static_cast<size_t>(n) * sizeof(gm_node));
    target->count = oldCount + n;
    target->capacity = target->count;
    return 0;
}

int gm_model_insert_node(gm_model* m, int index, const gm_node* node)
{
    const gm_node copy = *node;
    int r = ensureOneMore(m, 10);
    if (r != 0) {
        return r;
    }
    if (index < m->count) {
        std::memmove(m->nodes + index + 1, m->nodes + index,
                     static_cast<size_t>(m->count - index) * sizeof(gm_node));
        m->nodes[index] = copy;
    } else {
        m->nodes[m->count] = copy;
    }
    ++m->count;
    return 0;
}

int gm_model_delete_node(gm_model* m, int index)
{
    if (index < 0 || index >= m->count) {
        return -1;
    }
    std::memmove(m->nodes + index, m->nodes + index + 1,
                 static_cast<size_t>(m->count - index - 1) * sizeof(gm_node));
    --m->count;
    return 0;
}

int gm_model_get_node(const gm_model* m, int index, gm_node* out)
{
    if (index < 0 || index >= m->count) {
        *out = gm_node{};
        return -1;
    }
    *out = m->nodes[index];
    return 0;
}

int gm_model_update_node(gm_model* m, int index, const gm_node* node)
{
    if (index < 0 || index >= m->count) {
        return -1;
    }
    m->nodes[index] = *node;
    return 0;
}

gm_node* gm_model_firstnodeptr(gm_model* m)
{
    return m->nodes;
}

int gm_model_set_model_data(gm_model* m, const void* data, unsigned int bytes)
{
    const unsigned int n = data ? bytes / sizeof(gm_node) : 0;
    if (n == 0) {
        gm_model_release(m);
        return 0;
    }
    // The new block is made first, so a failure leaves the old nodes in place.
    gm_model fresh{};
    int r = resizeBlock(&fresh, n);
    if (r != 0) {
        return r;
    }
    std::memcpy(fresh.nodes, data, static_cast<size_t>(n) * sizeof(gm_node));
    fresh.count = static_cast<int>(n);
    gm_model_release(m);
    *m = fresh;
    return 0;
}

void gm_node_init(gm_node* node, uint16_t type, uint16_t pen, double x, double y, double z)
{
    node->type = type;
    node->pen = pen;
    node->x = x;
    node->y = y;
    node->z = z;
}

int gm_model_append_node3(gm_model* m, uint16_t type, uint16_t pen, const gm_point* p)
{
    gm_node node;
    gm_node_init(&node, type, pen, p->x, p->y, p->z);
    return gm_model_append_node(m, &node);
}

void gm_debug_show_allocation_info(int)
{
}

bool gmk::failureAsked()
{
    return g_failAllocation > 0 && --g_failAllocation == 0;
}

int gm_debug_fail_allocation(int n)
{
    const int left = g_failAllocation;
    g_failAllocation = n > 0 ? n : 0;
    return left;
}
