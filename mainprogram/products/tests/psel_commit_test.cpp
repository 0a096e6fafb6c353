// The configured product as order rows, through the panel's own buttons in
// the running main window on the sample catalogue: the diffuser MIJ with
// its plenum NUK (linked with count 1 and flag 1), a product MIJ has no link
// to as a plenum that does not fit, the questions of update and removal and
// the document left as it was after Cancel.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_layout.h"
#include "app_menus.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "config/qpcexe_codes.h"
#include "formula/qfncparams.h"
#include "links/qpcexe_subproduct.h"
#include "modal_ui_harness.h"
#include "listwnd/qlw.h"
#include "methodpage.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_posheading.h"
#include "psel_product.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "psel_search.h"
#include "psel_test_support.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"

namespace {

class CommitTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        ord_new(ord_document());
    }
    // The sub-product a method names, taken over as the panel does.
    void withSub(const char* code)
    {
        auto block = std::make_unique<ombr_methoddatatype>(*mlib_selection_method_data());
        std::strcpy(block->subproductcode, code);
        psel_show_method_result(wnd_, block.get());
        ASSERT_STREQ(psel_config_state().sub.product.productid, code);
    }
    // A click on a panel button; the answers go to the boxes it opens.
    std::vector<tavtest::ModalSeen> click(int id, std::vector<int> answers = {})
    {
        tavtest::ModalUiHarness harness(std::move(answers));
        HWND button = GetDlgItem(wnd_, id);
        EXPECT_NE(button, nullptr) << id;
        EXPECT_TRUE(IsWindowEnabled(button)) << id;
        SendMessageW(button, BM_CLICK, 0, 0);
        pumpUntil([] { return false; }, 10);
        return harness.seen();
    }
    static ord_rowtype& row(int i) { return ord_pos_rows(&ord_document()->cur)[i]; }
    static int rows() { return ord_document()->cur.rows.count; }
    // Every position's rows as text, the fields the commands touch included.
    static std::string dump()
    {
        ord_documenttype* doc = ord_document();
        std::ostringstream out;
        for (int32_t p = 0; p < doc->positions.count; ++p) {
            ord_positiontype* pos = ord_pos_at(doc, p);
            out << "P" << p << "\n";
            for (int32_t r = 0; r < pos->rows.count; ++r) {
                const ord_rowtype& w = ord_pos_rows(pos)[r];
                out << w.id << " " << w.parent << " " << w.code[0] << "/" << w.code[1] << "/" << w.code[2] << "/"
                    << w.code[3] << " q" << w.quantity << " k" << w.autosubkind << " e" << w.etolevel << " d"
                    << w.desctextmode << " [" << (w.partext ? w.partext : "") << "] subs";
                for (int i = 0; i < w.nsub; ++i)
                    out << " " << w.sub[i];
                out << "\n";
            }
        }
        return out.str();
    }
    // A row of one piece appended to the position as a sub-product of the
    // first row; main gets the first row with the link, as stored.
    static void hangOnTheFirstRow(ord_rowtype* sub, ord_rowtype* main)
    {
        sub->quantity = 1;
        sub->id = ord_new_row_id(ord_document());
        sub->parent = row(0).id;
        ord_cur_append_row(ord_document(), sub);
        ord_row_copy(main, &row(0));
        ord_row_add_subproduct(main, sub->id);
        ord_update_row(ord_document(), main);
    }
    // Adds MIJ with its plenum and loads the main row back into the panel.
    void addAndLoad()
    {
        show("MIJ");
        withSub("NUK");
        ASSERT_TRUE(click(PSEL_ADD_ID).empty());
        ASSERT_EQ(rows(), 2);
        ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
        ASSERT_EQ(psel_config_state().subrowid, row(1).id);
    }
};

TEST_F(CommitTest, AProductCodeGivesItsProductsId)
{
    tavtest::ModalUiHarness harness;
    const struct {
        const char* code;
        int result;
        const char* id;
    } cases[] = {{"JEN/B-125-2400", 0, "JEN"}, {"JEN", 0, "JEN"}, {"NOSUCH/1", -1, ""}, {"", -1, ""}};
    for (const auto& c : cases) {
        char id[16] = "?";
        EXPECT_EQ(psel_code_product_id(c.code, id, sizeof id), c.result) << c.code;
        EXPECT_STREQ(id, c.id) << c.code;
    }
    EXPECT_TRUE(harness.seen().empty());
}

// "Show product data" of the order list's row menu: the row's product is
// found by its id, shown in the product view with the row's code, and no
// "Product not found" is said about the code.
TEST_F(CommitTest, ShowProductDataOfARowShowsItsProductWithTheRowsCode)
{
    show("JEN");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    ASSERT_EQ(rows(), 1);
    const std::string code = row(0).code[0];
    ASSERT_NE(code.find('/'), std::string::npos) << "a configured code: " << code;
    show("MIJ");
    showTab(2);
    ASSERT_NE(ordlist_window(), nullptr);
    qlw_unselect_all(ordlist_window());
    qlw_set_select(ordlist_window(), 0, 1);
    tavtest::ModalUiHarness harness;
    ordlist_pos_list_cb(ordlist_window(), ORDLIST_CMD_SHOW, 0, 0, nullptr);
    pumpUntil([] { return false; }, 10);
    EXPECT_TRUE(harness.seen().empty()) << (harness.seen().empty() ? "" : pseltest::narrow(harness.seen()[0].text));
    EXPECT_STREQ(psel_product().id, "JEN");
    EXPECT_STREQ(psel_config_state().config.basecode, code.c_str());
    EXPECT_EQ(psel_config_state().editrowid, row(0).id) << "the row is the one edited";
}

TEST_F(CommitTest, AddingWithAPlenumGivesTwoRowsLinkedBothWays)
{
    show("MIJ");
    withSub("NUK");
    EXPECT_TRUE(click(PSEL_ADD_ID).empty()) << "the plenum fits, nothing is asked";
    ASSERT_EQ(rows(), 2) << dump();
    EXPECT_EQ(std::string(row(0).code[0]).rfind("MIJ", 0), 0u) << row(0).code[0];
    EXPECT_EQ(std::string(row(1).code[0]).rfind("NUK", 0), 0u) << row(1).code[0];
    ASSERT_EQ(row(0).nsub, 1);
    EXPECT_EQ(row(0).sub[0], row(1).id);
    EXPECT_EQ(row(1).parent, row(0).id);
    EXPECT_NE(row(0).id, row(1).id);
    EXPECT_EQ(row(0).quantity, 1);
    EXPECT_EQ(row(1).quantity, 1);
    EXPECT_EQ(row(1).autosubkind, 12) << "MIJ lists NUK with the flag set";
    EXPECT_EQ(ord_document()->state, ORD_STATE_MODIFIED);
}

// "Add to project..." says in the status bar where the row went; an update
// says so too; a new quotation takes the message away.
TEST_F(CommitTest, TheStatusBarTellsWhereTheRowWent)
{
    HWND bar = app_statusbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(sbar_part_text(bar, 4), L"") << "no message before a row is added";
    show("MIJ");
    withSub("NUK");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)), L"Added to project: P1.1 " + std::wstring(row(0).code[0], row(0).code[0] + std::strlen(row(0).code[0])));
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)).substr(0, 23), L"Added to project: P1.3 ");

    ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    ASSERT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)).substr(0, 25), L"Updated in project: P1.1 ");

    ord_new(ord_document());
    app_refresh(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 4), L"") << "the message was about the quotation before";
}

// A drop-down of the panel set to an item as the user chooses it.
void choose(HWND wnd, int id, const wchar_t* item)
{
    HWND combo = GetDlgItem(wnd, id);
    ASSERT_NE(combo, nullptr) << id;
    const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    ASSERT_GE(at, 0) << id;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::wstring panelTitle(HWND wnd)
{
    wchar_t text[200] = L"";
    GetDlgItemTextW(wnd, PSEL_PANEL_TITLE_ID, text, 200);
    return text;
}

// The diffuser configured in its 600 size with its plenum stays so while the
// order list is shown; back in the product view through its tab it is as it
// was. A product chosen in the search starts afresh.
TEST_F(CommitTest, AConfiguredProductStaysThroughTheOrderList)
{
    show("MIJ");
    choose(wnd_, 531, L"125");
    choose(wnd_, 532, L"600");
    withSub("NUK");
    const std::wstring configured = panelTitle(wnd_);
    ASSERT_NE(configured.find(L"-125-600"), std::wstring::npos) << std::string(configured.begin(), configured.end());
    ASSERT_NE(configured.find(L" + NUK"), std::wstring::npos);

    showTab(2);
    ASSERT_EQ(app_tab_state().viewkind, APP_VIEW_SELECTED);
    showTab(5);
    EXPECT_EQ(panelTitle(wnd_), configured);
    EXPECT_STREQ(psel_config_state().sub.product.productid, "NUK");

    // Found again, even from the product view, the product starts afresh.
    show("MIJ");
    EXPECT_EQ(psel_config_state().sub.product.productid[0], '\0');
}

// A row shown in the product view keeps its own code against the values the
// panel remembers, and its link, through the other views and back; only a
// product chosen in the search starts afresh.
TEST_F(CommitTest, AShownRowKeepsItsCodeAndLinkThroughTheOtherViews)
{
    show("MIJ");
    choose(wnd_, 531, L"125");
    choose(wnd_, 532, L"600");
    withSub("NUK");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    const std::wstring rowTitle = panelTitle(wnd_);
    choose(wnd_, 531, L"100");
    ASSERT_EQ(psel_config_state().rememberedD, 100);

    ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    ASSERT_EQ(panelTitle(wnd_), rowTitle);
    for (int16_t away : {2, 3, 1, 5}) {
        SCOPED_TRACE(away);
        showTab(away);
        showTab(5);
        EXPECT_EQ(panelTitle(wnd_), rowTitle);
        EXPECT_EQ(psel_config_state().editrowid, row(0).id);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(wnd_, PSEL_UPDATE_ID)));
    }

    show("MIJ");
    EXPECT_EQ(psel_config_state().sub.product.productid[0], '\0') << "chosen in the search, it starts afresh";
    EXPECT_EQ(panelTitle(wnd_), L"MIJ/S-100-300(R4)") << "with the remembered duct size";
}

TEST_F(CommitTest, TheQuantityIsTheDeviceCountAndAtLeastOne)
{
    show("MIJ");
    withSub("NUK");
    for (int16_t devices : {3, 0, -2}) {
        ord_new(ord_document());
        psel_config_state().block.layout.nsupply = devices;
        click(PSEL_ADD_ID);
        ASSERT_EQ(rows(), 2) << devices;
        const int16_t expected = devices > 0 ? devices : 1;
        EXPECT_EQ(row(0).quantity, expected) << devices;
        EXPECT_EQ(row(1).quantity, expected) << "one plenum per device";
    }
}

// The design of the sample quotation's diffusers in their meeting room: six
// devices in two rows of three.
const char kSixDevices[] =
    "OQV=40.00|ODP=25.00|OAD=100.00|EAD=0.00|RLE=10.00|RWI=6.00|RHE=2.60|RHZ=1.80|RDZ=0.50|RTS=24.00|RCS=0|"
    "RRS=50.00|RTW=20.00|RCW=0|RRW=50.00|RPC=0.00|RPH=0.00|RQR=0.00|RQ2=0.00|RQ3=0.00|RAC=2|RA0=0.25|RA1=0.23|"
    "RA2=0.17|RA3=0.20|RA4=0.24|RA5=0.29|RA6=0.34|RA7=0.34|RRT=0|IMP=0|IIH=2.60|INR=2|INC=3|ILN=113|IVP=0|"
    "IVL=1|INT=6|HIU=0|HPO=0|MJA=100.00|MAP=100.00|MAS=0|MQS=240.00|MTS=18.00|MD1=0.00|MP1=1747.79";

// An update gives the row its design's device count, the plenum following,
// even over pieces set apart from the design (as the row dialog sets them);
// a design without a device count leaves the row its pieces. The status bar
// tells a count the update changed, from and to, and nothing of a count
// that stayed.
TEST_F(CommitTest, AnUpdatesPiecesFollowTheDesignsDeviceCountAndARowWithoutADesignKeepsItsOwn)
{
    HWND bar = app_statusbar();
    ASSERT_NE(bar, nullptr);
    addAndLoad();
    const auto setPieces = [](int16_t pieces, const char* design) {
        psel_rowbuf main;
        ord_row_copy(main.get(), &row(0));
        main->quantity = pieces;
        if (design)
            ord_row_set_partext(main.get(), design);
        ord_update_row(ord_document(), main.get());
        ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    };
    const std::string code = row(0).code[0];
    const std::wstring updated = L"Updated in project: P1.1 " + std::wstring(code.begin(), code.end());

    ASSERT_NO_FATAL_FAILURE(setPieces(5, nullptr));
    ASSERT_EQ(+psel_config_state().block.layout.nsupply, 0) << "the row holds no design";
    ASSERT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(row(0).quantity, 5) << "a row without a design";
    EXPECT_EQ(row(1).quantity, 5);
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)), updated);

    ASSERT_NO_FATAL_FAILURE(setPieces(5, kSixDevices));
    ASSERT_EQ(+psel_config_state().block.layout.nsupply, 6) << "the design the row holds";
    ASSERT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(row(0).quantity, 6) << "the design's count over the pieces set apart";
    EXPECT_EQ(row(1).quantity, 6) << "the plenum follows";
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)), updated + L"; pieces changed from 5 to 6");

    ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    ASSERT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(row(0).quantity, 6);
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)), updated) << "the count stayed";

    psel_config_state().block.layout.nsupply = 8;
    ASSERT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(row(0).quantity, 8) << "the design's new count";
    EXPECT_EQ(row(1).quantity, 8);
    EXPECT_EQ(std::wstring(sbar_part_text(bar, 4)), updated + L"; pieces changed from 6 to 8");
}

TEST_F(CommitTest, APlenumThatDoesNotFitIsAskedAboutOkAddsTheRowAloneCancelNothing)
{
    show("MIJ");
    withSub("NAQ");
    std::vector<tavtest::ModalSeen> seen = click(PSEL_ADD_ID, {IDOK});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"Suitable plenum is not found"), std::wstring::npos);
    ASSERT_EQ(rows(), 1) << dump();
    EXPECT_EQ(row(0).nsub, 0);

    ord_new(ord_document());
    const std::string before = dump();
    seen = click(PSEL_ADD_ID, {IDCANCEL});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(dump(), before) << "Cancel removes the new row again";
}

TEST_F(CommitTest, ARowLoadedAndUpdatedUnchangedStaysTheSame)
{
    addAndLoad();
    EXPECT_STREQ(psel_config_state().editproduct, "MIJ");
    EXPECT_EQ(psel_config_state().editrowid, row(0).id);
    EXPECT_STREQ(psel_config_state().block.subproductcode, psel_config_state().sub.basecode);
    const std::string before = dump();
    EXPECT_TRUE(click(PSEL_UPDATE_ID).empty());
    EXPECT_EQ(dump(), before);
}

TEST_F(CommitTest, UpdatingToAnotherProductAsksAndCancelLeavesTheDocument)
{
    addAndLoad();
    const std::string before = dump();
    show("JEN");
    const std::vector<tavtest::ModalSeen> seen = click(PSEL_UPDATE_ID, {IDCANCEL});
    ASSERT_GE(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"Product has been changed to different product"), std::wstring::npos);
    EXPECT_EQ(dump(), before);
}

TEST_F(CommitTest, RemovingThePlenumOnUpdateAsksCancelRestoresOkDeletesIt)
{
    addAndLoad();
    const std::string before = dump();
    qpcexe_reset(&psel_config_state().sub);
    std::vector<tavtest::ModalSeen> seen = click(PSEL_UPDATE_ID, {IDCANCEL});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"Original plenum will be removed"), std::wstring::npos);
    EXPECT_EQ(dump(), before);

    seen = click(PSEL_UPDATE_ID, {IDOK});
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(rows(), 1) << dump();
    EXPECT_EQ(row(0).nsub, 0);
}

TEST_F(CommitTest, AnUpdatedPlenumThatNoLongerFitsIsRemovedOnOk)
{
    addAndLoad();
    withSub("NAQ");
    const std::vector<tavtest::ModalSeen> seen = click(PSEL_UPDATE_ID, {IDOK});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"Plenum is not suitable"), std::wstring::npos);
    ASSERT_EQ(rows(), 1) << dump();
    EXPECT_EQ(row(0).nsub, 0);
}

TEST_F(CommitTest, TheSubRowCheckListsOnlyTheCodeThatNoLongerFits)
{
    addAndLoad();
    // A second sub-product row MIJ has no link to.
    psel_rowbuf other;
    std::strcpy(other->code[0], "NAQ-160");
    psel_rowbuf main;
    hangOnTheFirstRow(other.get(), main.get());

    tavtest::ModalUiHarness harness({IDCANCEL});
    // The default button is drawn as such (its style) and has the focus.
    LONG_PTR okStyle = 0, cancelStyle = 0;
    int focused = 0;
    harness.setOnShow([&](HWND box) {
        okStyle = GetWindowLongPtrW(GetDlgItem(box, IDOK), GWL_STYLE) & BS_TYPEMASK;
        cancelStyle = GetWindowLongPtrW(GetDlgItem(box, IDCANCEL), GWL_STYLE) & BS_TYPEMASK;
        focused = GetDlgCtrlID(GetFocus());
    });
    EXPECT_EQ(psel_check_sub_rows(wnd_, ord_document(), main.get(), 0), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(cancelStyle, BS_DEFPUSHBUTTON) << "keeping the rows is the default, not deleting them";
    EXPECT_EQ(okStyle, BS_PUSHBUTTON);
    EXPECT_EQ(focused, IDCANCEL);
    const std::wstring text = harness.seen()[0].text;
    EXPECT_NE(text.find(L"NAQ-160"), std::wstring::npos);
    EXPECT_EQ(text.find(L"NUK"), std::wstring::npos) << "the plenum still fits";
    EXPECT_EQ(psel_check_sub_rows(wnd_, ord_document(), main.get(), other->id), 0) << "the row to skip";

    main->quantity = 2;
    EXPECT_EQ(psel_update_sub_rows(wnd_, ord_document(), main.get(), 1), 0);
    ASSERT_EQ(rows(), 2) << dump();
    EXPECT_EQ(row(1).quantity, 2) << "the plenum follows the main row's quantity";
    ASSERT_EQ(row(0).nsub, 1);
    EXPECT_EQ(row(0).sub[0], row(1).id);
}

// A spare part hangs on its beam as a free row: the check has no product
// of its own to hold against the beam (its code read as a product code
// would name the beam itself), so it asks nothing, and the update keeps its
// code and plant.
TEST_F(CommitTest, ASparePartSubRowIsNeitherQuestionedNorRecoded)
{
    show("JEN");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    ASSERT_EQ(rows(), 1);
    psel_rowbuf spare;
    spare->kind = ORD_ROW_FREE;
    std::strcpy(spare->code[0], "JEN-NOZZLE");
    std::strcpy(spare->plant, "1110");
    psel_rowbuf main;
    hangOnTheFirstRow(spare.get(), main.get());

    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(psel_check_sub_rows(wnd_, ord_document(), main.get(), 0), 0);
    EXPECT_TRUE(harness.seen().empty()) << (harness.seen().empty() ? "" : pseltest::narrow(harness.seen()[0].text));
    EXPECT_EQ(psel_update_sub_rows(wnd_, ord_document(), main.get(), 1), 0);
    ASSERT_EQ(rows(), 2) << dump();
    EXPECT_STREQ(row(1).code[0], "JEN-NOZZLE");
    EXPECT_STREQ(row(1).code[1], "");
    EXPECT_STREQ(row(1).plant, "1110");
    ASSERT_EQ(row(0).nsub, 1);
    EXPECT_EQ(row(0).sub[0], row(1).id);
}

// One sub-product row held against its owner, as the order row dialog does.
TEST_F(CommitTest, ASubRowIsCheckedAgainstItsOwnerAndItsLinkedParametersFound)
{
    addAndLoad();
    char text[100] = "x";
    EXPECT_EQ(psel_sub_check_text(wnd_, &row(0), &row(1), text, sizeof text), 1) << "the plenum fits";
    EXPECT_STREQ(text, "");
    int linked[QPC_MAX_LINKED_PARAMS] = {};
    const int n = psel_sub_linked_params(wnd_, &row(0), &row(1), linked, QPC_MAX_LINKED_PARAMS);
    EXPECT_GT(n, 0) << "MIJ's link rule sets the plenum's parameters";
    EXPECT_EQ(psel_sub_linked_params(wnd_, &row(0), &row(1), linked, 0), 0) << "no room for indexes";

    psel_rowbuf other;
    std::strcpy(other->code[0], "NAQ-160");
    other->quantity = 1;
    EXPECT_EQ(psel_sub_check_text(wnd_, &row(0), other.get(), text, sizeof text), 0) << "MIJ has no link to NAQ";
    EXPECT_EQ(psel_sub_linked_params(wnd_, &row(0), other.get(), linked, QPC_MAX_LINKED_PARAMS), 0);

    psel_rowbuf unknown;
    std::strcpy(unknown->code[0], "NOSUCH-1");
    EXPECT_EQ(psel_sub_check_text(wnd_, unknown.get(), &row(1), text, sizeof text), 1)
        << "an owner whose product cannot be read gives nothing to hold the row against";
    EXPECT_EQ(psel_sub_linked_params(wnd_, unknown.get(), &row(1), linked, QPC_MAX_LINKED_PARAMS), 0);
}

TEST_F(CommitTest, ZtYesMakesANewRowAnEtoRowWithItsDescriptionMode)
{
    struct Case {
        const char* zt;  // null: no such parameter
        int16_t stored;  // the row's level before the update, -1: a new row
        int16_t level;
        int16_t mode;
    };
    const Case cases[] = {
        {"Y", -1, 1, 4}, {"N", -1, 0, 0}, {nullptr, -1, 0, 0}, {"Y", 2, 2, 7}, {"Y", 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.zt ? c.zt : "none") << " " << c.stored);
        ord_new(ord_document());
        show("MIJ");
        int button = PSEL_ADD_ID;
        if (c.stored >= 0) {
            ASSERT_TRUE(click(PSEL_ADD_ID).empty());
            row(0).etolevel = c.stored;
            row(0).desctextmode = 7;
            ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
            button = PSEL_UPDATE_ID;
        }
        if (c.zt) {
            ASSERT_GE(qfncparams_add_smbv(&psel_config_state().config.params, "ZT", c.zt), 0);
        }
        ASSERT_TRUE(click(button).empty());
        ASSERT_EQ(rows(), 1) << dump();
        EXPECT_EQ(row(0).etolevel, c.level);
        EXPECT_EQ(row(0).desctextmode, c.mode);
    }
}

// The special colour the panel holds (chosen in dialog 235 or 237) is
// written into the row on add and taken back when the row is loaded.
TEST_F(CommitTest, TheSpecialColourGoesToTheRowAndBack)
{
    show("MIJ");
    std::strcpy(psel_config_state().colour, "RAL9006");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    ASSERT_EQ(rows(), 1) << dump();
    EXPECT_STREQ(row(0).colour, "RAL9006");
    psel_config_state().colour[0] = '\0';
    ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    EXPECT_STREQ(psel_config_state().colour, "RAL9006");
}

TEST_F(CommitTest, LoadingARowReleasesTheMethodPage)
{
    addAndLoad();
    tavtest::TempDir program;
    ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_draw.dll").c_str(), program.file(L"TAVDRAW.DLL").c_str(),
                          FALSE));
    const std::string saved = app_settings().programfolder;
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(program.path()).c_str());
    SetEnvironmentVariableA("TAV_STUB_RESULT", "0");
    SetEnvironmentVariableA("TAV_STUB_PICTURES", "1 100 50");
    mlib_methodtype method = {};
    method.number = 100;
    std::strcpy(method.library, "TAVDRAW");
    auto block = std::make_unique<ombr_methoddatatype>();
    methodpage().run(&method, block.get());
    SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
    SetEnvironmentVariableA("TAV_STUB_PICTURES", nullptr);
    EXPECT_TRUE(methodpage().write()) << "the run is current";
    ASSERT_EQ(psel_config_from_row(&row(0), ord_document()->curpos, 0), 0);
    EXPECT_FALSE(methodpage().write()) << "loading the row released it";
    mlib_free_all();
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved.c_str());
}

TEST_F(CommitTest, ThePositionHeadingNamesTheCurrentPosition)
{
    show("MIJ");
    withSub("NUK");
    ASSERT_TRUE(click(PSEL_ADD_ID).empty());
    std::strcpy(ord_document()->cur.name, "Office");
    struct Case {
        int32_t index;
        int flag;
        int result;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, 0, L"P1: Office"}, {2, 0, 0, L"P1: Office"}, {3, 0, -1, L"kept"},
        {-1, 0, -1, L"kept"},     {0, 1, -1, L"kept"},
    };
    for (const Case& c : cases) {
        wchar_t text[64] = L"kept";
        EXPECT_EQ(psel_pos_heading(wnd_, c.index, c.flag, text, 64), c.result) << c.index << " " << c.flag;
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(CommitTest, ARowWithoutAProductCodeIsNotLoaded)
{
    psel_rowbuf empty;
    EXPECT_EQ(psel_config_from_row(empty.get(), 0, 0), -1);
    EXPECT_EQ(psel_config_state().editrowid, 0);
    std::strcpy(empty->code[0], "NOSUCH-1");
    EXPECT_EQ(psel_config_from_row(empty.get(), 0, 0), -1);
}

TEST(RowToProductCodes, CodesAndPlantGoIntoTheConfiguration)
{
    psel_rowbuf row;
    std::strcpy(row->code[0], "COLOUR SETUP");
    std::strcpy(row->code[1], "RAL9010");
    std::strcpy(row->code[2], "ignored");
    std::strcpy(row->plant, "11102222");
    psel_configbuf config;
    std::strcpy(config->ext2, "kept");
    config->product.att1127 = 5;
    psel_row_to_product_codes(config.get(), row.get());
    EXPECT_STREQ(config->basecode, "COLOUR SETUP");
    EXPECT_STREQ(config->ext1, "RAL9010");
    EXPECT_STREQ(config->ext2, "kept");
    EXPECT_STREQ(config->product.att1599, "11102222");
    EXPECT_EQ(config->product.att1127, 0);
    EXPECT_EQ(config->product.nreferences, 1);
}

TEST(ModelCache, TheProductAndAnUnsetDateAreFilledIn)
{
    struct Case {
        const char* product;
        gwdate date;
        const char* code;
        const char* expected;
        bool today;
    };
    const Case cases[] = {
        {"", {}, "MIJ-125", "MIJ-125", true},
        {"JEN-125", {1, 2, 2020}, "MIJ-125", "MIJ-125", false},
        {"MIJ-125", {1, 2, 2020}, "MIJ-125", "MIJ-125", false},
    };
    for (const Case& c : cases) {
        qa_drawingdata drawing = {};
        std::strcpy(drawing.ppr, c.product);
        drawing.pda = c.date;
        psel_model_cache_set(&drawing, c.code);
        EXPECT_STREQ(drawing.ppr, c.expected);
        gwdate today;
        gwdate_today(&today);
        EXPECT_EQ(gwdate_cmp(&drawing.pda, c.today ? &today : &c.date), 0) << c.product;
    }
}

} // namespace
