/*
 * Checks how a unit's size limits and kind text are looked up by product code, and that the method
 * entry draws into the device context it is given. The fixture points the program paths at the
 * test data and opens the technical database before a test body runs, then clears the paths. The
 * limit tests call the lookup directly; the drawing tests fill a method block, run it on a memory
 * picture and compare the pixels with a stored or a blank image.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "catalogue_fixture.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "tools/module_grid.h"
#include "window_image.h"

namespace {

// A white 1450 x 1450 picture in a memory device context.
class MemoryPicture {
public:
    MemoryPicture()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // Made to match the screen, not dc_: a new memory context holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would be monochrome too.
        bitmap_ = CreateCompatibleBitmap(screen, kSize, kSize);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, kSize, kSize};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPicture()
    {
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    tavtest::Image image() const
    {
        tavtest::Image out;
        out.width = kSize;
        out.height = kSize;
        out.pixels.resize(static_cast<size_t>(kSize) * kSize);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSize;
        // A negative height asks for the rows from the top down. At 32 bits a row takes 1450 x 4
        // bytes without padding, so the rows fill the vector exactly.
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        GetDIBits(dc_, bitmap_, 0, kSize, out.pixels.data(), &info, DIB_RGB_COLORS);
        // The high byte of a 32-bit BI_RGB pixel carries no colour; cleared, it cannot count as a
        // difference.
        for (uint32_t& p : out.pixels)
            p &= 0x00FFFFFF;
        return out;
    }
    static constexpr int kSize = 1450;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

class ModuleGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = duvtest::narrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        // The open depends on the paths set just before. If it fails, gtest skips the test body
        // but still runs TearDown.
        ASSERT_GE(dsg_tavqtd_open(), 0);
    }
    void TearDown() override { qa_init_paths("", "", "", "", ""); }
};

} // namespace

TEST_F(ModuleGrid, SampleUnitLimitsComeFromItsExhaustRecords)
{
    module_limitstype limits{};
    char text[10] = "x";
    module_grid_limits(dsg_tavqtd_open(), "JIQ/I-1800-1200", "", &limits, text);
    EXPECT_EQ(limits.wmin, 300);
    EXPECT_EQ(limits.wmax, 1200);
    EXPECT_EQ(limits.wstep, 100);
    EXPECT_EQ(limits.hmax, 1200);
    EXPECT_FLOAT_EQ(limits.maxarea, 1.44f);
    EXPECT_STREQ(text, "Exhaust");
    // The same limits and text are passed again, still filled from the sample unit, so the lookup
    // has to overwrite them with its defaults and an empty text when no record is found.
    module_grid_limits(dsg_tavqtd_open(), "NOSUCH-1", "", &limits, text);
    EXPECT_EQ(limits.wmax, 1000);
    EXPECT_FLOAT_EQ(limits.maxarea, 99.0f);
    EXPECT_STREQ(text, "");
}

// The record's English word for the way the unit blows is, in Finnish, the
// language's word for the class of the record found.
TEST_F(ModuleGrid, TheUnitsKindIsInTheChosenLanguage)
{
    const std::wstring data = tavtest::binPath() + L"\\data\\";
    const std::string folder(data.begin(), data.end());
    ASSERT_EQ(qlg_init((folder + "TAVQLG.DDQ").c_str(), (folder + "TAVQLG.QLG").c_str()), 0);
    const struct {
        const char* language;
        const char* code;
        const char* text;
    } cases[] = {
        {"english_br", "JIQ/I-1800-1200", "Exhaust"},
        {"Suomi", "JIQ/I-1800-1200", "Poisto"},
        {"Suomi", "NOSUCH-1", ""},
    };
    for (const auto& c : cases) {
        qlg_set_language(c.language);
        module_limitstype limits{};
        char text[10] = "x";
        module_grid_limits(dsg_tavqtd_open(), c.code, "", &limits, text);
        EXPECT_STREQ(text, c.text) << c.language << " " << c.code;
    }
    // The chosen language outlives the test, so English is put back before the texts are released.
    qlg_set_language("english_br");
    qlg_release();
}

TEST_F(ModuleGrid, MethodEntryDrawsTheSampleUnit)
{
    MemoryPicture picture;
    auto block = std::make_unique<ombr_methoddatatype>();
    block->method = 501;
    std::strcpy(block->productcode, "JIQ/I-3250-2050");
    std::strcpy(block->params[0].key, "W");
    std::strcpy(block->params[0].value, "3250");
    std::strcpy(block->params[1].key, "H");
    std::strcpy(block->params[1].value, "2050");
    block->nparams = 2;
    block->dc[0] = picture.dc();
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const tavtest::Image image = picture.image();
    const std::string difference =
        tavtest::compareWithGolden(image, L"design/tests/data/module_grid_jiq.png", 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}

// No W or H is passed and nparams stays 0, so the size has to come from the limits. The test asks
// for at least one changed pixel, not for a particular drawing.
TEST_F(ModuleGrid, MissingSizesAreRaisedToTheMinimums)
{
    MemoryPicture picture;
    const tavtest::Image before = picture.image();
    auto block = std::make_unique<ombr_methoddatatype>();
    block->method = 502;
    std::strcpy(block->productcode, "NOSUCH-1");
    block->dc[0] = picture.dc();
    EXPECT_EQ(ombr_entry(block.get()), 0);
    EXPECT_GT(tavtest::differingPixels(before, picture.image(), 0), 0) << "one module of 100 x 100 mm is drawn";
}
