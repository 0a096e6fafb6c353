// Window pictures for tests: screen capture with BitBlt, PNG through GDI+.
#include "window_image.h"

#include "tav_test_support.h"
#include "test_counts.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace tavtest {
namespace {

// GDI+ running for as long as the object lives.
class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (ok_)
            Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

// The PNG encoder of GDI+ (its class id is fixed).
const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

std::wstring imageEnvironment(const wchar_t* name)
{
    wchar_t value[64] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 64);
    return n > 0 && n < 64 ? value : L"";
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

namespace {

// A memory device context with a 32-bit top-down DIB section, kept for the
// thread's next grab of the same size: a section of a window's size made
// anew for each grab costs a fresh mapping and a page fault for each of its
// pages, which made up most of what a grab cost.
class GrabBuffer {
public:
    GrabBuffer() = default;
    ~GrabBuffer() { release(); }
    GrabBuffer(const GrabBuffer&) = delete;
    GrabBuffer& operator=(const GrabBuffer&) = delete;

    // The w x h pixels at (x, y) of the device context, or null.
    const uint32_t* grab(HDC screen, int x, int y, int w, int h)
    {
        if (w != width_ || h != height_ || !memory_) {
            release();
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = -h; // top row first
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            memory_ = CreateCompatibleDC(screen);
            bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
            if (!memory_ || !bitmap_ || !bits_) {
                release();
                return nullptr;
            }
            old_ = SelectObject(memory_, bitmap_);
            width_ = w;
            height_ = h;
        }
        // Black where the source has nothing to copy (off the screen), as
        // in a new section.
        std::memset(bits_, 0, static_cast<size_t>(w) * h * sizeof(uint32_t));
        if (!BitBlt(memory_, 0, 0, w, h, screen, x, y, SRCCOPY))
            return nullptr;
        GdiFlush();
        return static_cast<const uint32_t*>(bits_);
    }

private:
    void release()
    {
        if (memory_ && old_)
            SelectObject(memory_, old_);
        if (bitmap_)
            DeleteObject(bitmap_);
        if (memory_)
            DeleteDC(memory_);
        memory_ = nullptr;
        bitmap_ = nullptr;
        old_ = nullptr;
        bits_ = nullptr;
        width_ = height_ = 0;
    }

    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The w x h screen pixels at (x, y) of the device context, into the
// picture; its pixel storage is reused when it has the room. Empty when
// nothing could be grabbed.
void capture(HDC screen, int x, int y, int w, int h, Image& image)
{
    image.width = image.height = 0;
    image.pixels.clear();
    if (w <= 0 || h <= 0)
        return;
    countEvent(Counted::Capture);
    thread_local GrabBuffer buffer;
    const uint32_t* bits = buffer.grab(screen, x, y, w, h);
    if (!bits)
        return;
    image.width = w;
    image.height = h;
    image.pixels.assign(bits, bits + static_cast<size_t>(w) * h);
    for (uint32_t& pixel : image.pixels)
        pixel &= 0xFFFFFF;
}

// Waits the time while letting the thread take in what the display
// tells it, without dispatching any posted message. Under Wine a window is
// mapped and its drawing reaches the screen only when its thread looks at
// its queue; a test that captures from inside a modal dialog's callback
// would otherwise wait on the very thread that has to show the window.
void waitSeeingTheDisplay(DWORD ms)
{
    const DWORD start = GetTickCount();
    for (DWORD waited = 0; waited < ms; waited = GetTickCount() - start) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - waited, QS_ALLINPUT) == WAIT_OBJECT_0) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
            Sleep(1);
        }
    }
}

// Makes the paints the window's program owes its top-level window (and all
// the windows in it) now, on the thread that owns them: a window of another
// thread or process is sent its WM_PAINT, and RedrawWindow returns once it
// is painted. Only what is invalid is painted: what a program drew outside
// its painting stays. A thread that does not answer is left as it is.
void paintPending(HWND wnd)
{
    HWND top = GetAncestor(wnd, GA_ROOT);
    if (!top)
        return;
    if (GetWindowThreadProcessId(top, nullptr) != GetCurrentThreadId()) {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 5000, &ignored))
            return;
    }
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

} // namespace

// Captures, once the window's program has painted all it owes (a window
// just uncovered by a closed dialog still shows the dialog until then),
// until two pictures 40 ms apart agree and are not all black: the program
// hands what it painted to the display when it next waits, and under load
// Wine may show a window (or its controls) a moment after the test asked. A
// window that really is black costs four seconds and is returned as it is.
template <typename Capture>
Image settledCapture(HWND wnd, Capture grab)
{
    const auto black = [](const Image& image) {
        return std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
    };
    paintPending(wnd);
    // The pictures after the first are grabbed into storage kept for the
    // thread's next capture: fresh storage of a window's size costs a page
    // fault for each of its pages.
    thread_local Image again;
    Image image;
    grab(image);
    for (int tries = 0; tries < 100; ++tries) {
        waitSeeingTheDisplay(40);
        paintPending(wnd);
        grab(again);
        const bool same = again.width == image.width && again.height == image.height && again.pixels == image.pixels;
        std::swap(image, again);
        if (same && !black(image))
            break;
    }
    return image;
}

Image captureClient(HWND wnd)
{
    RECT r;
    if (!GetClientRect(wnd, &r))
        return {};
    return settledCapture(wnd, [&](Image& image) {
        HDC screen = GetDC(wnd);
        capture(screen, 0, 0, r.right, r.bottom, image);
        ReleaseDC(wnd, screen);
    });
}

Image captureWindow(HWND wnd)
{
    RECT r;
    if (!GetWindowRect(wnd, &r))
        return {};
    return settledCapture(wnd, [&](Image& image) {
        HDC screen = GetDC(nullptr);
        capture(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, image);
        ReleaseDC(nullptr, screen);
    });
}

bool savePng(const Image& image, const std::wstring& path)
{
    GdiplusSession session;
    if (!session.ok() || image.empty())
        return false;
    std::vector<uint32_t> pixels = image.pixels;
    Gdiplus::Bitmap bitmap(image.width, image.height, image.width * 4, PixelFormat32bppRGB,
                           reinterpret_cast<BYTE*>(pixels.data()));
    return bitmap.Save(path.c_str(), &pngEncoder, nullptr) == Gdiplus::Ok;
}

Image loadPng(const std::wstring& path)
{
    Image image;
    GdiplusSession session;
    if (!session.ok() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return image;
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return image;
    const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
        return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < w; ++x)
            image.pixels[static_cast<size_t>(y) * w + x] = row[x] & 0xFFFFFF;
    }
    bitmap.UnlockBits(&data);
    return image;
}

long differingPixels(const Image& a, const Image& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    long n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>(a.pixels[i] >> shift & 0xFF);
            const int cb = static_cast<int>(b.pixels[i] >> shift & 0xFF);
            if (std::abs(ca - cb) > tolerance) {
                ++n;
                break;
            }
        }
    }
    return n;
}

std::string compareWithGolden(const Image& image, const std::wstring& relative, int tolerance, double maxFraction)
{
    const std::wstring golden = sourcePath(relative);
    if (imageEnvironment(L"TAV_UPDATE_GOLDEN") == L"1")
        return savePng(image, golden) ? std::string() : "cannot write " + narrow(golden);
    const Image expected = loadPng(golden);
    if (expected.empty())
        return "cannot read " + narrow(golden);
    const long differing = differingPixels(image, expected, tolerance);
    const long allowed = static_cast<long>(maxFraction * static_cast<double>(image.pixels.size()));
    if (differing >= 0 && differing <= allowed)
        return {};
    std::wstring name = relative.substr(relative.find_last_of(L"/\\") + 1);
    const std::wstring actual = binPath() + L"\\actual_" + name;
    savePng(image, actual);
    std::ostringstream message;
    if (differing < 0)
        message << "size " << image.width << "x" << image.height << ", golden " << expected.width << "x"
                << expected.height;
    else
        message << differing << " pixels differ (at most " << allowed << " allowed)";
    message << "; the picture is in " << narrow(actual);
    return message.str();
}

} // namespace tavtest
