// Helpers of the tests that call the built module's method call entries as
// the main program does: the module loaded by file name, an entry looked up
// by its decorated name, a method call block for a product, and a fixture.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "database/duv_database.h"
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

// A test of one entry: the program's folders on the sample data, the
// process's technical database (the sample's, or one built from table
// text), the sample catalogue open and the entry found.
class MethodEntryTest : public ::testing::Test {
protected:
    explicit MethodEntryTest(const char* decoratedEntry)
        : folders_(tavtest::binPath() + L"\\data"), module_(decoratedEntry)
    {
    }
    MethodEntryTest(const char* decoratedEntry, const std::string& table)
        : folders_(tavtest::binPath() + L"\\data"), techdb_(table), module_(decoratedEntry)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(techdb_.ok()) << techdb_.message();
        ASSERT_TRUE(openSampleCatalogue());
        ASSERT_NE(module_.entry(), nullptr);
    }
    void TearDown() override { duv_close(); }

    Folders folders_;
    ProcessDatabase techdb_;
    MethodModule module_;
};

} // namespace cadexptest
