// One imported function of a loaded module pointed elsewhere while the
// object lives: the slot of the module's import table that the loader
// filled for the function of the named DLL. Tests count or steer a
// module's calls of the system with it.
#pragma once

#include <windows.h>

#include <cstring>

namespace tavtest {

class ImportSlot {
public:
    ImportSlot(HMODULE module, const char* dll, const char* function, const void* replacement)
    {
        BYTE* base = reinterpret_cast<BYTE*>(module);
        if (base == nullptr)
            return;
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
            base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             d->Name != 0 && slot_ == nullptr; ++d) {
            if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0)
                continue;
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                    slot_ = &slots->u1.Function;
                    break;
                }
            }
        }
        if (slot_ != nullptr) {
            original_ = *slot_;
            write(reinterpret_cast<ULONG_PTR>(replacement));
        }
    }
    ~ImportSlot()
    {
        if (slot_ != nullptr)
            write(original_);
    }
    ImportSlot(const ImportSlot&) = delete;
    ImportSlot& operator=(const ImportSlot&) = delete;

    // Whether the module imports the function and the slot now points at
    // the replacement.
    bool patched() const { return slot_ != nullptr; }

private:
    void write(ULONG_PTR value)
    {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = value;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }
    decltype(IMAGE_THUNK_DATA::u1.Function)* slot_ = nullptr;
    ULONG_PTR original_ = 0;
};

} // namespace tavtest
