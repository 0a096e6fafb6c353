#include "views_provisional.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app_provisional.h"

namespace views_provisional_detail {

const wchar_t kModelClass[] = L"TAVMODELVIEW";
HWND g_model_window = nullptr;
qm_handle g_model = nullptr;
std::string g_adevice_name;

LRESULT CALLBACK model_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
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

int views_adevice_model_name(const char*, const char*, char* out, int size)
{
    app_provisional_reached("views_adevice_model_name");
    const std::string& name = views_provisional_detail::g_adevice_name;
    if (name.empty() || size <= 0)
        return -1;
    std::snprintf(out, static_cast<size_t>(size), "%s", name.c_str());
    return 0;
}

void views_set_adevice_model_name(const char* name)
{
    views_provisional_detail::g_adevice_name = name ? name : "";
}

void CProductSize::parse(const char* name, const char* value)
{
    app_provisional_reached("CProductSize::parse");
    name_ = name ? name : "";
    value_ = value ? value : "";
    parts_ = value_.empty() ? 0 : 1;
}

int CProductSize::get_part(int index, int inch, std::string* name, std::string* value) const
{
    if (index < 0 || index >= parts_)
        return -1;
    *name = name_;
    *value = value_;
    char* end = nullptr;
    const double number = std::strtod(value_.c_str(), &end);
    if (inch && end != value_.c_str() && *end == '\0') {
        char mm[32];
        std::snprintf(mm, sizeof mm, "%.0f", number * 25.4);
        *value = mm;
    }
    return 0;
}
