// The engine-wide warning mode and the one place that shows the engine's messages.
#include "model/engine/qm_warning.h"

#include "formula/qfnc.h"
#include "model/engine/qm_api.h"

namespace qm_warning_detail {
int16_t mode = 0;
} // namespace qm_warning_detail

int16_t qm_set_warningmode(int16_t mode)
{
    qm_warning_detail::mode = mode;
    return qfnc_set_warningmode(mode);
}

int16_t qm_get_warningmode(void)
{
    return qm_warning_detail::mode;
}

void Qm::setWarningMode(int16_t mode)
{
    qm_set_warningmode(mode);
}

void qm_msg(HWND owner, const char* text)
{
    if (qm_warning_detail::mode)
        MessageBoxA(owner, text, "Pyrrin", MB_OK | MB_TASKMODAL);
}

void qm_msgw(HWND owner, const wchar_t* text)
{
    if (qm_warning_detail::mode)
        MessageBoxW(owner, text, L"Pyrrin", MB_OK | MB_TASKMODAL);
}
