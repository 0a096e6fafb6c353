// Fakes of the design dialogs and views for the design core's tests: they
// record what the core handed them and answer what the test chose.
#pragma once

#include <vector>

#include "entry/dsg_method.h"

namespace dsgtest {

struct FakeServices {
    int16_t qselAnswer = 999;                    // answer of both quick selections
    std::vector<dsg_qselpresettype> beamsPresets; // presets qsel_beams_dlg received
    std::vector<int16_t> beamsMethods;            // block method numbers it saw
    int qsel320Calls = 0;
    int dcModeCalls = 0;
    int16_t maxSpacing = 0;                      // answer of layout_max_spacing
};

// The fakes' record; a test resets it with fakes() = {}.
FakeServices& fakes();

} // namespace dsgtest
