// Picture sizes read from the headers of the formats pages show.
#include <gtest/gtest.h>

#include <wchar.h>

#include <string>

#include "picture_size.h"
#include "tav_test_support.h"

namespace {

using zorbrowser_image::PictureSize;
using zorbrowser_image::pictureSize;

// The length travels with the string, so zero bytes inside a header count as data and do not end
// it.
bool sizeOf(const std::string& bytes, PictureSize* size)
{
    return pictureSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), size);
}

// The headers as the formats lay them out, with a size of 300 x 40 (or as
// the case says).
TEST(PictureSize, HeadersOfEachFormat)
{
    // Width and height are compared only where read is true; the zeros in the refused cases are
    // fillers.
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        int width, height;
    };
    // The explicit 26 keeps the zero bytes, where a plain literal would end at the first. Both
    // sides are big-endian: 00 00 01 2c is 300. Cut to 20 bytes, the header still has its width
    // but loses its height.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x28\x08\x02", 26);
    // After 14 bytes of file header comes the info header's own size, 0x28, then both sides as
    // little-endian 32-bit values: 2c 01 00 00 is 300.
    const std::string bmpInfo = std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                                std::string("\x2c\x01\0\0", 4) + std::string("\x28\0\0\0", 4);
    // d8 ff ff ff is -40: a negative height marks rows stored from the top down, and the size must
    // come back as 40.
    const std::string bmpTopDown = std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                                   std::string("\x2c\x01\0\0", 4) + std::string("\xd8\xff\xff\xff", 4);
    // A header size of 12 means 16-bit sides: 2c 01, then 28 00.
    const std::string bmpCore =
        std::string("BM", 2) + std::string(12, '\0') + std::string("\x0c\0\0\0\x2c\x01\x28\0\x01\0\x18\0", 12);
    // Start of picture, an APP0 segment of 16 bytes, then a baseline frame.
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x10", 6) + std::string(14, 'j') +
                             std::string("\xff\xc0\0\x11\x08\0\x28\x01\x2c\x03", 10);
    // The scan's length of 8 counts its own two bytes, hence six of filler. The valid frame behind
    // it must not be used.
    const std::string jpegScanFirst = std::string("\xff\xd8\xff\xda\0\x08", 6) + std::string(6, 's') +
                                      std::string("\xff\xc0\0\x11\x08\0\x28\x01\x2c\x03", 10);
    const Case cases[] = {
        {"PNG", png, true, 300, 40},
        {"PNG cut before its size", png.substr(0, 20), false, 0, 0},
        {"GIF", std::string("GIF89a\x2c\x01\x28\0", 10), true, 300, 40},
        {"GIF of zero width", std::string("GIF87a\0\0\x28\0", 10), false, 0, 0},
        {"BMP", bmpInfo, true, 300, 40},
        {"BMP top-down", bmpTopDown, true, 300, 40},
        {"BMP with the old core header", bmpCore, true, 300, 40},
        {"JPEG", jpeg, true, 300, 40},
        {"JPEG cut inside its frame header", jpeg.substr(0, jpeg.size() - 3), false, 0, 0},
        {"JPEG whose scan comes before any frame", jpegScanFirst, false, 0, 0},
        {"JPEG with a segment length below two", std::string("\xff\xd8\xff\xe0\0\x01\xff\xc0", 8), false, 0, 0},
        {"text", "<html>", false, 0, 0},
        {"nothing", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so no size carries over from the one before.
        PictureSize size;
        EXPECT_EQ(sizeOf(c.bytes, &size), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(size.width, c.width) << c.what;
            EXPECT_EQ(size.height, c.height) << c.what;
        }
    }
}

// The test pictures, as their own tools wrote them.
TEST(PictureSize, TheTestPictures)
{
    for (const wchar_t* name : {L"radiator.png", L"radiator.jpg", L"mark.gif"}) {
        const std::string bytes = tavtest::readFileBytes(tavtest::sourcePath(std::wstring(L"zorbrowser/tests/data/") + name));
        PictureSize size;
        // Stops the test on failure, since the size compared below would mean nothing.
        ASSERT_TRUE(sizeOf(bytes, &size)) << std::string(name, name + wcslen(name));
        const bool mark = std::wstring(name) == L"mark.gif";
        EXPECT_EQ(size.width, mark ? 40 : 160);
        EXPECT_EQ(size.height, mark ? 40 : 100);
    }
}

} // namespace
