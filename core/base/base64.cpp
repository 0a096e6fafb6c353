// Base64 text of bytes, shared by the byte buffers of this folder.
#include "base/base64.h"

namespace kbase {

void encodeBase64(const unsigned char* bytes, long n, char* out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (long i = 0; i < n; i += 3) {
        long left = n - i;
        unsigned v = unsigned(bytes[i]) << 16;
        if (left > 1)
            v |= unsigned(bytes[i + 1]) << 8;
        if (left > 2)
            v |= bytes[i + 2];
        *out++ = alphabet[(v >> 18) & 63];
        *out++ = alphabet[(v >> 12) & 63];
        *out++ = left > 1 ? alphabet[(v >> 6) & 63] : '=';
        *out++ = left > 2 ? alphabet[v & 63] : '=';
    }
}

} // namespace kbase
