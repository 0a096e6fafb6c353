// Starts the module's code in the test executable as the DLL's entry point
// does, for this executable's instance.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/cadexp_module.h"

namespace {

class CadExportModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cadexp_module_attach(GetModuleHandleW(nullptr)); }
    void TearDown() override { cadexp_module_detach(); }
};

const ::testing::Environment* const kCadExportModule =
    ::testing::AddGlobalTestEnvironment(new CadExportModuleEnvironment);

} // namespace
