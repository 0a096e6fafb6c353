// Object-snap marks made from the objects and placed after a view change.
#include "drawing/view/qd_view_marks.h"

#include "drawing/control/qd_array.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// Collects the snap nodes of the objects as marks and keeps each mark's pixel and overlap flags in
// step with the view. A rebuild empties the list, gathers marks from object lists 0 and 1 and ends
// with the projection. After a view change the projection alone is enough, because the marks hold
// world points that the view does not alter.
void qd_osnap_project(qd_handle_type* h)
{
    auto* marks = static_cast<qd_osnap_mark*>(h->osnap.marks.items);
    const int n = h->osnap.marks.count;
    for (int i = 0; i < n; ++i) {
        qd_osnap_mark& m = marks[i];
        const POINT p = qd_world_to_pixel(h, &m.point);
        m.px = p.x;
        m.py = p.y;
        m.shown = m.stacked = m.duplicate = 0;
    }
    h->marksStale = 0;
    // Marks sorted by pixel column, so that each finds its neighbours without meeting every other mark.
    std::vector<std::pair<long long, int>> byColumn;
    try {
        byColumn.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return; // the marks are placed; none is flagged as stacked
    }
    for (int i = 0; i < n; ++i)
        byColumn.emplace_back(marks[i].px, i);
    // Pairs sort by column first and by mark index within a column.
    std::sort(byColumn.begin(), byColumn.end());
    for (int i = 0; i < n; ++i) {
        qd_osnap_mark& m = marks[i];
        // A duplicate gathers no duplicates itself: of marks at columns 10, 11 and 12 in one row,
        // the first takes the second, and the third stays unflagged.
        if (m.duplicate)
            continue;
        // Index -1 sorts before every real index, so the search starts at the first mark of the
        // column to the left; 1LL keeps the sum from overflowing at the ends of the pixel range.
        auto it = std::lower_bound(byColumn.begin(), byColumn.end(), std::make_pair(m.px - 1LL, -1));
        for (; it != byColumn.end() && it->first <= m.px + 1LL; ++it) {
            const int j = it->second;
            // Only later marks are taken, so the earliest of a stack is the one that remains.
            if (j > i && std::llabs(static_cast<long long>(marks[j].py) - m.py) < 2) {
                m.stacked = 1;
                marks[j].duplicate = 1;
            }
        }
    }
}

void qd_osnap_clear(qd_handle_type* h)
{
    qdarray_release(&h->osnap.marks);
    h->osnap.markShown = 0;
}

void qd_osnap_rebuild(qd_handle_type* h)
{
    // Emptying comes before the test, so a rebuild with snapping off removes the old marks.
    qd_osnap_clear(h);
    if (!h->osnap.on)
        return;
    const uint16_t* types = h->osnap.nodeTypes;
    // At most 20 entries of the type array are searched, whatever count is stored.
    const int typeCount = std::min<int>(h->osnap.nodeTypeCount, 20);
    for (int list = 0; list < 2; ++list) {
        const auto* objects = static_cast<const qd_object*>(h->objectLists[list].items);
        for (int i = 0; i < h->objectLists[list].count; ++i) {
            const qd_object& o = objects[i];
            if (o.flags & (QD_OBJ_HIDDEN | QD_OBJ_NOPICK))
                continue;
            for (int k = 0; k < o.model.count; ++k) {
                const gm_node& n = o.model.nodes[k];
                if (n.type < 1101 || n.type > 1929 || std::find(types, types + typeCount, n.type) == types + typeCount)
                    continue;
                qd_osnap_mark mark{};
                mark.point = gm_node_point(n);
                mark.pen = static_cast<uint8_t>(n.pen & 0xFF);
                mark.objectId = o.id;
                if (qdarray_append(&h->osnap.marks, &mark) != 0)
                    return;
            }
        }
    }
    qd_osnap_project(h);
}
