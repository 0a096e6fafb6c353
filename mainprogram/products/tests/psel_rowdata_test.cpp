// Design data between an order row and the method call block: written
// whole, read back the same, the design text alone when there are no
// drawing data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "app_settings.h"
#include "designdata/qa_designdata.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_file_ranges.h"
#include "ord_row.h"
#include "ord_types.h"
#include "psel_rowdata.h"
#include "psel_test_support.h"
#include "tav_test_support.h"

namespace {

// Holds one order row for each test. The destructor's body releases what the row owns before the
// pointer frees the row itself; the other order would read freed memory.
class RowData : public ::testing::Test {
protected:
    RowData() : row_(new ord_rowtype()) { ord_row_init(row_.get()); }
    ~RowData() override { ord_row_release(row_.get()); }
    std::unique_ptr<ord_rowtype> row_;
};

// Covers a block with drawing data and no design: the row text then holds the drawing part alone,
// without a separator at either end.
TEST_F(RowData, DrawingDataWithoutADesignAreWrittenAloneAndReadBack)
{
    auto block = qa_designdata_test::zeroBlock();
    qa_drawingdata drawing = {};
    std::strcpy(drawing.pdr, "AK");
    std::strcpy(drawing.ppj, "Harbour office");
    std::memcpy(&block->drawing, &drawing, sizeof drawing);
    // The product code travels in the row's first code field and not in the text, so the test has
    // to fill it for the code to come back in the block.
    std::strcpy(row_->code[0], "JEN/A-125-2400");
    ASSERT_EQ(psel_method_data_to_row(block.get(), row_.get()), 1);
    const std::string text = row_->partext;
    EXPECT_NE(text.find("Harbour office"), std::string::npos) << text;
    EXPECT_NE(text.back(), '|');
    EXPECT_NE(text[0], '|') << "no design text, so no separator: " << text;

    auto back = qa_designdata_test::zeroBlock();
    // The two -1 stand for no position and no row index: the row is read by itself.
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
        // Without drawing data the row text is the design text alone and can be compared directly
        // with what the design writer gives.
        std::memset(&block->drawing, 0, sizeof block->drawing);
        std::string expected(PSEL_DESIGN_TEXT_SIZE, '\0');
        ASSERT_EQ(qa_varbuf_write_designdata(block.get(), &expected[0], PSEL_DESIGN_TEXT_SIZE), 0);
        // The writer fills a buffer of fixed size, so the string is cut to the text actually
        // written before it is compared.
        expected.resize(std::strlen(expected.c_str()));
        if (kind == Device::beam)
            EXPECT_GT(expected.size(), 2000u);
        // The same row serves all four kinds, so each pass also checks that the new text replaces
        // the earlier one.
        ASSERT_EQ(psel_method_data_to_row(block.get(), row_.get()), 1) << static_cast<int>(kind);
        EXPECT_EQ(std::string(row_->partext), expected);

        auto back = qa_designdata_test::zeroBlock();
        std::strcpy(row_->code[0], block->productcode);
        ASSERT_EQ(psel_method_data_from_row(row_.get(), back.get(), -1, -1), 0);
        std::string again(PSEL_DESIGN_TEXT_SIZE, '\0');
        ASSERT_EQ(qa_varbuf_write_designdata(back.get(), &again[0], PSEL_DESIGN_TEXT_SIZE), 0);
        // The block is compared by writing it again: equal texts mean that each value the text
        // carries came back. c_str() ends at the first zero, so the unused rest of the buffer does
        // not count.
        EXPECT_EQ(again.c_str(), expected) << "read back and written again";
    }
}

// A design taken into a row is saved in the quotation file and read back
// into a call block the same as from the row before saving: every record,
// the drawing data and the product code.
TEST_F(RowData, DesignsOfEveryDeviceKindSurviveSavingAndReopeningTheQuotation)
{
    using qa_designdata_test::Device;
    // Given no answers, as no box is expected; the last check of the test relies on its list
    // staying empty.
    tavtest::ModalUiHarness harness;
    tavtest::TempDir dir;
    // The quotation file is made from the template of the program folder.
    const std::string savedFolder = app_settings().programfolder;
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(tavtest::binPath()).c_str());
    // A fixed seed gives the same random sequence on every run, so a failure can be repeated.
    std::mt19937 random(95);
    std::vector<std::unique_ptr<ombr_methoddatatype>> blocks;
    for (Device kind : {Device::beam, Device::panel, Device::mixing, Device::displacement})
        blocks.push_back(qa_designdata_test::fullBlock(kind));
    // With the four device kinds this makes eight blocks, and so eight rows in the file.
    for (int i = 0; i < 4; ++i)
        blocks.push_back(qa_designdata_test::randomBlock(random));

    ord_documenttype doc;
    ord_init(&doc);
    ASSERT_EQ(ord_new(&doc), 0);
    // The rows are appended to the selected position, so there has to be one before the loop
    // starts.
    if (doc.positions.count == 0)
        ord_add_first_position(&doc);
    ord_pos_select(&doc, 0);
    std::vector<std::unique_ptr<ombr_methoddatatype>> fromRows;
    for (const auto& block : blocks) {
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], block->productcode);
        ASSERT_EQ(psel_method_data_to_row(block.get(), &row), 1);
        // The random blocks hold negative room dimensions and airflows,
        // which the reader reports as damage and replaces: the round trip
        // is of the values it keeps.
        std::string text = row.partext;
        ord_design_values_refused(&text);
        ord_row_set_partext(&row, text.c_str());
        // The reference is what the row gives before saving, after refused values have been
        // replaced, and not the block the row was made from. Comparing with the original block
        // would fail on the values the reader does not keep.
        fromRows.push_back(qa_designdata_test::zeroBlock());
        ASSERT_EQ(psel_method_data_from_row(&row, fromRows.back().get(), -1, -1), 0);
        row.quantity = 1;
        row.id = ord_new_row_id(&doc);
        ord_cur_append_row(&doc, &row);
        ord_row_release(&row);
    }
    const std::string file = pseltest::narrow(dir.file(L"DESIGNS.TAV"));
    ASSERT_EQ(ord_save(nullptr, &doc, file.c_str()), 0);

    ord_documenttype back;
    ord_init(&back);
    ASSERT_EQ(ord_read(nullptr, &back, file.c_str()), 0);
    ASSERT_EQ(back.positions.count, 1);
    ord_positiontype* pos = ord_pos_at(&back, 0);
    // Checked before the loop, which reads the rows by index.
    ASSERT_EQ(pos->rows.count, static_cast<int32_t>(blocks.size()));
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const ord_rowtype& row = ord_pos_rows(pos)[i];
        EXPECT_STREQ(row.partext, ord_pos_rows(ord_pos_at(&doc, 0))[i].partext);
        auto read = qa_designdata_test::zeroBlock();
        ASSERT_EQ(psel_method_data_from_row(&row, read.get(), -1, -1), 0);
        EXPECT_STREQ(read->productcode, blocks[i]->productcode);
        // The records are compared one by one first, so that a failure names the record; the last
        // comparison covers the rest of the block.
        EXPECT_EQ(std::memcmp(&read->room, &fromRows[i]->room, sizeof read->room), 0) << "room";
        EXPECT_EQ(std::memcmp(&read->air, &fromRows[i]->air, sizeof read->air), 0) << "air";
        EXPECT_EQ(std::memcmp(&read->layout, &fromRows[i]->layout, sizeof read->layout), 0) << "layout";
        EXPECT_EQ(std::memcmp(&read->beamrows, &fromRows[i]->beamrows, sizeof read->beamrows), 0) << "beams";
        EXPECT_EQ(std::memcmp(&read->drawing, &fromRows[i]->drawing, sizeof read->drawing), 0) << "drawing";
        EXPECT_EQ(std::memcmp(read.get(), fromRows[i].get(), sizeof *read), 0) << "the whole block";
    }
    ord_release(&back);
    ord_release(&doc);
    // The program folder is a global setting and would otherwise stay changed for the tests that
    // follow.
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder.c_str());
    EXPECT_TRUE(harness.seen().empty()) << "no message on the way: "
                                        << (harness.seen().empty() ? std::string() : pseltest::narrow(harness.seen()[0].text));
}

// A row text with a filled PNB entry is a panel group, but it is handled as one only when a
// position and a row index are given. No document is set up here, so the group path ends with -1.
TEST_F(RowData, APanelGroupRowGoesToTheGroupGlue)
{
    auto block = qa_designdata_test::zeroBlock();
    ord_row_set_partext(row_.get(), "PNB=G1|XYZ=1");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), -1) << "the glue finds no such position";
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), -1, -1), 0) << "without indexes it is a row";
    // Neither entry makes this a group: the first key only ends in PNB, and the real PNB is empty.
    // The row is read as an ordinary one although indexes are given.
    ord_row_set_partext(row_.get(), "XPNB=G1|PNB=");
    EXPECT_EQ(psel_method_data_from_row(row_.get(), block.get(), 0, 0), 0);
}

} // namespace
