// The cache of decoded pictures: found by the very bytes, a copy each time,
// the least recently used dropped beyond the limits.
#include <gtest/gtest.h>

#include <vector>

#include "image_cache.h"

namespace {

using zorbrowser_image::DecodedCache;

// The number sits in the last two bytes, low byte first, after a start that is the same for all:
// 1000 ends in 0xE8, 0x03. Keys stay distinct for n from 0 to 65535.
std::vector<unsigned char> bytesOf(int n)
{
    return {0x89, 'P', 'N', 'G', static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8)};
}

wxImage picture(int width, int height, unsigned char red)
{
    // With false the pixels start out undefined, so the fill below has to cover the whole
    // rectangle.
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), red, 0, 0);
    return image;
}

TEST(DecodedCache, FindsThePictureOfTheSameBytesOnly)
{
    DecodedCache cache;
    cache.keep(bytesOf(1), picture(4, 3, 200));
    wxImage found;
    ASSERT_TRUE(cache.find(bytesOf(1), &found));
    EXPECT_EQ(found.GetWidth(), 4);
    // The last pixel of a 4 by 3 picture, so the size and the far corner both survived.
    EXPECT_EQ(found.GetRed(3, 2), 200);
    found.SetRGB(0, 0, 1, 2, 3);
    wxImage again;
    ASSERT_TRUE(cache.find(bytesOf(1), &again));
    EXPECT_EQ(again.GetRed(0, 0), 200) << "a change to the copy stays out of the cache";
    EXPECT_FALSE(cache.find(bytesOf(2), &again));
    std::vector<unsigned char> longer = bytesOf(1);
    longer.push_back(0);
    EXPECT_FALSE(cache.find(longer, &again)) << "the same start is not the same file";
}

TEST(DecodedCache, DropsTheLeastRecentlyUsedBeyondItsLimits)
{
    DecodedCache cache;
    // Fills the cache exactly to its entry limit, with 0 the oldest until the find below renews it
    // and leaves 1 as the next to go.
    for (int i = 0; i < static_cast<int>(DecodedCache::kMaxEntries); ++i)
        cache.keep(bytesOf(i), picture(2, 2, static_cast<unsigned char>(i)));
    wxImage found;
    ASSERT_TRUE(cache.find(bytesOf(0), &found)) << "used again: now the most recent";
    cache.keep(bytesOf(1000), picture(2, 2, 9));
    EXPECT_EQ(cache.size(), DecodedCache::kMaxEntries);
    EXPECT_TRUE(cache.find(bytesOf(0), &found));
    EXPECT_FALSE(cache.find(bytesOf(1), &found)) << "the least recently used went";
    EXPECT_TRUE(cache.find(bytesOf(1000), &found));

    // Pixels: a picture of the whole budget pushes out everything else; one
    // over it is not kept at all.
    const int side = 2048;
    static_assert(2048ULL * 2048ULL * 2 == DecodedCache::kMaxPixels, "two pictures fill the cache");
    // Each is 2048 * 2048 = 4194304 pixels, half the budget, so once both are in not even a 2 by 2
    // picture fits beside them.
    cache.keep(bytesOf(2000), picture(side, side, 1));
    cache.keep(bytesOf(2001), picture(side, side, 2));
    EXPECT_FALSE(cache.find(bytesOf(0), &found));
    EXPECT_EQ(cache.size(), 2u);
    // 2048 * 4097 = 8390656 pixels, one row of 2048 over the budget of 8388608.
    cache.keep(bytesOf(2002), picture(side, 2 * side + 1, 3));
    EXPECT_FALSE(cache.find(bytesOf(2002), &found));
    EXPECT_TRUE(cache.find(bytesOf(2001), &found)) << "a picture too large for the cache leaves it as it was";
}

} // namespace
