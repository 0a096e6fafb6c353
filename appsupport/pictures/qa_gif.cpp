// The GIF decoder: the file's header, global colour table and first image
// descriptor, and the LZW decoding of its data sub-blocks into the rows of
// a bottom-up 8-bit DIB. Interlaced images come out in picture order.
#include "pictures/qa_gif.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gwmem.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "pictures/qa_picfile.h"
#include "pictures/qa_picture_texts.h"

namespace qa_gif_detail {

// Decodes a GIF held in memory into an 8-bit DIB, reading strictly forward: signature, screen
// descriptor, colour table, image descriptor, code data. One Bytes cursor runs through it all;
// CodeReader draws the sub-blocks from that cursor and yields codes, decode expands the codes into
// colour indexes, and RowWriter places these in the DIB's rows. qa_gif_decode allocates and clears
// the block before the first code is read. Faults found earlier therefore give null, while a fault
// in the code data gives a message together with the rows decoded so far.
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// Pictures larger than this are refused like a failed allocation.
constexpr uint64_t kMaxPixelBytes = 64u << 20;

// The file's bytes, read with every length checked against what is there.
class Bytes {
public:
    // Keeps only the pointer, so the data must outlive this object and every pointer that take
    // hands out.
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool take(size_t count, const uint8_t** out)
    {
        // position_ never passes size_, so the subtraction cannot wrap, whereas position_ + count
        // could.
        if (size_ - position_ < count)
            return false;
        *out = data_ + position_;
        position_ += count;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Codes read least-significant bit first across the data sub-blocks.
class CodeReader {
public:
    // Shares the caller's cursor, which moves on with each sub-block and must outlive the reader.
    explicit CodeReader(Bytes& bytes) : bytes_(bytes) {}
    // False when the file's data ran out.
    bool next(int width, int* code)
    {
        // At most 11 bits are waiting when a byte is added for a 12-bit code, so the buffer never
        // holds more than 19 of its 32 bits.
        while (bits_ < width) {
            if (left_ == 0) {
                const uint8_t* length = nullptr;
                // A sub-block of length zero closes the image data, and is treated like the end of
                // the file.
                if (!bytes_.take(1, &length) || *length == 0 || !bytes_.take(*length, &block_))
                    return false;
                left_ = *length;
            }
            buffer_ |= static_cast<uint32_t>(*block_++) << bits_;
            --left_;
            bits_ += 8;
        }
        *code = static_cast<int>(buffer_ & ((1u << width) - 1));
        // Example with 3-bit codes: the byte 0x8C gives 4, then 1, and its two remaining bits
        // become the low end of the next code.
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    Bytes& bytes_;
    const uint8_t* block_ = nullptr;
    int left_ = 0;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// The decoded bytes into the DIB's rows: picture row y is DIB row
// height - 1 - y; interlaced pictures arrive in four passes.
class RowWriter {
public:
    // Width and height must be above zero, and pixels must hold height rows padded to 4 bytes.
    RowWriter(uint8_t* pixels, int width, int height, bool interlaced)
        : pixels_(pixels), width_(width), height_(height), interlaced_(interlaced), row_(static_cast<size_t>(width))
    {
    }
    // False when a byte comes after the last row.
    bool put(uint8_t value)
    {
        if (decodedRows_ >= height_)
            return false;
        row_[static_cast<size_t>(filled_++)] = value;
        if (filled_ == width_)
            flush();
        return true;
    }
    // Writes a partial last row as far as it goes.
    void finish()
    {
        // The rest of the row keeps the zeros the block was cleared to. After a full row filled_
        // is 0, so nothing is stored twice.
        if (filled_ > 0 && decodedRows_ < height_)
            store(filled_);
    }

private:
    void flush()
    {
        store(width_);
        filled_ = 0;
        ++decodedRows_;
    }
    void store(int count)
    {
        const int y = pictureRow(decodedRows_);
        // Rows are padded to 4 bytes: a width of 5 gives a stride of 8.
        const size_t stride = (static_cast<size_t>(width_) + 3) & ~static_cast<size_t>(3);
        std::memcpy(pixels_ + stride * static_cast<size_t>(height_ - 1 - y), row_.data(), static_cast<size_t>(count));
    }
    // Finds the pass a decoded row belongs to by taking off the rows of the passes before it. With
    // height 10 the passes hold 2, 1, 2 and 5 rows; decoded row 4 leaves 4 - 2 - 1 = 1 for the
    // third pass, so it is picture row 2 + 1 * 4 = 6.
    int pictureRow(int decoded) const
    {
        if (!interlaced_)
            return decoded;
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            // A pass that starts below the picture has no rows: with height 1 only the first pass
            // has one.
            const int rows = start[pass] < height_ ? (height_ - start[pass] + step[pass] - 1) / step[pass] : 0;
            if (decoded < rows)
                return start[pass] + decoded * step[pass];
            decoded -= rows;
        }
        return height_ - 1;
    }

    uint8_t* pixels_;
    int width_;
    int height_;
    bool interlaced_;
    std::vector<uint8_t> row_;
    int filled_ = 0;
    int decodedRows_ = 0;
};

// Decodes the image data; the reason it stopped is told unless it met the
// end code.
void decode(Bytes& bytes, RowWriter& rows, const char** message)
{
    const uint8_t* minimum = nullptr;
    if (!bytes.take(1, &minimum)) {
        *message = "Error reading Gif!";
        return;
    }
    const int codeSize = *minimum;
    if (codeSize < 2 || codeSize > 9) {
        *message = "Error - Bad codesize in gif!";
        return;
    }
    // A code size of 2 makes 4 the clear code, 5 the end code and 6 the first free one, with codes
    // 3 bits wide at the start.
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    int width = codeSize + 1;
    int free = end + 1;
    // A string is stored as the code of all but its last byte in prefix and that last byte in
    // suffix; codes below clear are single bytes.
    std::vector<uint16_t> prefix(kTableSize);
    std::vector<uint8_t> suffix(kTableSize);
    std::vector<uint8_t> stack(kTableSize + 1);
    for (int i = 0; i < clear; ++i)
        suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    CodeReader codes(bytes);
    int previous = -1;
    uint8_t first = 0;
    int code = 0;
    while (codes.next(width, &code)) {
        if (code == end) {
            rows.finish();
            return;
        }
        if (code == clear) {
            width = codeSize + 1;
            free = end + 1;
            // Clear codes in a row act as one. The code after them has no previous string, so it
            // adds no table entry.
            do {
                if (!codes.next(width, &code)) {
                    rows.finish();
                    *message = "Error reading Gif!";
                    return;
                }
            } while (code == clear);
            if (code == end) {
                rows.finish();
                return;
            }
            // Right after a clear only single bytes are defined, so a higher code is replaced by
            // 0.
            const int value = code >= free ? 0 : code;
            previous = value;
            first = static_cast<uint8_t>(value);
            if (!rows.put(first)) {
                *message = "Liikaa bittej\xe4!";
                return;
            }
            continue;
        }
        // Width and next free code still have their starting values, so from here on the data runs
        // as if a clear had been read.
        if (previous < 0) {
            // Data that does not begin with a clear code: literals only.
            const int value = code < clear ? code : 0;
            previous = value;
            first = static_cast<uint8_t>(value);
            if (!rows.put(first)) {
                *message = "Liikaa bittej\xe4!";
                return;
            }
            continue;
        }
        // A code at or beyond the next free one repeats the previous string
        // and its first character; the chain is bounded by the stack.
        size_t depth = 0;
        int walk = code;
        if (code >= free) {
            // Pushed first, it comes out last: after the string 1 2, such a code gives 1 2 1.
            stack[depth++] = first;
            walk = previous;
        }
        // Strings unwind from their last byte. Each prefix is a lower code than its own entry, so
        // the walk ends at a single byte, which is pushed after the loop; the stack has one place
        // more than the table for it.
        while (walk > end && depth < kTableSize) {
            stack[depth++] = suffix[static_cast<size_t>(walk)];
            walk = prefix[static_cast<size_t>(walk)];
        }
        first = suffix[static_cast<size_t>(walk < clear ? walk : 0)];
        stack[depth++] = first;
        // A full table stays as it is, with 12-bit codes, until a clear code comes.
        if (free < kTableSize) {
            prefix[static_cast<size_t>(free)] = static_cast<uint16_t>(previous);
            suffix[static_cast<size_t>(free)] = first;
            ++free;
            // The width grows as soon as the next free code no longer fits: at 3 bits, when free
            // reaches 8.
            if (free >= (1 << width) && width < kMaxCodeBits)
                ++width;
        }
        // A code beyond the entry just made counts as that entry, which holds exactly the string
        // being put out.
        previous = code < free ? code : free - 1;
        while (depth > 0) {
            if (!rows.put(stack[--depth])) {
                *message = "Liikaa bittej\xe4!";
                return;
            }
        }
    }
    rows.finish();
    *message = "Error reading Gif!";
}


// Low byte first: 0x2C 0x01 gives 300.
uint16_t little16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace qa_gif_detail

void* qa_gif_read_dib(const char* name)
{
    std::vector<uint8_t> data;
    if (!name || !qa_picture_file(name, &data))
        return nullptr;
    const char* message = nullptr;
    void* dib = qa_gif_decode(data.data(), data.size(), &message);
    if (message) {
        char text[QLG_MESSAGE_SIZE];
        gwmsg_info(nullptr, qa_picture_message(text, sizeof text, message));
    }
    return dib;
}

void* qa_gif_decode(const uint8_t* data, size_t size, const char** message)
{
    using namespace qa_gif_detail;
    *message = nullptr;
    Bytes bytes(data, size);
    const uint8_t* signature = nullptr;
    if (!bytes.take(6, &signature) || std::memcmp(signature, "GIF", 3) != 0) {
        *message = "Uknown GIF-file-format!";
        return nullptr;
    }
    const uint8_t* screen = nullptr;
    const uint8_t* table = nullptr;
    if (!bytes.take(7, &screen)) {
        *message = "Error reading Gif!";
        return nullptr;
    }
    // The low three bits give 2 to 256 colours, each of three bytes in the file.
    const int colours = 1 << (1 + (screen[4] & 7));
    const uint8_t* image = nullptr;
    if (!bytes.take(static_cast<size_t>(colours) * 3, &table) || !bytes.take(10, &image)) {
        *message = "Error reading Gif!";
        return nullptr;
    }
    // The descriptor is expected directly after the colour table, so an extension block there is
    // refused here.
    if (image[0] != 0x2C) {
        *message = "Error in GIF-image separator";
        return nullptr;
    }
    if (image[9] & 0x80) {
        *message = "Local color-table not supported!";
        return nullptr;
    }
    const int width = little16(image + 5);
    const int height = little16(image + 7);
    // A DIB measures its pictures in 16-bit numbers.
    if (width > INT16_MAX || height > INT16_MAX)
        return nullptr;
    const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~static_cast<uint64_t>(3);
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
    if (pixelBytes > kMaxPixelBytes)
        return nullptr;
    const size_t headerBytes = sizeof(BITMAPINFOHEADER) + static_cast<size_t>(colours) * sizeof(RGBQUAD);
    // The pixel limit above keeps this sum well within the signed 32-bit size.
    uint8_t* dib = static_cast<uint8_t*>(gwGmalloc(static_cast<int32_t>(headerBytes + pixelBytes), 0));
    if (!dib)
        return nullptr;
    std::memset(dib, 0, headerBytes + static_cast<size_t>(pixelBytes));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    header.biXPelsPerMeter = 1000;
    header.biYPelsPerMeter = 1000;
    header.biClrUsed = static_cast<DWORD>(colours);
    std::memcpy(dib, &header, sizeof header);
    for (int i = 0; i < colours; ++i) {
        // The file stores red, green, blue; an RGBQUAD begins with blue.
        const RGBQUAD entry{table[3 * i + 2], table[3 * i + 1], table[3 * i], 0};
        std::memcpy(dib + sizeof header + sizeof(RGBQUAD) * static_cast<size_t>(i), &entry, sizeof entry);
    }
    // An empty image gives a DIB of header and colour table only; RowWriter could not take a byte
    // for it.
    if (width > 0 && height > 0) {
        RowWriter rows(dib + headerBytes, width, height, (image[9] & 0x40) != 0);
        decode(bytes, rows, message);
    }
    return dib;
}
