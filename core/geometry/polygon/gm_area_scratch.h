// Scratch memory of the polygon-area engine: the working arrays of an operation (indexes, orders,
// chains) come from a block that each thread keeps, handed out in stack order, so that the many
// small arrays of one operation do not each go to the heap. Internal to the library.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace gm_area_detail {

// One thread's block. Arrays are taken from its top; the top goes back down when the array on top
// is given back, and to the bottom once every array is back. What does not fit comes from the heap.
class ScratchArena {
public:
    // This thread's arena.
    static ScratchArena& local();
    // bytes (a multiple of the alignment or not) aligned for any scalar; throws std::bad_alloc as
    // operator new does when the heap runs out.
    void* take(size_t bytes);
    void give(void* p, size_t bytes);

private:
    static constexpr size_t kBytes = 64 * 1024;
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static size_t rounded(size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

    alignas(kAlign) unsigned char block_[kBytes]{};
    size_t top_ = 0;
    size_t live_ = 0;
};

// An allocator of the arena of the thread that made it (found once, not for every array it takes).
// Containers using it stay on that thread and within the operation that made them.
template <class T>
class ScratchAllocator {
public:
    using value_type = T;
    ScratchAllocator() : arena_(&ScratchArena::local()) {}
    template <class U>
    ScratchAllocator(const ScratchAllocator<U>& other) : arena_(other.arena())
    {
    }
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(arena_->take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) { arena_->give(p, n * sizeof(T)); }
    ScratchArena* arena() const { return arena_; }
    template <class U>
    bool operator==(const ScratchAllocator<U>& other) const
    {
        return arena_ == other.arena();
    }
    template <class U>
    bool operator!=(const ScratchAllocator<U>& other) const
    {
        return arena_ != other.arena();
    }

private:
    ScratchArena* arena_;
};

template <class T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

} // namespace gm_area_detail
