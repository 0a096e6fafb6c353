// Base64 with the RFC 4648 alphabet and "=" padding, for the Basic
// authorisation header.
#pragma once

#include <cstddef>
#include <string>

// The Base64 form of the bytes.
std::string ruvex_base64(const char* bytes, size_t length);
