// Loads the design core into the test executable as the module's DllMain
// loads it into the DLL: gw with its caption, the window classes and the
// result arrays, for this executable's instance.
#include <gtest/gtest.h>

#include "entry/dsg_entry.h"

namespace {

class DesignModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { dsg_module_attach(GetModuleHandleW(nullptr)); }
    void TearDown() override { dsg_module_detach(); }
};

const ::testing::Environment* const kDesignModule =
    ::testing::AddGlobalTestEnvironment(new DesignModuleEnvironment);

} // namespace
