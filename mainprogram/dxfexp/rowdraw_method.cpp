// The product drawing method's answer when it is called.
#include "rowdraw_method.h"

#include <windows.h>

#include "app_settings.h"

// The method is called without a window of its own: the box is task-modal.
int mlib_no_drawing_method(ombr_methoddatatype*)
{
    MessageBoxW(nullptr, L"Product drawing method isn't available with current Tav version!", app_settings().wtitle,
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return -1;
}
