// Checked heap blocks shared by the containers of this folder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kbase {

// Largest block any container of this folder holds: lengths are 32-bit.
constexpr int64_t kMaxBlockBytes = INT32_MAX;

// realloc of count elements of elemSize bytes; null (p untouched) when the
// size is below 1, above kMaxBlockBytes or the heap refuses.
void* reallocBlock(void* p, int64_t count, size_t elemSize);

// Zero-filled block of count elements; null under the same conditions.
void* allocZeroed(int64_t count, size_t elemSize);

} // namespace kbase
