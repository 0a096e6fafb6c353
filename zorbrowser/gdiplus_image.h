// Decoding of PNG, JPEG and GIF pictures through GDI+ for the pages: the wx
// image handler the control adds once, and the limits it keeps.
#pragma once

#include <wx/image.h>

#include <vector>

namespace zorbrowser_image {

// A picture larger than this many pixels, or a file larger than this many
// bytes, is not decoded: the page shows it as a missing picture.
constexpr unsigned long long kMaxPixels = 4096ULL * 4096ULL;
constexpr size_t kMaxFileBytes = 32u << 20;

// Reads PNG, JPEG and GIF (its first frame) into 8-bit RGB with alpha; the
// same bytes read again come from the cache of decoded pictures.
class GdiplusImageHandler : public wxImageHandler {
public:
    GdiplusImageHandler();
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    // Decodes the file's bytes (a known signature) into the image.
    static bool decode(const std::vector<unsigned char>& bytes, wxImage* image);
};

// Starts GDI+ for the process (once; false when it cannot start).
bool startGdiplus();

} // namespace zorbrowser_image
