// The host's side of the design module for tests: the built TavDsg.dll
// loaded by its file name and its exports looked up by name, as the main
// program binds them.
#pragma once

#include <windows.h>

#include <string>

#include "tav_test_support.h"

namespace dsgtest {

class LoadedDesignModule {
public:
    LoadedDesignModule() : module_(LoadLibraryW((tavtest::binPath() + L"\\TavDsg.dll").c_str())) {}
    ~LoadedDesignModule()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    LoadedDesignModule(const LoadedDesignModule&) = delete;
    LoadedDesignModule& operator=(const LoadedDesignModule&) = delete;

    HMODULE module() const { return module_; }
    // The export of that name as a function of type F, or null.
    template <typename F>
    F find(const char* name) const
    {
        return module_ != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)))
                                  : nullptr;
    }

private:
    HMODULE module_;
};

} // namespace dsgtest
