// The pictures of a design as the shipped module draws them with its views
// into the host's memory device contexts, held against golden pictures.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "dsg_host_harness.h"
#include "dsg_sample_block.h"
#include "env/qa_appenv.h"
#include "import_slot.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

constexpr int kPictureWidth = 1500, kPictureHeight = 1700;  // the views' page size

// A white memory picture of the host's size.
class HostPicture {
public:
    HostPicture()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, kPictureWidth, kPictureHeight);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        const RECT all{0, 0, kPictureWidth, kPictureHeight};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~HostPicture()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HostPicture(const HostPicture&) = delete;
    HostPicture& operator=(const HostPicture&) = delete;
    HDC dc() const { return dc_; }
    tavtest::Image image() const
    {
        tavtest::Image out;
        out.width = kPictureWidth;
        out.height = kPictureHeight;
        out.pixels.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kPictureWidth;
        info.bmiHeader.biHeight = -kPictureHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        GetDIBits(dc_, bitmap_, 0, kPictureHeight, out.pixels.data(), &info, DIB_RGB_COLORS);
        for (uint32_t& p : out.pixels)
            p &= 0x00FFFFFF;
        return out;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The room views take their jets' dots from a table entered at the last two
// digits of the tick count of the module's first draw. Points the loaded
// module's own import of GetTickCount at a clock whose last two digits stay
// 00, so each load enters the table at its start and the pictures repeat.
DWORD WINAPI ticksEnteringTheTableAtItsStart()
{
    return GetTickCount() / 100 * 100;
}

class ModuleTicks {
public:
    explicit ModuleTicks(HMODULE module)
        : slot_(module, "KERNEL32.dll", "GetTickCount", reinterpret_cast<const void*>(&ticksEnteringTheTableAtItsStart))
    {
    }
    bool patched() const { return slot_.patched(); }

private:
    tavtest::ImportSlot slot_;
};

} // namespace

// The series beam's three pictures: its positions Normal, Boost and Min.
TEST(DsgPicturesGolden, SeriesBeamDesignDrawsItsThreePictures)
{
    const std::wstring folder = tavtest::binPath() + L"\\data";
    const std::string data(folder.begin(), folder.end());
    qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
    {
        dsgtest::LoadedDesignModule host;
        const auto entry = host.find<int16_t(WINAPI*)(ombr_methoddatatype*)>("_ombr_entry@4");
        ASSERT_NE(entry, nullptr);
        const ModuleTicks ticks(host.module());
        ASSERT_TRUE(ticks.patched());
        HostPicture pictures[3];
        auto block = dsgtest::sampleBlock(118, "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N");
        for (int i = 0; i < 3; ++i)
            block->dc[i] = pictures[i].dc();
        block->picwidth = kPictureWidth;
        block->picheight = kPictureHeight;
        ASSERT_EQ(entry(block.get()), 0);
        for (int i = 0; i < 3; ++i) {
            const std::wstring golden = L"design/prepare/tests/data/series_beam_picture" + std::to_wstring(i) + L".png";
            EXPECT_EQ(tavtest::compareWithGolden(pictures[i].image(), golden, 48, 0.001), "") << i;
        }
    }
    qa_init_paths("", "", "", "", "");
}
