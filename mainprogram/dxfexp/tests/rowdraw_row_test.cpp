// Tests of preparing an order row of the sample catalogue for its layout drawing: rows with and
// without PPR drawing data, unknown products, and the state kept for the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "designdata/qa_designdata.h"
#include "modal_ui_harness.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_rowtypes.h"
#include "rowdraw_product.h"
#include "rowdraw_row.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

// A row of the product code; with a PPR text its drawing data names the document D 12, issue A/B
// and one parameter of its own.
void makeRow(psel_rowbuf& row, const char* code, bool withPpr)
{
    if (psel_product_row_codes(code, row.get()) != 0)
        std::strcpy(row->code[0], code);
    if (!withPpr)
        return;
    auto drawing = std::make_unique<qa_drawingdata>();
    std::strcpy(drawing->ppr, "Office 2");
    std::strcpy(drawing->pdn, "D 12");
    std::strcpy(drawing->pmi, "A/B");
    std::strcpy(drawing->params[0].key, "ROOM");
    std::strcpy(drawing->params[0].value, "204");
    drawing->nparams = 1;
    char text[2000] = "";
    qa_varbuf_write_drawingdata(drawing.get(), text, sizeof text);
    ord_row_set_partext(row.get(), text);
}

std::string sampleData()
{
    const std::wstring w = tavtest::binPath() + L"\\data";
    return std::string(w.begin(), w.end());
}

// The running program holds the catalogue and the description database open.
class RowdrawRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        wnd_ = shelltest::startProgram();
        ASSERT_NE(nullptr, wnd_);
    }
    void TearDown() override { shelltest::stopProgram(wnd_); }
    HWND wnd_ = nullptr;
};

} // namespace

TEST_F(RowdrawRow, DrawingDataOfRows)
{
    tavtest::ModalUiHarness harness;
    struct Case {
        const char* code;
        bool withPpr;
        int has;
    } cases[] = {{"JEN/B-125-2400", true, 2}, {"JEN/B-125-2400", false, 0}, {"NOSUCH-1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        psel_rowbuf row;
        makeRow(row, c.code, c.withPpr);
        EXPECT_EQ(c.has, rowdraw_has_drawing_data(row.get()));
    }
    EXPECT_TRUE(harness.seen().empty());
}

TEST_F(RowdrawRow, PreparedRowKeepsItsParametersAndDrawingData)
{
    ASSERT_EQ(0, rowdraw_open_database(sampleData().c_str()));
    tavtest::ModalUiHarness harness;
    psel_configbuf config;
    psel_rowbuf row;
    makeRow(row, "JEN/B-125-2400", true);
    ASSERT_EQ(0, rowdraw_prepare(nullptr, config.get(), row.get()));
    const rowdraw_rowstate& state = rowdraw_current_row();
    EXPECT_FALSE(state.params.empty());
    EXPECT_STREQ("D 12", state.drawing.pdn);
    EXPECT_STREQ("A/B", state.drawing.pmi);
    ASSERT_EQ(1, state.drawing.nparams);
    EXPECT_STREQ("ROOM", state.drawing.params[0].key);
    EXPECT_EQ("JEN", rowdraw_current_product().productId);
    EXPECT_EQ("PLAN", rowdraw_current_product().prefix);

    psel_rowbuf plain, unknown;
    makeRow(plain, "JEN/B-125-2400", false);
    makeRow(unknown, "NOSUCH-1", true);
    EXPECT_EQ(-1, rowdraw_prepare(nullptr, config.get(), plain.get()));
    EXPECT_EQ(-1, rowdraw_prepare(nullptr, config.get(), unknown.get()));
    EXPECT_TRUE(harness.seen().empty());
    rowdraw_close_database();
}
