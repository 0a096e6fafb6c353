// The whole of a picture file in memory, so that every length read from it
// can be checked against what is there.
#pragma once

#include <stdint.h>

#include <vector>

// False when the file cannot be opened.
bool qa_picture_file(const char* name, std::vector<uint8_t>* data);
