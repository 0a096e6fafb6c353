// The catalogue-wide quick selection and the views as the module has them
// while they are not built: the quick selection counts as cancelled and
// nothing is drawn, so no call reports work it did not do.
#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"

int16_t qsel_dlg_320(ombr_methoddatatype*)
{
    return 999;
}

// The result records of the catalogue-wide quick selection are its own; one
// byte stands for them until it fills its array.
int32_t qsel_320_result_size(void)
{
    return 1;
}

int16_t layout_max_spacing(const dsg_layouttype*)
{
    return 0;
}

void room3d_model_add(qd_handle_type*, const loc_roomtype*, int) {}

void dsg_person_init(dsg_persontype* person)
{
    *person = dsg_persontype{};
    person->status = 1;
}

void dsg_person_reset(dsg_persontype* person, int, int)
{
    if (person->status != 1)
        *person = dsg_persontype{};
}
