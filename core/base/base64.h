// Base64 text of bytes, shared by the byte buffers of this folder.
#pragma once

namespace kbase {

// Writes the RFC 4648 Base64 text of n bytes to out: padded, without line
// breaks and without a terminator, (n + 2) / 3 * 4 characters.
void encodeBase64(const unsigned char* bytes, long n, char* out);

} // namespace kbase
