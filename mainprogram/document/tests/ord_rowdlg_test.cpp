// The order row dialog (231) over the sample catalogue, answered by the
// modal harness; the colour filter of the accessories dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_paramdlg.h"
#include "ord_row.h"
#include "ord_rowdlg.h"
#include "psel_catalog.h"
#include "selection/qpcexe_fill.h"
#include "tav_test_support.h"
#include "varbuf/qa_varbuf.h"
#include "window_image.h"

namespace {

TEST(OrdColourAvailable, CodeAgainstTheColoursCodeList)
{
    struct Case {
        const char* code;
        const char* list;
        int available;
    };
    const Case cases[] = {
        {"", "TCB,JEN", 1},          {nullptr, "TCB", 1},     {"TCB", "", 1},
        {"TCB", "   ", 1},           {"tcb", "JEN, TCB", 1},  {"TCB", "JEN,MOZ", 0},
        {"LONGCODE", "LONGCODEX", 1}, {"LONGCODEX", "LONGCODEX", 0}, {"MOZ", "J E N,M O Z", 1},
        {"JE", "JEN", 0},
    };
    for (const Case& c : cases) {
        duv_colortype colour{};
        std::strcpy(colour.key, "RAL9010");
        std::strcpy(colour.att2536, c.list);
        EXPECT_EQ(ord_colour_available(c.code, &colour), c.available) << (c.code ? c.code : "null") << " in " << c.list;
    }
}

int16_t moduleState(const ord_rowtype& row)
{
    int16_t mst = -1;
    if (row.partext)
        qa_varbuf_find_sho(row.partext, "MST", &mst);
    return mst;
}

// The program's document with one position, the sample catalogue open.
class OrdRowDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = narrowOf(tavtest::binPath()) + "\\data\\";
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        static bool initialised = false;
        if (!initialised) {
            ord_init(ord_document());
            initialised = true;
        }
        doc_ = ord_document();
        ord_new(doc_);
        ord_row_init(&row_);
    }
    void TearDown() override
    {
        ord_row_release(&row_);
        ord_new(doc_);
        duv_close();
    }
    static std::string narrowOf(const std::wstring& w) { return std::string(w.begin(), w.end()); }
    // A product row whose code parts are those the configuration makes of
    // them, so that an unchanged dialog changes no code.
    void productRow(const char* code, const char* partext)
    {
        qpcexetype c;
        qpcexe_init(&c);
        ASSERT_EQ(qpcexe_read_product(nullptr, &c, code, psel_catalog_language()), 0);
        qpcexe_preselected(&c, code, "", "", "", nullptr);
        qpcexe_check_active_params(nullptr, &c, 0);
        const char* parts[4] = {c.basecode, c.ext1, c.ext2, c.ext3};
        for (int i = 0; i < 4; ++i)
            std::strcpy(row_.code[i], parts[i]);
        qpcexe_release(&c);
        row_.quantity = 2;
        row_.price.listprice = 200;
        ord_row_set_partext(&row_, partext);
    }
    // Runs the dialog with each refused text pasted over the pieces field in
    // turn (pressing OK), then the final text, and the final answer. A paste
    // goes through the field's own length limit, as the user's does.
    int run(std::initializer_list<const wchar_t*> refused, const wchar_t* pieces, int answer, int* refusals)
    {
        // The refusal boxes are answered first, the dialog itself last.
        std::vector<int> answers(refused.size(), IDOK);
        answers.push_back(answer);
        tavtest::ModalUiHarness harness(answers);
        *refusals = 0;
        harness.setOnShow([&](HWND dlg) {
            if (GetDlgItem(dlg, 131) == nullptr)
                return;
            const auto paste = [dlg](const wchar_t* value) {
                SendDlgItemMessageW(dlg, 131, EM_SETSEL, 0, -1);
                SendDlgItemMessageW(dlg, 131, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(value));
            };
            for (const wchar_t* value : refused) {
                paste(value);
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
                *refusals += IsWindow(dlg) ? 1 : 0;
            }
            if (pieces)
                paste(pieces);
        });
        int32_t pos = 0;
        const int rc = ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 0, nullptr, 0);
        seen_ = harness.seen();
        return rc;
    }

    ord_documenttype* doc_ = nullptr;
    ord_rowtype row_;
    std::vector<tavtest::ModalSeen> seen_;
};

TEST_F(OrdRowDialogTest, OkWithoutChangesLeavesTheModuleState)
{
    productRow("MOZ/A-160(R4)", "BNB=1|MST=4");
    const std::string code = row_.code[0];
    int refusals = 0;
    ASSERT_EQ(run({}, nullptr, IDOK, &refusals), 0);
    EXPECT_EQ(moduleState(row_), 4);
    EXPECT_EQ(row_.quantity, 2);
    EXPECT_EQ(row_.code[0], code);
    ASSERT_FALSE(seen_.empty());
    EXPECT_NE(seen_[0].text.find(L"P1.1"), std::wstring::npos) << "the position and row shown";
    EXPECT_NE(seen_[0].text.find(L"MOZ"), std::wstring::npos) << "the base code shown";
}

// A count is taken whole however it is written, or refused with the
// field's name and range: never the part of a paste the field would hold.
TEST_F(OrdRowDialogTest, NewPiecesAreCheckedRecomputeThePricesAndSetModuleBitOne)
{
    productRow("MOZ/A-160(R4)", "BNB=1|MST=4");
    int refusals = 0;
    const std::initializer_list<const wchar_t*> refused = {L"0", L"10000", L"12345", L"0x10", L"\x01\x02", L"4,0"};
    ASSERT_EQ(run(refused, L"0000000000000000000000000004", IDOK, &refusals), 0);
    EXPECT_EQ(refusals, static_cast<int>(refused.size())) << "each refused count keeps the dialog open";
    ASSERT_EQ(seen_.size(), refused.size() + 1) << "a box for each refusal, then the dialog";
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(seen_[i].text, L"Pieces: 1 ... 9999 !") << std::data(refused)[i];
    EXPECT_EQ(row_.quantity, 4);
    EXPECT_EQ(moduleState(row_), 5);
    EXPECT_EQ(row_.price.listprice, 0.0) << "the prices were reset for the new pieces";
}

// No two controls of the dialog cover each other: the "Accessories..." button
// stands below the fourth parameter's combo box (MIW's Height) and inside its
// group; a group box only holds controls.
TEST_F(OrdRowDialogTest, NoControlCoversAnother)
{
    productRow("MIW/N-1000-500-400", "");
    struct Control {
        int id;
        RECT box;
        bool group;
    };
    std::vector<Control> controls;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        if (GetDlgItem(dlg, 131) == nullptr)
            return;
        for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            Control c{GetDlgCtrlID(child), {}, (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX};
            wchar_t cls[32] = L"";
            GetClassNameW(child, cls, 32);
            c.group = c.group && lstrcmpiW(cls, L"Button") == 0;
            GetWindowRect(child, &c.box);
            controls.push_back(c);
        }
    });
    int32_t pos = 0;
    ASSERT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 0, nullptr, 0), -1);
    ASSERT_GT(controls.size(), 20u);
    for (size_t a = 0; a < controls.size(); ++a) {
        for (size_t b = a + 1; b < controls.size(); ++b) {
            const Control& x = controls[a];
            const Control& y = controls[b];
            RECT both{};
            if (!IntersectRect(&both, &x.box, &y.box))
                continue;
            // A control inside a group box lies wholly within it.
            if (x.group != y.group) {
                const Control& group = x.group ? x : y;
                const Control& inner = x.group ? y : x;
                EXPECT_TRUE(EqualRect(&both, &inner.box))
                    << "control " << inner.id << " juts out of group box " << group.id;
                continue;
            }
            ADD_FAILURE() << "controls " << x.id << " and " << y.id << " overlap by " << (both.right - both.left)
                          << " x " << (both.bottom - both.top) << " px";
        }
    }
}

TEST_F(OrdRowDialogTest, CancelLeavesTheRow)
{
    productRow("MOZ/A-160(R4)", "MST=0");
    int refusals = 0;
    EXPECT_EQ(run({}, L"7", IDCANCEL, &refusals), -1);
    EXPECT_EQ(row_.quantity, 2);
    EXPECT_EQ(moduleState(row_), 0);
    EXPECT_EQ(row_.price.listprice, 200.0);
}

// Each refusal in the language chosen: English without the language
// database, Finnish with it.
TEST_F(OrdRowDialogTest, RefusalsBeforeTheDialogOpens)
{
    struct Case {
        const char* name;
        const char* code;
        int16_t locked;
        int32_t pos;
        const wchar_t* message;
        const char* language;
    };
    const Case cases[] = {
        {"unknown product", "NOSUCH-100", 0, 0, L"Cannot find productdata", nullptr},
        {"locked document", "MOZ", 1, 0, L"Functionality is locked in this document", nullptr},
        {"bad position", "MOZ", 0, 3, L"Invalid position", nullptr},
        {"unknown product", "NOSUCH-100", 0, 0, L"Tuotetietoja ei l\u00f6ydy", "SUOMI"},
        {"locked document", "MOZ", 1, 0, L"Toiminto on lukittu t\u00e4ss\u00e4 dokumentissa", "SUOMI"},
        {"bad position", "MOZ", 0, 3, L"Virheellinen positio", "SUOMI"},
    };
    const std::string data = narrowOf(tavtest::binPath()) + "\\data\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.language ? " in Finnish" : ""));
        if (c.language) {
            ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
            qlg_set_language(c.language);
        }
        std::strcpy(row_.code[0], c.code);
        row_.quantity = 2;
        doc_->settings.locked = c.locked;
        tavtest::ModalUiHarness harness;
        int32_t pos = c.pos;
        EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
        ASSERT_EQ(harness.seen().size(), 1u) << "the message only, no dialog";
        EXPECT_EQ(harness.seen()[0].text, c.message);
        EXPECT_STREQ(row_.code[0], c.code);
        EXPECT_EQ(pos, c.pos);
        doc_->settings.locked = 0;
        if (c.language) {
            qlg_set_language("ENGLISH_BR");
            qlg_release();
        }
    }
}

// A sub-product row under an owner row of the current position: OK on
// dialog 231 checks the sub-product against its owner's product.
TEST_F(OrdRowDialogTest, ASubProductTheOwnerRefusesKeepsTheDialogOpen)
{
    struct Case {
        const char* sub;
        bool refused;
    };
    const Case cases[] = {{"NAQ-160", true}, {"NUK-125-600(R4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        ord_new(doc_);
        ord_rowtype owner;
        ord_row_init(&owner);
        productRow("MIJ/S-125-600(R4", "");
        ord_row_copy(&owner, &row_);
        owner.id = ord_new_row_id(doc_);
        ord_row_release(&row_);
        ord_row_init(&row_);
        productRow(c.sub, "");
        row_.id = ord_new_row_id(doc_);
        row_.parent = owner.id;
        owner.nsub = 1;
        owner.sub[0] = row_.id;
        ASSERT_GE(ord_cur_insert_row(doc_, 0, &owner), 0);
        ASSERT_GE(ord_cur_insert_row(doc_, 1, &row_), 0);
        ord_row_release(&owner);

        // OK is pressed while the dialog shows; a refusal keeps it open for
        // the harness's Cancel.
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        harness.setOnShow([&](HWND dlg) {
            if (GetDlgItem(dlg, 131) != nullptr)
                SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        int32_t pos = 0;
        const int rc = ord_row_dialog(nullptr, &pos, 1, doc_, &row_, 0, 0, nullptr, 0);
        std::wstring boxes;
        for (const tavtest::ModalSeen& seen : harness.seen())
            if (seen.text.find(L"Pos.row:") == std::wstring::npos)
                boxes += seen.text + L"\n";
        if (c.refused) {
            EXPECT_EQ(rc, -1) << "cancelled after the refusal";
            EXPECT_EQ(boxes.find(L"Parameter does not match to owner product\r\n"), 0u)
                << std::string(boxes.begin(), boxes.end());
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(boxes, L"");
        }
    }
}

} // namespace

namespace {

// The parameter lines of the dialog: only the lines of MOZ's code
// parameters (fewer than four), each titled, are shown with their label,
// drop-down and value button.
TEST_F(OrdRowDialogTest, OnlyTheLinesOfTheProductsParametersAreShown)
{
    productRow("MOZ/A-160(R4)", "MST=0");
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::vector<bool> shown;
    std::vector<std::wstring> titles;
    harness.setOnShow([&](HWND dlg) {
        for (int i = 0; i < 4; ++i) {
            wchar_t title[100] = L"";
            GetDlgItemTextW(dlg, 151 + i, title, 100);
            titles.push_back(title);
            for (int id : {151 + i, 201 + i, 211 + i})
                shown.push_back((GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0);
        }
    });
    int32_t pos = 0;
    EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
    ASSERT_EQ(shown.size(), 12u);
    int used = 0;
    for (int i = 0; i < 4; ++i) {
        const bool titled = !titles[i].empty();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(shown[i * 3 + k], titled) << "line " << i << " item " << k;
        used += titled ? 1 : 0;
    }
    EXPECT_GT(used, 0);
    EXPECT_LT(used, 4);
}

// A parameter's name longer than its label's width wraps onto a second
// line that the label shows ("Duct connection diameter", in Finnish
// "Kanavaliitännän halkaisija"), instead of being cut after its first word.
TEST_F(OrdRowDialogTest, ParameterNamesAreShownWhole)
{
    productRow("MOZ/A-160(R4)", "MST=0");
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::vector<std::wstring> cut;
    int wrapped = 0;
    harness.setOnShow([&](HWND dlg) {
        for (int id = 151; id <= 154; ++id) {
            HWND label = GetDlgItem(dlg, id);
            wchar_t title[100] = L"";
            GetWindowTextW(label, title, 100);
            if (!title[0] || !IsWindowVisible(label))
                continue;
            RECT box{};
            GetClientRect(label, &box);
            HDC dc = GetDC(label);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
            RECT need = {0, 0, box.right, 0};
            DrawTextW(dc, title, -1, &need, DT_CALCRECT | DT_WORDBREAK);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            if (need.bottom > box.bottom || need.right > box.right)
                cut.push_back(title);
            if (need.bottom > metrics.tmHeight)
                ++wrapped;
        }
    });
    int32_t pos = 0;
    EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
    EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? std::string() : std::string(cut[0].begin(), cut[0].end()));
    EXPECT_GT(wrapped, 0) << "no name of the product needs a second line";
}

TEST_F(OrdRowDialogTest, Picture)
{
    productRow("MOZ/A-160(R4)", "MST=0");
    tavtest::ModalUiHarness harness({IDCANCEL});
    std::string diff = "not shown";
    harness.setOnShow([&](HWND dlg) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The client area only: the caption's text depends on what ran before.
        diff = tavtest::compareWithGolden(tavtest::captureClient(dlg),
                                          L"mainprogram/document/tests/data/rowdlg_231.png", 40, 0.01);
    });
    int32_t pos = 0;
    EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
    EXPECT_EQ(diff, "");
}

} // namespace

namespace {

TEST_F(OrdRowDialogTest, ASubProductOfAnExistingOwnerKeepsItsPiecesAndNamesTheOwner)
{
    ord_rowtype owner;
    ord_row_init(&owner);
    // An owner whose product the catalogue does not hold gives nothing to
    // hold the sub-product against, so only pieces and owner are at stake.
    std::strcpy(owner.code[0], "XOWNER/A-160");
    owner.quantity = 3;
    owner.id = ord_new_row_id(doc_);
    ASSERT_EQ(ord_cur_append_row(doc_, &owner), 0);
    productRow("MOZ/A-160(R4)", "MST=0");
    row_.id = ord_new_row_id(doc_);
    row_.parent = owner.id;
    ord_row_release(&owner);
    for (int16_t automatic : {0, 12}) {
        SCOPED_TRACE(automatic);
        row_.autosubkind = automatic;
        bool piecesEnabled = true;
        std::wstring connected;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) {
            piecesEnabled = IsWindowEnabled(GetDlgItem(dlg, 131)) != FALSE;
            wchar_t text[64] = L"";
            GetDlgItemTextW(dlg, 123, text, 64);
            connected = text;
            SetDlgItemTextW(dlg, 131, L"5");
        });
        int32_t pos = 0;
        ASSERT_EQ(ord_row_dialog(nullptr, &pos, 1, doc_, &row_, 0, 0, nullptr, 0), 0);
        EXPECT_EQ(piecesEnabled, automatic != 0);
        EXPECT_EQ(connected, L"P1.1");
        EXPECT_EQ(row_.quantity, automatic ? 5 : 2);
        EXPECT_EQ(row_.autosubkind, automatic ? 13 : 0) << "an automatic sub-product whose pieces changed";
    }
}

} // namespace

namespace {

// A two-digit module state takes the new bit whole when the pieces change.
TEST_F(OrdRowDialogTest, NewPiecesSetBitOneInATwoDigitModuleState)
{
    productRow("MOZ/A-160(R4)", "BNB=1|MST=12");
    int refusals = 0;
    ASSERT_EQ(run({}, L"3", IDOK, &refusals), 0);
    EXPECT_EQ(moduleState(row_), 13);
    EXPECT_STREQ(row_.partext, "BNB=1|MST=13");
}

// The product read for the dialog gives the row its field 1518 and its
// second-description flag (the sample's products carry neither), and a
// colour stays only while the product's CO parameter asks for one (none of
// the sample's products has CO): OK empties it, Cancel keeps the row.
TEST_F(OrdRowDialogTest, TheProductGivesTheRowIts1518AndDescriptionFlagAndItsColourRule)
{
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        ord_row_release(&row_);
        ord_row_init(&row_);
        productRow("MOZ/A-160(R4)", "MST=0");
        std::strcpy(row_.colour, "RAL9010");
        std::strcpy(row_.t1518, "ZZ");
        row_.seconddescflag = 1;
        int refusals = 0;
        ASSERT_EQ(run({}, nullptr, answer, &refusals), answer == IDOK ? 0 : -1);
        EXPECT_STREQ(row_.colour, answer == IDOK ? "" : "RAL9010");
        EXPECT_STREQ(row_.t1518, answer == IDOK ? "" : "ZZ");
        EXPECT_EQ(row_.seconddescflag, answer == IDOK ? 0 : 1);
        EXPECT_EQ(moduleState(row_), 0) << "no code part or piece changed";
    }
}

// The "..." button of a parameter line opens the value dialog on the
// row's own value of that parameter, with the parameter's range.
TEST_F(OrdRowDialogTest, AParametersValueDialogStartsFromTheRowsValue)
{
    struct Case {
        int line;
        const wchar_t* value;
        const wchar_t* range;
    };
    const Case cases[] = {{0, L"600", L"200,300,400...,1200"}, {1, L"300", L"100,200,300...,600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ord_row_release(&row_);
        ord_row_init(&row_);
        productRow("QUM-600-300", "MST=0");
        // The value dialog closes first (inside the row dialog's command),
        // then the row dialog.
        tavtest::ModalUiHarness harness({IDCANCEL, IDCANCEL});
        std::wstring shown, range;
        harness.setOnShow([&](HWND dlg) {
            wchar_t text[100] = L"";
            if (GetDlgItem(dlg, 131) != nullptr) {
                SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(211 + c.line, BN_CLICKED), 0);
            } else if (GetDlgItem(dlg, 101) != nullptr && GetDlgItem(dlg, 99) != nullptr) {
                GetDlgItemTextW(dlg, 101, text, 100);
                shown = text;
                GetDlgItemTextW(dlg, 99, text, 100);
                range = text;
            }
        });
        int32_t pos = 0;
        EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
        EXPECT_EQ(range, c.range);
        EXPECT_EQ(shown, c.value);
    }
}

// A value the dialog cannot take, or a number followed by more, is refused
// with the field's name and the range as the dialog shows it; the value
// given stays.
TEST(OrdParamValueDialog, ARefusalNamesTheFieldAndTheRangeTheDialogShows)
{
    const wchar_t* refused[] = {L"abc", L"", L"-5", L"150", L"1300", L"99999", L"600.0.5", L"600 7"};
    std::vector<int> answers(std::size(refused), IDOK);
    answers.push_back(IDCANCEL);
    tavtest::ModalUiHarness harness(answers);
    int stillOpen = 0;
    harness.setOnShow([&](HWND dlg) {
        if (GetDlgItem(dlg, 99) == nullptr || GetDlgItem(dlg, 101) == nullptr)
            return;
        for (const wchar_t* text : refused) {
            SetDlgItemTextW(dlg, 101, text);
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            stillOpen += IsWindow(dlg) ? 1 : 0;
        }
    });
    double value = 600;
    EXPECT_EQ(ord_param_value_dlg(nullptr, {200, 1200, 100}, &value), -1);
    EXPECT_EQ(value, 600.0);
    EXPECT_EQ(stillOpen, static_cast<int>(std::size(refused)));
    const std::vector<tavtest::ModalSeen>& seen = harness.seen();
    ASSERT_EQ(seen.size(), std::size(refused) + 1);
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(seen[i].text, L"Value: 200 ... 1200 !")
            << "typed " << std::string(refused[i], refused[i] + wcslen(refused[i]));
}

} // namespace

namespace {

// "Accessories..." opens the dialog of a product's extended parameters and
// accessories, so it is offered when the product has either: MIW's filter
// and supply options and QIW's grille set are extended parameters only,
// MOZ has both; QEJ has neither.
TEST_F(OrdRowDialogTest, AccessoriesAreOfferedForExtendedParametersOrAccessories)
{
    const struct {
        const char* code;
        bool offered;
    } cases[] = {
        {"MOZ/A-160(R4)", true},
        {"MIW/N-1000-500-400-500", true},
        {"QIW-1500-300", true},
        {"QEJ-160", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ord_row_release(&row_);
        ord_row_init(&row_);
        productRow(c.code, "MST=0");
        tavtest::ModalUiHarness harness({IDCANCEL});
        bool offered = !c.offered;
        harness.setOnShow([&](HWND dlg) { offered = IsWindowEnabled(GetDlgItem(dlg, 301)) != FALSE; });
        int32_t pos = 0;
        EXPECT_EQ(ord_row_dialog(nullptr, &pos, 0, doc_, &row_, 0, 1, nullptr, 0), -1);
        EXPECT_EQ(offered, c.offered);
    }
}

} // namespace
