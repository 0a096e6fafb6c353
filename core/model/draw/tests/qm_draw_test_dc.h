// Device contexts for the drawing tests: a memory DIB whose pixels can be read back, and an enhanced
// metafile whose records show the calls made (lines, pens, texts and their positions).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "window_image.h"

namespace qmdrawtest {

// A white 32-bit DIB section selected into a memory DC.
class DibCanvas {
public:
    // Gives drawing tests two kinds of target: a white 32-bit bitmap whose pixels are copied out
    // or counted, and an enhanced metafile split into records of a type and raw bytes. The bitmap
    // can be read repeatedly between drawing calls, while the recorder is read once, because
    // listing its records closes its context. Text records can then be reduced to their strings
    // and reference points.
    DibCanvas(int w, int h) : w_(w), h_(h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bmp_);
        std::memset(bits_, 0xFF, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    ~DibCanvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    tavtest::Image image() const
    {
        // GDI may batch drawing calls, so they are flushed before the bitmap memory is read
        // directly.
        GdiFlush();
        tavtest::Image img;
        img.width = w_;
        img.height = h_;
        const uint32_t* p = static_cast<const uint32_t*>(bits_);
        img.pixels.assign(p, p + static_cast<size_t>(w_) * static_cast<size_t>(h_));
        for (uint32_t& px : img.pixels) {
            // The top byte is no part of the colour: the white fill sets it to 0xFF, so without
            // the mask white would not equal 0xFFFFFF.
            px &= 0xFFFFFF;
        }
        return img;
    }
    // Pixels of the colour (0x00RRGGBB).
    long count(uint32_t colour) const
    {
        long n = 0;
        for (uint32_t px : image().pixels) {
            n += px == colour;
        }
        return n;
    }

private:
    int w_, h_;
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// One recorded call.
struct EmfRecord {
    DWORD type;
    std::vector<uint8_t> bytes;
    template <typename T>
    T as() const
    {
        // A record shorter than T leaves the remaining members zero, and a longer one is cut to T.
        T v{};
        std::memcpy(&v, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
        return v;
    }
};

// An enhanced metafile DC; records() closes it and lists what was drawn.
class EmfRecorder {
public:
    EmfRecorder() { dc_ = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr); }
    ~EmfRecorder()
    {
        // records() sets dc_ to null, so only a recorder that was never read is closed here.
        if (dc_) {
            DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
        }
    }
    EmfRecorder(const EmfRecorder&) = delete;
    EmfRecorder& operator=(const EmfRecorder&) = delete;

    HDC dc() const { return dc_; }
    std::vector<EmfRecord> records()
    {
        // Closing ends the recording, so this may be called only once, and dc() is null from here
        // on.
        HENHMETAFILE emf = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        std::vector<uint8_t> bits(GetEnhMetaFileBits(emf, 0, nullptr));
        GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
        DeleteEnhMetaFile(emf);
        std::vector<EmfRecord> out;
        for (size_t at = 0; at + 8 <= bits.size();) {
            EMR head;
            std::memcpy(&head, bits.data() + at, sizeof head);
            // Each record starts with its type and size, 8 bytes in all. A smaller size could stop
            // the loop from advancing, and a larger one could run past the buffer.
            if (head.nSize < 8 || at + head.nSize > bits.size()) {
                break;
            }
            out.push_back({head.iType, std::vector<uint8_t>(bits.begin() + at, bits.begin() + at + head.nSize)});
            at += head.nSize;
        }
        return out;
    }

private:
    HDC dc_ = nullptr;
};

// The text and reference point of a text record (8-bit or wide).
struct EmfText {
    std::string text;
    POINTL at;
};
inline std::vector<EmfText> emfTexts(const std::vector<EmfRecord>& records)
{
    std::vector<EmfText> out;
    for (const EmfRecord& r : records) {
        if (r.type != EMR_EXTTEXTOUTW && r.type != EMR_EXTTEXTOUTA) {
            continue;
        }
        // 8-bit and wide text records share this layout; only the character width differs, and
        // offString counts from the start of the record.
        const EMREXTTEXTOUTW t = r.as<EMREXTTEXTOUTW>();
        EmfText e{std::string(), t.emrtext.ptlReference};
        for (DWORD i = 0; i < t.emrtext.nChars; ++i) {
            if (r.type == EMR_EXTTEXTOUTW) {
                uint16_t c;
                std::memcpy(&c, r.bytes.data() + t.emrtext.offString + 2 * i, 2);
                // Only the low byte is kept, which is enough for plain ASCII texts.
                e.text += static_cast<char>(c);
            } else {
                e.text += static_cast<char>(r.bytes[t.emrtext.offString + i]);
            }
        }
        out.push_back(e);
    }
    return out;
}

} // namespace qmdrawtest
