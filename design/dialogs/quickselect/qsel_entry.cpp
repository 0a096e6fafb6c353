// The quick selections, within a product family and over the catalogue, as
// the design core reaches them through its dialog services.
#include "dialogs/quickselect/qsel320_dialog.h"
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

int16_t qsel_dlg_320(ombr_methoddatatype* block)
{
    return qsel320_run(block);
}

int32_t qsel_320_result_size(void)
{
    return static_cast<int32_t>(sizeof(qsel320_resulttype));
}
