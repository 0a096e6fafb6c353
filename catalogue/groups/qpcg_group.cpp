// Product groups and group lists: making, releasing and finding them.
#include "groups/qpcg_group.h"

#include <cstring>
#include <string>

#include "common/duv_lists.h"
#include "common/duv_text.h"

namespace {

// Manages the memory of product groups, each of which owns a list of product IDs inside a flat
// array. The array knows nothing of those inner lists, so they are released group by group before
// it drops its items. Lookups hand out deep copies, which lets the caller's group and the list be
// released in either order. A list of another item size yields null here, and the loops then treat
// it as having no groups.
qpcgtype* groupsOf(const gwarray* list)
{
    return duv::hasItemSize(list, sizeof(qpcgtype)) ? static_cast<qpcgtype*>(list->items) : nullptr;
}

// out becomes a copy of the group with its own product list.
void copyGroup(const qpcgtype& g, qpcgtype* out)
{
    if (!out)
        return;
    // The products are appended below, so IDs left in out would otherwise stay in front of the
    // copied ones.
    qpcg_reset(out);
    out->number = g.number;
    out->parent = g.parent;
    std::memcpy(out->name, g.name, sizeof out->name);
    std::memcpy(out->name_lng, g.name_lng, sizeof out->name_lng);
    gwszarray_append_array(&out->products, &g.products);
}

} // namespace

void qpcg_init(qpcgtype* g)
{
    if (!g)
        return;
    std::memset(g, 0, sizeof *g);
    gwptrarray_init(&g->products);
}

void qpcg_release(qpcgtype* g)
{
    if (!g)
        return;
    gwszarray_release(&g->products);
    std::memset(g, 0, sizeof *g);
}

void qpcg_reset(qpcgtype* g)
{
    if (!g)
        return;
    // Item size 0 marks a group that was only zeroed, as qpcg_release leaves it; its list must be
    // made before it can be used.
    if (g->products.itemsize == 0)
        gwptrarray_init(&g->products);
    else
        gwszarray_reset(&g->products);
    g->number = 0;
    g->parent = 0;
    g->name[0] = 0;
    g->name_lng[0] = 0;
}

void qpcga_init(gwarray* list)
{
    duv::initList<qpcgtype>(list);
}

void qpcga_reset(gwarray* list)
{
    qpcgtype* groups = groupsOf(list);
    // Must run before the array is emptied, since the pointers to the product lists lie in its
    // items.
    for (int32_t i = 0; groups && i < list->count; ++i)
        qpcg_release(&groups[i]);
    if (list)
        gwarray_reset(list);
}

void qpcga_release(gwarray* list)
{
    qpcga_reset(list);
    if (list)
        gwarray_release(list);
}

int qpcga_find(const gwarray* list, int32_t number, qpcgtype* out)
{
    // Emptied before the search, so out must not be a group of this same list.
    if (out)
        qpcg_reset(out);
    const qpcgtype* groups = groupsOf(list);
    for (int32_t i = 0; groups && i < list->count; ++i) {
        if (groups[i].number == number) {
            copyGroup(groups[i], out);
            return i;
        }
    }
    return -1;
}

int qpcga_find_product(const gwarray* list, const char* productid, qpcgtype* out, int* position)
{
    if (out)
        qpcg_reset(out);
    if (position)
        *position = -1;
    const qpcgtype* groups = groupsOf(list);
    const std::string wanted = productid ? productid : "";
    // A null or empty ID skips the search and gives -1.
    for (int32_t i = 0; groups && !wanted.empty() && i < list->count; ++i) {
        const auto* ids = static_cast<char* const*>(groups[i].products.items);
        for (int32_t k = 0; k < groups[i].products.count; ++k) {
            if (ids[k] && duv::equalNoCase(ids[k], wanted)) {
                copyGroup(groups[i], out);
                if (position)
                    *position = k;
                return i;
            }
        }
    }
    return -1;
}

int qpcga_has_subgroups(const gwarray* list, int32_t number)
{
    const qpcgtype* groups = groupsOf(list);
    for (int32_t i = 0; groups && i < list->count; ++i)
        if (groups[i].parent == number && groups[i].number != number)
            return 1;
    return 0;
}
