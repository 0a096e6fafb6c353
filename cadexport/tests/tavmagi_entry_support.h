// Helpers of the tests that call the built module's method call entries as
// the main program does: the module loaded by file name, an entry looked up
// by its decorated name, and a method call block for a product.
#pragma once

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "ombr_methoddata.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace cadexptest {

using MethodEntry = int(WINAPI*)(ombr_methoddatatype*, int);

// MIJ as a diffuser and as a beam, as technical table text.
inline const std::string kMijDiffuserAndBeam = std::string("\n[MEZ MIJ-*]\n1513 = \"CE,WA\"\n") + kMijFlowRecords +
                                               "[NEJ MIJ-*]\n" + kMijFlowRecords;

// The built module, loaded by file name as the main program loads it, with
// one of its entries.
class MethodModule {
public:
    explicit MethodModule(const char* decoratedEntry)
        : module_(LoadLibraryW((tavtest::binPath() + L"\\TavMagi.DLL").c_str())), name_(decoratedEntry)
    {
    }
    ~MethodModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    MethodModule(const MethodModule&) = delete;
    MethodModule& operator=(const MethodModule&) = delete;
    // Null when the module or the entry is missing.
    MethodEntry entry() const
    {
        return module_ ? reinterpret_cast<MethodEntry>(reinterpret_cast<void*>(GetProcAddress(module_, name_)))
                       : nullptr;
    }

private:
    HMODULE module_;
    const char* name_;
};

// A zeroed block for one supply unit of the product at the airflow, with the
// damper and the adjustment position not given.
inline std::unique_ptr<ombr_methoddatatype> methodBlock(const char* code, const char* cls, float airflow)
{
    auto b = std::make_unique<ombr_methoddatatype>();
    std::memset(b.get(), 0, sizeof *b);
    std::strcpy(b->productcode, code);
    std::strcpy(b->operatingpoint.code, code);
    std::strcpy(b->operatingpoint.dampercode, cls);
    b->operatingpoint.airflowflag = 1;
    b->operatingpoint.airflow = airflow;
    b->operatingpoint.damper = -999.0f;
    b->operatingpoint.aqposition = -999.0f;
    b->layout.nsupply = 1;
    return b;
}

} // namespace cadexptest
