// The GDI objects of the process, for the tests and the benchmark that
// check that pages leave none behind.
#pragma once

#include <windows.h>

#include <cstdint>

namespace engviewtest {

// GetGuiResources, or where it answers 0 (Wine does) the live entries of
// the GDI handle table: there a handle whose upper word is 0 still names
// the entry of its lower word.
inline DWORD gdiObjects()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported > 0)
        return reported;
    DWORD live = 0;
    for (uintptr_t index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++live;
    return live;
}

} // namespace engviewtest
