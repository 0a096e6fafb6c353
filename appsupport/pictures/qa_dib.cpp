// Reading, measuring and drawing packed DIBs, and their palettes.
#include "pictures/qa_dib.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gwmem.h"
#include "gwmsg.h"
#include "language/qlg_message.h"
#include "pictures/qa_gif.h"
#include "pictures/qa_picfile.h"
#include "pictures/qa_picture_texts.h"

namespace qa_dib_detail {

// Takes a BMP file apart into one packed block of header, colour table and pixels, and draws,
// measures or copies such blocks through GDI. qa_dib_layout_of is the common base: it works sizes
// and offsets out of the header alone, and the decoder, drawing, palette and clipboard code use a
// block only after it returned true. It cannot know how long the block really is, so qa_bmp_decode
// compares the computed total with the bytes at hand before it gives a block out. Names holding
// .GIF go to the GIF decoder, whose blocks are used and freed the same way.
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kShortestInfoHeader = 16;
// The count of used colours lies in bytes 32 to 35, so a shorter header does not hold it.
constexpr uint32_t kHeaderWithColourCount = 36;

// Copies the bytes instead of casting the pointer, because a field may lie at an address its type
// is not aligned for. No length is checked: the caller must know that the field lies inside the
// block.
template <typename T>
T valueAt(const void* block, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(block) + offset, sizeof value);
    return value;
}

// The text may stand anywhere in the name, so "a.gif.bmp" counts as a GIF too.
bool hasGifName(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(".GIF") != std::string::npos;
}

void tellFile(const char* message, const char* name)
{
    char text[QLG_MESSAGE_SIZE];
    gwmsg_infof(nullptr, "%s\r\n%s", qa_picture_message(text, sizeof text, message), name);
}


// The rounding of the drawing rules.
int rounded(double value)
{
    // Halves go upwards: 2.5 gives 3, and -2.5 gives -2.
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace qa_dib_detail

// Reads nothing beyond the header, so the caller must hold as many bytes as its first field
// states. The result is built in a local copy; on failure the caller's layout stays as it was.
bool qa_dib_layout_of(const void* dib, qa_dib_layout* layout)
{
    using qa_dib_detail::valueAt;
    if (!dib || !layout)
        return false;
    qa_dib_layout l{};
    l.headerSize = valueAt<uint32_t>(dib, 0);
    if (l.headerSize == qa_dib_detail::kCoreHeader) {
        l.width = valueAt<int16_t>(dib, 4);
        l.height = valueAt<int16_t>(dib, 6);
        l.bitCount = valueAt<uint16_t>(dib, 10);
        l.entrySize = 3;
        // The system reads the core header's sizes unsigned.
        if (l.height < 0)
            return false;
    } else if (l.headerSize >= qa_dib_detail::kShortestInfoHeader) {
        // The system reads all 32 bits: they must say what the low 16 say.
        const int32_t width = valueAt<int32_t>(dib, 4);
        const int32_t height = valueAt<int32_t>(dib, 8);
        // Sizes from -32768 to 32767 survive the cut to 16 bits. A width of 40000 would come back
        // as -25536 and fail the comparison below.
        l.width = static_cast<int16_t>(width & 0xffff);
        l.height = static_cast<int16_t>(height & 0xffff);
        if (width != l.width || height != l.height)
            return false;
        l.bitCount = valueAt<uint16_t>(dib, 14);
        l.entrySize = 4;
        if (l.headerSize >= 20)
            l.compression = valueAt<uint32_t>(dib, 16);
    } else {
        return false;
    }
    if (l.width < 0)
        return false;
    if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 16 && l.bitCount != 24 &&
        l.bitCount != 32)
        return false;
    const bool masked = l.compression == BI_BITFIELDS;
    if (masked && l.bitCount != 16 && l.bitCount != 32)
        return false;
    // Longer headers hold the masks in fields of their own, so only the 40-byte one has them
    // between header and colour table.
    if (masked && l.headerSize == sizeof(BITMAPINFOHEADER))
        l.maskBytes = 12;
    const uint32_t fullTable = l.bitCount <= 8 ? 1u << l.bitCount : 0;
    l.colours = fullTable;
    if (l.headerSize >= qa_dib_detail::kHeaderWithColourCount) {
        // Zero stands for the full table, 256 entries at 8 bits. Above 8 bits a stated count still
        // matters, since those entries push the pixels back.
        const uint32_t used = valueAt<uint32_t>(dib, 32);
        l.colours = used != 0 ? used : fullTable;
    }
    // Rounds each row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, 32 bytes. The 64-bit sums cannot wrap before the limits are tested below.
    const uint64_t stride = (static_cast<uint64_t>(l.width) * l.bitCount + 31) / 32 * 4;
    const uint64_t rows = static_cast<uint64_t>(l.height < 0 ? -l.height : l.height);
    // Rows with colour masks are as many bytes as plain ones, whatever the
    // stated size.
    uint64_t pixels = stride * rows;
    // The length of compressed rows does not follow from width and height, so the size stated at
    // offset 20 is taken.
    if (l.compression != 0 && !masked && l.headerSize >= 24)
        pixels = valueAt<uint32_t>(dib, 20);
    const uint64_t offset = l.headerSize + static_cast<uint64_t>(l.maskBytes) +
                            static_cast<uint64_t>(l.colours) * l.entrySize;
    const uint64_t total = offset + pixels;
    if (l.colours > 0x10000 || total > 0x7fffffff)
        return false;
    l.pixelBytes = static_cast<uint32_t>(pixels);
    l.pixelOffset = static_cast<uint32_t>(offset);
    l.totalSize = static_cast<uint32_t>(total);
    *layout = l;
    return true;
}

// Drops the 14-byte file header and checks the copy of the rest. Too large a block or a failed
// allocation gives null with no message, so the reader stays silent.
void* qa_bmp_decode(const uint8_t* data, size_t size, const char** message)
{
    using qa_dib_detail::valueAt;
    *message = nullptr;
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader || data[0] != 'B' || data[1] != 'M') {
        *message = "Non compatible bitmap";
        return nullptr;
    }
    // The stated file size, but never more than the file holds.
    size_t blockSize = valueAt<uint32_t>(data, 2);
    if (blockSize > size)
        blockSize = size;
    blockSize = blockSize > kFileHeader ? blockSize - kFileHeader : 0;
    // Leaves room for the four bytes added below within the allocator's signed 32-bit size.
    if (blockSize > 0x7ffffff0u)
        return nullptr;
    uint8_t* dib = static_cast<uint8_t*>(gwGmalloc(static_cast<int32_t>(blockSize + 4), 0));
    if (!dib)
        return nullptr;
    std::memset(dib, 0, blockSize + 4);
    std::memcpy(dib, data + kFileHeader, blockSize);
    qa_dib_layout layout{};
    // The order counts: the size field, then the whole header, must lie in the block before
    // qa_dib_layout_of reads it, and the last test keeps the pixels inside. The pixel offset in
    // the file header is not consulted; the rows are taken to follow the colour table directly.
    if (blockSize < 4 || valueAt<uint32_t>(dib, 0) > blockSize || !qa_dib_layout_of(dib, &layout) ||
        layout.totalSize > blockSize) {
        gwGfree(dib);
        *message = "Non compatible bitmapheader";
        return nullptr;
    }
    return dib;
}

void* qa_dib_read(const char* name)
{
    using namespace qa_dib_detail;
    if (!name)
        return nullptr;
    if (hasGifName(name))
        return qa_gif_read_dib(name);
    std::vector<uint8_t> data;
    // Stays as it is when the file cannot be opened; otherwise qa_bmp_decode replaces it, with
    // null on success.
    const char* message = "Non compatible bitmap";
    void* dib = qa_picture_file(name, &data) ? qa_bmp_decode(data.data(), data.size(), &message) : nullptr;
    if (message)
        tellFile(message, name);
    return dib;
}

void qa_dib_release(void* dib)
{
    gwGfree(dib);
}

// The height keeps its sign, so a DIB stored top row first gives a negative one.
void qa_dib_get_size(const void* dib, int16_t* width, int16_t* height)
{
    qa_dib_layout layout{};
    const bool known = qa_dib_layout_of(dib, &layout);
    if (width)
        *width = known ? layout.width : 0;
    if (height)
        *height = known ? layout.height : 0;
}

HPALETTE qa_dib_create_palette(const void* dib)
{
    qa_dib_layout layout{};
    if (!qa_dib_layout_of(dib, &layout) || layout.entrySize != 4 || layout.colours == 0 || layout.colours > 256)
        return nullptr;
    // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
    std::vector<uint8_t> memory(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * layout.colours);
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(memory.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(layout.colours);
    const uint8_t* table = static_cast<const uint8_t*>(dib) + layout.headerSize + layout.maskBytes;
    for (uint32_t i = 0; i < layout.colours; ++i) {
        PALETTEENTRY& entry = palette->palPalEntry[i];
        // The colour table stores blue, green, red and a spare byte, the reverse of the palette's
        // order.
        entry.peRed = table[4 * i + 2];
        entry.peGreen = table[4 * i + 1];
        entry.peBlue = table[4 * i];
        entry.peFlags = 0;
    }
    return CreatePalette(palette);
}

// A height given without a width has no effect: the picture is drawn at its natural size.
int qa_dib_draw(HDC dc, const void* dib, int x, int y, int width, int height, int limit)
{
    using qa_dib_detail::rounded;
    qa_dib_layout layout{};
    if (!dc || !qa_dib_layout_of(dib, &layout) || layout.width == 0)
        return 0;
    const int pw = layout.width;
    const int ph = layout.height;
    int drawnWidth = pw;
    int drawnHeight = ph;
    int dx = 0;
    int dy = 0;
    if (width != 0 && height != 0) {
        drawnWidth = width;
        drawnHeight = height;
    } else if (width != 0) {
        // A 200 x 100 picture in a width of 50 gets the height 50 / 200 * 100 = 25.
        height = rounded(static_cast<double>(width) / pw * ph);
        drawnWidth = width;
        drawnHeight = height;
        if (limit) {
            SIZE viewport{};
            SIZE window{};
            GetViewportExtEx(dc, &viewport);
            GetWindowExtEx(dc, &window);
            if (viewport.cx < 1 || window.cx < 1)
                return 0;
            // Device pixels per logical unit. With s = 2, a width of 300 covers 600 pixels; a 200
            // x 100 picture is then drawn 100 x 50 units, moved in by dx = 100 and dy = 50 in its
            // 300 x 150 box.
            const double s = static_cast<double>(viewport.cx) / window.cx;
            if (rounded(width * s) > pw) {
                drawnWidth = rounded(pw / s);
                drawnHeight = rounded(ph / s);
                dx = (width - drawnWidth) / 2;
                dy = (height - drawnHeight) / 2;
            }
        }
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(dib);
    // COLORONCOLOR drops pixels when shrinking, while HALFTONE averages them into new colours.
    const int previous = SetStretchBltMode(dc, layout.bitCount <= 8 ? COLORONCOLOR : HALFTONE);
    StretchDIBits(dc, x + dx, y + dy, drawnWidth, drawnHeight, 0, 0, pw, ph < 0 ? -ph : ph,
                  bytes + layout.pixelOffset, reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS,
                  SRCCOPY);
    SetStretchBltMode(dc, previous);
    // Counts the gap above a centred picture but not the one below it: 50 + 50 = 100 in the
    // example above.
    return drawnHeight + dy;
}

int qa_dib_draw_file(HDC dc, const char* name, int x, int y, int width, int height, int)
{
    void* dib = qa_dib_read(name);
    if (!dib)
        return -1;
    qa_dib_layout layout{};
    // Without a device context the file is still read, and the result is 0 if that worked.
    if (dc && qa_dib_layout_of(dib, &layout)) {
        const int previous = SetStretchBltMode(dc, COLORONCOLOR);
        const uint8_t* bytes = static_cast<const uint8_t*>(dib);
        StretchDIBits(dc, x, y, width, height, 0, 0, layout.width, layout.height < 0 ? -layout.height : layout.height,
                      bytes + layout.pixelOffset, reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS,
                      SRCCOPY);
        SetStretchBltMode(dc, previous);
    }
    qa_dib_release(dib);
    return 0;
}

void qa_dib_to_clipboard(HWND owner, const void* dib)
{
    qa_dib_layout layout{};
    if (!qa_dib_layout_of(dib, &layout) || layout.entrySize != 4 || layout.colours > 256)
        return;
    // The clipboard takes only movable global memory, so the DIB itself cannot be handed over.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, layout.totalSize);
    if (!handle)
        return;
    if (void* copy = GlobalLock(handle)) {
        std::memcpy(copy, dib, layout.totalSize);
        GlobalUnlock(handle);
    }
    HPALETTE palette = qa_dib_create_palette(dib);
    // Frees the copy and the palette while they still belong to this function; it must not run
    // once SetClipboardData has passed them to the system.
    const auto giveUp = [&](int32_t number, const char* message) {
        if (palette)
            DeleteObject(palette);
        GlobalFree(handle);
        qlg_gwmsg_info(owner, number, message);
    };
    if (!OpenClipboard(owner)) {
        giveUp(26129, "Cannot open clipboard!");
        return;
    }
    if (!EmptyClipboard()) {
        // The clipboard is closed before the message, so that it is not held while the user reads.
        CloseClipboard();
        giveUp(26130, "Cannot empy clipboard!");
        return;
    }
    if (palette)
        SetClipboardData(CF_PALETTE, palette);
    SetClipboardData(CF_DIB, handle);
    CloseClipboard();
}
