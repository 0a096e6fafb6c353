// Decoded pictures kept by their bytes, so that a picture shown again (the
// same page reloaded, one picture placed many times, a thumbnail on every
// page) is decoded once: a decode through GDI+ costs far more than a read.
#pragma once

#include <wx/image.h>

#include <stdint.h>

#include <list>
#include <vector>

namespace zorbrowser_image {

class DecodedCache {
public:
    // What the cache may hold at most: entries, pixels and file bytes.
    static constexpr size_t kMaxEntries = 64;
    static constexpr unsigned long long kMaxPixels = 8ULL << 20;
    static constexpr size_t kMaxBytes = 16u << 20;

    // The picture decoded earlier from the same bytes; false when none.
    bool find(const std::vector<unsigned char>& bytes, wxImage* image);
    // Keeps the picture decoded from the bytes, dropping the least recently
    // used ones beyond the limits; a picture over the limits alone is not kept.
    void keep(const std::vector<unsigned char>& bytes, const wxImage& image);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        uint64_t hash;
        std::vector<unsigned char> bytes;
        wxImage image;
    };
    static uint64_t hashOf(const std::vector<unsigned char>& bytes);
    static unsigned long long pixelsOf(const wxImage& image);

    std::list<Entry> entries_;  // most recently used first
    unsigned long long pixels_ = 0;
    size_t bytes_ = 0;
};

// The control's one cache (the html windows run on one thread).
DecodedCache& decodedPictures();

} // namespace zorbrowser_image
