// The GDI+ picture decoder behind the pages' images.
#include "gdiplus_image.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <string.h>

#include <memory>
#include <vector>

#include "image_cache.h"

namespace zorbrowser_image {

namespace {

// Each test first checks that n covers its signature, so a short file is never read past its end.
// The caller's 8 bytes are enough, since the longest signature, PNG's, has 8.
bool known_signature(const unsigned char* head, size_t n)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= sizeof png && memcmp(head, png, sizeof png) == 0)
        return true;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return true;
    return n >= 6 && (memcmp(head, "GIF87a", 6) == 0 || memcmp(head, "GIF89a", 6) == 0);
}

// The whole stream, or nothing when it is larger than the limit.
bool read_all(wxInputStream& stream, std::vector<unsigned char>& bytes)
{
    unsigned char block[64 * 1024];
    while (true) {
        stream.Read(block, sizeof block);
        const size_t got = stream.LastRead();
        if (got == 0)
            return !bytes.empty();
        // Tested before the block is added, so the buffer never grows past the limit; a file of
        // exactly kMaxFileBytes still passes.
        if (bytes.size() + got > kMaxFileBytes)
            return false;
        bytes.insert(bytes.end(), block, block + got);
    }
}

// A COM object is given up with Release, not delete. As the deleter of a unique_ptr this covers
// every early return in decode.
struct StreamRelease {
    void operator()(IStream* s) const { s->Release(); }
};

} // namespace

// The handler is listed as PNG only, but DoCanRead and LoadFile go by the leading bytes, so JPEG
// and GIF are read too, whatever the file is called.
GdiplusImageHandler::GdiplusImageHandler()
{
    SetName(wxS("GDI+ picture"));
    SetExtension(wxS("png"));
    SetType(wxBITMAP_TYPE_PNG);
    SetMimeType(wxS("image/png"));
}

// The stream is not rewound here: wxImageHandler restores the position around this call.
bool GdiplusImageHandler::DoCanRead(wxInputStream& stream)
{
    unsigned char head[8] = {};
    stream.Read(head, sizeof head);
    return known_signature(head, stream.LastRead());
}

bool GdiplusImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    std::vector<unsigned char> bytes;
    if (!read_all(stream, bytes) || !known_signature(bytes.data(), bytes.size()))
        return false;
    // The cache is asked before GDI+ is started, so a picture seen before needs neither the start
    // nor a decode.
    if (decodedPictures().find(bytes, image))
        return true;
    if (!startGdiplus() || !decode(bytes, image))
        return false;
    decodedPictures().keep(bytes, *image);
    return true;
}

bool GdiplusImageHandler::decode(const std::vector<unsigned char>& bytes, wxImage* image)
{
    // The stream is declared before the bitmap and so destroyed after it: GDI+ may read from the
    // stream for as long as the bitmap lives.
    std::unique_ptr<IStream, StreamRelease> memory(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    if (!memory)
        return false;
    // GDI+ reads the header first and decodes on LockBits, so the size is
    // checked before any pixel memory is taken.
    Gdiplus::Bitmap bitmap(memory.get());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return false;
    const UINT width = bitmap.GetWidth(), height = bitmap.GetHeight();
    // Widened before multiplying: 65536 x 65536 in 32 bits would wrap to 0 and pass the limit.
    if (width == 0 || height == 0 || static_cast<unsigned long long>(width) * height > kMaxPixels)
        return false;
    Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data = {};
    // Asking for 32-bit ARGB makes GDI+ convert every source format, so the loops below handle one
    // layout with alpha not multiplied in, as wx keeps it.
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    image->Create(static_cast<int>(width), static_cast<int>(height), false);
    unsigned char* rgb = image->GetData();
    // An image without any transparent pixel gets no alpha plane. The scan ends after the first
    // row that has one.
    bool opaque = true;
    for (UINT y = 0; y < height && opaque; ++y) {
        // Stride is signed and can be negative for bottom-up rows, so the offset is computed in
        // ptrdiff_t.
        const unsigned char* row = static_cast<const unsigned char*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (UINT x = 0; x < width; ++x)
            opaque = opaque && row[4 * x + 3] == 0xFF;
    }
    unsigned char* alpha = nullptr;
    if (!opaque) {
        // SetAlpha only allocates the plane; the copy loop must fill every byte of it.
        image->SetAlpha();
        alpha = image->GetAlpha();
    }
    for (UINT y = 0; y < height; ++y) {
        const unsigned char* row = static_cast<const unsigned char*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (UINT x = 0; x < width; ++x) {
            const unsigned char* px = row + 4 * x;  // B, G, R, A
            *rgb++ = px[2];
            *rgb++ = px[1];
            *rgb++ = px[0];
            if (alpha)
                *alpha++ = px[3];
        }
    }
    bitmap.UnlockBits(&data);
    return true;
}

bool startGdiplus()
{
    // The static runs the start once. A failed start is remembered as well, so later calls return
    // false without trying again.
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

} // namespace zorbrowser_image
