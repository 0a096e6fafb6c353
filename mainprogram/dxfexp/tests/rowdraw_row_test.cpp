// Tests of preparing an order row of the sample catalogue for its layout drawing: rows with and
// without PPR drawing data, unknown products, and the state kept for the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "app_mainwnd.h"
#include "database/cvelda.h"
#include "designdata/qa_designdata.h"
#include "language/qlg_database.h"
#include "memo/qa_findfile.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_list_ops.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_rowtypes.h"
#include "rowdraw_method.h"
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
    } cases[] = {{"JEN/B-125-2400", true, 2}, {"JEN/B-125-2400", false, 1}, {"QOK/A-125-1200", false, 0},
                 {"NOSUCH-1", false, 0}};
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

namespace {

// Makes a character-set database of the test the program's own: product JEN's first tab is a
// method tab whose entries name the design module and the drawing library. The sample database
// comes back afterwards, with the read levels the program holds.
class DrawingMethodDatabase {
public:
    explicit DrawingMethodDatabase(const std::wstring& folder)
    {
        const std::string dict = sampleData() + "\\TAVQCQ.DDQ";
        const std::string data = std::string(folder.begin(), folder.end()) + "\\DRAWING.ZUD";
        CVelda db;
        if (!db.openDatabase(dict.c_str(), data.c_str(), true) || !db.createRec("P", "JEN_01") ||
            !db.setWsz(1510, L"M", -1) || !db.setWsz(2501, L"[*METHOD:ARVELA04;131;Design]", -1) ||
            !db.setWsz(2502, L"[*METHOD: DR CONFIG;1;Drawing]", -1) || !db.saveRec())
            return;
        db.closeDatabase();
        ok_ = zud_init(dict.c_str(), data.c_str()) == 0;
    }
    ~DrawingMethodDatabase()
    {
        char ddq[MAX_PATH] = "", zud[MAX_PATH] = "";
        if (qa_findfile(ddq, "TAVQCQ.DDQ", 0) && qa_findfile(zud, "TAV_UK.ZUD", 0) && zud_init(ddq, zud) == 0)
            for (int i = 0; i < app_textdb_depth(); ++i)
                zud_openDOS();
    }
    DrawingMethodDatabase(const DrawingMethodDatabase&) = delete;
    DrawingMethodDatabase& operator=(const DrawingMethodDatabase&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

} // namespace

// A product whose method entries name the drawing library answers 1 without drawing data; the
// method list itself leaves such entries out.
TEST_F(RowdrawRow, AProductWithTheDrawingMethodAnswersOne)
{
    tavtest::TempDir dir;
    tavtest::ModalUiHarness harness;
    psel_rowbuf plain, drawn;
    makeRow(plain, "JEN/B-125-2400", false);
    makeRow(drawn, "JEN/B-125-2400", true);
    {
        DrawingMethodDatabase methods(dir.path());
        ASSERT_TRUE(methods.ok());
        EXPECT_EQ(1, rowdraw_has_drawing_data(plain.get()));
        EXPECT_EQ(2, rowdraw_has_drawing_data(drawn.get())) << "drawing data first";
    }
    EXPECT_EQ(1, rowdraw_has_drawing_data(plain.get())) << "the sample beam names the drawing method too";
    psel_rowbuf other;
    makeRow(other, "QOK/A-125-1200", false);
    EXPECT_EQ(0, rowdraw_has_drawing_data(other.get())) << "a sample product without it";
    EXPECT_TRUE(harness.seen().empty());
}

// The order list offers the drawing configuration for a row with a drawing method or drawing
// data and the row's DXF export only for a row with drawing data; the configuration always ends
// with the method's answer and leaves the row as it was.
TEST_F(RowdrawRow, TheOrderListsDrawingCommands)
{
    tavtest::TempDir dir;
    ord_documenttype* doc = ord_document();
    // The sample beam without and with drawing data, and a sample product that names no drawing method.
    const std::pair<const char*, bool> rows[] = {{"JEN/B-125-2400", false}, {"JEN/B-125-2400", true},
                                                 {"QOK/A-125-1200", false}};
    for (const auto& made : rows) {
        psel_rowbuf row;
        makeRow(row, made.first, made.second);
        row->id = ord_new_row_id(doc);
        ASSERT_EQ(0, ord_cur_append_row(doc, row.get()));
    }
    const int32_t first = doc->cur.rows.count - 3;
    struct Case {
        int32_t d;
        bool methodDatabase;
        bool drawing, rowdxf;
    } cases[] = {{first + 2, false, false, false}, {first + 1, false, true, true}, {first, false, true, false},
                 {first, true, true, false}};
    for (const Case& c : cases) {
        std::unique_ptr<DrawingMethodDatabase> methods;
        if (c.methodDatabase)
            methods.reset(new DrawingMethodDatabase(dir.path()));
        const ordlist_menustatetype m = ordlist_menu_state(doc, 1, false, c.d);
        EXPECT_EQ(c.drawing, m.drawing) << c.d;
        EXPECT_EQ(c.rowdxf, m.rowdxf) << c.d;
        EXPECT_FALSE(ordlist_menu_state(doc, 2, false, c.d).drawing) << "one row only";
    }

    ord_rowtype& row = ord_pos_rows(&doc->cur)[first + 1];
    const std::string before = row.partext ? row.partext : "";
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(-1, mlib_drawing_config(nullptr, &row));
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_EQ(L"Product drawing method isn't available with current Tav version!", harness.seen()[0].text);
    EXPECT_EQ(before, row.partext ? row.partext : "");
    psel_rowbuf unknown;
    makeRow(unknown, "NOSUCH-1", true);
    EXPECT_EQ(-1, mlib_drawing_config(nullptr, unknown.get()));
    EXPECT_EQ(1u, harness.seen().size()) << "a product that cannot be read calls nothing";
}
