// Fakes of the services of the design dialogs and views.
#include "dsg_fake_services.h"

#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"

namespace dsgtest {

FakeServices& fakes()
{
    static FakeServices f;
    return f;
}

} // namespace dsgtest

int16_t qsel_beams_dlg(ombr_methoddatatype* block, const dsg_qselpresettype* preset)
{
    dsgtest::fakes().beamsPresets.push_back(*preset);
    dsgtest::fakes().beamsMethods.push_back(block->method);
    return dsgtest::fakes().qselAnswer;
}

int16_t qsel_dlg_320(ombr_methoddatatype*)
{
    ++dsgtest::fakes().qsel320Calls;
    return dsgtest::fakes().qselAnswer;
}

int32_t qsel_beams_result_size(void)
{
    return 64;
}

int32_t qsel_320_result_size(void)
{
    return 48;
}

void dsg_block_set_dc_modes(ombr_methoddatatype*)
{
    ++dsgtest::fakes().dcModeCalls;
}

int16_t layout_max_spacing(const dsg_layouttype*)
{
    return dsgtest::fakes().maxSpacing;
}
