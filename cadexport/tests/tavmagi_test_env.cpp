// Starts the module's code in the test executable as the DLL's entry point
// does, for this executable's instance, and gives each test the fresh
// module-wide memory a newly loaded module has.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/cadexp_module.h"
#include "productdb/magi_productdb.h"

namespace {

class CadExportModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cadexp_module_attach(GetModuleHandleW(nullptr)); }
    void TearDown() override { cadexp_module_detach(); }
};

const ::testing::Environment* const kCadExportModule =
    ::testing::AddGlobalTestEnvironment(new CadExportModuleEnvironment);

// The long-key message a test showed would otherwise silence the same one
// in a later test.
class FreshModuleMemory : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { magi_forget_key_message(); }
};

const bool kFreshModuleMemory = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshModuleMemory);
    return true;
}();

} // namespace
