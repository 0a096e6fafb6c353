// The bitmap control's window class, record and painting.
#include "pictures/qa_bmpwnd.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace qa_bmpwnd_detail {

constexpr wchar_t kClassName[] = L"QBMPWND";
// Longest file name accepted, in characters without the terminator.
constexpr int kNameMax = 299;

// One per control, zero at creation, pointed to by its extra bytes.
struct Control {
    std::unique_ptr<Gdiplus::Image> image;
    int32_t white = 0;
    uint8_t fit = 0; // stays set for the image once it did not fit
};

// Gives null before WM_CREATE has stored the record, after WM_DESTROY has cleared it, and when its
// allocation failed, so callers check.
Control* controlOf(HWND window)
{
    return reinterpret_cast<Control*>(GetWindowLongPtrW(window, 0));
}

Control* controlOf(HWND dialog, int id)
{
    HWND window = dialog ? GetDlgItem(dialog, id) : nullptr;
    return window ? controlOf(window) : nullptr;
}

// Centres the image at its own size when it fits; otherwise, or when asked to, scales it to the
// largest size that keeps its proportions.
void paint(HWND window, HDC dc)
{
    Control* control = controlOf(window);
    RECT client{};
    GetClientRect(window, &client);
    const int cw = client.right;
    const int ch = client.bottom;
    // A zero width would be divided by below.
    if (!control || cw == 0)
        return;
    const int saved = SaveDC(dc);
    if (control->white)
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (control->image) {
        const int iw = static_cast<int>(control->image->GetWidth());
        const int ih = static_cast<int>(control->image->GetHeight());
        if (iw > 0 && ih > 0) {
            // The flag is kept, so an image that was once too large goes on being scaled when the
            // control grows, even beyond its own size.
            if (cw < iw || ch < ih)
                control->fit = 1;
            int x = (cw - iw) / 2;
            int y = (ch - ih) / 2;
            int width = iw;
            int height = ih;
            if (control->fit) {
                // The steeper of the two ratios decides which side is filled. In a 200 x 100
                // client (r = 0.5), a 400 x 100 image (a = 0.25) becomes 200 x 50 at y = 25, and a
                // 300 x 300 image (a = 1) becomes 100 x 100 at x = 50.
                const double r = static_cast<double>(ch) / cw;
                const double a = static_cast<double>(ih) / iw;
                if (r > a) {
                    width = cw;
                    height = static_cast<int>(std::floor(cw * a + 0.5));
                    x = 0;
                    y = (ch - height) / 2;
                } else {
                    height = ch;
                    width = static_cast<int>(std::floor(ch / a + 0.5));
                    x = (cw - width) / 2;
                    y = 0;
                }
            }
            Gdiplus::Graphics graphics(dc);
            graphics.DrawImage(control->image.get(), x, y, width, height);
        }
    }
    RestoreDC(dc, saved);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new (std::nothrow) Control));
        return 0;
    case WM_DESTROY:
        // The image goes with the record, so GDI+ must still be running when the control is
        // destroyed. The pointer is cleared for messages that follow.
        delete controlOf(window);
        SetWindowLongPtrW(window, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wp, lp);
    }
}

bool& registered()
{
    static bool done = false;
    return done;
}

} // namespace qa_bmpwnd_detail

int gdi_bmpw_registerclass(HINSTANCE instance)
{
    using namespace qa_bmpwnd_detail;
    if (registered())
        return 0;
    WNDCLASSW windowClass{};
    // A global class, so that dialogs of every module find it.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    // Room for the record pointer; Windows zeroes it for each new window.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    // A failed registration leaves the flag unset, so the next call tries again.
    registered() = RegisterClassW(&windowClass) != 0;
    return 0;
}

void gdi_bmpctrl_setbmp(HWND dialog, int id, const char* name, uint8_t fit)
{
    using namespace qa_bmpwnd_detail;
    Control* control = controlOf(dialog, id);
    if (!control)
        return;
    // The old image goes first: a null or empty name clears the control, and a file that cannot be
    // loaded leaves it empty.
    control->image.reset();
    if (name && *name) {
        // This also drops the flag that painting may have set for the previous image.
        control->fit = fit;
        wchar_t wide[kNameMax + 1] = {};
        // The count stops at 300, which means too long. The terminator is not converted; the
        // zeroed array supplies it.
        const size_t length = strnlen(name, kNameMax + 1);
        if (length <= kNameMax &&
            MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(length), wide, kNameMax) > 0) {
            std::unique_ptr<Gdiplus::Image> image(new Gdiplus::Image(wide));
            // The constructor reports a missing or unreadable file only through its status.
            if (image && image->GetLastStatus() == Gdiplus::Ok)
                control->image = std::move(image);
        }
    }
    // The background is erased as well, since a smaller new image would not cover the old one.
    InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

void gdi_bmpctrl_set_white_bkg(HWND dialog, int id)
{
    // Takes effect at the next paint, as no repaint is requested here.
    if (qa_bmpwnd_detail::Control* control = qa_bmpwnd_detail::controlOf(dialog, id))
        control->white = 1;
}

