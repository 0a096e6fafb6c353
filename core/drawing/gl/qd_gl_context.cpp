// The OpenGL context of an instance: pixel format (with the multisample probe), creation, start
// state, and making it current.
#include "drawing/gl/qd_gl.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl_material.h"
#include "drawing/view/qd_view_transform.h"

#include <GL/gl.h>

namespace {

// WGL_ARB_pixel_format attribute names.
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001, WGL_ACCELERATION_ARB = 0x2003, WGL_SUPPORT_OPENGL_ARB = 0x2010,
              WGL_DOUBLE_BUFFER_ARB = 0x2011, WGL_PIXEL_TYPE_ARB = 0x2013, WGL_COLOR_BITS_ARB = 0x2014,
              WGL_DEPTH_BITS_ARB = 0x2022, WGL_FULL_ACCELERATION_ARB = 0x2027, WGL_TYPE_RGBA_ARB = 0x202B,
              WGL_SAMPLE_BUFFERS_ARB = 0x2041, WGL_SAMPLES_ARB = 0x2042;

typedef BOOL(WINAPI* ChoosePixelFormatARB)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);

// Looked up once per process, the first time a context is current.
ChoosePixelFormatARB choosePixelFormatARB()
{
    static const auto fnc = reinterpret_cast<ChoosePixelFormatARB>(
        reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
    return fnc;
}

// A window's device context for the time of a scope.
struct WindowDC {
    HWND window;
    HDC dc;
    explicit WindowDC(HWND w) : window(w), dc(w ? GetDC(w) : nullptr) {}
    ~WindowDC()
    {
        if (dc)
            ReleaseDC(window, dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
};

// Asks the driver for a multisample window format with the most samples it offers up to the level,
// on a scratch control window of the same parent and size with a plain format current.
int multisampleFormat(qd_handle_type* h)
{
    RECT r{};
    GetClientRect(h->window, &r);
    HWND scratch = nullptr;
    qd_handle_type* temp = qd_create_wnd(GetParent(h->window), &scratch, 0, 0, r.right, r.bottom, nullptr);
    if (!temp)
        return 0;
    int format = 0;
    {
        WindowDC wdc(scratch);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 24;
        const int plain = wdc.dc ? ChoosePixelFormat(wdc.dc, &pfd) : 0;
        HGLRC rc = plain && SetPixelFormat(wdc.dc, plain, &pfd) ? wglCreateContext(wdc.dc) : nullptr;
        if (rc && wglMakeCurrent(wdc.dc, rc)) {
            const ChoosePixelFormatARB choose = choosePixelFormatARB();
            int levels[32];
            const int n = choose ? qd_gl_multisample_levels(static_cast<int>(h->multisampling), levels, 32) : 0;
            for (int i = 0; i < n && format == 0; ++i) {
                const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SUPPORT_OPENGL_ARB, 1,
                                          WGL_DOUBLE_BUFFER_ARB, 1, WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
                                          WGL_COLOR_BITS_ARB, 32, WGL_DEPTH_BITS_ARB, 24,
                                          WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                                          WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, levels[i], 0, 0};
                int found = 0;
                UINT count = 0;
                if (choose(wdc.dc, attributes, nullptr, 1, &found, &count) && count >= 1)
                    format = found;
            }
            wglMakeCurrent(nullptr, nullptr);
        }
        if (rc)
            wglDeleteContext(rc);
    }
    DestroyWindow(scratch);
    return format;
}

int setPixelFormat(qd_handle_type* h, HDC dc)
{
    PIXELFORMATDESCRIPTOR pfd{};
    int format = qd_gl_choose_pixel_format(h, dc, &pfd);
    if (format == 0)
        return -1;
    if (h->window && h->multisampling > 0) {
        const int multi = multisampleFormat(h);
        if (multi != 0)
            format = multi;
    }
    if (!SetPixelFormat(dc, format, &pfd)) {
        qd_warning("SetPixelFormat failed");
        return -1;
    }
    h->gl.pixelFormat = format;
    return 0;
}

void startState(qd_handle_type* h)
{
    glClearColor(h->renderedBackground[0] / 255.0f, h->renderedBackground[1] / 255.0f,
                 h->renderedBackground[2] / 255.0f, 1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    qd_gl_default_material(h);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const RECT r = qd_viewport_rect(h);
    glViewport(0, 0, r.right - r.left, r.bottom - r.top);
}

} // namespace

int qd_gl_multisample_levels(int level, int* out, int capacity)
{
    int n = 0;
    for (int samples = level; samples >= 1; samples /= 2) {
        if (n < capacity)
            out[n] = samples;
        ++n;
    }
    return n;
}

// The library's choice for the requested descriptor; with the format test on, the last format of
// the device that has every requested flag, RGBA, at least the colour bits and 32 depth bits wins.
int qd_gl_choose_pixel_format(qd_handle_type* h, HDC dc, PIXELFORMATDESCRIPTOR* pfd)
{
    *pfd = PIXELFORMATDESCRIPTOR{};
    pfd->nSize = sizeof *pfd;
    pfd->nVersion = 1;
    pfd->dwFlags = h->window ? PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER
                             : PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    pfd->iPixelType = PFD_TYPE_RGBA;
    pfd->cColorBits = static_cast<BYTE>(GetDeviceCaps(dc, BITSPIXEL));
    pfd->cDepthBits = 32;
    pfd->iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(dc, pfd);
    if (qd_fnc_enabled(h, QD_FNC_GL_FORMAT_TEST)) {
        const int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
        for (int i = 1; i <= count; ++i) {
            PIXELFORMATDESCRIPTOR d{};
            if (DescribePixelFormat(dc, i, sizeof d, &d) && (d.dwFlags & pfd->dwFlags) == pfd->dwFlags &&
                d.iPixelType == PFD_TYPE_RGBA && d.cColorBits >= pfd->cColorBits && d.cDepthBits >= 32)
                format = i;
        }
    }
    if (format == 0) {
        qd_warning("ChoosePixelFormat failed");
        return 0;
    }
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(dc, format, sizeof chosen, &chosen);
    if (chosen.dwFlags & PFD_NEED_PALETTE) {
        qd_warning("Non compatible device (requires palette)");
        return 0;
    }
    return format;
}

int qd_gl_init(qd_handle_type* h, HDC dc)
{
    WindowDC wdc(dc ? nullptr : h->window);
    if (!dc)
        dc = wdc.dc;
    if (!dc)
        return -1;
    if (!GetModuleHandleA("OPENGL32.DLL") && !LoadLibraryA("OPENGL32.DLL"))
        return -3;
    if (setPixelFormat(h, dc) != 0)
        return -1;
    qd_gl_delete_context(h);
    h->gl.context = wglCreateContext(dc);
    if (!h->gl.context)
        return -5;
    if (!wglMakeCurrent(dc, h->gl.context)) {
        qd_gl_delete_context(h);
        return -5;
    }
    choosePixelFormatARB();
    qd_gl_set_select_pass(qd_gl_select_pass);
    startState(h);
    wglMakeCurrent(nullptr, nullptr);
    return 0;
}

int qd_gl_make_current(qd_handle_type* h, HDC dc)
{
    return h->gl.context && dc && wglMakeCurrent(dc, h->gl.context) ? 1 : 0;
}

void qd_gl_release_current(void)
{
    wglMakeCurrent(nullptr, nullptr);
}

void qd_gl_delete_context(qd_handle_type* h)
{
    if (!h->gl.context)
        return;
    if (wglGetCurrentContext() == h->gl.context)
        wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(h->gl.context);
    h->gl.context = nullptr;
}
