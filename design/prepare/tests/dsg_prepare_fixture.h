// The method entry on the sample products as the host calls it: the sample
// data as the application's folders, three memory device contexts for the
// pictures and a call block of a sample product drawing into them.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "dsg_sample_block.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace dsgpreptest {

constexpr int kWidth = 150, kHeight = 170;

// Three memory device contexts with black-initialised bitmaps of the
// fakes' drawing size, as the host hands them.
class PictureDcs {
public:
    PictureDcs(int width, int height)
    {
        HDC screen = GetDC(nullptr);
        for (int i = 0; i < 3; ++i) {
            dc_[i] = CreateCompatibleDC(screen);
            bmp_[i] = CreateCompatibleBitmap(screen, width, height);
            old_[i] = SelectObject(dc_[i], bmp_[i]);
            const RECT r = {0, 0, width, height};
            FillRect(dc_[i], &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        ReleaseDC(nullptr, screen);
    }
    ~PictureDcs()
    {
        for (int i = 0; i < 3; ++i) {
            SelectObject(dc_[i], old_[i]);
            DeleteObject(bmp_[i]);
            DeleteDC(dc_[i]);
        }
    }
    PictureDcs(const PictureDcs&) = delete;
    PictureDcs& operator=(const PictureDcs&) = delete;
    HDC dc(int i) const { return dc_[i]; }

private:
    HDC dc_[3] = {};
    HBITMAP bmp_[3] = {};
    HGDIOBJ old_[3] = {};
};

class DesignEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        const std::wstring folder = tavtest::binPath() + L"\\data";
        const std::string f(folder.begin(), folder.end());
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
        dcs_ = std::make_unique<PictureDcs>(kWidth, kHeight);
    }
    void TearDown() override
    {
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
    std::unique_ptr<ombr_methoddatatype> newBlock(int16_t method, const char* code, const char* params)
    {
        auto block = dsgtest::sampleBlock(method, code, params);
        for (int i = 0; i < 3; ++i)
            block->dc[i] = dcs_->dc(i);
        block->picwidth = kWidth;
        block->picheight = kHeight;
        return block;
    }
    std::unique_ptr<PictureDcs> dcs_;
};

} // namespace dsgpreptest
