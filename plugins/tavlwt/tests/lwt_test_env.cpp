// Loads the sound power table core into the test executable as the module's DllMain
// loads it into the DLL.
#include <gtest/gtest.h>

#include "plg_module.h"

namespace {

class SoundPowerModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { plg_module_attach(GetModuleHandleW(nullptr)); }
    void TearDown() override { plg_module_detach(); }
};

const ::testing::Environment* const kSoundPowerModule =
    ::testing::AddGlobalTestEnvironment(new SoundPowerModuleEnvironment);

} // namespace
