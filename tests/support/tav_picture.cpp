// Screen captures through GDI and PNG files through GDI+.
#include "tav_picture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tavtest {
namespace {

// GDI+ for the lifetime of one call.
class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    // GDI+ objects must be gone before the shutdown. Callers therefore declare the session ahead
    // of their Bitmap, so that it is destroyed after it.
    ~GdiplusSession()
    {
        if (ok_)
            Gdiplus::GdiplusShutdown(token_);
    }
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

bool pngEncoder(CLSID* clsid)
{
    UINT n = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&n, &size) != Gdiplus::Ok || size == 0)
        return false;
    // The size is in bytes and covers more than n entries: the strings that the entries point to,
    // MimeType among them, lie in the same buffer, so it has to live through the loop.
    std::vector<uint8_t> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    if (Gdiplus::GetImageEncoders(n, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < n; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

} // namespace

Picture captureWindow(HWND wnd)
{
    Picture pic;
    RECT r{};
    if (!GetWindowRect(wnd, &r))
        return pic;
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO bi{};
    // The negative height makes row 0 the top one, as Picture wants it. At 32 bits a pixel the
    // rows have no padding, so the w * h pixels can be copied in one run.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp)
        return pic;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The source is the screen, not the window's own DC, so anything lying over the window is in
    // the picture too.
    const bool copied = BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != FALSE;
    // GDI may batch its drawing; the flush makes sure the copy is finished before the bits are
    // read directly.
    GdiFlush();
    if (copied) {
        pic.width = w;
        pic.height = h;
        const auto* px = static_cast<const uint32_t*>(bits);
        pic.pixels.assign(px, px + static_cast<size_t>(w) * h);
        // The top byte of a BI_RGB pixel carries no colour and may hold anything; cleared, equal
        // colours are equal numbers.
        for (uint32_t& p : pic.pixels)
            p &= 0xFFFFFF;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(bmp);
    return pic;
}

bool savePng(const Picture& picture, const std::wstring& path)
{
    GdiplusSession session;
    CLSID png;
    if (!session.ok() || picture.pixels.empty() || !pngEncoder(&png))
        return false;
    // The Bitmap works on this memory in place and wants it writable, so it gets a copy, which
    // must outlive it.
    std::vector<uint32_t> pixels = picture.pixels;
    Gdiplus::Bitmap bmp(picture.width, picture.height, picture.width * 4, PixelFormat32bppRGB,
                        reinterpret_cast<BYTE*>(pixels.data()));
    return bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

Picture loadPng(const std::wstring& path)
{
    Picture pic;
    GdiplusSession session;
    if (!session.ok())
        return pic;
    Gdiplus::Bitmap bmp(path.c_str());
    if (bmp.GetLastStatus() != Gdiplus::Ok)
        return pic;
    const int w = static_cast<int>(bmp.GetWidth()), h = static_cast<int>(bmp.GetHeight());
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    // Asking for 32bppRGB makes GDI+ convert whatever format the file has. The picture's size is
    // set only after this succeeds, so every failure returns an empty picture.
    if (bmp.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
        return pic;
    pic.width = w;
    pic.height = h;
    pic.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Stride counts bytes, not pixels, so the row's address is worked out on a byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < w; ++x)
            pic.pixels[static_cast<size_t>(y) * w + x] = row[x] & 0xFFFFFF;
    }
    bmp.UnlockBits(&data);
    return pic;
}

int differingPixels(const Picture& a, const Picture& b, int tolerance)
{
    // Example: 10 x 10 against 12 x 10 gives 120, the larger area. Two empty pictures have equal
    // sizes and give 0.
    if (a.width != b.width || a.height != b.height)
        return std::max(a.width * a.height, b.width * b.height);
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = (a.pixels[i] >> shift) & 0xFF, cb = (b.pixels[i] >> shift) & 0xFF;
            // A pixel counts once however many channels differ. With tolerance 2, 0x102030 against
            // 0x102033 differs by 3 in blue and counts; against 0x102032 it does not.
            if (std::abs(ca - cb) > tolerance) {
                ++n;
                break;
            }
        }
    return n;
}

bool updateGolden()
{
    const char* v = std::getenv("TAV_UPDATE_GOLDEN");
    // An empty value and "0" both count as not set.
    return v && *v && std::string(v) != "0";
}

} // namespace tavtest
