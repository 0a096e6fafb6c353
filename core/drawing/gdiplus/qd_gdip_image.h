// GDI+ images in memory: decoding image bytes, drawing them into a rectangle, and encoding images
// by MIME type into a byte buffer or a file.
//
// Bytes are checked (qd_image_bytes_check) before GDI+ decodes them, so damaged or oversized images
// give a failure result without being read past their end.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>

#include "base/byte_buffer.h"
#include "base/kestrum_api.h"

// A decoded image and the stream it was decoded from; release the bitmap before the stream.
struct qd_gdip_bitmap {
    Gdiplus::GpBitmap* bitmap;
    IStream* stream;
};

// Releases the holder, then decodes count bytes into it: true when decoded.
KESTRUM_CAPI int qd_gdip_bitmap_from_bytes(qd_gdip_bitmap* holder, const uint8_t* bytes, int count);
// A bitmap read from the stream (with colour management when icm is set), or null.
KESTRUM_CAPI Gdiplus::GpBitmap* qd_gdip_bitmap_from_stream(IStream* stream, int icm);
// Deletes the bitmap, releases the stream and nulls both.
KESTRUM_CAPI void qd_gdip_bitmap_release(qd_gdip_bitmap* holder);
// Size in pixels; 0 without a bitmap.
KESTRUM_CAPI int qd_gdip_bitmap_width(const qd_gdip_bitmap* holder);
KESTRUM_CAPI int qd_gdip_bitmap_height(const qd_gdip_bitmap* holder);

// Where an image of imageWidth x imageHeight lands in the box (x, y, w, h) by fit mode: 0 or below
// stretches; 1 keeps the width and takes the height from the aspect; 3 first shrinks the box to the
// image's size about its middle; 2, 3 and above fit the image into the box, centred. 0, or -1 for a
// fit above 0 and an image below 2 pixels either way.
KESTRUM_CAPI int qd_bitmap_fit_rect(int imageWidth, int imageHeight, int fit, int* x, int* y, int* w, int* h);
// Decodes the bytes and draws them into the box by fit mode: 0, or -1.
KESTRUM_CAPI int qd_gdip_bitmap_draw(Gdiplus::GpGraphics* graphics, const uint8_t* bytes, int count, int x, int y,
                                     int w, int h, int fit);
// The same on a device context: 0 drawn, -1 bad arguments or bytes, -3 no Graphics for the context.
KESTRUM_CAPI int qd_bitmap_draw_plus(HDC dc, const uint8_t* bytes, int count, int x, int y, int w, int h, int fit);
// 0 with the image's size, or -1 with both sizes 0 when the bytes cannot be decoded.
KESTRUM_CAPI int qd_bitmap_get_size_pix(const uint8_t* bytes, int count, int* width, int* height);

// The class id of the first encoder whose MIME type equals mime exactly, and its index; -1 when none.
KESTRUM_CAPI int qd_gdip_encoder_clsid(const wchar_t* mime, CLSID* clsid);
// Encodes the image into the buffer (emptied first): 0, or -1.
KESTRUM_CAPI int qd_gdip_image_to_buffer(Gdiplus::GpImage* image, const wchar_t* mime, CByteBuffer* buffer);
// Copies the whole stream from its start into the buffer: 0 when at least one byte was copied, else -1.
KESTRUM_CAPI int qd_stream_to_buffer(IStream* stream, CByteBuffer* buffer);
// Encodes the image and replaces the file with it in one step (a temporary file beside the target
// moved over it); 0, or -1 with the file as it was.
KESTRUM_CAPI int qd_gdip_image_save_file(Gdiplus::GpImage* image, const wchar_t* mime, const wchar_t* path);
