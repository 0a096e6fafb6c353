// The status window: class, children and window procedure.
#include "ruvex_window.h"

#include "gwlockfile.h"
#include "gwmsg.h"
#include "gwpgbar.h"
#include "gwstate.h"
#include "ruvex_resource.h"
#include "ruvex_run.h"
#include "ruvex_state.h"
#include "ruvex_update.h"

namespace ruvex_window_detail {

// Drives the status window: it registers the class, builds the children and turns commands into
// update, cancel or quit. ruvex_register_class must succeed before ruvex_create_mainwindow, since
// both use this name. The window procedure and the creation share the program state, which holds
// the main window and progress bar handles until WM_DESTROY clears them. The setters find children
// by id, so they need only the window.
constexpr char kClassName[] = "Ruvex";

void onUpdate(HWND wnd)
{
    ruvex_program* p = ruvex_state();
    ruvex_set_item_text(wnd, RUVEX_IDC_PHASE, "Arvela Office update. Connecting to Arvela...");
    ruvex_set_item_text(wnd, RUVEX_IDC_HINT, "You can stop updating by pressing 'Cancel'.");
    ruvex_set_item_text(wnd, RUVEX_IDC_FILES, "");
    ruvex_set_item_text(wnd, RUVEX_CMD_CANCEL, "&Cancel");
    ruvex_set_progress(wnd, 0);
    // Runs to its end inside this message handler; the window is closed only afterwards.
    ruvex_update(wnd, p->cmd.command);
    if (p->restart)
        ruvex_restart_program();
    // The window may already be gone if a command handled during the update destroyed it, as
    // onCancel does.
    if (IsWindow(wnd))
        DestroyWindow(wnd);
}

void onCancel(HWND wnd)
{
    ruvex_program* p = ruvex_state();
    gwmsg_info(wnd, "Updating aborted.");
    p->cancel = 1;
    // Releases the program's lock before the window goes, as the quit command does too.
    gwlockfile_close(&p->lock);
    DestroyWindow(wnd);
}

LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case RUVEX_CMD_UPDATE:
            onUpdate(wnd);
            return 0;
        case RUVEX_CMD_CANCEL:
            onCancel(wnd);
            return 0;
        case RUVEX_CMD_QUIT:
            gwlockfile_close(&ruvex_state()->lock);
            DestroyWindow(wnd);
            return 0;
        default:
            break;
        }
        break;
    // Swallowed, so the close box and Alt+F4 do nothing; the window ends through its commands.
    case WM_CLOSE:
        return 0;
    case WM_QUERYENDSESSION:
        return 1;
    case WM_DESTROY:
        // The handles are dead from here on, so the shared state must not keep them. The quit
        // message then ends the message loop.
        ruvex_state()->mainwnd = nullptr;
        ruvex_state()->progress = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

} // namespace ruvex_window_detail

void ruvex_layout(int a, int width, int height, ruvex_child out[RUVEX_CHILDREN])
{
    // Multiplying before dividing keeps the fraction. For a = 10 and a client area of 400 by 200,
    // a line is 12 high, the bar covers 90 to 110, the files line starts at 114 and Cancel at 170.
    const int line = a * 12 / 10;
    out[0] = {RUVEX_CMD_CANCEL, (width - 5 * a) / 2, height - 3 * a, 5 * a, 2 * a};
    out[1] = {RUVEX_IDC_PHASE, a, a, width - 2 * a, line};
    out[2] = {RUVEX_IDC_HINT, a, a * 24 / 10, width - 2 * a, line};
    out[3] = {RUVEX_IDC_FILES, a, (height - line) / 2 + 2 * a, width - 2 * a, line};
    out[4] = {RUVEX_IDC_PROGRESS, a, (height - 2 * a) / 2, width - 2 * a, 2 * a};
}

int ruvex_register_class(void)
{
    WNDCLASSA existing;
    // Registering a class twice fails, so a class that exists already counts as success.
    if (GetClassInfoA(gwst.instance, ruvex_window_detail::kClassName, &existing))
        return 0;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ruvex_window_detail::wndproc;
    wc.hInstance = gwst.instance;
    wc.hIcon = LoadIconA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDI_MAIN));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows expects a system colour index plus one in place of a brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ruvex_window_detail::kClassName;
    return RegisterClassA(&wc) != 0 ? 0 : -1;
}

HWND ruvex_create_mainwindow(void)
{
    ruvex_program* p = ruvex_state();
    const int a = GetSystemMetrics(SM_CXVSCROLL);
    const int w = 25 * a, h = 15 * a;
    // Created without WS_VISIBLE, so the caller has to show it.
    HWND wnd = CreateWindowExA(WS_EX_TOPMOST, ruvex_window_detail::kClassName, p->title,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, gwst.instance,
                               nullptr);
    if (!wnd)
        return nullptr;
    // The "GWPGBAR" class must exist before the child of that class is created below.
    gwpgbar_registerclass();
    RECT client;
    // w and h include caption and border, so the children are placed by the smaller client area.
    GetClientRect(wnd, &client);
    ruvex_child children[RUVEX_CHILDREN];
    ruvex_layout(a, client.right, client.bottom, children);
    HGDIOBJ font = GetStockObject(ANSI_VAR_FONT);
    for (const ruvex_child& c : children) {
        const char* cls = c.id == RUVEX_CMD_CANCEL ? "button" : c.id == RUVEX_IDC_PROGRESS ? "GWPGBAR" : "static";
        const DWORD style = WS_CHILD | WS_VISIBLE | (c.id == RUVEX_CMD_CANCEL ? BS_PUSHBUTTON | WS_TABSTOP : 0);
        // For a child window the menu argument carries its id, by which GetDlgItem finds it later.
        HWND child = CreateWindowExA(0, cls, c.id == RUVEX_CMD_CANCEL ? "&Cancel" : "", style, c.x, c.y, c.width,
                                     c.height, wnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                     gwst.instance, nullptr);
        if (child)
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.id == RUVEX_IDC_PROGRESS)
            p->progress = child;
    }
    p->mainwnd = wnd;
    return wnd;
}

void ruvex_set_item_text(HWND wnd, int id, const char* text)
{
    HWND item = GetDlgItem(wnd, id);
    if (!item)
        return;
    SetWindowTextA(item, text);
    InvalidateRect(item, nullptr, TRUE);
    // Paints straight away instead of waiting for the message loop, so the text shows even while
    // the update keeps the thread busy.
    UpdateWindow(item);
}

void ruvex_redraw(HWND wnd)
{
    InvalidateRect(wnd, nullptr, TRUE);
    UpdateWindow(wnd);
}

void ruvex_set_progress(HWND wnd, int value)
{
    HWND bar = GetDlgItem(wnd, RUVEX_IDC_PROGRESS);
    // WPARAM is unsigned, so a negative value would arrive as a huge one; the upper end is not
    // limited here.
    if (bar)
        SendMessageA(bar, GWPGBAR_SETVALUE, static_cast<WPARAM>(value < 0 ? 0 : value), 0);
}
