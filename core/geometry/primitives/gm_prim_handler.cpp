// The segments and tessellation step that the generator flags give every handler.
#include "geometry/primitives/gm_prim_handler.h"

int gm_gen_segments(int flags)
{
    if (flags & 0x20) {
        return 64;
    }
    if (flags & 0x10) {
        return 48;
    }
    if (flags & 0x08) {
        return 32;
    }
    return flags & 0x04 ? 24 : 16;
}

double gm_gen_step(int segments)
{
    return GM_2PI / segments;
}

int gm_resolution_flag(int segments)
{
    switch (segments) {
    case 24:
        return 0x04;
    case 32:
        return 0x08;
    case 48:
        return 0x10;
    case 64:
        return 0x20;
    default:
        return 0;
    }
}
