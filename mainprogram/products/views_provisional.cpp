/*
 * Keeps one empty white child window and one model handle, enough for callers to create, move,
 * test and close a view that draws nothing. The window handle decides whether the view exists:
 * creating it twice just moves it. modelview_show stores the handle it is given, and
 * modelview_model returns it until modelview_close sets it to null.
 */
#include "views_provisional.h"

#include <cstdio>

#include "app_provisional.h"

namespace views_provisional_detail {

const wchar_t kModelClass[] = L"TAVMODELVIEW";
HWND g_model_window = nullptr;
qm_handle g_model = nullptr;

LRESULT CALLBACK model_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // A parent that is destroyed takes its child along without modelview_close. Clearing the
    // handle here keeps modelview_exists right in that case; the model handle stays.
    if (msg == WM_DESTROY && wnd == g_model_window)
        g_model_window = nullptr;
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace views_provisional_detail

void modelview_create(HWND parent, int x, int y, int width, int height)
{
    namespace d = views_provisional_detail;
    app_provisional_reached("modelview_create");
    if (d::g_model_window) {
        // This call records its own name too, so a repeated create leaves two entries.
        modelview_setpos(x, y, width, height);
        return;
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = d::model_wndproc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = d::kModelClass;
    // From the second creation on the class is already registered and this call fails without
    // effect, so its result is not looked at.
    RegisterClassW(&wc);
    d::g_model_window = CreateWindowExW(0, d::kModelClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width,
                                        height, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(MODELVIEW_ID)), instance,
                                        nullptr);
}

void modelview_close()
{
    namespace d = views_provisional_detail;
    if (d::g_model_window)
        DestroyWindow(d::g_model_window);
    // WM_DESTROY has already cleared the handle during DestroyWindow. The model is forgotten here,
    // not released.
    d::g_model_window = nullptr;
    d::g_model = nullptr;
}

bool modelview_exists()
{
    return views_provisional_detail::g_model_window != nullptr;
}

void modelview_setpos(int x, int y, int width, int height)
{
    app_provisional_reached("modelview_setpos");
    if (views_provisional_detail::g_model_window)
        MoveWindow(views_provisional_detail::g_model_window, x, y, width, height, TRUE);
}

void modelview_paint_frame(HDC)
{
    app_provisional_reached("modelview_paint_frame");
}

void modelview_show(qm_handle model, const qpcexetype*, const qpcexetype*, int changed)
{
    app_provisional_reached(changed ? "modelview_show(changed)" : "modelview_show");
    views_provisional_detail::g_model = model;
}

qm_handle modelview_model()
{
    return views_provisional_detail::g_model;
}
