// Positions of resizable dialogs: restoring the last rectangle, the tracking
// limits, and moving and sizing registered controls with the dialog.
#include "gwdlgpos.h"

#include "gwmem.h"

#include <cmath>

namespace {

// Takes a position record from registration through one measurement to tracking. gwdlgpos_init
// clears it and gwdlgpos_init_ctl adds controls, both before gwdlgpos_initdialog, which on the
// first showing measures the sizes that later work is based on. After that gwdlgpos_msg turns the
// dialog's messages into saved rectangles, moved controls and size limits. A width of 0 marks a
// record not yet measured.
int32_t percentOf(int16_t percent, int32_t size)
{
    // Rounds to the nearest pixel: 75 percent of 333 is 249.75 and gives 250.
    return static_cast<int32_t>(std::floor(percent / 100.0 * size + 0.5));
}

} // namespace

void gwdlgpos_init(gwdlgpos* pos, int16_t minwidthpct, int16_t maxwidthpct, int16_t minheightpct,
                   int16_t maxheightpct)
{
    if (!pos)
        return;
    *pos = gwdlgpos{};
    pos->minwidthpct = minwidthpct;
    pos->maxwidthpct = maxwidthpct;
    pos->minheightpct = minheightpct;
    pos->maxheightpct = maxheightpct;
}

int gwdlgpos_init_ctl(gwdlgpos* pos, int id, unsigned flags)
{
    if (!pos)
        return -1;
    if (pos->ncontrols >= GW_DLGPOS_MAX_CONTROLS)
        return gwerror(-99, "Application error: Too many dialog control in gwdlgpos_init_ctl()");
    gwdlgposctl& c = pos->controls[pos->ncontrols++];
    c = gwdlgposctl{};
    c.id = static_cast<int16_t>(id);
    c.flags = static_cast<uint16_t>(flags);
    return 0;
}

void gwdlgpos_initdialog(gwdlgpos* pos, HWND dlg)
{
    if (!pos || !dlg)
        return;
    if (pos->width != 0) {
        // A size other than the template's brings WM_SIZE, and through gwdlgpos_msg the freshly
        // created controls move to match.
        SetWindowPos(dlg, nullptr, pos->x, pos->y, pos->width, pos->height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT r;
    if (!GetWindowRect(dlg, &r))
        return;
    // Must come first: the limits below are percentages of the width and height stored here.
    gwdlgpos_save(pos, dlg);
    pos->mintrackwidth = percentOf(pos->minwidthpct, pos->width);
    pos->maxtrackwidth = percentOf(pos->maxwidthpct, pos->width);
    pos->mintrackheight = percentOf(pos->minheightpct, pos->height);
    pos->maxtrackheight = percentOf(pos->maxheightpct, pos->height);

    RECT client;
    GetClientRect(dlg, &client);
    pos->firstclientwidth = client.right - client.left;
    pos->firstclientheight = client.bottom - client.top;

    for (int i = 0; i < pos->ncontrols; ++i) {
        gwdlgposctl& c = pos->controls[i];
        HWND item = GetDlgItem(dlg, c.id);
        if (!item || !GetWindowRect(item, &r))
            continue;
        // The two corners go from screen to client coordinates, the ones SetWindowPos takes for a
        // child.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        c.x = r.left;
        c.y = r.top;
        c.width = r.right - r.left;
        c.height = r.bottom - r.top;
    }
}

void gwdlgpos_msg(gwdlgpos* pos, HWND dlg, UINT msg, LPARAM lparam)
{
    // Until the first measuring the record holds no limits and no control
    // rectangles; acting on them would shrink the dialog or pile the
    // controls up in its corner.
    if (!pos || pos->width == 0)
        return;
    switch (msg) {
    case WM_MOVE:
        gwdlgpos_save(pos, dlg);
        break;
    case WM_SIZE:
        gwdlgpos_resize(pos, dlg);
        break;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lparam)) {
            info->ptMinTrackSize = POINT{pos->mintrackwidth, pos->mintrackheight};
            info->ptMaxTrackSize = POINT{pos->maxtrackwidth, pos->maxtrackheight};
        }
        break;
    default:
        break;
    }
}

void gwdlgpos_save(gwdlgpos* pos, HWND wnd)
{
    RECT r;
    if (!pos || !GetWindowRect(wnd, &r))
        return;
    pos->x = r.left;
    pos->y = r.top;
    pos->width = r.right - r.left;
    pos->height = r.bottom - r.top;
}

void gwdlgpos_resize(gwdlgpos* pos, HWND dlg)
{
    RECT client;
    if (!pos || !GetClientRect(dlg, &client))
        return;
    // Measured against the first client size, so repeated resizing adds up no error. With 400
    // first and 460 now dx is 60: a GW_DLGPOS_MOVE_X control at x 300 goes to 360.
    const int dx = client.right - client.left - pos->firstclientwidth;
    const int dy = client.bottom - client.top - pos->firstclientheight;
    for (int i = 0; i < pos->ncontrols; ++i) {
        const gwdlgposctl& c = pos->controls[i];
        HWND item = c.flags ? GetDlgItem(dlg, c.id) : nullptr;
        if (!item)
            continue;
        UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
        // With neither move flag SetWindowPos ignores the position passed below; the size works
        // likewise.
        if (!(c.flags & (GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y)))
            how |= SWP_NOMOVE;
        if (!(c.flags & (GW_DLGPOS_GROW_X | GW_DLGPOS_GROW_Y)))
            how |= SWP_NOSIZE;
        SetWindowPos(item, nullptr, c.x + (c.flags & GW_DLGPOS_MOVE_X ? dx : 0),
                     c.y + (c.flags & GW_DLGPOS_MOVE_Y ? dy : 0), c.width + (c.flags & GW_DLGPOS_GROW_X ? dx : 0),
                     c.height + (c.flags & GW_DLGPOS_GROW_Y ? dy : 0), how);
        InvalidateRect(item, nullptr, TRUE);
    }
    InvalidateRect(dlg, nullptr, TRUE);
    // Dragging the right or bottom edge sends WM_SIZE without WM_MOVE, so the new rectangle is
    // stored here too.
    gwdlgpos_save(pos, dlg);
}
