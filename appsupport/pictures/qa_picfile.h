// The whole of a picture file in memory, so that every length read from it
// can be checked against what is there.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <vector>

// False when the file cannot be opened.
bool qa_picture_file(const char* name, std::vector<uint8_t>* data);

// The value of type T at the offset, read byte-wise (picture files align
// nothing).
template <typename T>
T qa_picture_value(const uint8_t* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}
