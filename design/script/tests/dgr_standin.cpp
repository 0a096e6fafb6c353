// A stand-in for the diagram plug-in: it records what the design module
// asks of it, writes a picture size into the block and draws a rectangle.
#include <windows.h>

#include <cstdint>

#include "ombr_methoddata.h"

namespace {

struct Record {
    int32_t calls;
    int16_t method;
    int16_t pairs;
    float first[2];
    char productcode[31];
};

Record g_record;

} // namespace

extern "C" int16_t WINAPI dpl02_diagram(ombr_methoddatatype* block, const float* throwtable, int16_t pairs)
{
    ++g_record.calls;
    g_record.method = block->method;
    g_record.pairs = pairs;
    g_record.first[0] = pairs > 0 ? throwtable[0] : 0.0f;
    g_record.first[1] = pairs > 0 ? throwtable[1] : 0.0f;
    lstrcpynA(g_record.productcode, block->productcode, sizeof g_record.productcode);
    if (block->dc[0] != nullptr)
        Rectangle(block->dc[0], 10, 10, 310, 210);
    block->picwidth = 320;
    block->picheight = 220;
    return 0;
}

// The method entry, for windows that draw diagrams through the plug-in:
// a rectangle, no message.
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    if (block->dc[0] != nullptr)
        Rectangle(block->dc[0], 10, 10, 110, 60);
    return 0;
}

// What the last call received, for the tests.
extern "C" const void* WINAPI standin_record(void)
{
    return &g_record;
}
