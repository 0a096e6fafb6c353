// Textures of the rendered picture: checks, the table and loading into OpenGL.
#include "drawing/gl/qd_gl_texture.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/gdiplus/qd_gdip_image.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Takes texture images as PNG, bitmap file or bare bitmap bytes, checks them and keeps them as
// RGBA pixels, bottom row first, in the instance's texture table. Creation decodes the whole image
// before it touches the table, so rejected data leaves the existing textures unchanged. The table
// owns the pixel blocks. Binding looks a texture up by id and hands its pixels to the current
// OpenGL context, and the scale function turns lengths on a surface into texture coordinates.
constexpr int kBmpFileHeader = 14;
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool isPng(const uint8_t* data, int64_t size)
{
    return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

bool isBmpFile(const uint8_t* data, int64_t size)
{
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

// Accepts powers of two from 4 to 1024. A power of two shares no bit with its predecessor: 64 & 63
// is 0, while 96 & 95 is 64.
bool sideOk(int64_t n)
{
    return n >= 4 && n <= 1024 && (n & (n - 1)) == 0;
}

uint32_t u32(const uint8_t* p)
{
    // Lowest byte first; the top byte is widened before the shift so that it cannot run into the
    // sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The fields of a bitmap header that the checks need.
struct DibInfo {
    // 64 bits wide, so that products and differences of values read from the data do not overflow.
    int64_t headerSize, width, height, bits, tableBytes;
};

// Reads the header at data: false when the bytes are too short for it.
bool readDib(const uint8_t* data, int64_t size, DibInfo* info)
{
    if (size < 4)
        return false;
    info->headerSize = u32(data);
    // The 12-byte header has 16-bit sides and its bit count at offset 10; longer ones have 32-bit
    // sides and the bit count at offset 14.
    if (info->headerSize == 12) {
        if (size < 12)
            return false;
        info->width = u16(data + 4);
        info->height = u16(data + 6);
        info->bits = u16(data + 10);
    } else {
        // At least 16 bytes, so the bit count at offset 14 can be read, and no longer than the
        // data itself.
        if (info->headerSize < 16 || info->headerSize > size)
            return false;
        // Read as signed, so the negative height of a top-down bitmap stays negative and later
        // fails the side check.
        info->width = static_cast<int32_t>(u32(data + 4));
        info->height = static_cast<int32_t>(u32(data + 8));
        info->bits = u16(data + 14);
    }
    const int64_t entry = info->headerSize == 12 ? 3 : 4;
    int64_t entries = 0;
    // An explicit colour count wins, even at 24 bits. Without one, 8 bits mean 256 entries, 1024
    // bytes at 4 bytes each, and 24 bits mean no table.
    if (info->headerSize >= 36 && u32(data + 32) != 0)
        entries = u32(data + 32);
    else if (info->bits != 24)
        entries = info->bits >= 1 && info->bits <= 32 ? int64_t(1) << info->bits : 0;
    info->tableBytes = entries * entry;
    return true;
}

// A PNG decoded through GDI+, with its size when it may be a texture.
struct PngImage {
    // Released by the destructor, so a failed open needs no clean-up by the caller.
    qd_gdip_bitmap holder{nullptr, nullptr};
    int width = 0, height = 0;
    ~PngImage() { qd_gdip_bitmap_release(&holder); }
    // 0, -4 unreadable, -1 a side that cannot be a texture.
    int open(const uint8_t* data, int size)
    {
        // GDI+ has to be running before the bytes can be decoded.
        if (qd_gdiplus_start() != 0 || !qd_gdip_bitmap_from_bytes(&holder, data, size))
            return -4;
        width = qd_gdip_bitmap_width(&holder);
        height = qd_gdip_bitmap_height(&holder);
        return sideOk(width) && sideOk(height) ? 0 : -1;
    }
};

// RGBA pixels of the PNG, bottom row first as OpenGL reads them; a pixel that cannot be read
// repeats the one before it (opaque black at first).
std::vector<uint8_t> pngPixels(const PngImage& png)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(png.width) * png.height * 4);
    ARGB last = 0xFF000000;
    size_t at = 0;
    // GDI+ counts rows from the top, so the last row is written first.
    for (int y = png.height - 1; y >= 0; --y) {
        for (int x = 0; x < png.width; ++x, at += 4) {
            ARGB c = 0;
            if (GdipBitmapGetPixel(png.holder.bitmap, x, y, &c) == Ok)
                last = c;
            // Splits ARGB into R, G, B, A: 0x80FF4020 becomes FF, 40, 20, 80.
            pixels[at] = static_cast<uint8_t>(last >> 16);
            pixels[at + 1] = static_cast<uint8_t>(last >> 8);
            pixels[at + 2] = static_cast<uint8_t>(last);
            pixels[at + 3] = static_cast<uint8_t>(last >> 24);
        }
    }
    return pixels;
}

// RGBA pixels of a checked 24-bit bitmap, its rows in file order (bottom row first).
std::vector<uint8_t> dibPixels(const uint8_t* dib, const DibInfo& info)
{
    const uint8_t* src = dib + info.headerSize + info.tableBytes;
    // Rows can be read as one run: bitmap rows are padded to 4 bytes, and a checked width is a
    // multiple of 4, so width * 3 is too and no padding occurs.
    const size_t n = static_cast<size_t>(info.width * info.height);
    std::vector<uint8_t> pixels(n * 4);
    for (size_t i = 0; i < n; ++i) {
        // The file stores blue, green, red; the alpha it lacks is set to opaque.
        pixels[i * 4] = src[i * 3 + 2];
        pixels[i * 4 + 1] = src[i * 3 + 1];
        pixels[i * 4 + 2] = src[i * 3];
        pixels[i * 4 + 3] = 255;
    }
    return pixels;
}

uint32_t nextTextureId(const qd_handle_type* h)
{
    // An empty table gives id 1, so 0 stays free as the request for a new id.
    uint32_t largest = 0;
    for (int i = 0; i < h->textures.count; ++i)
        largest = std::max(largest, static_cast<const qd_texture*>(qdarray_at(&h->textures, i))->id);
    return largest + 1;
}

// Texture coordinate scale along one direction by the mapping flags of that direction.
double scaleOf(uint16_t flags, uint16_t stretch, uint16_t tile, uint16_t fit, double length, double tileSize)
{
    // Stretch wins over tile and tile over fit; a tile size near zero is treated as stretch, which
    // maps the length to exactly one image.
    if ((flags & stretch) || tileSize < 0.001)
        return length < 0.001 ? 1.0 : 1.0 / length;
    // Length 10 with tile size 4 shows 2.5 repeats.
    if (flags & tile)
        return 1.0 / tileSize;
    if (flags & fit) {
        if (length <= 0.001)
            return 1.0 / tileSize;
        // Fit rounds up to whole repeats: length 10 with tile size 4 gives 3 repeats, a scale of
        // 0.3.
        double repeats = std::ceil(length / tileSize);
        if (repeats < 0.99)
            repeats = 1.0;
        return std::max(1.0, repeats) / length;
    }
    return 1.0;
}

} // namespace

// Returns 0 for a usable bitmap, -1 for a bad header or side, -2 for other than 24 bits and -3
// when the pixel bytes do not match the size.
int qd_dib_check(const uint8_t* data, int64_t size)
{
    DibInfo info{};
    if (!data || !readDib(data, size, &info))
        return -1;
    if (!sideOk(info.width) || !sideOk(info.height))
        return -1;
    if (info.bits != 24)
        return -2;
    const int64_t pixelBytes = size - info.headerSize - info.tableBytes;
    // Must match exactly: 4 by 4 pixels need 48 bytes, and extra bytes at the end are refused as
    // well.
    return pixelBytes == info.width * info.height * 3 ? 0 : -3;
}

// Gives 0 for a usable texture, otherwise the code of the PNG or bitmap check; only a PNG can give
// -4.
int qd_check_texture_dib(const uint8_t* data, int size)
{
    if (!data || size < 1)
        return -1;
    if (isPng(data, size)) {
        PngImage png;
        return png.open(data, size);
    }
    if (isBmpFile(data, size)) {
        if (size < kBmpFileHeader)
            return -1;
        return qd_dib_check(data + kBmpFileHeader, int64_t(size) - kBmpFileHeader);
    }
    return qd_dib_check(data, size);
}

// Adds a texture, or replaces the one with the same id, and returns the id. -1 means a bad handle
// or image, -2 no memory.
int qd_create_texture(qd_handle_type* h, uint32_t id, const uint8_t* data, int size, uint16_t mapping,
                      double tileWidth, double tileHeight)
{
    if (!qd_check_handle(h) || !data || size < 10)
        return -1;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (isPng(data, size)) {
        PngImage png;
        if (png.open(data, size) != 0)
            return -1;
        width = png.width;
        height = png.height;
        pixels = pngPixels(png);
    } else {
        const int skip = isBmpFile(data, size) ? kBmpFileHeader : 0;
        const uint8_t* dib = data + skip;
        if (qd_dib_check(dib, int64_t(size) - skip) != 0)
            return -1;
        DibInfo info{};
        readDib(dib, int64_t(size) - skip, &info);
        width = static_cast<int>(info.width);
        height = static_cast<int>(info.height);
        pixels = dibPixels(dib, info);
    }
    // The table needs a block that outlives the vector and can be released with std::free.
    auto* block = static_cast<uint8_t*>(qd_mem_realloc(nullptr, pixels.size()));
    if (!block) {
        qd_warning("Out of memory (5)");
        return -2;
    }
    std::memcpy(block, pixels.data(), pixels.size());
    if (id == 0)
        id = nextTextureId(h);
    qd_texture t{id, static_cast<uint16_t>(width), static_cast<uint16_t>(height), tileWidth, tileHeight, mapping,
                 block};
    const int index = qd_texture_index(h, id);
    if (index >= 0) {
        auto* old = static_cast<qd_texture*>(qdarray_at(&h->textures, index));
        // Pointers handed out earlier by qd_texture_pixels for this id become invalid here.
        std::free(old->pixels);
        *old = t;
    } else if (qdarray_append(&h->textures, &t) != 0) {
        // The table did not take the block over, so it is still ours to release.
        std::free(block);
        qd_warning("Out of memory (5)");
        return -2;
    }
    return static_cast<int>(id);
}

int qd_release_textures(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_textures_free(h);
    return 0;
}

// The pixels stay the table's property and are valid until the texture is replaced or released. On
// null, width and height are not written.
const uint8_t* qd_texture_pixels(qd_handle_type* h, uint32_t id, int* width, int* height)
{
    const int index = qd_check_handle(h) ? qd_texture_index(h, id) : -1;
    if (index < 0)
        return nullptr;
    const auto* t = static_cast<const qd_texture*>(qdarray_at(&h->textures, index));
    *width = t->width;
    *height = t->height;
    return t->pixels;
}

void qd_gl_texture_scale(const qd_texture* t, double u, double v, double* su, double* sv)
{
    *su = scaleOf(t->mapping, 4, 1, 2, u, t->tileWidth);
    *sv = (t->mapping & 64) ? *su : scaleOf(t->mapping, 32, 8, 16, v, t->tileHeight);
}

const qd_texture* qd_gl_bind_texture(qd_handle_type* h, uint32_t id)
{
    // An unknown id switches texturing off, so faces do not go on using the texture bound before.
    const int index = qd_texture_index(h, id);
    if (index < 0) {
        glDisable(GL_TEXTURE_2D);
        h->gl.textureEnabled = 0;
        return nullptr;
    }
    const auto* t = static_cast<const qd_texture*>(qdarray_at(&h->textures, index));
    // The pixels are uploaded at each bind, as no OpenGL texture name is kept; a context must be
    // current.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels);
    // Modulate multiplies the texture with the lit surface colour, so shading stays visible.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    h->gl.textureEnabled = 1;
    return t;
}
