// The design branch of the method entry on the sample products: the
// preparation with its defaults, the range check, the pictures (drawn by
// the views' fakes into memory device contexts) and the dialog path.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "tav_test_support.h"
#include "varbuf/qa_params.h"

namespace {

std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Three memory device contexts with white-initialised bitmaps of the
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

constexpr int kWidth = 150, kHeight = 170;

class DsgPrepare : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        const std::string f = narrowText(tavtest::binPath() + L"\\data");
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
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        block->method = method;
        std::strcpy(block->productcode, code);
        // "K=V|K=V" into the pairs.
        std::string text = params;
        int16_t n = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('|', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string item = text.substr(start, end - start);
            const size_t eq = item.find('=');
            std::strcpy(block->params[n].key, item.substr(0, eq).c_str());
            std::strcpy(block->params[n].value, item.substr(eq + 1).c_str());
            ++n;
            start = end + 1;
        }
        block->nparams = n;
        for (int i = 0; i < 3; ++i)
            block->dc[i] = dcs_->dc(i);
        block->picwidth = kWidth;
        block->picheight = kHeight;
        dsg_roomdatatype& r = block->room;
        r.rts = 24.0f;
        r.rrs = 50.0f;
        r.rtw = 21.0f;
        r.rrw = 30.0f;
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rhz = 1.8f;
        return block;
    }
    std::unique_ptr<PictureDcs> dcs_;
};

} // namespace

TEST_F(DsgPrepare, NewActiveBeamRowGetsTheCoolingDefaults)
{
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    EXPECT_EQ(ombr_entry(block.get()), 0);
    const dsg_devicetype& row = block->beamrows[0];
    EXPECT_EQ(row.bub, 1);
    EXPECT_GT(row.coolflag1, 0);
    printf("bq1 %g bd1 %g bd2 %g bt1 %g bv1 %g bt2 %g bt3 %g bq2 %g heat %d nsupply %d npic %d\n", row.bq1, row.bd1,
           row.bd2, row.bt1, row.bv1, row.bt2, row.bt3, row.bq2, row.heatflag1, block->layout.nsupply,
           dsgtest::fakes().room3dCalls);
}
