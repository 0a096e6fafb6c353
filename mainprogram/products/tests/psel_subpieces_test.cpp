// A main row's pieces against its plenum row, which holds the main row's
// pieces times the count the main product lists for it: over a catalogue of
// the test's own whose main products list the plenum once and four times,
// through the order row dialog's "Pieces:" field (as Edit row runs it) and
// through the commit of a configured product with its plenum.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "config/qpcexe_setup.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"
#include "ord_rowdlg.h"
#include "psel_catalog.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_fill.h"
#include "tests_common/catalogue_fixture.h"

namespace {

const char* const kProducts = R"(
[C MONE]
1512 = "Diffuser on one plenum"
1128 = 0
1593 = ":PLB:1:1:0:Plenum box"
[C MFOUR]
1512 = "Diffuser on four plenums"
1128 = 0
1593 = ":PLB:1:4:0:Plenum box"
[C PLB]
1512 = "Plenum box"
1128 = 2
)";

// The main row's pieces typed or committed, and what becomes of them: the
// refusal naming the field and the pieces that keep the plenum row within
// what a row holds, or the plenum row's pieces.
struct Case {
    const char* main;
    int16_t pieces;
    const wchar_t* refusal;
    int16_t plenumPieces;
};
const Case kCases[] = {
    {"MONE", 9999, nullptr, 9999},
    {"MFOUR", 9999, L"Pieces: 1 ... 2499 !", 0},
    {"MFOUR", 8191, L"Pieces: 1 ... 2499 !", 0},
    {"MFOUR", 2500, L"Pieces: 1 ... 2499 !", 0},
    {"MFOUR", 2499, nullptr, 9996},
    {"MFOUR", 1, nullptr, 4},
};

std::string caseName(const Case& c)
{
    return std::string(c.main) + " x " + std::to_string(c.pieces);
}

// The boxes a test answered other than the order row dialog, joined.
std::wstring boxes(const tavtest::ModalUiHarness& harness)
{
    std::wstring joined;
    for (const tavtest::ModalSeen& seen : harness.seen())
        if (seen.text.find(L"Pos.row:") == std::wstring::npos)
            joined += seen.text + L"\n";
    return joined;
}

class SubPiecesCatalogue : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open(kProducts));
        if (ord_document()->positions.itemsize == 0)
            ord_init(ord_document());
    }
    void TearDown() override
    {
        ord_new(ord_document());
        duvtest::OwnCatalogue::TearDown();
    }
    static ord_rowtype& row(int i) { return ord_pos_rows(&ord_document()->cur)[i]; }
    static int rows() { return ord_document()->cur.rows.count; }
};

class OrdRowDialogSubPiecesTest : public SubPiecesCatalogue {};

// Edit row: the dialog takes the main row's pieces, then the plenum row
// follows them. Pieces that would give the plenum row more than a row
// holds are refused, the dialog stays open and Cancel leaves both rows.
TEST_F(OrdRowDialogSubPiecesTest, PiecesThatWouldOverfillThePlenumRowAreRefused)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(caseName(c));
        ord_documenttype* doc = ord_document();
        ord_new(doc);
        psel_rowbuf main, plenum;
        ASSERT_EQ(psel_product_row_codes(c.main, main.get()), 0);
        ASSERT_EQ(psel_product_row_codes("PLB", plenum.get()), 0);
        main->quantity = 2;
        main->id = ord_new_row_id(doc);
        plenum->quantity = 5;
        plenum->id = ord_new_row_id(doc);
        plenum->parent = main->id;
        ord_row_add_subproduct(main.get(), plenum->id);
        ASSERT_EQ(ord_cur_append_row(doc, main.get()), 0);
        ASSERT_EQ(ord_cur_append_row(doc, plenum.get()), 0);

        // OK is pressed while the dialog shows; a refusal keeps it open for
        // the harness's Cancel.
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        const std::wstring typed = std::to_wstring(c.pieces);
        harness.setOnShow([&](HWND dlg) {
            if (GetDlgItem(dlg, 131) == nullptr)
                return;
            SetDlgItemTextW(dlg, 131, typed.c_str());
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        int32_t pos = 0;
        const int rc = ord_row_dialog(nullptr, &pos, 0, doc, main.get(), 0, 0, nullptr, 0);
        if (c.refusal) {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(boxes(harness), std::wstring(c.refusal) + L"\n");
            EXPECT_EQ(main->quantity, 2);
        } else {
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(boxes(harness), L"");
            EXPECT_EQ(main->quantity, c.pieces);
            ord_cur_set_row(doc, 0, main.get());
            psel_update_sub_rows(nullptr, doc, main.get(), 0);
        }
        ASSERT_EQ(rows(), 2);
        EXPECT_EQ(row(1).quantity, c.refusal ? 5 : c.plenumPieces);
    }
}

class CommitSubPiecesTest : public SubPiecesCatalogue {
protected:
    void SetUp() override
    {
        SubPiecesCatalogue::SetUp();
        psel_state_init();
    }
    void TearDown() override
    {
        psel_state_release();
        SubPiecesCatalogue::TearDown();
    }
};

// "Add to project..." of a configured product with its plenum: pieces that
// would give the plenum row more than a row holds are refused and the main
// row goes again, as when the plenum cannot be placed.
TEST_F(CommitSubPiecesTest, PiecesThatWouldOverfillThePlenumRowAreRefusedAndTheRowRemoved)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(caseName(c));
        ord_new(ord_document());
        ASSERT_EQ(psel_config_load(c.main), 0);
        // The plenum chosen, evaluated as the panel evaluates it.
        qpcexetype& plenum = psel_config_state().sub;
        ASSERT_EQ(qpcexe_read_product(nullptr, &plenum, "PLB", psel_catalog_language()), 0);
        qpcexe_fill_dlg(nullptr, -1, 0, 0, &plenum, 0);
        psel_rowbuf main;
        ASSERT_EQ(psel_product_row_codes(c.main, main.get()), 0);
        main->quantity = c.pieces;
        tavtest::ModalUiHarness harness;
        const bool stored = psel_row_commit(nullptr, "", 0, 0, -1, -1, main.get(), 0);
        if (c.refusal) {
            EXPECT_FALSE(stored);
            EXPECT_EQ(boxes(harness), std::wstring(c.refusal) + L"\n");
            EXPECT_EQ(rows(), 0);
            continue;
        }
        EXPECT_TRUE(stored);
        EXPECT_EQ(boxes(harness), L"");
        ASSERT_EQ(rows(), 2);
        EXPECT_EQ(row(0).quantity, c.pieces);
        EXPECT_EQ(row(1).quantity, c.plenumPieces);
        EXPECT_EQ(row(1).parent, row(0).id);
    }
}

} // namespace
