// The cache of decoded pictures.
#include "image_cache.h"

#include <string.h>

namespace zorbrowser_image {

uint64_t DecodedCache::hashOf(const std::vector<unsigned char>& bytes)
{
    uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 1099511628211ULL;
    }
    return hash;
}

unsigned long long DecodedCache::pixelsOf(const wxImage& image)
{
    return static_cast<unsigned long long>(image.GetWidth()) * static_cast<unsigned long long>(image.GetHeight());
}

bool DecodedCache::find(const std::vector<unsigned char>& bytes, wxImage* image)
{
    const uint64_t hash = hashOf(bytes);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The hash only skips unlike entries cheaply; the full comparison decides, so two files
        // with the same hash cannot be mixed up.
        if (it->hash != hash || it->bytes.size() != bytes.size() ||
            memcmp(it->bytes.data(), bytes.data(), bytes.size()) != 0)
            continue;
        // Moves the node without copying it, and keeps the order by last use that keep() relies on
        // when it drops from the back.
        entries_.splice(entries_.begin(), entries_, it);
        // A copy of its own: the page may scale or change it.
        *image = entries_.front().image.Copy();
        return true;
    }
    return false;
}

void DecodedCache::keep(const std::vector<unsigned char>& bytes, const wxImage& image)
{
    const unsigned long long pixels = pixelsOf(image);
    // This is the class's own kMaxPixels, 8,388,608, not the decoder's: a 4000 x 3000 picture is
    // decoded but not kept. Refusing it here also means the loop below never drops the entry just
    // added.
    if (!image.IsOk() || pixels > kMaxPixels || bytes.size() > kMaxBytes)
        return;
    entries_.push_front(Entry{hashOf(bytes), bytes, image.Copy()});
    pixels_ += pixels;
    bytes_ += bytes.size();
    // With three pictures of 2000 x 1500 the sum reaches 9,000,000 pixels, over the limit, so the
    // oldest goes and 6,000,000 remain.
    while (entries_.size() > kMaxEntries || pixels_ > kMaxPixels || bytes_ > kMaxBytes) {
        pixels_ -= pixelsOf(entries_.back().image);
        bytes_ -= entries_.back().bytes.size();
        entries_.pop_back();
    }
}

void DecodedCache::clear()
{
    entries_.clear();
    pixels_ = 0;
    bytes_ = 0;
}

DecodedCache& decodedPictures()
{
    static DecodedCache cache;
    return cache;
}

} // namespace zorbrowser_image
