// Design data between an order row and the method call block: written
// whole (up to 2,000 characters each), read back the same, the design text
// alone when there are no drawing data.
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

TEST_F(RowData, WhatCannotBeWrittenWholeKeepsTheRowsTextAndAPanelGroupIsNotLoadedHere)
{
    auto block = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
    std::memset(&block->drawing, 0, sizeof block->drawing);
    ord_row_set_partext(row_.get(), "PNB=G1|XYZ=1");
    EXPECT_EQ(psel_method_data_to_row(block.get(), row_.get()), 0) << "a design text over 2,000 characters is not cut";
    EXPECT_STREQ(row_->partext, "PNB=G1|XYZ=1");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), -1);
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), -1, -1), 0) << "without indexes it is a row";
    ord_row_set_partext(row_.get(), "XPNB=G1|PNB=");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), 0);
}

} // namespace
