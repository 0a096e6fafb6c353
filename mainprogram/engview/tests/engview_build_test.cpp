// The engineer view's rows from a fixture quotation on the sample
// catalogue: beams and dampers each in their own view, sub rows of a NIQ
// damper, and the rows whose product cannot be read left out.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engview_build.h"
#include "engview_shell.h"
#include "engview_columns.h"
#include "engview_view.h"
#include "listwnd/qlw.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "window_image.h"
#include "web_test_support.h"

namespace {

// The view reads the program's document: a fixture document stands in for
// it while this lives (its bytes; the program's own are given back).
class DocumentStandIn {
public:
    explicit DocumentStandIn(const ord_documenttype& doc) : saved_(sizeof(ord_documenttype))
    {
        std::memcpy(saved_.data(), static_cast<const void*>(ord_document()), saved_.size());
        std::memcpy(static_cast<void*>(ord_document()), &doc, saved_.size());
    }
    ~DocumentStandIn() { std::memcpy(static_cast<void*>(ord_document()), saved_.data(), saved_.size()); }
    DocumentStandIn(const DocumentStandIn&) = delete;
    DocumentStandIn& operator=(const DocumentStandIn&) = delete;

private:
    std::vector<unsigned char> saved_;
};

class EngviewBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webtest::restoreSearch();
        ASSERT_EQ(psel_catalog_open(), 0);
        psel_catalog_set_language(1512);
        ord_init(&doc_);
    }
    void TearDown() override
    {
        ord_release(&doc_);
        psel_catalog_close();
    }
    void append(const char* code, int16_t kind, int16_t quantity)
    {
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], code);
        row.kind = kind;
        row.quantity = quantity;
        row.id = ord_new_row_id(&doc_);
        ASSERT_EQ(ord_cur_append_row(&doc_, &row), 0);
        ord_row_release(&row);
    }
    ord_documenttype doc_;
};

TEST_F(EngviewBuildTest, RowsOfTheViewsKindOnly)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("NOSUCH-1", ORD_ROW_PRODUCT, 1);
    append("QUM-400-300", ORD_ROW_PRODUCT, 2);
    append("JEN/A-125-2400", ORD_ROW_FREE, 1);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 1);

    std::vector<engview_rowtype> rows;
    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].code[0], "JEN/A-125-2400");
    EXPECT_EQ(rows[0].quantity, 4);
    EXPECT_STREQ(rows[1].code[0], "JEN/A-100-1200");
    EXPECT_STREQ(rows[0].block.productcode, "JEN/A-125-2400") << "the block holds the product";
    for (const engview_rowtype& r : rows) {
        EXPECT_EQ(static_cast<int>(r.subkind), 0);
        EXPECT_EQ(static_cast<int>(r.slot[ENGVIEW_SLOT_COOLING]), -1);
    }

    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_DAMPERS, &doc_), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].code[0], "QUM-400-300");
    EXPECT_EQ(static_cast<int>(rows[0].block.method), 171);
}

TEST_F(EngviewBuildTest, AnEmptyQuotationGivesNoRows)
{
    std::vector<engview_rowtype> rows(2);
    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 0);
    EXPECT_TRUE(rows.empty());
}

TEST_F(EngviewBuildTest, SwitchingTheKindMakesTheListsAgainWithTheirRows)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("QUM-400-300", ORD_ROW_PRODUCT, 2);
    DocumentStandIn standIn(doc_);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    qlw_registerclass(instance);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1000, 400, nullptr, nullptr, instance, nullptr);
    engview().set_kind(ENGVIEW_BEAMS);
    engview_create(parent);
    ASSERT_TRUE(engview_exists());
    EXPECT_EQ(engview().rows().size(), 1u);
    const HWND beams = engview().list(true);
    engview_switch_kind(parent, ENGVIEW_BEAMS);
    EXPECT_EQ(engview().list(true), beams) << "the same kind changes nothing";
    engview_switch_kind(parent, ENGVIEW_DAMPERS);
    EXPECT_EQ(engview().kind(), ENGVIEW_DAMPERS);
    ASSERT_TRUE(engview_exists());
    ASSERT_EQ(engview().rows().size(), 1u);
    EXPECT_STREQ(engview().rows()[0].code[0], "QUM-400-300");
    EXPECT_EQ(engview().list_call(true, nullptr, QLW_GETNCELL, 0, 0, nullptr), 26 * 2);
    engview_close();
    engview().rows().clear();
    engview().set_kind(ENGVIEW_BEAMS);
    DestroyWindow(parent);
}

TEST_F(EngviewBuildTest, TheViewOfTheFixtureQuotationLooksAsLookedAt)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("NOSUCH-1", ORD_ROW_PRODUCT, 1);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 2);
    CEngView& v = engview();
    v.set_kind(ENGVIEW_BEAMS);
    ASSERT_EQ(engview_build_rows(v.rows(), ENGVIEW_BEAMS, &doc_), 2);
    // The first beam designed as a case beam: its sub rows follow it.
    v.rows()[0].block.method = 118;
    v.rows()[0].block.room.status = 3;
    std::strcpy(v.rows()[0].block.room.rcd, "R101");
    v.rows()[0].block.room.rqr = 40.0f;
    v.rows()[0].block.beamrows[0].bq1 = 30.0f;
    engview_add_sub_rows(v.rows(), 0);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    qlw_registerclass(instance);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 260, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1000, 260}));
    UpdateWindow(parent);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const tavtest::Image image = tavtest::captureClient(parent);
    v.close();
    v.rows().clear();
    DestroyWindow(parent);
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/engview/tests/data/engview_beams.png", 48, 0.02), "");
}

} // namespace
