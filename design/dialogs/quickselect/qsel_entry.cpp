// The quick selection within a product family as the design core reaches
// it through its dialog services.
#include "dialogs/quickselect/qsel_dialog.h"
#include "dialogs/quickselect/qsel_types.h"
#include "services/dsg_dialog_services.h"

int16_t qsel_beams_dlg(ombr_methoddatatype* block, const dsg_qselpresettype* preset)
{
    return qsel_beams_run(block, preset);
}

int32_t qsel_beams_result_size(void)
{
    return static_cast<int32_t>(sizeof(qsel_resulttype));
}
