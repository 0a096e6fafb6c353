// Pages drawn by the method entry for sample designs: the design runs, the
// picture driver places the devices and draws each page into the host's
// device context; the page texts are read back from an enhanced metafile.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "db/qtd_database.h"
#include "dsg_sample_block.h"
#include "engview/pictures/engview_page.h"
#include "engview_emf_texts.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace {

class EngviewDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring folder = tavtest::binPath() + L"\\data";
        const std::string f(folder.begin(), folder.end());
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
    }
    void TearDown() override
    {
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
    // Designs the row with its first picture recorded; returns the entry's result.
    int16_t design(engviewtest::EmfRecorder& emf, const char* code, const char* params, float length, float width)
    {
        block_ = dsgtest::sampleBlock(111, code, params);
        block_->room.rle = length;
        block_->room.rwi = width;
        std::strcpy(block_->room.rcd, "R1");
        std::strcpy(block_->room.rnm, "Office");
        block_->dc[0] = emf.dc();
        return ombr_entry(block_.get());
    }
    std::unique_ptr<ombr_methoddatatype> block_;
};

TEST_F(EngviewDriver, CoolingBeamInAnOfficeDrawsItsPage)
{
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f), 0);
    EXPECT_EQ(block_->picwidth, ENGVIEW_PAGE_WIDTH) << "the engineering-view page was drawn";
    EXPECT_NE(emf.find(L"JEN"), nullptr) << "the product heading";
    EXPECT_NE(emf.find(L"R1"), nullptr) << "the room row";
    EXPECT_NE(emf.find(L"Office"), nullptr);
    EXPECT_FALSE(emf.texts().empty());
}

} // namespace
