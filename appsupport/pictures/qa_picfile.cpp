// Reading picture files whole.
#include "pictures/qa_picfile.h"

#include <cstdio>

// Appends the file's bytes to data chunk by chunk; an empty file gives true, so callers must check
// the length.
bool qa_picture_file(const char* name, std::vector<uint8_t>* data)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return false;
    uint8_t chunk[8192];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data->insert(data->end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}
