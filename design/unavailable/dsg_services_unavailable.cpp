// The views as the module has them while they are not built: nothing is
// drawn, so no call reports work it did not do.
#include "services/dsg_view_services.h"

int16_t layout_max_spacing(const dsg_layouttype*)
{
    return 0;
}
