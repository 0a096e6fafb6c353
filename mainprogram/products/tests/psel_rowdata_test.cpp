// Design data between an order row and the method call block: written
// whole, read back the same, the design text alone when there are no
// drawing data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "designdata/qa_designdata.h"
#include "ord_row.h"
#include "ord_types.h"
#include "psel_rowdata.h"

namespace {

class RowData : public ::testing::Test {
protected:
    RowData() : row_(new ord_rowtype()) { ord_row_init(row_.get()); }
    ~RowData() override { ord_row_release(row_.get()); }
    std::unique_ptr<ord_rowtype> row_;
};

TEST_F(RowData, DrawingDataWithoutADesignAreWrittenAloneAndReadBack)
{
    auto block = qa_designdata_test::zeroBlock();
    qa_drawingdata drawing = {};
    std::strcpy(drawing.pdr, "AK");
    std::strcpy(drawing.ppj, "Harbour office");
    std::memcpy(&block->drawing, &drawing, sizeof drawing);
    std::strcpy(row_->code[0], "JEN/A-125-2400");
    ASSERT_EQ(psel_method_data_to_row(block.get(), row_.get()), 1);
    const std::string text = row_->partext;
    EXPECT_NE(text.find("Harbour office"), std::string::npos) << text;
    EXPECT_NE(text.back(), '|');
    EXPECT_NE(text[0], '|') << "no design text, so no separator: " << text;

    auto back = qa_designdata_test::zeroBlock();
    EXPECT_EQ(psel_method_data_from_row(row_.get(), back.get(), -1, -1), 0);
    EXPECT_STREQ(back->productcode, "JEN/A-125-2400");
    qa_drawingdata read;
    std::memcpy(&read, &back->drawing, sizeof read);
    EXPECT_STREQ(read.ppj, "Harbour office");
    EXPECT_STREQ(read.pdr, "AK");
}

// A design with every record filled is longer than the 2,000 characters
// older rows held: it must reach the row whole and come back the same.
TEST_F(RowData, FullDesignsOfEveryDeviceKindGoToTheRowWholeAndBack)
{
    using qa_designdata_test::Device;
    for (Device kind : {Device::beam, Device::panel, Device::mixing, Device::displacement}) {
        auto block = qa_designdata_test::fullBlock(kind);
        std::memset(&block->drawing, 0, sizeof block->drawing);
        std::string expected(PSEL_DESIGN_TEXT_SIZE, '\0');
        ASSERT_EQ(qa_varbuf_write_designdata(block.get(), &expected[0], PSEL_DESIGN_TEXT_SIZE), 0);
        expected.resize(std::strlen(expected.c_str()));
        if (kind == Device::beam)
            EXPECT_GT(expected.size(), 2000u);
        ASSERT_EQ(psel_method_data_to_row(block.get(), row_.get()), 1) << static_cast<int>(kind);
        EXPECT_EQ(std::string(row_->partext), expected);

        auto back = qa_designdata_test::zeroBlock();
        std::strcpy(row_->code[0], block->productcode);
        ASSERT_EQ(psel_method_data_from_row(row_.get(), back.get(), -1, -1), 0);
        std::string again(PSEL_DESIGN_TEXT_SIZE, '\0');
        ASSERT_EQ(qa_varbuf_write_designdata(back.get(), &again[0], PSEL_DESIGN_TEXT_SIZE), 0);
        EXPECT_EQ(again.c_str(), expected) << "read back and written again";
    }
}

TEST_F(RowData, APanelGroupRowIsNotLoadedHere)
{
    auto block = qa_designdata_test::zeroBlock();
    ord_row_set_partext(row_.get(), "PNB=G1|XYZ=1");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), -1);
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), -1, -1), 0) << "without indexes it is a row";
    ord_row_set_partext(row_.get(), "XPNB=G1|PNB=");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), 0);
}

} // namespace
