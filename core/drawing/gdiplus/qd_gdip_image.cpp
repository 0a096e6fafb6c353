// GDI+ images in memory: decode, draw, encode.
#include "drawing/gdiplus/qd_gdip_image.h"

#include "base/file_replace.h"
#include "drawing/control/qd_module.h"
#include "drawing/gdiplus/qd_image_check.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A stream over a copy of the bytes in moveable global memory, freed with the stream.
IStream* streamOfBytes(const uint8_t* bytes, int count)
{
    // CreateStreamOnHGlobal needs a moveable block, which has to be locked to get a pointer for
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(count));
    if (!block)
        return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes, static_cast<size_t>(count));
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE passes the block to the stream, which frees it on its last release. When the call fails
    // the block is still owned here.
    if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

// A decoded image released at the end of its scope.
struct ScopedBitmap {
    // Starts with null pointers, so the destructor does nothing harmful when decoding fails or
    // never runs.
    qd_gdip_bitmap holder{};
    ~ScopedBitmap() { qd_gdip_bitmap_release(&holder); }
};

} // namespace

int qd_gdip_bitmap_from_bytes(qd_gdip_bitmap* holder, const uint8_t* bytes, int count)
{
    // The holder must be zeroed or hold an earlier result on entry, as its pointers are released
    // first. On every failure below it stays empty.
    qd_gdip_bitmap_release(holder);
    if (!bytes || count < 10 || qd_image_bytes_check(bytes, count) != 0)
        return 0;
    if (qd_gdiplus_start() != 0)
        return 0;
    IStream* stream = streamOfBytes(bytes, count);
    if (!stream)
        return 0;
    GpBitmap* bitmap = qd_gdip_bitmap_from_stream(stream, 0);
    if (!bitmap) {
        // The holder has not taken the stream yet, so it is released here.
        stream->Release();
        return 0;
    }
    holder->bitmap = bitmap;
    // GDI+ may go on reading from the stream for as long as the bitmap lives, so both are kept
    // together.
    holder->stream = stream;
    return 1;
}

GpBitmap* qd_gdip_bitmap_from_stream(IStream* stream, int icm)
{
    GpBitmap* bitmap = nullptr;
    const GpStatus status = icm ? GdipCreateBitmapFromStreamICM(stream, &bitmap)
                                : GdipCreateBitmapFromStream(stream, &bitmap);
    if (status != Ok) {
        // A bitmap handed out along with a failure status is disposed of, so callers see either a
        // usable bitmap or null.
        if (bitmap)
            GdipDisposeImage(bitmap);
        return nullptr;
    }
    return bitmap;
}

void qd_gdip_bitmap_release(qd_gdip_bitmap* holder)
{
    // The bitmap goes first because it may still read from the stream. Nulling both afterwards
    // makes a second release harmless.
    if (holder->bitmap)
        GdipDisposeImage(holder->bitmap);
    if (holder->stream)
        holder->stream->Release();
    holder->bitmap = nullptr;
    holder->stream = nullptr;
}

int qd_gdip_bitmap_width(const qd_gdip_bitmap* holder)
{
    UINT w = 0;
    if (holder->bitmap)
        GdipGetImageWidth(holder->bitmap, &w);
    return static_cast<int>(w);
}

int qd_gdip_bitmap_height(const qd_gdip_bitmap* holder)
{
    UINT h = 0;
    if (holder->bitmap)
        GdipGetImageHeight(holder->bitmap, &h);
    return static_cast<int>(h);
}

int qd_bitmap_fit_rect(int imageWidth, int imageHeight, int fit, int* x, int* y, int* w, int* h)
{
    // The box stays as given, so the image is stretched over it.
    if (fit <= 0)
        return 0;
    if (imageWidth < 2 || imageHeight < 2)
        return -1;
    // Height over width: a 200 x 100 image gives 0.5. In mode 1 a box 50 wide then becomes 25
    // high, whatever height it had, with x and y unchanged.
    const double aspect = static_cast<double>(imageHeight) / imageWidth;
    if (fit == 1) {
        *h = static_cast<int>(std::ceil(*w * aspect));
        return 0;
    }
    // A side is only ever shrunk here. A 40 x 20 image in a 100 x 100 box at (0, 0) gives x 30, y
    // 40 and size 40 x 20, and the fit below then changes nothing.
    if (fit == 3) {
        if (*w > imageWidth) {
            *x += (*w - imageWidth) / 2;
            *w = imageWidth;
        }
        if (*h > imageHeight) {
            *y += (*h - imageHeight) / 2;
            *h = imageHeight;
        }
    }
    // The full width is tried first. In a 100 x 100 box at (0, 0), a 200 x 100 image needs height
    // 50 and moves down by 25.
    const int fitHeight = static_cast<int>(std::ceil(*w * aspect));
    if (fitHeight <= *h) {
        *y += (*h - fitHeight) / 2;
        *h = fitHeight;
    } else {
        // At full width the image would be too high, so the height decides: a 100 x 200 image in
        // that box becomes 50 wide and moves right by 25.
        const int fitWidth = static_cast<int>(std::ceil(*h / aspect));
        *x += (*w - fitWidth) / 2;
        *w = fitWidth;
    }
    return 0;
}

int qd_gdip_bitmap_draw(GpGraphics* graphics, const uint8_t* bytes, int count, int x, int y, int w, int h, int fit)
{
    ScopedBitmap image;
    if (!graphics || !qd_gdip_bitmap_from_bytes(&image.holder, bytes, count))
        return -1;
    // x, y, w and h are this call's own copies, so the caller's box is not changed.
    if (qd_bitmap_fit_rect(qd_gdip_bitmap_width(&image.holder), qd_gdip_bitmap_height(&image.holder), fit, &x, &y, &w,
                           &h) != 0)
        return -1;
    return GdipDrawImageRectI(graphics, image.holder.bitmap, x, y, w, h) == Ok ? 0 : -1;
}

int qd_bitmap_draw_plus(HDC dc, const uint8_t* bytes, int count, int x, int y, int w, int h, int fit)
{
    // Tested before GDI+ is started, so that bad arguments give -1 and not the -3 of a missing
    // Graphics.
    if (!dc || !bytes || count < 10)
        return -1;
    if (qd_gdiplus_start() != 0)
        return -3;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Ok || !graphics)
        return -3;
    const int result = qd_gdip_bitmap_draw(graphics, bytes, count, x, y, w, h, fit);
    GdipDeleteGraphics(graphics);
    return result;
}

int qd_bitmap_get_size_pix(const uint8_t* bytes, int count, int* width, int* height)
{
    *width = *height = 0;
    ScopedBitmap image;
    if (!qd_gdip_bitmap_from_bytes(&image.holder, bytes, count))
        return -1;
    *width = qd_gdip_bitmap_width(&image.holder);
    *height = qd_gdip_bitmap_height(&image.holder);
    return 0;
}

int qd_gdip_encoder_clsid(const wchar_t* mime, CLSID* clsid)
{
    if (!mime || qd_gdiplus_start() != 0)
        return -1;
    // The byte size covers the codec records and also the strings they point to, so it can be
    // larger than n records.
    UINT n = 0, bytes = 0;
    if (GdipGetImageEncodersSize(&n, &bytes) != Ok || n == 0 || bytes == 0)
        return -1;
    std::vector<uint8_t> block(bytes);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
    if (GdipGetImageEncoders(n, bytes, codecs) != Ok)
        return -1;
    for (UINT i = 0; i < n; ++i) {
        // The comparison is case-sensitive: "image/PNG" does not find "image/png". The MimeType
        // pointers lead into block, so they hold only while it lives.
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int qd_stream_to_buffer(IStream* stream, CByteBuffer* buffer)
{
    // Each round asks for ten bytes more room than it reads. After a full first chunk of 8192
    // bytes less than 8202 is free, so the buffer is grown to 16394.
    constexpr long kChunk = 8192, kRoom = 8202;
    // Encoding into the stream leaves its position behind the written data, so reading has to go
    // back to the start.
    const LARGE_INTEGER start{};
    if (!stream || stream->Seek(start, STREAM_SEEK_SET, nullptr) != S_OK)
        return -1;
    buffer->reset();
    if (!buffer->alloc(kRoom, false))
        return -1;
    // The bound ends the loop even for a stream that never reports its end; that counts as a
    // failure.
    for (int round = 0; round < 1000000; ++round) {
        if (buffer->allocLen() - buffer->dataLen() < kRoom && !buffer->reAlloc(buffer->dataLen() + kRoom, false))
            return -1;
        ULONG read = 0;
        const HRESULT hr = stream->Read(buffer->data() + buffer->dataLen(), kChunk, &read);
        // A count above the chunk size cannot be right and would push the data length past what
        // was read.
        if (read > static_cast<ULONG>(kChunk) || (hr != S_OK && hr != S_FALSE))
            return -1;
        buffer->setDataLen(buffer->dataLen() + static_cast<long>(read));
        // S_FALSE means fewer bytes than asked for, which together with an empty read marks the
        // end. Bytes that came with S_FALSE are already counted.
        if (hr == S_FALSE || read == 0)
            return buffer->dataLen() > 0 ? 0 : -1;
    }
    return -1;
}

int qd_gdip_image_to_buffer(GpImage* image, const wchar_t* mime, CByteBuffer* buffer)
{
    buffer->reset();
    if (!image)
        return -1;
    CLSID clsid{};
    if (qd_gdip_encoder_clsid(mime, &clsid) < 0)
        return -1;
    IStream* stream = nullptr;
    // The stream allocates its own memory and frees it on release, so the bytes are copied out
    // before that.
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK || !stream)
        return -1;
    int result = -1;
    if (GdipSaveImageToStream(image, stream, &clsid, nullptr) == Ok)
        result = qd_stream_to_buffer(stream, buffer);
    stream->Release();
    return result;
}

int qd_gdip_image_save_file(GpImage* image, const wchar_t* mime, const wchar_t* path)
{
    if (!path || !*path)
        return -1;
    CByteBuffer encoded;
    // The image is encoded completely in memory first, so an encoder failure never reaches the
    // file.
    if (qd_gdip_image_to_buffer(image, mime, &encoded) != 0)
        return -1;
    CFileReplace file(path);
    if (!file.ok() || !file.write(encoded.data(), static_cast<unsigned long>(encoded.dataLen())))
        return -1;
    return file.commit() ? 0 : -1;
}
