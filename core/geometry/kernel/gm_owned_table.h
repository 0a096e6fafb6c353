// The pointer tables of the list classes: elements allocated one by one and owned by the list, the
// table itself in kernel memory, growing by 100 entries. Internal to the library.
#pragma once

#include <algorithm>

#include "geometry/kernel/gm_model.h"

namespace gm_table {

// Deletes every element and frees the table; count and capacity 0.
template <class T>
void reset(T**& items, int& count, int& capacity)
{
    for (int i = 0; i < count; ++i) {
        delete items[i];
    }
    gm_free_mem(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}

// Appends the element, which the table owns from now on. When the table cannot grow, the list is
// given up whole rather than left half-grown (nothing it held leaks): false.
template <class T>
bool append(T**& items, int& count, int& capacity, T* element)
{
    constexpr int kStep = 100;
    if (count >= capacity) {
        void* grown = gm_realloc_mem(items, static_cast<unsigned int>(capacity + kStep) * sizeof(T*));
        if (!grown) {
            delete element;
            reset(items, count, capacity);
            return false;
        }
        items = static_cast<T**>(grown);
        capacity += kStep;
    }
    items[count++] = element;
    return true;
}

// Deletes element i and moves the later ones down; false out of range.
template <class T>
bool removeAt(T** items, int& count, int i)
{
    if (i < 0 || i >= count) {
        return false;
    }
    delete items[i];
    std::copy(items + i + 1, items + count, items + i);
    --count;
    return true;
}

} // namespace gm_table
