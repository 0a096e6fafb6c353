// Settings of point computations.
#include "drawing/pointask/qd_pointask_settings.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_mode_hooks.h"
#include "drawing/control/qd_texts.h"
#include "drawing/view/qd_view_tools.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr int kLabelMax = 39;

void hideAndRepaint(qd_handle_type* h)
{
    qd_view_change_begin(h);
    qd_invalidate(h);
}

std::wstring coordinateText(const qd_handle_type* h, const wchar_t* prefix, double value)
{
    wchar_t buffer[128];
    if (h->unitSystem == 1) {
        qd_format_inches(value, buffer, 128);
        return buffer;
    }
    std::swprintf(buffer, 128, L"%ls%0.*lf", prefix, h->coordDecimals, value * h->coordScale);
    std::wstring text = buffer;
    if (h->unitLabelW[0])
        text += std::wstring(L" ") + h->unitLabelW;
    return text;
}

} // namespace

int qd_snap_set_step(qd_handle_type* h, double step)
{
    if (!qd_check_handle(h))
        return -1;
    h->snapStep = step;
    return 0;
}

double qd_snap_get_step(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->snapStep : -1.0;
}

int qd_grid_set_mode(qd_handle_type* h, uint16_t mode)
{
    if (!qd_check_handle(h))
        return -1;
    h->gridMode = mode;
    hideAndRepaint(h);
    return 0;
}

int qd_grid_set_step(qd_handle_type* h, double step)
{
    if (!qd_check_handle(h))
        return -1;
    h->gridStep = step;
    hideAndRepaint(h);
    return 0;
}

int16_t qd_grid_get_mode(qd_handle_type* h)
{
    return qd_check_handle(h) ? static_cast<int16_t>(h->gridMode) : -1;
}

double qd_grid_get_step(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->gridStep : -1.0;
}

int qd_ortho_set_mode(qd_handle_type* h, int mode)
{
    if (!qd_check_handle(h))
        return -1;
    if (mode == 0 || mode == 1)
        h->ortho = static_cast<uint16_t>(mode);
    else if (mode == 2)
        h->ortho = h->ortho ? 0 : 1;
    return 0;
}

int qd_ortho_get_mode(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->ortho : -1;
}

int qd_elevation_set(qd_handle_type* h, double z)
{
    return qd_elevation_update(h, z, 0);
}

int qd_elevation_update(qd_handle_type* h, double z, int redraw)
{
    if (!qd_check_handle(h))
        return -1;
    h->elevation = z;
    if (redraw) {
        if (h->picMode == 1)
            h->pictureValid = 0;
        qd_invalidate(h);
    }
    return 0;
}

double qd_elevation_get(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->elevation : 0.0;
}

int qd_set_pointask_plane(qd_handle_type* h, const gm_point* point, const gm_point* normal)
{
    if (!qd_check_handle(h) || !point || !normal)
        return -1;
    h->pointAsk.planePoint = *point;
    gm_vector_normalcopy(&h->pointAsk.planeNormal, normal);
    return 0;
}

int qd_ucs_scale_set(qd_handle_type* h, double scale, int32_t decimals, const char* label)
{
    if (!qd_check_handle(h))
        return -1;
    h->coordScale = scale;
    h->coordDecimals = decimals;
    std::memset(h->unitLabel, 0, sizeof h->unitLabel);
    std::memset(h->unitLabelW, 0, sizeof h->unitLabelW);
    if (label && *label && std::strlen(label) <= kLabelMax) {
        std::memcpy(h->unitLabel, label, std::strlen(label));
        qd_ansi_to_wide(label, h->unitLabelW, kLabelMax + 1);
    }
    return 0;
}

int qd_ucs_set_unitsystem(qd_handle_type* h, int system)
{
    if (!qd_check_handle(h))
        return -1;
    if (system == 0 || system == 1)
        h->unitSystem = static_cast<uint8_t>(system);
    return 0;
}

int qd_dragdelay_set(qd_handle_type* h, uint16_t milliseconds)
{
    if (!qd_check_handle(h))
        return -1;
    h->dragDelay = milliseconds;
    return 0;
}

int16_t qd_dragdelay_get(qd_handle_type* h)
{
    return qd_check_handle(h) ? static_cast<int16_t>(h->dragDelay) : -1;
}

int qd_dragallowedmode_set(qd_handle_type* h, int mode)
{
    if (!qd_check_handle(h))
        return -1;
    if (mode < 0 || mode > 2)
        return -3;
    h->dragAllowedMode = static_cast<uint16_t>(mode);
    return 0;
}

int qd_dragallowedmode_get(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->dragAllowedMode : -1;
}

int qd_get_last_edit_cs(qd_handle_type* h, gm_cs* cs)
{
    if (!qd_check_handle(h) || !cs)
        return -1;
    gm_cs_copy(cs, &h->lastEditSystem);
    return 0;
}

int qd_cursor_set(qd_handle_type* h, HCURSOR cursor, uint16_t id)
{
    if (!qd_check_handle(h))
        return -1;
    h->hostCursor = cursor;
    h->hostCursorCode = id;
    return 0;
}

int qd_editmode_get(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->rectSelection)
        return 11;
    if (h->zoomCursor.on)
        return 13;
    if (h->zoomWindow.state != 0)
        return 12;
    if (h->zoom.state != 0)
        return 14;
    if (h->pan.state != 0)
        return 15;
    if (h->rotate.state != 0)
        return 16;
    return h->interactionMode;
}

int qd_curpos_get(qd_handle_type* h, double* x, double* y)
{
    if (!qd_check_handle(h) || !x || !y)
        return -1;
    *x = h->cursorPoint.x;
    *y = h->cursorPoint.y;
    return 0;
}

int qd_curpos_get_3d(qd_handle_type* h, gm_point* point)
{
    if (!qd_check_handle(h) || !point)
        return -1;
    *point = h->cursorPoint;
    return 0;
}

int qd_curpos_get_ucs(qd_handle_type* h, wchar_t* xText, wchar_t* yText, int size)
{
    if (!qd_check_handle(h) || !xText || !yText || size < 1)
        return -1;
    const std::wstring x = coordinateText(h, L"X=", h->cursorPoint.x);
    const std::wstring y = coordinateText(h, L"Y=", h->cursorPoint.y);
    if (static_cast<int>(x.size()) >= size || static_cast<int>(y.size()) >= size)
        return -1;
    std::wcscpy(xText, x.c_str());
    std::wcscpy(yText, y.c_str());
    return 0;
}
