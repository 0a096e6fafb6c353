// Checks of image bytes before decoding.
#include "drawing/gdiplus/qd_image_check.h"

#include <cstring>

namespace {

// Decides from the header bytes whether an image may go to a decoder, without decoding it. The
// entry point picks the format by its signature and passes the bytes to one checker per format,
// which returns 0 or -1. Multi-byte fields are put together byte by byte, so alignment and the
// machine's byte order do not matter. All sizes pass through saneSize, and offsets are computed in
// 64 bits so that sums of 32-bit fields cannot wrap.
uint32_t le16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}
uint32_t le32(const uint8_t* p)
{
    // The top byte is widened before the shift, since shifting it as an int could run into the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool saneSize(int64_t width, int64_t height)
{
    // The sides are limited before they are multiplied, so the product stays small.
    return width >= 1 && height >= 1 && width <= QD_IMAGE_MAX_SIDE && height <= QD_IMAGE_MAX_SIDE &&
           width * height <= QD_IMAGE_MAX_PIXELS;
}

// BMP: file header, then an info header of one of the defined sizes.
int checkBmp(const uint8_t* b, int64_t count)
{
    constexpr int64_t kFileHeader = 14;
    // 26 bytes make every field of the smallest header readable, up to the bit count at offset 24.
    if (count < kFileHeader + 12)
        return -1;
    const int64_t dataOffset = le32(b + 10);
    const int64_t headerSize = le32(b + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return -1;
    if (kFileHeader + headerSize > count)
        return -1;
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, coloursUsed = 0;
    int64_t paletteEntry = 4;
    // The 12-byte header has 16-bit sizes, no compression field and palette entries of three
    // bytes.
    if (headerSize == 12) {
        width = le16(b + 18);
        height = int16_t(le16(b + 20));
        bits = le16(b + 24);
        paletteEntry = 3;
    } else {
        width = int32_t(le32(b + 18));
        height = int32_t(le32(b + 22));
        bits = le16(b + 28);
        compression = le32(b + 30);
        coloursUsed = le32(b + 46);
    }
    // A negative height marks rows stored from top to bottom; only its size matters here.
    if (height < 0)
        height = -height;
    if (!saneSize(width, height))
        return -1;
    // The bit count first: the colour table's size depends on it.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return -1;
    if (headerSize == 12 && (bits == 16 || bits == 32))
        return -1;
    int64_t colours = 0;
    if (bits <= 8) {
        // A count of 0 stands for the full table: 4 bits give 16 colours, 8 bits give 256.
        const int64_t most = int64_t(1) << bits;
        if (coloursUsed > most)
            return -1;
        colours = coloursUsed ? coloursUsed : most;
    } else if (coloursUsed > 256) {
        return -1;
    } else {
        colours = coloursUsed;
    }
    int64_t masks = 0;
    switch (compression) {
    case 0: break;                                   // uncompressed
    case 1: if (bits != 8) return -1; break;         // RLE8
    case 2: if (bits != 4) return -1; break;         // RLE4
    case 3:                                          // bit fields
    case 6:
        if (bits != 16 && bits != 32)
            return -1;
        // Only the 40-byte header is followed by separate masks, three or four of 4 bytes each;
        // the larger headers have them inside.
        if (headerSize == 40)
            masks = compression == 3 ? 12 : 16;
        break;
    default: return -1;                              // embedded JPEG or PNG, or unknown
    }
    // A 40-byte header with 8 bits and a full table ends at 14 + 40 + 0 + 256 * 4 = 1078. The
    // pixel offset is compared with the end of the header, not with the end of the table.
    const int64_t tableEnd = kFileHeader + headerSize + masks + colours * paletteEntry;
    if (tableEnd > count || dataOffset < kFileHeader + headerSize || dataOffset >= count)
        return -1;
    // The length of run-length data cannot be told from the size, so only its start is known to
    // lie within the bytes.
    if (compression == 1 || compression == 2)
        return 0;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes.
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    return dataOffset + stride * height <= count ? 0 : -1;
}

uint32_t crc32(const uint8_t* p, int64_t n)
{
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        // Each table entry is the remainder of one byte value, so the loop over the data takes one
        // lookup per byte instead of eight shifts.
        for (uint32_t k = 0; k < 256; ++k) {
            uint32_t c = k;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[k] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (int64_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool chunkTypeValid(const uint8_t* t)
{
    for (int k = 0; k < 4; ++k)
        if (!((t[k] >= 'A' && t[k] <= 'Z') || (t[k] >= 'a' && t[k] <= 'z')))
            return false;
    return true;
}

// PNG: the signature, IHDR first with a sane size, then whole chunks with letter types and
// matching CRCs up to IEND, with at least one IDAT.
int checkPng(const uint8_t* b, int64_t count)
{
    // Signature, length and type, 13 data bytes and CRC make 33 bytes, which covers the fixed
    // offsets read below.
    if (count < 8 + 8 + 13 + 4 || be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return -1;
    const uint8_t depth = b[24], colourType = b[25];
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return -1;
    if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
        return -1;
    if (!saneSize(be32(b + 16), be32(b + 20)))
        return -1;
    bool data = false;
    int64_t at = 8;
    // A chunk has 12 bytes around its data: length, type and CRC. IHDR at 8 with 13 bytes leads to
    // the next chunk at 33.
    while (at + 12 <= count) {
        const int64_t length = be32(b + at);
        const uint8_t* type = b + at + 4;
        // The length is tested against the count before the CRC is computed, as the CRC reads that
        // many bytes.
        if (length > 0x7FFFFFFF || at + 12 + length > count || !chunkTypeValid(type))
            return -1;
        // The CRC covers the type and the data but not the length field.
        if (crc32(type, 4 + length) != be32(b + at + 8 + length))
            return -1;
        if (std::memcmp(type, "IDAT", 4) == 0)
            data = true;
        if (std::memcmp(type, "IEND", 4) == 0)
            return data ? 0 : -1;
        at += 12 + length;
    }
    return -1;
}

// JPEG: the start-of-image marker, then markers up to the first frame header.
int checkJpeg(const uint8_t* b, int64_t count)
{
    int64_t at = 2;
    while (at + 4 <= count) {
        if (b[at] != 0xFF)
            return -1;
        const uint8_t marker = b[at + 1];
        // Any number of 0xFF fill bytes may precede a marker, so this moves on by one byte only.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is invalid and
        // the next marker is 2 + length further on.
        const int64_t length = (b[at + 2] << 8) | b[at + 3];
        if (length < 2 || at + 2 + length > count)
            return -1;
        // C4, C8 and CC lie in the range of the frame headers but are not frames: Huffman tables,
        // a reserved code and arithmetic coding conditions.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // A length of 8 keeps the size fields, up to at + 8, inside the segment.
            if (length < 8)
                return -1;
            const int64_t height = (b[at + 5] << 8) | b[at + 6];
            const int64_t width = (b[at + 7] << 8) | b[at + 8];
            return saneSize(width, height) ? 0 : -1;
        }
        at += 2 + length;
    }
    return -1;
}

// GIF: the logical screen size.
int checkGif(const uint8_t* b, int64_t count)
{
    // The signature takes 6 bytes and the logical screen descriptor 7.
    if (count < 13)
        return -1;
    return saneSize(le16(b + 6), le16(b + 8)) ? 0 : -1;
}

} // namespace

int qd_image_bytes_check(const uint8_t* bytes, int64_t count)
{
    // Ten bytes are enough for the two-byte and six-byte signature comparisons below; each checker
    // then tests for the length it needs.
    if (!bytes || count < 10)
        return -1;
    if (bytes[0] == 'B' && bytes[1] == 'M')
        return checkBmp(bytes, count);
    if (count >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
        return checkPng(bytes, count);
    if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        return checkJpeg(bytes, count);
    if (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)
        return checkGif(bytes, count);
    return -1;
}
