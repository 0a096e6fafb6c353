// Opening a whole file for reading, shared by the buffers and the stream.
#include "base/file_read.h"

namespace kbase {

HANDLE openWholeFile(const wchar_t* path, long maxSize, long& size)
{
    size = 0;
    if (!path)
        return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file, &length) || length.QuadPart < 1 || length.QuadPart > maxSize) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    size = static_cast<long>(length.QuadPart);
    return file;
}

} // namespace kbase
