// Reading a placement list (a gwarray of layout_placetype) into a vector,
// for the layout and placement routines that walk it.
#pragma once

#include <vector>

#include "gwarray.h"
#include "views/layout_place.h"

// The items of the list; empty for a null list or one of another item size.
inline std::vector<layout_placetype> dsg_placements(const gwarray* list)
{
    std::vector<layout_placetype> items;
    if (list == nullptr || list->itemsize != static_cast<int32_t>(sizeof(layout_placetype)))
        return items;
    items.resize(static_cast<size_t>(list->count));
    for (int32_t i = 0; i < list->count; ++i)
        gwarray_get(list, i, &items[static_cast<size_t>(i)]);
    return items;
}

// The blow direction (clock position) of a placement; 0 without one.
inline int16_t dsg_blow_of(const layout_placetype& p)
{
    return p.direction_count > 0 ? p.directions[0] : 0;
}
