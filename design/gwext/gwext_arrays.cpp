// Removal from pointer arrays and insertion into string arrays.
#include "gwext/gwext_arrays.h"

#include <cstring>

#include "gwmem.h"

int gwarray_delete_ptr(gwarray* a, int32_t i)
{
    void* item = nullptr;
    if (gwarray_get(a, i, &item) != 0)
        return -1;
    if (item != nullptr)
        gwGfree(item);
    return gwarray_delete(a, i);
}

int gwszarray_insert(gwszarray* a, int32_t i, const char* text)
{
    if (text == nullptr)
        return -1;
    const std::size_t n = std::strlen(text) + 1;
    void* copy = gwGmalloc(static_cast<int32_t>(n), 0);
    if (copy == nullptr)
        return gwerror(-2, "gwszarray_insert() out of memory");
    std::memcpy(copy, text, n);
    const int result = gwarray_insert(a, i, &copy);
    // A failed insert leaves the copy with no owner.
    if (result != 0)
        gwGfree(copy);
    return result;
}
