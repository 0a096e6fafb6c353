// Test buffers that end right before a page the process may not touch, so a
// function that reads or writes one byte past the end faults at once.
#pragma once

#include <cstddef>
#include <string>

namespace tavapi_test {

class GuardedBuffer {
public:
    // size bytes (at least 1), zero-filled.
    explicit GuardedBuffer(size_t size);
    // The text and its terminating zero, which is the buffer's last byte.
    explicit GuardedBuffer(const std::string& text);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    char* data() { return data_; }
    size_t size() const { return size_; }

private:
    void* pages_ = nullptr;
    char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace tavapi_test
