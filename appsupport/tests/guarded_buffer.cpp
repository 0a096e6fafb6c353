// Test buffers followed by a page without access.
#include "guarded_buffer.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace tavapi_test {

GuardedBuffer::GuardedBuffer(size_t size) : size_(size < 1 ? 1 : size)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Rounds up to whole pages: with 4096-byte pages, size 10 gives 4096 usable bytes, and data_
    // starts at offset 4086 so that its end touches the locked page. Bytes before data_ are not
    // guarded.
    const size_t usable = (size_ + page - 1) / page * page;
    pages_ = VirtualAlloc(nullptr, usable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (!pages_ || !VirtualProtect(static_cast<char*>(pages_) + usable, page, PAGE_NOACCESS, &old))
        throw std::bad_alloc();
    data_ = static_cast<char*>(pages_) + usable - size_;
}

GuardedBuffer::GuardedBuffer(const std::string& text) : GuardedBuffer(text.size() + 1)
{
    std::memcpy(data_, text.c_str(), text.size() + 1);
}

GuardedBuffer::~GuardedBuffer()
{
    // MEM_RELEASE requires size 0 and frees the whole reservation, locked page included.
    VirtualFree(pages_, 0, MEM_RELEASE);
}

} // namespace tavapi_test
