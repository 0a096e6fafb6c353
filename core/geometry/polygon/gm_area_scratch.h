// Scratch memory of the polygon-area engine: the working arrays of an operation (indexes, orders,
// chains) come from a block that each thread keeps, handed out in stack order, so that the many
// small arrays of one operation do not each go to the heap. Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace gm_area_detail {

// One thread's block. Arrays are taken from its top; the top goes back down when the array on top
// is given back, past every array below it that is back already. What does not fit comes from the
// heap. Each array has a small header in front (its size, where the one below starts, whether it is
// back), so that arrays can be given back in any order and the engine's records taken here can be
// recognised, grown and given back knowing only where they are.
class ScratchArena {
public:
    // This thread's arena.
    static ScratchArena& local();
    // bytes (a multiple of the alignment or not) aligned for any scalar; throws std::bad_alloc as
    // operator new does when the heap runs out.
    void* take(size_t bytes);
    // Like take, but null where the arena has no room (the caller goes to its own memory).
    void* takeRecord(size_t bytes);
    // Whether p was taken here.
    bool holds(const void* p) const;
    // The bytes asked for when p (taken here) was taken.
    size_t recordBytes(const void* p) const;
    // p back: to the arena if taken here, else to the heap.
    void give(void* p);

private:
    struct Header {
        size_t below; // where the block below starts
        size_t bytes;
        bool given;
    };
    static constexpr size_t kBytes = 64 * 1024;
    // A fixed 16, not alignof(std::max_align_t): the 32-bit MinGW headers give that 8 or 16 by
    // what a file includes first, and the class must have one layout in every file.
    static constexpr size_t kAlign = 16;
    static size_t rounded(size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
    static constexpr size_t kHeader = (sizeof(Header) + kAlign - 1) / kAlign * kAlign;

    Header* headerAt(size_t offset);
    const Header* headerOf(const void* p) const;

    // The block starts at the first aligned byte of raw_: the object itself is not over-aligned,
    // because a thread's storage is only as aligned as the system's heap (8 bytes in a 32-bit
    // process), and an over-aligned thread_local object would stand misaligned there.
    static std::uintptr_t aligned(const unsigned char* p)
    {
        return (reinterpret_cast<std::uintptr_t>(p) + kAlign - 1) & ~static_cast<std::uintptr_t>(kAlign - 1);
    }
    unsigned char* block() { return reinterpret_cast<unsigned char*>(aligned(raw_)); }
    const unsigned char* block() const { return reinterpret_cast<const unsigned char*>(aligned(raw_)); }

    unsigned char raw_[kBytes + kAlign]{};
    size_t top_ = 0;
    size_t last_ = 0;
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
    void deallocate(T* p, size_t) { arena_->give(p); }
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
