// The texture table: checks of PNG and BMP bytes, damaged bytes, ids, the row order of the pixels
// handed to OpenGL, and the texture coordinate scales.
#include "drawing/gl/tests/qd_gl_test_images.h"
#include "drawing/tests/qd_test_support.h"

#include "drawing/gl/qd_gl_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using qdgltest::Bytes;

TEST(QdGlTexture, CheckTellsWhyABitmapCannotBeATexture)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int expected;
    };
    const Bytes whole = qdgltest::bmp(64, 64, 24, 0, true);
    const Case cases[] = {
        {"64 x 64, 24 bits", qdgltest::bmp(64, 64, 24, 0, true), 0},
        {"bare bitmap without file header", qdgltest::bmp(16, 4, 24, 0, false), 0},
        {"core header", qdgltest::bmpCore(8, 8), 0},
        {"100 x 64", qdgltest::bmp(100, 64, 24, 0, true), -1},
        {"2 x 2", qdgltest::bmp(2, 2, 24, 0, true), -1},
        {"2048 x 4", qdgltest::bmp(2048, 4, 24, 0, true), -1},
        {"top-down (negative height)", qdgltest::bmp(64, -64, 24, 0, true), -1},
        {"8 bits per pixel", qdgltest::bmp(64, 64, 8, 0, true), -2},
        {"32 bits per pixel", qdgltest::bmp(64, 64, 32, 0, true), -2},
        {"short pixel block", qdgltest::bmp(64, 64, 24, -1, true), -3},
        {"long pixel block", qdgltest::bmp(64, 64, 24, 5, true), -3},
        {"header only", qdgltest::bmp(64, 64, 24, -64 * 64 * 3, true), -3},
        {"cut inside the header", Bytes(whole.begin(), whole.begin() + 20), -1},
        {"PNG 8 x 4", qdgltest::png(qdgltest::quadrants(8, 4)), 0},
        {"PNG 6 x 4", qdgltest::png(qdgltest::quadrants(6, 4)), -1},
        {"PNG signature and garbage", qdgltest::pngGarbage(), -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qd_check_texture_dib(c.bytes.data(), static_cast<int>(c.bytes.size())), c.expected) << c.what;
    EXPECT_EQ(qd_check_texture_dib(nullptr, 100), -1);
}

TEST(QdGlTexture, HugeHeaderFieldsAreCheckedIn64Bits)
{
    // A colour-count field of 0xFFFFFFFF and a header size beyond the bytes must not wrap.
    Bytes b = qdgltest::bmp(64, 64, 24, 0, false);
    Bytes colours = b;
    const uint32_t huge = 0xFFFFFFFFu;
    std::memcpy(colours.data() + 32, &huge, 4);
    EXPECT_EQ(qd_check_texture_dib(colours.data(), static_cast<int>(colours.size())), -3);
    Bytes header = b;
    std::memcpy(header.data(), &huge, 4);
    EXPECT_EQ(qd_check_texture_dib(header.data(), static_cast<int>(header.size())), -1);
}

TEST(QdGlTexture, IdsFollowTheLargestAndReplaceTheirOwn)
{
    auto h = qdtest::windowless();
    const Bytes a = qdgltest::bmp(8, 8, 24, 0, true), b = qdgltest::bmp(16, 4, 24, 0, true);
    ASSERT_EQ(qd_create_texture(h.get(), 3, a.data(), static_cast<int>(a.size()), 1, 100.0, 100.0), 3);
    ASSERT_EQ(qd_create_texture(h.get(), 7, a.data(), static_cast<int>(a.size()), 1, 100.0, 100.0), 7);
    EXPECT_EQ(qd_create_texture(h.get(), 0, a.data(), static_cast<int>(a.size()), 1, 100.0, 100.0), 8);
    EXPECT_EQ(qd_create_texture(h.get(), 8, b.data(), static_cast<int>(b.size()), 2, 50.0, 50.0), 8);
    EXPECT_EQ(h->textures.count, 3);
    int w = 0, hh = 0;
    ASSERT_NE(qd_texture_pixels(h.get(), 8, &w, &hh), nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(hh, 4);
    // Bad bytes leave the table as it was.
    const Bytes bad = qdgltest::bmp(100, 64, 24, 0, true);
    EXPECT_EQ(qd_create_texture(h.get(), 8, bad.data(), static_cast<int>(bad.size()), 1, 1.0, 1.0), -1);
    EXPECT_EQ(qd_create_texture(h.get(), 0, a.data(), 9, 1, 1.0, 1.0), -1);
    EXPECT_EQ(h->textures.count, 3);
    ASSERT_NE(qd_texture_pixels(h.get(), 8, &w, &hh), nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(qd_release_textures(h.get()), 0);
    EXPECT_EQ(h->textures.count, 0);
    EXPECT_EQ(qd_texture_pixels(h.get(), 8, &w, &hh), nullptr);
}

TEST(QdGlTexture, OutOfMemoryIsReported)
{
    auto h = qdtest::windowless();
    const Bytes a = qdgltest::bmp(8, 8, 24, 0, true);
    qdtest::Warnings warnings;
    {
        qdtest::FailingAllocations failing;
        EXPECT_EQ(qd_create_texture(h.get(), 0, a.data(), static_cast<int>(a.size()), 1, 1.0, 1.0), -2);
    }
    ASSERT_FALSE(warnings.texts().empty());
    EXPECT_EQ(warnings.texts().back(), "Out of memory (5)");
    EXPECT_EQ(h->textures.count, 0);
}

// PNG and BMP of one picture give the same pixels: rows bottom first, as OpenGL reads them (the
// first row is t = 0, the bottom of the face), so neither comes out flipped or transposed.
TEST(QdGlTexture, PngAndBmpRowsComeInOneOrder)
{
    auto h = qdtest::windowless();
    const qdgltest::Picture picture = qdgltest::quadrants(8, 4);
    const Bytes png = qdgltest::png(picture), bmp = qdgltest::bmpOf(picture);
    ASSERT_EQ(qd_create_texture(h.get(), 1, png.data(), static_cast<int>(png.size()), 4 | 32, 0, 0), 1);
    ASSERT_EQ(qd_create_texture(h.get(), 2, bmp.data(), static_cast<int>(bmp.size()), 4 | 32, 0, 0), 2);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const uint8_t* p1 = qd_texture_pixels(h.get(), 1, &w1, &h1);
    const uint8_t* p2 = qd_texture_pixels(h.get(), 2, &w2, &h2);
    ASSERT_TRUE(p1 && p2);
    ASSERT_EQ(w1, 8);
    ASSERT_EQ(h1, 4);
    ASSERT_EQ(w2, 8);
    ASSERT_EQ(h2, 4);
    EXPECT_EQ(std::memcmp(p1, p2, 8 * 4 * 4), 0);
    // Memory row 0 is the picture's bottom row: its left pixel is the bottom-left quadrant's colour.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t rgb = picture.at(x, 3 - y);
            const uint8_t* px = p1 + (y * 8 + x) * 4;
            EXPECT_EQ(px[0], (rgb >> 16) & 0xFF) << x << "," << y;
            EXPECT_EQ(px[1], (rgb >> 8) & 0xFF) << x << "," << y;
            EXPECT_EQ(px[2], rgb & 0xFF) << x << "," << y;
            EXPECT_EQ(px[3], 255);
        }
}

// Damaged texture bytes give a failure code, never a crash or a read past the bytes (the fuzzed
// copies are exactly as long as their vectors, so a checked build traps any overread).
TEST(QdGlTexture, DamagedBytesGiveFailureCodes)
{
    auto h = qdtest::windowless();
    const Bytes seeds[] = {qdgltest::bmp(16, 8, 24, 0, true), qdgltest::bmp(8, 8, 24, 0, false),
                           qdgltest::bmpCore(8, 8), qdgltest::png(qdgltest::quadrants(8, 4))};
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
        Bytes b = seeds[round % 4];
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < flips; ++k) {
            const size_t at = random() % std::min<size_t>(b.size(), 64);
            b[at] = static_cast<uint8_t>(random());
        }
        if (random() % 3 == 0)
            b.resize(random() % b.size() + 1);
        const int size = static_cast<int>(b.size());
        const int check = qd_check_texture_dib(b.data(), size);
        EXPECT_TRUE(check >= -4 && check <= 0) << "round " << round;
        const int id = qd_create_texture(h.get(), 5, b.data(), size, 1, 1.0, 1.0);
        EXPECT_TRUE(id == 5 || id == -1) << "round " << round;
        if (id == 5) {
            int w = 0, hh = 0;
            ASSERT_NE(qd_texture_pixels(h.get(), 5, &w, &hh), nullptr);
            EXPECT_TRUE(w >= 4 && w <= 1024 && hh >= 4 && hh <= 1024);
        }
    }
}

TEST(QdGlTexture, ScalesByMappingFlags)
{
    struct Case {
        uint16_t flags;
        double tileW, tileH, u, v, su, sv;
    };
    const Case cases[] = {
        {0, 100, 100, 250, 400, 1.0, 1.0},
        {1 | 8, 100, 50, 250, 400, 1 / 100.0, 1 / 50.0},
        {4 | 32, 100, 50, 250, 400, 1 / 250.0, 1 / 400.0},
        {2 | 16, 100, 150, 250, 400, 3 / 250.0, 3 / 400.0},
        {1 | 64, 100, 50, 250, 400, 1 / 100.0, 1 / 100.0},
        {1 | 8, 0, 0, 250, 400, 1 / 250.0, 1 / 400.0},  // no tile size: stretched once
        {4 | 32, 100, 50, 0, 0, 1.0, 1.0},              // empty face
        {2 | 16, 100, 100, 50, 30, 1 / 50.0, 1 / 30.0}, // face smaller than a tile: one repeat
    };
    for (const Case& c : cases) {
        qd_texture t{1, 8, 8, c.tileW, c.tileH, c.flags, nullptr};
        double su = 0, sv = 0;
        qd_gl_texture_scale(&t, c.u, c.v, &su, &sv);
        EXPECT_NEAR(su, c.su, 1e-12) << "flags " << c.flags;
        EXPECT_NEAR(sv, c.sv, 1e-12) << "flags " << c.flags;
    }
}

} // namespace
