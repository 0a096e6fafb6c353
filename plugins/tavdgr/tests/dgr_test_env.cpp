// Loads the diagram core into the test executable as the module's DllMain
// loads it into the DLL.
#include <gtest/gtest.h>

#include "plg_module.h"

namespace {

class DiagramModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { plg_module_attach(GetModuleHandleW(nullptr)); }
    void TearDown() override { plg_module_detach(); }
};

const ::testing::Environment* const kDiagramModule =
    ::testing::AddGlobalTestEnvironment(new DiagramModuleEnvironment);

} // namespace
