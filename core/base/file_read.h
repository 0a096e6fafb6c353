// Opening a whole file for reading, shared by the buffers and the stream.
#pragma once

#include <windows.h>

namespace kbase {

// Opens an existing file for sequential reading with read sharing; size gets its
// length. INVALID_HANDLE_VALUE when it cannot be opened, is empty, or is larger
// than maxSize bytes. The caller closes the handle.
HANDLE openWholeFile(const wchar_t* path, long maxSize, long& size);

} // namespace kbase
