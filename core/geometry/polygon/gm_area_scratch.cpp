// The scratch arena of the polygon-area engine.
#include "geometry/polygon/gm_area_scratch.h"

#include <functional>

namespace gm_area_detail {

ScratchArena& ScratchArena::local()
{
    // Constant-initialised: no guard on the way in.
    static thread_local ScratchArena arena;
    return arena;
}

void* ScratchArena::take(size_t bytes)
{
    const size_t size = rounded(bytes > 0 ? bytes : 1);
    if (size <= kBytes - top_) {
        void* p = block_ + top_;
        top_ += size;
        ++live_;
        return p;
    }
    return ::operator new(bytes);
}

void ScratchArena::give(void* p, size_t bytes)
{
    // Compared as addresses: a heap block lies wholly outside the arena's block.
    const std::less<const void*> before;
    if (before(p, block_) || !before(p, block_ + kBytes)) {
        ::operator delete(p);
        return;
    }
    if (--live_ == 0) {
        top_ = 0;
    } else if (static_cast<unsigned char*>(p) + rounded(bytes) == block_ + top_) {
        top_ -= rounded(bytes);
    }
}

} // namespace gm_area_detail
