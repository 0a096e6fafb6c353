// The catalogue's lists are gwarrays of fixed-size records: checking that a
// list holds the records a reader writes, and filling one in a single step.
// Not exported.
#pragma once

#include <cstddef>
#include <vector>

#include "gwarray.h"

namespace duv {

// Makes the list an empty gwarray of T (nothing for a null list).
template <typename T>
void initList(gwarray* list)
{
    if (list)
        gwarray_init(list, sizeof(T));
}

// True when the list exists and holds items of exactly that size.
inline bool hasItemSize(const gwarray* list, size_t size)
{
    return list && list->itemsize > 0 && static_cast<size_t>(list->itemsize) == size;
}

// Appends all items at once (the block grows once, not per item). 0, or -2
// when the block cannot grow (the list is then unchanged).
template <typename T>
int appendAll(gwarray* list, const std::vector<T>& items)
{
    if (items.empty())
        return 0;
    gwarray view;
    view.items = const_cast<T*>(items.data());
    view.count = static_cast<int32_t>(items.size());
    view.itemsize = static_cast<int32_t>(sizeof(T));
    return gwarray_append_array(list, &view) == 0 ? 0 : -2;
}

// The items of a list of T; null when the list does not hold T.
template <typename T>
const T* itemsOf(const gwarray* list)
{
    return hasItemSize(list, sizeof(T)) && list->count > 0 ? static_cast<const T*>(list->items) : nullptr;
}

// The index of the first item for which match(item) holds, copied into out
// (when given); -1 (out zeroed) when there is none or the list does not
// hold T.
template <typename T, typename Match>
int findItem(const gwarray* list, T* out, Match&& match)
{
    const T* items = itemsOf<T>(list);
    for (int32_t i = 0; items && i < list->count; ++i) {
        if (match(items[i])) {
            if (out)
                *out = items[i];
            return i;
        }
    }
    if (out)
        *out = T{};
    return -1;
}

} // namespace duv
