// The scratch arena of the polygon-area engine.
#include "geometry/polygon/gm_area_scratch.h"

#include <functional>

namespace gm_area_detail {

// A thread's storage is only as aligned as the heap; the arena must not ask for more.
static_assert(alignof(ScratchArena) <= alignof(double), "the arena is not over-aligned");
static_assert(16 % alignof(std::max_align_t) == 0, "arrays are aligned for any scalar");

ScratchArena& ScratchArena::local()
{
    // Constant-initialised: no guard on the way in.
    static thread_local ScratchArena arena;
    return arena;
}

bool ScratchArena::holds(const void* p) const
{
    // Compared as addresses: a heap block lies wholly outside the arena's block.
    const std::less<const void*> before;
    const unsigned char* block = this->block();
    return !before(p, block) && before(p, block + kBytes);
}

ScratchArena::Header* ScratchArena::headerAt(size_t offset)
{
    return reinterpret_cast<Header*>(block() + offset);
}

const ScratchArena::Header* ScratchArena::headerOf(const void* p) const
{
    return reinterpret_cast<const Header*>(static_cast<const unsigned char*>(p) - kHeader);
}

void* ScratchArena::takeRecord(size_t bytes)
{
    // Read into locals first: the header written below could otherwise be taken to alias them.
    const size_t size = rounded(bytes > 0 ? bytes : 1), top = top_, last = last_;
    if (top + kHeader > kBytes || size > kBytes - kHeader - top) {
        return nullptr;
    }
    Header* h = headerAt(top);
    h->below = last;
    h->bytes = bytes;
    h->given = false;
    last_ = top;
    top_ = top + kHeader + size;
    return block() + top + kHeader;
}

void* ScratchArena::take(size_t bytes)
{
    void* p = takeRecord(bytes);
    return p ? p : ::operator new(bytes);
}

size_t ScratchArena::recordBytes(const void* p) const
{
    return headerOf(p)->bytes;
}

void ScratchArena::give(void* p)
{
    if (!holds(p)) {
        ::operator delete(p);
        return;
    }
    const size_t at = static_cast<size_t>(static_cast<unsigned char*>(p) - block()) - kHeader;
    if (at != last_) {
        headerAt(at)->given = true;
        return;
    }
    // p is on top: the top goes down past it and past every block below it given back already, so
    // that blocks given back out of order are reused once those above them are back too.
    size_t top = at, below = headerAt(at)->below;
    while (top > 0 && headerAt(below)->given) {
        top = below;
        below = headerAt(below)->below;
    }
    top_ = top;
    last_ = below;
}

} // namespace gm_area_detail
