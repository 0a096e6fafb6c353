// Material textures re-encoded as PNG, read again on the host by pngcheck and Pillow
// (check_texture_png.py), and the picture kind test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_buffer.h"
#include "model/engine/qm_model.h"
#include "model/engine/qm_read_attr.h"
#include "tav_test_support.h"

namespace qm_material_png_test_detail {

using Bytes = std::vector<uint8_t>;

// A 4 x 4 picture: a PNG made on the host by Pillow, red in the top left pixel, white elsewhere.
const Bytes kPng4x4 = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00, 0x00, 0x00,
    0x1F, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x55, 0xC7, 0xB1, 0x0D, 0x00, 0x00, 0x08, 0xC3, 0x30, 0xC3, 0xFF,
    0x3F, 0x97, 0x0D, 0x41, 0x26, 0xA7, 0x82, 0x04, 0xE8, 0x15, 0xDA, 0xE9, 0xCD, 0x00, 0xD9, 0x2B, 0x05, 0x03,
    0x36, 0xAE, 0x25, 0x56, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// A 2 x 2 24-bit BMP, bottom-up rows: red bottom left, the rest white.
Bytes bmp2x2()
{
    Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
               0,   0,   0,  0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t rows[16] = {0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0};
    b.insert(b.end(), rows, rows + sizeof rows);
    return b;
}

// Left in bin/qm-png-out for the independent reader that ctest runs on the host.
std::wstring outFolder()
{
    std::wstring folder = tavtest::binPath() + L"\\qm-png-out";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TEST(QmMaterialPng, TexturesBecomePng)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
        int redX, redY;
    } cases[] = {{"qm_texture_png", kPng4x4, 4, 4, 0, 0}, {"qm_texture_bmp", bmp2x2(), 2, 2, 0, 1}};
    for (Case& c : cases) {
        qm_material mat = {};
        mat.texture = c.bytes.data();
        mat.texture_len = static_cast<uint32_t>(c.bytes.size());
        CByteBuffer png;
        ASSERT_EQ(qm_material_png(&mat, &png), 1) << c.name;
        ASSERT_GT(png.dataLen(), 8);
        EXPECT_EQ(qm_picture_kind(png.data(), static_cast<int>(png.dataLen())), 1);
        std::wstring base = outFolder() + L"\\" + std::wstring(c.name, c.name + strlen(c.name));
        std::string bytes(reinterpret_cast<const char*>(png.data()), static_cast<size_t>(png.dataLen()));
        EXPECT_TRUE(tavtest::writeFileBytes(base + L".png", bytes));
        std::string expect = "size " + std::to_string(c.width) + " " + std::to_string(c.height) + "\nred " +
                             std::to_string(c.redX) + " " + std::to_string(c.redY) + "\n";
        EXPECT_TRUE(tavtest::writeFileBytes(base + L".expect", expect));
    }
}

TEST(QmMaterialPng, BytesThatAreNoPicture)
{
    Bytes junk(64, 0x42);
    qm_material mat = {};
    CByteBuffer png;
    EXPECT_EQ(qm_material_png(&mat, &png), 0);
    mat.texture = junk.data();
    mat.texture_len = static_cast<uint32_t>(junk.size());
    EXPECT_EQ(qm_material_png(&mat, &png), -1);
}

TEST(QmMaterialPng, PictureKinds)
{
    const uint8_t bm[8] = {'B', 'M', 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(qm_picture_kind(kPng4x4.data(), static_cast<int>(kPng4x4.size())), 1);
    EXPECT_EQ(qm_picture_kind(bm, 8), 0);
    EXPECT_EQ(qm_picture_kind(kPng4x4.data(), 7), -1);
    EXPECT_EQ(qm_picture_kind(bm, 7), -1);
    EXPECT_EQ(qm_picture_kind(nullptr, 8), -1);
}

} // namespace qm_material_png_test_detail
