// Binding an entry of a module loaded at run time by its decorated name.
#pragma once

#include <windows.h>

// Sets *entry to the export of that name (null when missing); true when found.
template <typename Fn>
bool cadexp_module_entry(HMODULE module, const char* name, Fn* entry)
{
    FARPROC proc = GetProcAddress(module, name);
    *entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
    return proc != nullptr;
}
