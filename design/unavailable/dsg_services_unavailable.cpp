// The quick selections and views as the module has them while they are not
// built: every quick selection counts as cancelled and nothing is drawn, so
// no call reports work it did not do.
#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"

int16_t qsel_beams_dlg(ombr_methoddatatype*, const dsg_qselpresettype*)
{
    return 999;
}

int16_t qsel_dlg_320(ombr_methoddatatype*)
{
    return 999;
}

// The result records are the dialogs' own; one byte stands for them until
// the dialogs fill the arrays.
int32_t qsel_beams_result_size(void)
{
    return 1;
}

int32_t qsel_320_result_size(void)
{
    return 1;
}

void dsg_block_set_dc_modes(ombr_methoddatatype*) {}

int16_t layout_max_spacing(const dsg_layouttype*)
{
    return 0;
}
