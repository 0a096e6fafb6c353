// The product's tab records of the description database: reading the tabs
// with hidden and missing numbers, their kinds, the product record, the
// model file names and the web page addresses. A description file of the
// test's own holds the records.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "app_language.h"
#include "app_layout.h"
#include "app_settings.h"
#include "database/cvelda.h"
#include "docs_attach.h"
#include "downloads/qa_netsettings.h"
#include "modal_ui_harness.h"
#include "psel_product.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "database/duv_database.h"
#include "formula/qfncparams.h"
#include "psel_panel.h"

namespace {

// Describes one P record for add, which writes only what is present: a null text or a page of 0
// leaves the attribute out of the record altogether, which is not the same as storing an empty
// text.
struct TabRecord {
    const char* key;
    const wchar_t* title;    // null: no attribute
    const wchar_t* kind;     // null: no attribute
    const wchar_t* visible;  // null: no attribute
    short page;              // 0: no attribute
};

class ProductTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dictionary is the one of the sample data, while the data file lies in the test's
        // temporary folder, so the records written here stay out of the sample database.
        const std::string dict = pseltest::narrow(tavtest::binPath()) + "\\data\\TAVQCQ.DDQ";
        const std::string data = pseltest::narrow(dir_.file(L"TEST.ZUD"));
        ASSERT_TRUE(db_.openDatabase(dict.c_str(), data.c_str(), true));
    }
    void TearDown() override { db_.closeDatabase(); }
    // Creates a record, fills it and saves it, in that order. A failing ASSERT leaves only this
    // helper, not the test that called it, so the test runs on with the record missing or
    // incomplete.
    void add(const TabRecord& r)
    {
        ASSERT_TRUE(db_.createRec("P", r.key)) << r.key;
        if (r.title) {
            ASSERT_TRUE(db_.setWsz(1501, r.title, -1));
        }
        if (r.kind) {
            ASSERT_TRUE(db_.setWsz(1510, r.kind, -1));
        }
        if (r.visible) {
            ASSERT_TRUE(db_.setWsz(1509, r.visible, -1));
        }
        if (r.page) {
            ASSERT_TRUE(db_.setShort(1123, r.page));
        }
        ASSERT_TRUE(db_.saveRec());
    }
    // Stores a KIND_01 record and finds it again, because psel_tab_kind gets no key and works on
    // the record the database stands on. The caller removes an earlier KIND_01 first, as the key
    // is the same each time.
    int16_t kindOf(const wchar_t* kind)
    {
        add({"KIND_01", L"k", kind, nullptr, 0});
        EXPECT_TRUE(psel_find_product_rec(db_, "KIND_01", nullptr));
        return psel_tab_kind(db_);
    }
    tavtest::TempDir dir_;
    CVelda db_;
    psel_tabtype tabs_[PSEL_MAX_PRODUCT_TABS] = {};
};

TEST_F(ProductTabsTest, ReadingStopsAtTheFirstMissingNumber)
{
    add({"TST_01", L"Product", L"D", nullptr, 1});
    add({"TST_02", nullptr, L"M", nullptr, 0});
    add({"TST_04", L"Never", L"D", nullptr, 2});
    ASSERT_EQ(psel_read_tabs(db_, "TST", tabs_), 2);
    EXPECT_STREQ(tabs_[0].title[0], L"Product");
    EXPECT_EQ(tabs_[0].kind, PSEL_TAB_WEB);
    EXPECT_EQ(tabs_[0].page, 1);
    EXPECT_STREQ(tabs_[0].recname, "TST");
    EXPECT_STREQ(tabs_[1].title[0], L"(Noname)");
    EXPECT_EQ(tabs_[1].kind, PSEL_TAB_METHODS);
    EXPECT_EQ(tabs_[1].number, 2);
}

// The visible text " d " and the empty text both leave a record shown, while "XY  " hides HID_02.
// Unlike a missing number, a hidden one does not end the reading: HID_03 lands at index 1 but
// keeps its number 3, so index and number must not be mixed up.
TEST_F(ProductTabsTest, AHiddenRecordIsSkippedAndTheNextNumberRead)
{
    add({"HID_01", L"One", L"D", L" d ", 1});
    add({"HID_02", L"Hidden", L"D", L"XY  ", 1});
    add({"HID_03", L"Three", L"Q", L"", 0});
    ASSERT_EQ(psel_read_tabs(db_, "HID", tabs_), 2);
    EXPECT_STREQ(tabs_[1].title[0], L"Three");
    EXPECT_EQ(tabs_[1].number, 3);
    // Both lookups fail, and only the flag tells why: true for the hidden HID_02, false for
    // HID_09, which does not exist. The second call must also clear the true left by the first.
    bool hidden = false;
    EXPECT_FALSE(psel_find_product_rec(db_, "HID_02", &hidden));
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(psel_find_product_rec(db_, "HID_09", &hidden));
    EXPECT_FALSE(hidden);
}

// Case does not matter, and a second letter can count: "D" is a web page, but "di" is dimensioned
// and "DO" attachments, while "O" alone is the selected tab. An unknown letter and a missing
// attribute both fall back to the web page.
TEST_F(ProductTabsTest, TabKindsComeFromTheFirstLetter)
{
    const struct {
        const wchar_t* letter;
        int16_t kind;
    } cases[] = {
        {L"D", PSEL_TAB_WEB},        {L"di", PSEL_TAB_DIMENSIONED}, {L"DO", PSEL_TAB_ATTACHMENTS},
        {L"h", PSEL_TAB_HELP},       {L"M", PSEL_TAB_METHODS},      {L"O", PSEL_TAB_SELECTED},
        {L"P", PSEL_TAB_PRODUCT},    {L"q", PSEL_TAB_MODEL},        {L"S", PSEL_TAB_SEARCH},
        {L"Z", PSEL_TAB_WEB},        {nullptr, PSEL_TAB_WEB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter ? pseltest::narrow(c.letter) : "missing");
        // Clears the record of the previous round before kindOf creates it anew. The result is not
        // checked, since in the first round there is nothing to delete.
        db_.deleteRec("P", "KIND_01");
        EXPECT_EQ(kindOf(c.letter), c.kind);
    }
}

// A P record alone is not enough. The first read returns -1, shows one message, which the harness
// answers with OK, and leaves no side tabs; once a D record with the same id exists, the same read
// returns 0 and the one tab appears.
TEST_F(ProductTabsTest, AProductWithoutRecordDSaysSo)
{
    tavtest::ModalUiHarness harness({IDOK});
    add({"NOD_01", L"Product", L"D", nullptr, 1});
    EXPECT_EQ(psel_read_product(db_, "NOD"), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Productdata not found!"), std::wstring::npos);
    EXPECT_EQ(app_tab_state().nsidetabs, 0);

    ASSERT_TRUE(db_.createRec("D", "NOD"));
    ASSERT_TRUE(db_.setWsz(1501, L"Nod unit", -1));
    ASSERT_TRUE(db_.setSz(1504, "NOD-1"));
    ASSERT_TRUE(db_.saveRec());
    EXPECT_EQ(psel_read_product(db_, "NOD"), 0);
    EXPECT_STREQ(psel_product().name, "Nod unit");
    EXPECT_STREQ(psel_product().code, "NOD-1");
    EXPECT_EQ(app_tab_state().nsidetabs, 1);
    EXPECT_EQ(psel_product().methods.index, -1);
}

TEST(ProductModelNames, TheEntryNamesTheModelAndItsFlag)
{
    // These two lie on either side of the length limit. With 27 letters the text between colon and
    // bracket, ";D" included, has 29 characters and is accepted; with 28 letters it has 30 and is
    // refused.
    const std::wstring name29 = L"[*X:" + std::wstring(27, L'a') + L";D]";
    const std::wstring name30 = L"[*X:" + std::wstring(28, L'a') + L";D]";
    // The sub name is joined with an underscore only when complete is set: JEN with "NUK" gives
    // "arvela_adevice_JEN_NUK.QMD" for 1 and plain "arvela_adevice_JEN.QMD" for 0. Refused are a
    // missing colon or bracket, an empty name, path characters in the name, and a sub name holding
    // dots or a space. A null file means that only the length is compared.
    const struct {
        std::wstring entry;
        const char* sub;
        int complete;
        int result;
        const char* file;
        char flag;
    } cases[] = {
        {L"[*X:arvela_adevice_JEN;D]", "", 1, 0, "arvela_adevice_JEN.QMD", 'D'},
        {L"[*X:arvela_adevice_JEN;d]", "", 1, 0, "arvela_adevice_JEN.QMD", 'd'},
        {L"[*X:arvela_adevice_JEN]", "NUK", 1, 0, "arvela_adevice_JEN_NUK.QMD", '\0'},
        {L"[*X:arvela_adevice_JEN;Q]", "NUK", 0, 0, "arvela_adevice_JEN.QMD", 'Q'},
        {name29, "", 1, 0, nullptr, 'D'},
        {name30, "", 1, -1, "", '\0'},
        {L"[*X arvela_adevice_JEN;D]", "", 1, -1, "", '\0'},
        {L"[*X:arvela_adevice_JEN;D", "", 1, -1, "", '\0'},
        {L"[*X:..\\secret;D]", "", 1, -1, "", '\0'},
        {L"[*X:a/b]", "", 1, -1, "", '\0'},
        {L"[*X:;D]", "", 1, -1, "", '\0'},
        {L"[*X:model]", "..", 1, -1, "", '\0'},
        {L"[*X:model]", "N K", 1, -1, "", '\0'},
        {L"[*X:mo-del_2]", "NUK-1", 1, 0, "mo-del_2_NUK-1.QMD", '\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pseltest::narrow(c.entry) + " / " + c.sub);
        // Both outputs start as 'x', so the refused entries also prove that the function empties
        // the file name and the flag on failure.
        char file[MAX_PATH] = "x";
        char flag = 'x';
        EXPECT_EQ(psel_model_file_name_of(c.entry.c_str(), c.sub, c.complete, file, &flag), c.result);
        if (c.file) {
            EXPECT_STREQ(file, c.file);
        } else {
            // The 27 letters of name29 plus the four characters of ".QMD" make 31.
            EXPECT_EQ(std::strlen(file), 27u + 4u);
        }
        EXPECT_EQ(flag, c.flag);
    }
}

// The offline file name is built from product id, page and market, here TST_2_UK.html, while the
// online address uses the web code "en". TST_01 has its file, TST_02 asks for page 3, which has
// none, and TST_03 has no page, so it gives -1 instead of an address.
TEST_F(ProductTabsTest, OfflinePagesAreFoundOrGiveTheMissingPage)
{
    app_copy_text(app_language_state().marketcode, sizeof app_language_state().marketcode, "UK");
    app_copy_text(app_language_state().webcode, sizeof app_language_state().webcode, "en");
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"TST_2_UK.html"), "<html></html>"));
    pseltest::useFolder(pseltest::narrow(dir_.path()));
    add({"TST_01", L"Product", L"D", nullptr, 2});
    add({"TST_02", L"Other", L"D", nullptr, 3});
    add({"TST_03", L"No page", L"D", nullptr, 0});
    qa_set_net_download_info(1, "", "", "", "");
    char address[PSEL_ADDRESS_SIZE] = "";
    ASSERT_TRUE(psel_find_product_rec(db_, "TST_01", nullptr));
    EXPECT_EQ(psel_web_page(db_, "TST", address), 0);
    EXPECT_EQ(std::string(address), pseltest::narrow(dir_.file(L"TST_2_UK.html")));
    ASSERT_TRUE(psel_find_product_rec(db_, "TST_02", nullptr));
    EXPECT_EQ(psel_web_page(db_, "TST", address), 0);
    EXPECT_STREQ(address, "res://ieframe.dll/http_404.htm#TST_3_UK.html");
    ASSERT_TRUE(psel_find_product_rec(db_, "TST_03", nullptr));
    EXPECT_EQ(psel_web_page(db_, "TST", address), -1);
    qa_set_net_download_info(0, "", "", "", "");
    // psel_web_page takes its tab from the record found last, so this find serves both online
    // calls below. The address ends in 2 although TST_02 carries page 3.
    ASSERT_TRUE(psel_find_product_rec(db_, "TST_02", nullptr));
    EXPECT_EQ(psel_web_page(db_, "TST", address), 0);
    EXPECT_STREQ(address, "") << "no maker's host: no address against a relative path";
    docs_set_web_host("http://127.0.0.1:8080");
    EXPECT_EQ(psel_web_page(db_, "TST", address), 0);
    docs_set_web_host("");
    EXPECT_STREQ(address, "http://127.0.0.1:8080/wp-json/tav/v1/product/TST/en/page/2");
    pseltest::useSampleFolders();
}

TEST_F(ProductTabsTest, TheAirDeviceSecondModelNameGoesBeforeTheRecord)
{
    // The sample technical database gives JEN a second model name per duct
    // size and MIJ only a first one.
    pseltest::useSampleFolders();
    const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    app_tab_state().nsidetabs = 0;
    char file[MAX_PATH] = "";
    char flag = 'x';
    psel_state_init();
    // An unknown product leaves no configuration, so with no record passed either there is nothing
    // to take a model name from.
    psel_config_load("NOPE");
    EXPECT_EQ(psel_tab_model_name(nullptr, file, &flag), -1) << "no product and no record";
    EXPECT_EQ(psel_load_tab_model(-1), -1);

    add({"VAR_01", L"Model", L"Q", nullptr, 0});
    // add has already saved VAR_01; the model entry is set on that same record, which is then
    // saved a second time. It names MIJ on purpose while JEN is configured, so the resulting name
    // shows which source won.
    ASSERT_TRUE(db_.setWsz(2501, L"[*X:arvela_adevice_MIJ;D]", -1));
    ASSERT_TRUE(db_.saveRec());
    ASSERT_EQ(psel_config_load("JEN"), 0);
    double d = 0;
    ASSERT_EQ(qfncparams_get_nmbv(&psel_config_state().config.params, "D", &d), 1);
    // The duct size comes as a double and is cut to a whole number for the name; a D of 125 would
    // give "arvela_adevice_JEN_125.qmd".
    const std::string jen = "arvela_adevice_JEN_" + std::to_string(static_cast<int>(d)) + ".qmd";
    EXPECT_EQ(psel_tab_model_name(nullptr, file, &flag), 0);
    EXPECT_EQ(std::string(file), jen);
    ASSERT_TRUE(psel_find_product_rec(db_, "VAR_01", nullptr));
    EXPECT_EQ(psel_tab_model_name(&db_, file, &flag), 0);
    EXPECT_EQ(std::string(file), jen) << "the second name goes before the record's";
    EXPECT_EQ(flag, 'D') << "the record's flag stays";

    ASSERT_EQ(psel_config_load("MIJ"), 0);
    EXPECT_EQ(psel_tab_model_name(nullptr, file, &flag), 0);
    EXPECT_STREQ(file, "arvela_adevice_MIJ.qmd") << "without a record the first name";
    EXPECT_EQ(psel_tab_model_name(&db_, file, &flag), 0);
    // The case of the ending shows the source: ".qmd" is the technical database's first name,
    // ".QMD" the name made from the record's entry. MIJ has no second name, so the record wins
    // here.
    EXPECT_STREQ(file, "arvela_adevice_MIJ.QMD");
    EXPECT_EQ(flag, 'D');
    psel_state_release();
    duv_close();
}

TEST_F(ProductTabsTest, AMissingOrDamagedModelLeavesNoModel)
{
    // The file exists but holds 300 equal bytes, so loading fails on its content, not on a missing
    // file. It is found as "damaged.QMD" because Windows ignores case in file names.
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"damaged.qmd"), std::string(300, '\x5a')));
    pseltest::useFolder(pseltest::narrow(dir_.path()));
    qa_set_net_download_info(1, "", "", "", "");
    EXPECT_EQ(psel_load_model("damaged.QMD", '\0'), -1);
    EXPECT_EQ(psel_product().model, nullptr);
    EXPECT_EQ(psel_load_model("missing.QMD", '\0'), -1);
    // After a failed load neither a model nor a file name remains in the product.
    EXPECT_STREQ(psel_product().modelfile, "");
    qa_set_net_download_info(0, "", "", "", "");
    pseltest::useSampleFolders();
}

} // namespace
