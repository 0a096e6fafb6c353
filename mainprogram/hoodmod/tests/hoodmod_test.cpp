// Hood modulation: the split of the total length, the end types of the
// module codes, the module codes read from the sample catalogue, the rows
// of the new position, the drawing's popup and dialog 510 under Xvfb with a
// top-view model built for the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "downloads/qa_netsettings.h"
#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_query.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/view/qd_view_extents.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "hoodmod.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "psel_test_support.h"
#include "qmd_builder.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

// Gives a state like the one the dialog prepares, but with count 0 and no model or end types.
// Tests that need modules call hoodmod_split or set count themselves.
std::unique_ptr<hoodmod_statetype> state(int length, int width, int height, int sides)
{
    auto s = std::make_unique<hoodmod_statetype>();
    std::snprintf(s->productid, sizeof s->productid, "MIW");
    s->length = static_cast<int16_t>(length);
    s->width = static_cast<int16_t>(width);
    s->height = static_cast<int16_t>(height);
    s->sides = static_cast<int16_t>(sides);
    s->installation = static_cast<int16_t>(sides - 1);
    s->shortest = HOODMOD_SHORTEST;
    s->longest = HOODMOD_LONGEST;
    return s;
}

std::vector<int> lengths(const hoodmod_statetype& s, int side)
{
    // Reads just the first count modules, so the result's size also shows how many modules the
    // split made.
    std::vector<int> out;
    for (int j = 0; j < s.count; ++j)
        out.push_back(s.modules[side][j].length);
    return out;
}

// Each case runs the split with a longest module of 3000. For 7000 that means three modules: 7000
// / 3 rounds to a standard of 2500, and the special one gets 2000. The wider standard of 3000
// would leave 1000, further from its neighbours, and is not taken.
TEST(HoodModSplit, ModuleLengthsOfEachSide)
{
    const struct {
        int length, shortest, sides, width;
        std::vector<int> modules;
        int moduleWidth;
    } cases[] = {
        {2500, 1000, 1, 1000, {2500}, 1000},             // within the longest: one module
        {3000, 1000, 1, 1000, {3000}, 1000},
        {7000, 1000, 1, 1000, {2500, 2000, 2500}, 1000}, // the middle one special
        {3001, 1000, 1, 1000, {1500, 1501}, 1000},       // the second special
        {8000, 1000, 1, 1000, {2500, 3000, 2500}, 1000},
        {8200, 1000, 1, 1000, {3000, 2200, 3000}, 1000}, // 2500 would leave 3200: the wider standard
        {6500, 1000, 1, 1000, {2000, 2500, 2000}, 1000},
        {10000, 1000, 1, 1000, {2500, 2500, 2500, 2500}, 1000},
        {7000, 1000, 2, 1200, {2500, 2000, 2500}, 600}, // an island: both sides, half the width
        {15000, 1000, 1, 1000, {3000, 3000, 3000, 3000, 3000}, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        auto s = state(c.length, c.width, 400, c.sides);
        s->shortest = static_cast<int16_t>(c.shortest);
        ASSERT_EQ(hoodmod_split(s.get()), 0);
        EXPECT_EQ(lengths(*s, 0), c.modules);
        int sum = 0;
        for (int l : c.modules)
            sum += l;
        EXPECT_EQ(sum, c.length) << "the modules make up the length";
        // All slots of both sides are visited, not just the used ones, because the split must
        // leave the others zero.
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j < HOODMOD_MAX_MODULES; ++j) {
                const hoodmod_moduletype& m = s->modules[side][j];
                const bool used = side < c.sides && j < s->count;
                EXPECT_EQ(m.width, used ? c.moduleWidth : 0) << side << "/" << j;
                EXPECT_EQ(m.height, used ? 400 : 0) << side << "/" << j;
            }
        if (c.sides == 2) {
            EXPECT_EQ(lengths(*s, 1), c.modules);
        }
    }
}

TEST(HoodModSplit, LengthsItCannotSplit)
{
    // 0 and -5 have no length to divide. 15001 would need a sixth module of at most 3000, one more
    // than the state holds, while 15000 just fits.
    for (int length : {0, -5, 15001, 20000}) {
        auto s = state(length, 1000, 400, 1);
        // Stale values are planted to show that the modules are cleared even when the split fails.
        s->count = 3;
        s->modules[0][0].length = 99;
        EXPECT_EQ(hoodmod_split(s.get()), -1) << length;
        EXPECT_EQ(s->count, 0) << length;
        EXPECT_EQ(s->modules[0][0].length, 0) << length;
    }
}

// The end types in the code texts: the front by the program's rule, the
// back turned half a turn.
TEST(HoodModCodes, EndTypesOfTheFrontAndTheTurnedBack)
{
    // One module has both outer ends. With more, inner ends become C, and the back lists the left
    // end under E2 and the right end under E1.
    const struct {
        int count, sides;
        std::vector<std::string> front, back;
    } cases[] = {
        {1, 1, {"EC=2,E1=L,E2=R"}, {}},
        {1, 2, {"EC=2,E1=L,E2=R"}, {"EC=2,E1=R,E2=L"}},
        {2, 2, {"EC=2,E1=L,E2=C", "EC=2,E1=C,E2=R"}, {"EC=2,E1=C,E2=L", "EC=2,E1=R,E2=C"}},
        {3, 2, {"EC=2,E1=L,E2=C", "EC=2,E1=C,E2=C", "EC=2,E1=C,E2=R"},
         {"EC=2,E1=C,E2=L", "EC=2,E1=C,E2=C", "EC=2,E1=R,E2=C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.sides);
        auto s = state(1000, 1000, 400, c.sides);
        s->count = static_cast<int16_t>(c.count);
        // The first character alone goes into the text: "Left" gives L and "Right" gives R.
        std::snprintf(s->leftend, sizeof s->leftend, "Left");
        std::snprintf(s->rightend, sizeof s->rightend, "Right");
        // Both keys start as X, so an end that was not written would show up in the comparison.
        for (int side = 0; side < c.sides; ++side)
            for (int j = 0; j < c.count; ++j)
                std::snprintf(s->modules[side][j].texts[0], HOODMOD_CODE_SIZE, "EC=2,E1=X,E2=X");
        // Called without hoodmod_module_codes, which would replace these hand-made texts with the
        // catalogue's.
        hoodmod_set_end_types(s.get());
        for (int j = 0; j < c.count; ++j) {
            EXPECT_EQ(s->modules[0][j].texts[0], c.front[j]) << "front " << j;
            if (c.sides == 2) {
                EXPECT_EQ(s->modules[1][j].texts[0], c.back[j]) << "back " << j;
            }
        }
    }
    // The first text holding the key takes the end type; a key in none
    // changes nothing.
    auto s = state(1000, 1000, 400, 1);
    // The first text has no E1, so the second takes the B and the third keeps its X although it
    // holds the key too. No text holds E2, so the right end F appears nowhere.
    s->count = 1;
    std::snprintf(s->leftend, sizeof s->leftend, "B");
    std::snprintf(s->rightend, sizeof s->rightend, "F");
    std::snprintf(s->modules[0][0].texts[0], HOODMOD_CODE_SIZE, "EC=2");
    std::snprintf(s->modules[0][0].texts[1], HOODMOD_CODE_SIZE, "E1=X");
    std::snprintf(s->modules[0][0].texts[2], HOODMOD_CODE_SIZE, "E1=X,AC=5");
    hoodmod_set_end_types(s.get());
    EXPECT_STREQ(s->modules[0][0].texts[0], "EC=2");
    EXPECT_STREQ(s->modules[0][0].texts[1], "E1=B");
    EXPECT_STREQ(s->modules[0][0].texts[2], "E1=X,AC=5");
}

// A top view of one module as the real ones are drawn, from the module's
// start corner along +X and +Y: a box of the module's length and width, its
// height a tenth, placed by its base centre; a small marker box near the
// start corner, which shows which way a module is turned; and a pen.
std::string hoodTopModel()
{
    // The main box is 20 shorter and narrower than the module but centred in it, which leaves a
    // gap of 10 at every edge: a module of 2500 shows a box of 2480. The tests below rely on these
    // numbers. The marker is 100 by 50 with its centre at (100, 50).
    return "rec 00 0\ni32 1204 2019080\n"
           "rec AP 1\ntext 1501 S\ni16 1127 1\ntext 1526 1\n"
           "rec AP 2\ntext 1501 L\nf32 1304 1000\n"
           "rec AP 3\ntext 1501 W\nf32 1304 1000\n"
           "rec AP 4\ntext 1501 H\nf32 1304 400\n"
           "rec AP 5\ntext 1501 HNB\nf32 1304 1\n"
           "rec AP 6\ntext 1501 HNT\nf32 1304 1\n"
           "rec AP 7\ntext 1501 HGL\nf32 1304 1000\n"
           "rec AP 8\ntext 1501 HSD\nf32 1304 0\n"
           "rec AP 9\ntext 1501 HSN\nf32 1304 1\n"
           "rec PE 1\ni16 1103 0 0 0\n"
           "rec BX 1\nvec 1466 0 0 1\ni16 1116 1\ntext 1511 L-20\ntext 1512 W-20\ntext 1513 H/10\n"
           "rec PV 2\ni16 1118 0\ni32 1202 1\ni16 1102 8\ntext 1514 L/2\ntext 1515 W/2\n"
           "rec BX 3\nvec 1466 0 0 1\ni16 1116 1\nf32 1301 100\nf32 1302 50\nf32 1303 10\nvec 1451 100 50 0\n";
}

// A dialog holding one drop-down list of the given id, destroyed with the
// object.
class ComboDialog {
public:
    // A plain static window can stand in for the dialog, as the dialog item functions find a child
    // of any window by its id. For a child window the menu argument carries that id.
    explicit ComboDialog(int id)
        : dialog_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr)),
          combo_(CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100, dialog_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr))
    {
    }
    // Destroying the parent destroys the combo with it.
    ~ComboDialog() { DestroyWindow(dialog_); }
    ComboDialog(const ComboDialog&) = delete;
    ComboDialog& operator=(const ComboDialog&) = delete;
    HWND dialog() const { return dialog_; }
    HWND combo() const { return combo_; }
    // The texts the list offers, in order.
    std::vector<std::wstring> items() const
    {
        std::vector<std::wstring> out;
        const int n = static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[200] = L"";
            // The buffer takes 199 characters and the terminator; CB_GETLBTEXT itself knows no
            // limit, so longer entries must not be used here.
            SendMessageW(combo_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }

private:
    // Must stay declared before combo_: members are initialised in declaration order, and the
    // combo needs this window as its parent.
    HWND dialog_;
    HWND combo_;
};

// Opens the sample catalogue and reads product MIW for every test. The program's order document is
// set aside in a member, so it is emptied before SetUp and restored after TearDown, also when an
// assertion ends the test early.
class HoodModCatalogue : public ::testing::Test {
protected:
    tavtest::TempDir dir;
    // The program's document as it was: the dialog adds to it.
    struct SavedDocument {
        ord_documenttype copy;
        SavedDocument()
        {
            // A document that has not been set up yet has an item size of 0 and is initialised
            // before it is copied.
            if (ord_document()->positions.itemsize == 0)
                ord_init(ord_document());
            ord_init(&copy);
            ord_copy(&copy, ord_document());
            // The tests start from a new document, so rows left by earlier code cannot enter their
            // counts.
            ord_new(ord_document());
        }
        ~SavedDocument()
        {
            // The document is restored from the copy first, and the copy is released after that.
            ord_copy(ord_document(), &copy);
            ord_release(&copy);
        }
    } saved;

    void SetUp() override
    {
        pseltest::useSampleFolders();
        // A fatal failure here keeps the test body from running, so the tests can rely on an open
        // catalogue and a product that was read.
        ASSERT_EQ(psel_catalog_open(), 0);
        psel_catalog_set_language(1512);
        qpcp_init(&product);
        ASSERT_EQ(qpcp_read("MIW", &product, 1512), 0);
    }
    void TearDown() override
    {
        qpcp_release(&product);
        // Undoes the settings of provideModel, which would otherwise carry over into later tests,
        // as would its folder.
        qa_set_net_download_info(0, "", "", "", "");
        pseltest::useSampleFolders();
    }
    // The hood's top view in a folder of the test's own, which becomes the
    // program's folders.
    void provideModel()
    {
        qmdtest::QmdBuilder b;
        std::string message;
        ASSERT_TRUE(b.parse(hoodTopModel(), &message)) << message;
        const qmdtest::Bytes bytes = b.build();
        // The name must equal the one hoodmod_draw asks for; under another name the drawing would
        // stay empty.
        ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"Arvela_hood_marine_top.qmd"),
                                            std::string(bytes.begin(), bytes.end())));
        // This runs after SetUp, so the catalogue has already been opened from the sample folders
        // when the folder changes.
        pseltest::useFolder(pseltest::narrow(dir.path()));
        qa_set_net_download_info(1, "", "", "", "");
    }
    qpcptype product;
};

TEST_F(HoodModCatalogue, ModuleCodesAndTheirConfigurations)
{
    // Two sides halve the width of 500, hence 250 in all the codes below, and 7000 splits into
    // 2500, 2000 and 2500.
    auto s = state(7000, 500, 400, 2);
    std::snprintf(s->model, sizeof s->model, "N");
    ASSERT_EQ(hoodmod_split(s.get()), 0);
    // Planted after the split, which clears the modules and would wipe the marks.
    for (char* text : s->modules[0][0].texts)
        std::snprintf(text, HOODMOD_CODE_SIZE, "old");
    hoodmod_module_codes(s.get());
    const char* want[] = {"MIW/N-2500-250-400", "MIW/N-2000-250-400", "MIW/N-2500-250-400"};
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < 3; ++j)
            EXPECT_STREQ(s->modules[side][j].code, want[j]) << side << "/" << j;
    for (const char* text : s->modules[0][0].texts)
        EXPECT_STRNE(text, "old") << "the texts are the configuration's, cleared first";
    // A code the catalogue cannot read leaves its texts empty.
    auto bad = state(2500, 1000, 400, 1);
    // The code is still written for an unknown product. Reading it fails, and the texts stay as
    // the clearing left them.
    std::snprintf(bad->productid, sizeof bad->productid, "NOSUCH");
    std::snprintf(bad->model, sizeof bad->model, "N");
    ASSERT_EQ(hoodmod_split(bad.get()), 0);
    for (char* text : bad->modules[0][0].texts)
        std::snprintf(text, HOODMOD_CODE_SIZE, "old");
    hoodmod_module_codes(bad.get());
    EXPECT_STREQ(bad->modules[0][0].code, "NOSUCH/N-2500-1000-400");
    for (const char* text : bad->modules[0][0].texts)
        EXPECT_STREQ(text, "");
}

TEST_F(HoodModCatalogue, ComboValuesFromTheCatalogueParameters)
{
    // The list's id 101 is free to choose, as long as the calls below pass the same one.
    const ComboDialog box(101);
    const HWND dlg = box.dialog();
    const HWND combo = box.combo();
    ASSERT_NE(combo, nullptr);
    // L is RANGE(1000,4000,500): with the stop factor 5 it reaches 20000.
    hoodmod_fill_combo(dlg, &product, "1", "L", 101, 1, 5, 1);
    std::vector<std::wstring> got = box.items();
    // From 1000 to 20000 in steps of 500 there are 19000 / 500 + 1 = 39 entries.
    ASSERT_EQ(got.size(), 39u);
    EXPECT_EQ(got.front(), L"1000");
    EXPECT_EQ(got[1], L"1500");
    EXPECT_EQ(got.back(), L"20000");
    // W is a list; the factors of an island do not touch a list.
    hoodmod_fill_combo(dlg, &product, "1", "W", 101, 2, 2, 2);
    EXPECT_EQ(box.items(), (std::vector<std::wstring>{L"500", L"1000", L"1200"}));
    // A number parameter has no value behind the selection.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // The initial "x" shows that the output is emptied even though the call fails.
    char value[32] = "x";
    EXPECT_EQ(hoodmod_selected_value(dlg, &product, "1", "W", 101, value, sizeof value), -1);
    EXPECT_STREQ(value, "");
    // A symbol parameter: its codes.
    hoodmod_fill_combo(dlg, &product, "1", "S", 101, 1, 1, 1);
    ASSERT_EQ(box.items().size(), 2u);
    // Index 1 is the second of the two codes, whose text is "2".
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(hoodmod_selected_value(dlg, &product, "1", "S", 101, value, sizeof value), 0);
    EXPECT_STREQ(value, "2");
    // An index of -1 clears the selection, so CB_GETCURSEL answers CB_ERR and the call fails
    // before it looks at the parameter.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(hoodmod_selected_value(dlg, &product, "1", "S", 101, value, sizeof value), -1);
    // A parameter the product lacks offers nothing.
    hoodmod_fill_combo(dlg, &product, "1", "E1", 101, 1, 1, 1);
    EXPECT_TRUE(box.items().empty());
}

// A parameter of a product built in the test: its name, kind and values as
// (condition, text, description).
struct Value {
    const char* condition;
    const char* text;
    const wchar_t* description;
};

// The description goes into the English field and the language field stays empty, so the combo
// shows the English text, or the code when that is empty as well.
void addParam(qpcptype* product, const char* name, char kind, const std::vector<Value>& values)
{
    qpcpartype par;
    qpcpar_init(&par);
    std::snprintf(par.name, sizeof par.name, "%s", name);
    par.valuetype = kind;
    for (const Value& v : values) {
        qpcparvaluetype value = {};
        std::snprintf(value.condition, sizeof value.condition, "%s", v.condition);
        std::snprintf(value.text, sizeof value.text, "%s", v.text);
        std::swprintf(value.english, QPC_DESCRIPTION_SIZE, L"%ls", v.description);
        gwarray_append(&par.values, &value);
    }
    gwarray_append(&product->params, &par);
}

// The values offered follow the model chosen: a value whose condition does
// not hold for "S" is left out of the combo and of the counting behind a
// selection.
TEST(HoodModCombo, ValuesWhoseConditionFailsForTheModelAreLeftOut)
{
    qpcptype product;
    qpcp_init(&product);
    // For model 2 the widths are the unconditional 500 followed by the range. Factor 2 turns 600
    // to 800 by 100 into 1200 to 1600 by 200 but leaves the listed 500 as it is. Model 3 meets
    // neither condition and gets 500 alone.
    addParam(&product, "W", QPC_TYPE_NUMBER,
             {{"", "500", L""}, {"S=\"2\"", "RANGE(600,800,100)", L""}, {"S=\"1\"", "900,950", L""}});
    // The code W stands between B and K and is left out for model 1, so the last selection there,
    // index 2, must give K. Counting all values of the parameter would give W instead.
    addParam(&product, "E1", QPC_TYPE_SYMBOL,
             {{"S=\"1\"", "A", L"Open"}, {"", "B", L"Closed"}, {"S=\"2\"", "W", L""}, {"S=\"1\"", "K", L""}});
    const ComboDialog box(104);
    const HWND dlg = box.dialog();
    const HWND combo = box.combo();
    ASSERT_NE(combo, nullptr);
    const struct {
        const char* model;
        int factor;
        std::vector<std::wstring> widths;
    } widths[] = {
        {"1", 1, {L"500", L"900", L"950"}},
        {"2", 1, {L"500", L"600", L"700", L"800"}},
        {"2", 2, {L"500", L"1200", L"1400", L"1600"}},
        {"3", 1, {L"500"}},
    };
    for (const auto& c : widths) {
        SCOPED_TRACE(std::string(c.model) + " x" + std::to_string(c.factor));
        hoodmod_fill_combo(dlg, &product, c.model, "W", 104, c.factor, c.factor, c.factor);
        EXPECT_EQ(box.items(), c.widths);
    }
    // A symbol: its description, else its code; the selection counts only
    // the values offered.
    const struct {
        const char* model;
        std::vector<std::wstring> shown;
        const char* last;
    } ends[] = {
        {"1", {L"Open", L"Closed", L"K"}, "K"},
        {"2", {L"Closed", L"W"}, "W"},
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.model);
        hoodmod_fill_combo(dlg, &product, c.model, "E1", 104, 1, 1, 1);
        EXPECT_EQ(box.items(), c.shown);
        // Selecting the last entry makes the count pass every value left out before it.
        SendMessageW(combo, CB_SETCURSEL, c.shown.size() - 1, 0);
        char value[QPC_VALUE_TEXT_SIZE] = "";
        EXPECT_EQ(hoodmod_selected_value(dlg, &product, c.model, "E1", 104, value, sizeof value), 0);
        EXPECT_STREQ(value, c.last);
    }
    qpcp_release(&product);
}

TEST_F(HoodModCatalogue, TheRowsOfTheNewPosition)
{
    // This document belongs to the test, so the rows are checked without involving the program's
    // own.
    ord_documenttype doc;
    ord_init(&doc);
    ord_add_first_position(&doc);
    ord_rowtype first;
    ord_row_init(&first);
    // The first position gets a row of its own, so the check below can tell whether it was left
    // alone.
    std::snprintf(first.code[0], sizeof first.code[0], "JEN");
    first.id = ord_new_row_id(&doc);
    ord_cur_append_row(&doc, &first);
    ord_row_release(&first);
    ord_pos_refresh(&doc);
    // Taken after the first row is in place, as the base for the position count below.
    const int32_t before = doc.positions.count;

    auto s = state(7000, 1000, 400, 2);
    std::snprintf(s->model, sizeof s->model, "N");
    ASSERT_EQ(hoodmod_split(s.get()), 0);
    hoodmod_module_codes(s.get());
    // One back module gets a text of its own, so a row that carried the texts of another module
    // would be noticed.
    std::snprintf(s->modules[1][2].texts[0], HOODMOD_CODE_SIZE, "E1=R");
    const int32_t index = hoodmod_add_rows(&doc, s.get());
    ASSERT_GE(index, 0);
    // An upper bound is checked, not an exact count, because an empty position at the end may be
    // used instead of a new one.
    EXPECT_LE(doc.positions.count, before + 1) << "a new position, or the empty one at the end";
    ord_positiontype* kept = ord_pos_at(&doc, 0);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->rows.count, 1);
    EXPECT_STREQ(ord_pos_rows(kept)[0].code[0], "JEN") << "the position that was there keeps its row";
    EXPECT_EQ(doc.curpos, index) << "the new position is selected";
    // Checked fatally, because the loop below reads six rows.
    ASSERT_EQ(doc.cur.rows.count, 6) << "an island doubles the rows";
    std::vector<std::string> identities;
    std::vector<int32_t> ids;
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        ord_rowtype row;
        ord_row_init(&row);
        ASSERT_EQ(ord_cur_get_row(&doc, r, &row), 0);
        // The rows run through the front first: row 4 is side 4 / 3 = 1, module 4 % 3 = 1, the
        // middle one of the back.
        const hoodmod_moduletype& m = s->modules[r / 3][r % 3];
        EXPECT_STREQ(row.code[0], m.code);
        for (int k = 0; k < 3; ++k)
            EXPECT_STREQ(row.code[k + 1], m.texts[k]);
        const int quantity = row.quantity, kind = row.kind;
        EXPECT_EQ(quantity, 1);
        EXPECT_EQ(kind, 0);
        // The row identity is a GUID written as 32 characters, without separators.
        EXPECT_EQ(std::strlen(row.identity), 32u);
        identities.push_back(row.identity);
        ids.push_back(row.id);
        EXPECT_NE(row.shorttext[0], L'\0');
        ord_row_release(&row);
    }
    // Every pair of rows is compared once, so a repeated id or identity anywhere in the position
    // is found.
    for (size_t a = 0; a < ids.size(); ++a)
        for (size_t b = a + 1; b < ids.size(); ++b) {
            EXPECT_NE(ids[a], ids[b]);
            EXPECT_NE(identities[a], identities[b]);
        }
    for (int32_t id : ids)
        EXPECT_GT(id, first.id);
    // Without modules nothing is added.
    auto none = state(0, 1000, 400, 1);
    const int32_t count = doc.positions.count;
    EXPECT_EQ(hoodmod_add_rows(&doc, none.get()), -1);
    EXPECT_EQ(doc.positions.count, count);
    ord_release(&doc);
}

// Filled by recordPopup and kept global, since the hook is a plain function pointer without a
// context argument. The test clears both lists before use.
std::vector<std::wstring> g_items;
std::vector<UINT> g_ids;

// Takes the place of hoodmod_track_default and reads the menu while it exists; popup destroys it
// as soon as this returns.
void recordPopup(HMENU menu, POINT, HWND)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[100] = L"";
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        // The buffer and its size must be set again for each item, because GetMenuItemInfoW writes
        // the text length back into cch.
        info.dwTypeData = text;
        info.cch = 100;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        // A separator has no text and is recorded as "-", so its place in the order is checked
        // too.
        g_items.push_back(info.fType & MFT_SEPARATOR ? L"-" : text);
        g_ids.push_back(info.wID);
    }
}

TEST(HoodModDrawing, ThePopupMovesAndZooms)
{
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    HWND window = nullptr;
    qd_handle_type* h = qd_create_wnd(host, &window, 0, 0, 300, 200, nullptr);
    ASSERT_NE(h, nullptr);
    g_items.clear();
    g_ids.clear();
    // The real function would wait in the menu's own message loop for a choice. The hook is put
    // back right after the call, so other tests get the default again.
    hoodmod_track_popup = recordPopup;
    EXPECT_EQ(mhd_brenno_cb(h, QD_CB_RIGHT_PRESS, 0, 0), 1);
    hoodmod_track_popup = hoodmod_track_default;
    EXPECT_EQ(g_items, (std::vector<std::wstring>{L"Move", L"-", L"Zoom all", L"Zoom window"}));
    EXPECT_EQ(g_ids, (std::vector<UINT>{801, 0, 802, 803}));
    // Command 804 belongs to no menu entry and must give 0. A mode of -1 means that the edit mode
    // is not checked for that command.
    const struct {
        int command, result, mode;
    } cases[] = {{801, 1, 15}, {803, 1, 12}, {802, 1, -1}, {804, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(mhd_brenno_cb(h, QD_CB_COMMAND, c.command, 0), c.result) << c.command;
        if (c.mode >= 0) {
            EXPECT_EQ(qd_editmode_get(h), c.mode) << c.command;
        }
    }
    // A left press is neither of the two handled codes and is answered with 0.
    EXPECT_EQ(mhd_brenno_cb(h, QD_CB_LEFT_PRESS, 0, 0), 0);
    // The drawing is a child of the host window and is destroyed with it.
    DestroyWindow(host);
}

struct DrawnBox {
    double x, y;     // the centre seen from above
    double dx;       // the length direction's x
    double length;
};

// The boxes of the drawing's picture.
std::vector<DrawnBox> drawnBoxes(qd_handle_type* h)
{
    std::vector<DrawnBox> out;
    gm_model pic;
    gm_model_init(&pic);
    // The whole group is expected as object 1, since hoodmod_draw joins all pictures before
    // showing them.
    if (qd_obj_getpic(h, 1, &pic) == 0)
        for (int i = 0; i < pic.count; ++i) {
            gm_box_data box;
            // Nodes of other types are passed over, so the result holds just the module bodies and
            // markers, in drawing order.
            if (pic.nodes[i].type == GMNODE_BOX_CENTER && gm_box_read(&pic, i, &box) == 0)
                out.push_back({box.centre.x, box.centre.y, box.direction.x, box.length});
        }
    // The release also runs when no picture was read, which the init above allows for.
    gm_model_release(&pic);
    return out;
}

TEST_F(HoodModCatalogue, TheBackRowIsTurnedHalfATurn)
{
    // The drawing loads its model by file name, so the file must be in place before hoodmod_draw
    // runs.
    provideModel();
    auto s = state(7000, 1000, 400, 2);
    std::snprintf(s->model, sizeof s->model, "1");
    ASSERT_EQ(hoodmod_split(s.get()), 0);
    // The picture is examined through a drawing without a window, so no dialog or message loop is
    // needed.
    qd_handle_type* h = qd_create_without_wnd(0, 0, 400, 300);
    ASSERT_NE(h, nullptr);
    hoodmod_draw(h, s.get());
    const std::vector<DrawnBox> boxes = drawnBoxes(h);
    // Released before the assertions, because a failing ASSERT leaves the function and would skip
    // it.
    qd_release(h);
    // Modules 2500, 2000, 2500 from x = 0, 2500, 4500; each side 500 deep.
    struct Expected {
        double x, y, dx;
        double length;
    };
    // In each picture the marker comes before the body, and each module's front comes before its
    // back. For the second back module, which starts at 2500 and is 2000 long, the marker lies at
    // x = 2500 + 2000 - 100 = 4400 and y = 1000 - 50 = 950, the body at 3500 and 750.
    const Expected expected[] = {
        // front: along +X from the wall, the marker at the module's start
        {100, 50, 1, 100}, {1250, 250, 1, 2480},
        // back: turned, so its marker lies at the module's far end and the far edge
        {2400, 950, -1, 100}, {1250, 750, -1, 2480},
        {2600, 50, 1, 100}, {3500, 250, 1, 1980},
        {4400, 950, -1, 100}, {3500, 750, -1, 1980},
        {4600, 50, 1, 100}, {5750, 250, 1, 2480},
        {6900, 950, -1, 100}, {5750, 750, -1, 2480},
    };
    // Three modules, two sides and two boxes each make 12. The check is fatal because the loop
    // indexes both lists.
    ASSERT_EQ(boxes.size(), std::size(expected));
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i].x, expected[i].x, 1e-6);
        EXPECT_NEAR(boxes[i].y, expected[i].y, 1e-6);
        EXPECT_NEAR(boxes[i].dx, expected[i].dx, 1e-9);
        EXPECT_NEAR(boxes[i].length, expected[i].length, 1e-6);
    }
}

// The nodes of the dialog's drawing and its box in the view (a top view:
// x along the group); false without a picture.
bool drawingBox(HWND dlg, gm_point* lo, gm_point* hi, int* nodes = nullptr)
{
    qd_handle_type* h = qd_window_instance(GetDlgItem(dlg, HOODMOD_DRAWING));
    if (!h)
        return false;
    gm_model pic;
    gm_model_init(&pic);
    const bool shown = qd_obj_getpic(h, 1, &pic) == 0 && pic.count > 0;
    // Written also when nothing is shown, in which case it is the count of the empty model.
    if (nodes)
        *nodes = pic.count;
    gm_model_release(&pic);
    // The view box is asked for only once a picture is known to exist, so lo and hi stay untouched
    // without one.
    return shown && qd_get_bbox_vcs(h, lo, hi) == 0;
}

TEST_F(HoodModCatalogue, DialogFiveHundredTenAddsTheModules)
{
    provideModel();
    ord_documenttype* doc = ord_document();
    const int32_t before = doc->positions.count;
    // The zeroed block has a null parent, so the dialog has no owner and the refresh after OK is
    // skipped.
    ombr_methoddatatype block = {};
    std::snprintf(block.productcode, sizeof block.productcode, "MIW");
    std::vector<std::wstring> lengthsShown;
    bool drawn = false, islandDrawn = false;
    gm_point lo{}, hi{};
    int wallNodes = 0, islandNodes = 0;
    // mlib_hood_modulation blocks until its dialog closes, so the checks inside the dialog run
    // from the harness callback. The values to compare afterwards are captured by reference.
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        HWND length = GetDlgItem(dlg, HOODMOD_LENGTH);
        wchar_t text[32] = L"";
        // Read before anything is changed, so it shows the length selected when the dialog opens.
        GetWindowTextW(length, text, 32);
        lengthsShown.push_back(text);
        drawn = drawingBox(dlg, &lo, &hi);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        // 7000 along a wall: three modules.
        const int at7000 = static_cast<int>(SendMessageW(length, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(L"7000")));
        SendMessageW(length, CB_SETCURSEL, at7000, 0);
        // CB_SETCURSEL alone does not notify the dialog; this message plays the part of the user's
        // choice and triggers the redraw.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(HOODMOD_LENGTH, CBN_SELCHANGE), reinterpret_cast<LPARAM>(length));
        gm_point wallLo{}, wallHi{};
        EXPECT_TRUE(drawingBox(dlg, &wallLo, &wallHi, &wallNodes));
        // The bodies stop 10 short of each module edge, so the group reaches from 10 to 6990.
        EXPECT_NEAR(wallHi.x - wallLo.x, 7000 - 20, 1e-6) << "three modules along the wall";
        // Paints the dialog and its children at once, so the captured image does not show a stale
        // state.
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const tavtest::Image shot = tavtest::captureClient(dlg);
        EXPECT_FALSE(shot.empty());
        // An empty string is the result for a match, so a difference puts its description into the
        // failure message.
        EXPECT_EQ(tavtest::compareWithGolden(shot, L"mainprogram/hoodmod/tests/data/hoodmod_dialog.png", 24, 0.02),
                  "");
        // Then an island: both sides of each module.
        HWND installation = GetDlgItem(dlg, HOODMOD_INSTALLATION);
        // Index 1 is the island entry; the length of 7000 chosen before stays selected.
        SendMessageW(installation, CB_SETCURSEL, 1, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(HOODMOD_INSTALLATION, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(installation));
        gm_point islandLo{}, islandHi{};
        islandDrawn = drawingBox(dlg, &islandLo, &islandHi, &islandNodes);
    });
    EXPECT_EQ(mlib_hood_modulation(&block), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Hood modulation");
    EXPECT_EQ(lengthsShown, (std::vector<std::wstring>{L"1000"}));
    EXPECT_TRUE(drawn);
    // The first redraw shows a single module of 1000, whose body is 980 long.
    EXPECT_NEAR(hi.x - lo.x, 1000 - 20, 1e-6) << "one module of the first length";
    EXPECT_TRUE(islandDrawn);
    EXPECT_GT(wallNodes, 0);
    EXPECT_EQ(islandNodes, 2 * wallNodes) << "both sides of each module drawn";
    EXPECT_LE(doc->positions.count, before + 1);
    // Three modules on two sides give six rows, the state shown when OK was pressed.
    ASSERT_EQ(doc->cur.rows.count, 6);
    ord_rowtype row;
    ord_row_init(&row);
    // Row 1 is the middle front module: 2000 long, with the first width of 500 shared by two
    // sides.
    ASSERT_EQ(ord_cur_get_row(doc, 1, &row), 0);
    EXPECT_STREQ(row.code[0], "MIW/1-2000-250-400") << "the middle module, half the first width";
    ord_row_release(&row);
}

// Another model refills the width and height lists with their first
// entries selected; the rows carry the model chosen.
TEST_F(HoodModCatalogue, AnotherModelRefillsTheSizesAndGoesIntoTheCodes)
{
    provideModel();
    ord_documenttype* doc = ord_document();
    ombr_methoddatatype block = {};
    std::snprintf(block.productcode, sizeof block.productcode, "MIW");
    LRESULT widthBefore = -1, widthAfter = -1, heightAfter = -1, widths = 0;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        // Selects an entry and then sends the notification by hand, since the dialog reacts to
        // CBN_SELCHANGE and not to the selection itself.
        auto choose = [dlg](int id, int index) {
            HWND combo = GetDlgItem(dlg, id);
            SendMessageW(combo, CB_SETCURSEL, index, 0);
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        };
        // The second width is chosen first, so that the fall back to index 0 after the model
        // change can be seen.
        choose(HOODMOD_WIDTH, 1);
        choose(HOODMOD_HEIGHT, 0);
        widthBefore = SendDlgItemMessageW(dlg, HOODMOD_WIDTH, CB_GETCURSEL, 0, 0);
        choose(HOODMOD_MODEL, 1);
        widthAfter = SendDlgItemMessageW(dlg, HOODMOD_WIDTH, CB_GETCURSEL, 0, 0);
        heightAfter = SendDlgItemMessageW(dlg, HOODMOD_HEIGHT, CB_GETCURSEL, 0, 0);
        widths = SendDlgItemMessageW(dlg, HOODMOD_WIDTH, CB_GETCOUNT, 0, 0);
    });
    EXPECT_EQ(mlib_hood_modulation(&block), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(widthBefore, 1);
    EXPECT_EQ(widthAfter, 0) << "the width list refilled";
    EXPECT_EQ(heightAfter, 0);
    // Three entries show that the list was emptied before refilling; otherwise it would hold six.
    EXPECT_EQ(widths, 3);
    ASSERT_EQ(doc->cur.rows.count, 1);
    ord_rowtype row;
    ord_row_init(&row);
    ASSERT_EQ(ord_cur_get_row(doc, 0, &row), 0);
    // The code carries model 2 with the first length, 1000, the first width, 500, and the height
    // of 400.
    EXPECT_STREQ(row.code[0], "MIW/2-1000-500-400");
    ord_row_release(&row);
}

// The product view runs method 200 as any method: through the host, which
// finds the entry in the program's own module.
TEST_F(HoodModCatalogue, MethodTwoHundredRunsThroughTheMethodHost)
{
    provideModel();
    ord_documenttype* doc = ord_document();
    const int32_t before = doc->positions.count;
    mlib_methodtype entry = {};
    // The block's own method number is left at 0, so the value read in the dialog must come from
    // the host.
    entry.number = HOODMOD_METHOD;
    std::snprintf(entry.library, sizeof entry.library, "TAVDRCONFIG");
    ombr_methoddatatype block = {};
    std::snprintf(block.productcode, sizeof block.productcode, "MIW");
    int shownMethod = 0;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        HWND length = GetDlgItem(dlg, HOODMOD_LENGTH);
        const int at7000 = static_cast<int>(SendMessageW(length, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(L"7000")));
        SendMessageW(length, CB_SETCURSEL, at7000, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(HOODMOD_LENGTH, CBN_SELCHANGE), reinterpret_cast<LPARAM>(length));
        // Read while the dialog is open, when the call is still in progress.
        shownMethod = block.method;
    });
    EXPECT_EQ(mlib_call(&entry, &block), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Hood modulation");
    EXPECT_EQ(shownMethod, HOODMOD_METHOD) << "the host set the method number before the call";
    EXPECT_STREQ(mlib_last_call().library, "TAVDRCONFIG");
    EXPECT_EQ(mlib_last_call().number, HOODMOD_METHOD);
    EXPECT_EQ(mlib_last_call().result, 0);
    EXPECT_LE(doc->positions.count, before + 1);
    EXPECT_GT(doc->positions.count, 0);
    ASSERT_EQ(doc->cur.rows.count, 3) << "three modules along a wall";
    ord_rowtype row;
    ord_row_init(&row);
    ASSERT_EQ(ord_cur_get_row(doc, 1, &row), 0);
    // Along a wall the width of 500 is not halved, unlike in the island case.
    EXPECT_STREQ(row.code[0], "MIW/1-2000-500-400");
    ord_row_release(&row);

    // Another number of the program's own entry is no method: no dialog.
    entry.number = HOODMOD_METHOD + 1;
    // ombr_entry turns down the number with -1 before a dialog is created, so the harness count
    // stays at one and the rows stay as they were.
    EXPECT_EQ(mlib_call(&entry, &block), -1);
    EXPECT_EQ(mlib_call_design(&entry, &block), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(doc->cur.rows.count, 3);
}

TEST_F(HoodModCatalogue, WithoutTheModelTheDialogStillWorksAndCancelAddsNothing)
{
    // The folder holds no model file, as provideModel is not called, so hoodmod_draw returns
    // before it shows a picture.
    pseltest::useFolder(pseltest::narrow(dir.path()));
    ord_documenttype* doc = ord_document();
    const int32_t before = doc->positions.count;
    ombr_methoddatatype block = {};
    std::snprintf(block.productcode, sizeof block.productcode, "MIW");
    // Starts as true, so the check at the end fails if the callback never ran.
    bool drawn = true;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        gm_point lo{}, hi{};
        drawn = drawingBox(dlg, &lo, &hi);
        // OK depends on the split alone and stays enabled without a picture.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        EXPECT_GT(SendDlgItemMessageW(dlg, HOODMOD_LENGTH, CB_GETCOUNT, 0, 0), 0);
    });
    // Cancel gives -1, the same result as a failure to open the product.
    EXPECT_EQ(mlib_hood_modulation(&block), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_FALSE(drawn) << "nothing drawn without the model";
    EXPECT_EQ(doc->positions.count, before);
    // A product the catalogue lacks: no dialog.
    std::snprintf(block.productcode, sizeof block.productcode, "NOSUCH/1");
    // Reading the product fails first, so no dialog is created and the harness still counts one.
    EXPECT_EQ(mlib_hood_modulation(&block), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(mlib_hood_modulation(nullptr), -1);
}

} // namespace
