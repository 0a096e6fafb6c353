// Checked heap blocks shared by the containers of this folder.
#include "base/mem_block.h"

#include <cstdlib>

namespace kbase {

namespace {

bool sizeFits(int64_t count, size_t elemSize)
{
    return count >= 1 && elemSize >= 1 && count <= kMaxBlockBytes / static_cast<int64_t>(elemSize);
}

} // namespace

void* reallocBlock(void* p, int64_t count, size_t elemSize)
{
    if (!sizeFits(count, elemSize))
        return nullptr;
    return std::realloc(p, static_cast<size_t>(count) * elemSize);
}

void* allocZeroed(int64_t count, size_t elemSize)
{
    if (!sizeFits(count, elemSize))
        return nullptr;
    return std::calloc(static_cast<size_t>(count), elemSize);
}

} // namespace kbase
