// The program's own method entry: the methods built into the program run
// through the same protocol as a method library's.
#include "hoodmod.h"

#include "ombr_methoddata.h"

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    if (!block || block->method != HOODMOD_METHOD)
        return -1;
    return static_cast<int16_t>(mlib_hood_modulation(block));
}
