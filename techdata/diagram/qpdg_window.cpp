// The diagram window class "QPDDGR" and the choice of a family member from
// the host's list box.
#include <algorithm>
#include <iterator>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "diagram/qpdg.h"
#include "diagram/qpdg_state.h"
#include "gwstate.h"

namespace {

const char kClassName[] = "QPDDGR";
constexpr int kMaxInstances = 10;

// A null entry is a free slot; entries are filled from the front and not cleared here.
HINSTANCE gRegistered[kMaxInstances] = {};

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    const QpdgState& s = qpdg_state();
    // With nothing to draw, BeginPaint and EndPaint still run: they validate the window, and
    // without them Windows would go on sending WM_PAINT.
    if (s.scale && !s.failed) {
        RECT client;
        GetClientRect(wnd, &client);
        const int saved = SaveDC(dc);
        // The mapping mode comes first, because the extents are ignored in the fixed modes.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, QPDG_AREA, QPDG_AREA, nullptr);
        // A client area without width or height would give a zero extent, which is not valid,
        // hence at least 1.
        SetViewportExtEx(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1), nullptr);
        SetBkMode(dc, TRANSPARENT);
        qpdg_create_drawing_tools();
        qpdg_draw_diagram(dc);
        qpdg_destroy_drawing_tools();
        RestoreDC(dc, saved);
    }
    EndPaint(wnd, &ps);
}

} // namespace

void qpdg_register_class(HINSTANCE instance)
{
    if (!instance)
        instance = gwst.instance;
    if (std::find(std::begin(gRegistered), std::end(gRegistered), instance) != std::end(gRegistered))
        return;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = qpdg_diagram_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    // A class that already exists counts as registered. After another failure the instance is not
    // noted, and the next call tries again.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;
    HINSTANCE* slot = std::find(std::begin(gRegistered), std::end(gRegistered), nullptr);
    // With the table full the class is registered but not remembered; a repeated call then ends at
    // the already-exists case.
    if (slot != std::end(gRegistered))
        *slot = instance;
}

LRESULT CALLBACK qpdg_diagram_proc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_PAINT) {
        paint(wnd);
        return 0;
    }
    return DefWindowProcA(wnd, message, wp, lp);
}

int16_t qpdg_update_from_list(HWND dialog)
{
    QpdgState& s = qpdg_state();
    const LRESULT index = SendDlgItemMessageA(dialog, s.listid, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is chosen.
    if (index < 0)
        return -1;
    qpfmitemtype member;
    // The list position is used directly as the member's index, so the host must fill its list in
    // the family's order.
    const int16_t found = qpfm_get(&s.family, static_cast<int32_t>(index), &member);
    if (found < 0)
        return found;
    QtdRecord record(qbfindrec(s.qb, s.recclass, member.id, 0));
    // A member without a record of the diagram's class is no error: 0 is returned and this
    // function leaves the diagram as it is.
    if (!record)
        return 0;
    return qpdg_initdiagramdata(record.get());
}
