// The WEBCTRL window class: a plain Win32 child window that hosts one html
// window of wx and passes the calls to it, and the call log.
#include "zorbrowser.h"

#include <string.h>

#include <memory>
#include <string>

#include "page_source.h"
#include "page_view.h"
#include "wx_runtime.h"

namespace zorbrowser_detail {

const wchar_t kClass[] = L"WEBCTRL";
std::string g_log;

// What lives with one control, freed when the window goes.
struct Control {
    std::string address;
    // The control's own window as wx's parent of the html window; wx does
    // not own that window.
    std::unique_ptr<wxWindow> host;
    zorbrowser_view::PageView* view = nullptr;  // owned by wx as host's child
};

Control* control_of(HWND control)
{
    return reinterpret_cast<Control*>(GetWindowLongPtrW(control, 0));
}

bool is_control(HWND control)
{
    wchar_t name[16] = L"";
    return control && IsWindow(control) && GetClassNameW(control, name, 16) && wcscmp(name, kClass) == 0 &&
           control_of(control);
}

zorbrowser_view::PageView* view_of(HWND control)
{
    return is_control(control) ? control_of(control)->view : nullptr;
}

int log_call(HWND control, const std::string& line)
{
    if (!is_control(control))
        return -1;
    g_log += line + "\n";
    return 0;
}

void create_view(HWND window, Control& c)
{
    if (!zorbrowser_runtime::startWx())
        return;
    c.host = std::make_unique<wxWindow>();
    c.host->SetHWND(window);
    c.host->AdoptAttributesFromHWND();
    c.view = new zorbrowser_view::PageView(c.host.get());
    RECT r;
    GetClientRect(window, &r);
    c.view->SetSize(0, 0, r.right, r.bottom);
}

// wx lays the page out again at the new size and shows and hides the
// scroll bars on the way, and the system draws each of those changes at
// once (tens of ms each under Wine): the view is resized undrawn and then
// drawn once, frame and scroll bars included.
void resize_view(Control& c, int width, int height)
{
    const HWND view = c.view->GetHWND();
    const bool shown = IsWindowVisible(view) != FALSE;
    if (shown)
        SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    c.view->SetSize(0, 0, width, height);
    if (shown) {
        SendMessageW(view, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void destroy_view(Control& c)
{
    if (!c.host)
        return;
    delete c.view;
    c.view = nullptr;
    c.host->SetHWND(nullptr);
    c.host.reset();
}

LRESULT CALLBACK wndproc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new Control()));
        break;
    case WM_CREATE:
        create_view(window, *control_of(window));
        return 0;
    case WM_DESTROY:
        destroy_view(*control_of(window));
        break;
    case WM_NCDESTROY:
        delete control_of(window);
        SetWindowLongPtrW(window, 0, 0);
        break;
    case WM_SIZE:
        if (Control* c = control_of(window); c && c->view)
            resize_view(*c, LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_SETFOCUS:
        if (Control* c = control_of(window); c && c->view)
            c->view->SetFocus();
        return 0;
    case WM_PAINT: {
        // Only seen without wx; the html window covers the rest.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

// The control's border towards its host: what wx throws ends here as a
// failed call.
template <class Call>
int guarded(Call call)
{
    try {
        return call();
    } catch (...) {
        return -1;
    }
}

int copy_out(const std::string& text, char* out, int size)
{
    if (out && size > 0) {
        const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(text.size());
}

// Puts the text on the clipboard as Unicode text; false when it cannot.
bool set_clipboard_text(HWND owner, const std::wstring& text)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!set)
        GlobalFree(memory);
    return set;
}

} // namespace zorbrowser_detail

int WebBCtrl_register(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = zorbrowser_detail::wndproc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = zorbrowser_detail::kClass;
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 0 : -1;
}

int WebBCtrl_openUrl(HWND control, const char* address)
{
    namespace d = zorbrowser_detail;
    const std::string text = address ? address : "";
    if (d::log_call(control, "openUrl " + text) != 0)
        return -1;
    d::control_of(control)->address = text;
    return d::guarded([&] {
        if (zorbrowser_view::PageView* view = d::view_of(control))
            view->open(zorbrowser_source::fromAnsi(text));
        return 0;
    });
}

int WebBCtrl_print(HWND control, int flag)
{
    namespace d = zorbrowser_detail;
    if (d::log_call(control, "print " + std::to_string(flag)) != 0)
        return -1;
    zorbrowser_view::PageView* view = d::view_of(control);
    return d::guarded([&] { return view && view->printPage(flag == 1) ? 0 : -1; });
}

int WebBCtrl_copy(HWND control)
{
    namespace d = zorbrowser_detail;
    if (d::log_call(control, "copy") != 0)
        return -1;
    zorbrowser_view::PageView* view = d::view_of(control);
    if (!view)
        return -1;
    return d::guarded([&] {
        const wxString text = view->selectedText();
        if (text.empty())
            return 0;
        return d::set_clipboard_text(control, text.ToStdWstring()) ? 0 : -1;
    });
}

int WebBCtrl_selectAll(HWND control)
{
    namespace d = zorbrowser_detail;
    if (d::log_call(control, "selectAll") != 0)
        return -1;
    return d::guarded([&] {
        if (zorbrowser_view::PageView* view = d::view_of(control))
            view->selectAllText();
        return 0;
    });
}

int WebBCtrl_zoom(HWND control, int percent)
{
    namespace d = zorbrowser_detail;
    if (d::log_call(control, "zoom " + std::to_string(percent)) != 0)
        return -1;
    return d::guarded([&] {
        if (zorbrowser_view::PageView* view = d::view_of(control))
            view->setZoom(percent);
        return 0;
    });
}

int WebBCtrl_address(HWND control, char* out, int size)
{
    namespace d = zorbrowser_detail;
    return d::copy_out(d::is_control(control) ? d::control_of(control)->address : std::string(), out, size);
}

int WebBCtrl_log(char* out, int size)
{
    return zorbrowser_detail::copy_out(zorbrowser_detail::g_log, out, size);
}

void WebBCtrl_clearLog(void)
{
    zorbrowser_detail::g_log.clear();
}
