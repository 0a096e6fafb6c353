// Mutated copies of the test pictures and of the sample data's pictures,
// each decoded and, when accepted, drawn into a memory picture: the readers
// refuse what the system would fail on, and what they accept draws.
#include "pictures/qa_dib.h"
#include "pictures/qa_gif.h"
#include "pictures/qa_wmf.h"
#include "pictures/qa_wmf_records.h"

#include "qa_picture_canvas.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using qa_picture_test::Canvas;
using qa_picture_test::fileBytes;
using qa_picture_test::fixture;

using Bytes = std::vector<uint8_t>;

// One damage of a few kinds: a cut, bytes set at random, or 16- or 32-bit
// values set to the counts and indexes readers trip over.
Bytes mutated(const Bytes& bytes, std::mt19937& random)
{
    Bytes m = bytes;
    const auto at = [&](size_t width) { return (random() % (m.size() - width + 1)) & ~(width - 1); };
    static const uint16_t words[] = {0, 1, 2, 0x7fff, 0x8000, 0xffff, 0x4000, 0x00ff};
    static const uint32_t longs[] = {0, 1, 0x7fffffff, 0x80000000u, 0xffffffffu, 0x10000, 0x10001};
    switch (random() % 4) {
    case 0:
        m.resize(random() % m.size());
        break;
    case 1:
        for (int k = 0, n = 1 + static_cast<int>(random() % 6); k < n; ++k)
            m[random() % m.size()] = static_cast<uint8_t>(random());
        break;
    case 2:
        for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) {
            const uint16_t value = random() % 3 == 0 ? static_cast<uint16_t>(random()) : words[random() % 8];
            std::memcpy(m.data() + at(2), &value, sizeof value);
        }
        break;
    default: {
        const uint32_t value = random() % 3 == 0 ? static_cast<uint32_t>(random()) : longs[random() % 7];
        std::memcpy(m.data() + at(4), &value, sizeof value);
        break;
    }
    }
    return m;
}

// The sample data's pictures beside the program: the offline thumbnails in
// forms other than PNG and a location-window picture.
std::vector<std::pair<std::string, Bytes>> samplePictures()
{
    const std::wstring bin = tavtest::binPath();
    const std::wstring names[] = {L"\\..\\Offline\\qar_plst.gif", L"\\..\\Offline\\naq_plst.gif",
                                  L"\\data\\jen_plst.gif", L"\\..\\Offline\\qaf_plst.bmp",
                                  L"\\data\\qal_location_2.gif"};
    std::vector<std::pair<std::string, Bytes>> pictures;
    for (const std::wstring& name : names) {
        const std::string bytes = tavtest::readFileBytes(bin + name);
        pictures.push_back({std::string(name.begin(), name.end()), Bytes(bytes.begin(), bytes.end())});
    }
    return pictures;
}

// Decodes a DIB picture and draws what is accepted at its size and stretched.
void decodeAndDraw(const Bytes& bytes, bool gif, Canvas& canvas, int* accepted)
{
    const char* message = nullptr;
    void* dib = gif ? qa_gif_decode(bytes.data(), bytes.size(), &message)
                    : qa_bmp_decode(bytes.data(), bytes.size(), &message);
    if (!dib)
        return;
    ++*accepted;
    qa_dib_layout layout{};
    ASSERT_TRUE(qa_dib_layout_of(dib, &layout));
    qa_dib_draw(canvas.dc(), dib, 0, 0, 0, 0, 0);
    qa_dib_draw(canvas.dc(), dib, 10, 10, 380, 0, 1);
    qa_dib_release(dib);
}

TEST(QaPicturesFuzzTest, MutatedMetafilesAreRefusedOrPlayed)
{
    struct Source {
        const char* name;
        int cases;
    };
    const Source sources[] = {{"records.wmf", 4000}, {"halves.wmf", 500}, {"polypolygon_more_points.wmf", 300}};
    std::mt19937 random(130);
    Canvas canvas;
    for (const Source& source : sources) {
        const Bytes bytes = fileBytes(fixture(source.name));
        ASSERT_GT(bytes.size(), 22u) << source.name;
        int accepted = 0;
        for (int i = 0; i < source.cases; ++i) {
            const Bytes m = mutated(bytes, random);
            const char* message = nullptr;
            float aspect = 0;
            HMETAFILE metafile = qa_wmf_decode(m.data(), m.size(), &aspect, &message);
            if (!metafile)
                continue;
            ++accepted;
            // What was accepted passes the check again and plays.
            Bytes kept(GetMetaFileBitsEx(metafile, 0, nullptr));
            GetMetaFileBitsEx(metafile, static_cast<UINT>(kept.size()), kept.data());
            EXPECT_EQ(qa_wmf_fault(kept.data(), kept.size()), nullptr) << source.name << " " << i;
            EXPECT_EQ(qa_wmf_draw(canvas.dc(), metafile, 0, 0, 400, 200), 1) << source.name << " " << i;
            DeleteMetaFile(metafile);
        }
        // Damage that leaves a metafile playable is met too.
        if (std::strcmp(source.name, "polypolygon_more_points.wmf") != 0) {
            EXPECT_GT(accepted, source.cases / 10) << source.name;
        }
    }
}

TEST(QaPicturesFuzzTest, MutatedBitmapsAreRefusedOrDrawn)
{
    const char* names[] = {"bits1.bmp",   "bits4.bmp",   "bits8.bmp",      "used0.bmp",   "core8.bmp",
                           "bits24.bmp",  "bitfields16.bmp", "small.gif",  "pillow2.gif", "colours.gif",
                           "interlaced.gif", "encoded.gif"};
    std::vector<std::pair<std::string, Bytes>> pictures;
    for (const char* name : names)
        pictures.push_back({name, fileBytes(fixture(name))});
    for (auto& sample : samplePictures())
        pictures.push_back(std::move(sample));
    std::mt19937 random(7154);
    Canvas canvas;
    for (const auto& picture : pictures) {
        ASSERT_GT(picture.second.size(), 20u) << picture.first;
        const bool gif = picture.first.find(".gif") != std::string::npos;
        int accepted = 0;
        decodeAndDraw(picture.second, gif, canvas, &accepted);
        EXPECT_EQ(accepted, 1) << picture.first;
        for (int i = 0; i < 300; ++i)
            decodeAndDraw(mutated(picture.second, random), gif, canvas, &accepted);
    }
}

} // namespace
