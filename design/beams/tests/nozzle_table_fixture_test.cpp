// The nozzle table over a catalogue and a technical database of its own: a
// beam with four standard nozzles, each with its own nozzle data and pitch
// limits, and a QIM beam whose nozzle families exclude each other.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <memory>
#include <string>

#include "beams/nozzle_table.h"
#include "catalogue_fixture.h"
#include "database/duv_database.h"
#include "modal_ui_harness.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"
#include "varbuf/qa_propar.h"

namespace {

// 2601 gives each product's parameters with the separator before them, and 2501, 2502 and 2503
// list their values in the same order. JEN with S=B, D=125 and L=2400 thus becomes JEN/B-125-2400.
// ZOK has no S and so no nozzle.
const char kNozzleCatalogue[] = R"([C JEN]
1512 = "Nozzle beam"
2601 = {"S", "/", ""}, {"D", "-", ""}, {"L", "-", ""}
2501 = ":A;:B;:C;:D"
2502 = ":125"
2503 = ":2400"
[C QIM]
1512 = "Nozzle family beam"
2601 = {"S", "/", ""}, {"L", "-", ""}
2501 = ":F;:G;:K;:M"
2502 = ":2400"
[C ZOK]
1512 = "No nozzles"
2601 = {"W", "-", ""}, {"L", "-", ""}
2501 = ":600"
2502 = ":2400"
[P S]
1503 = "/NS"
[P D]
1503 = "-NN"
[P L]
1503 = "-NN"
[P W]
1503 = "-NN"
)";

// Nozzle K of 1.0, 1.3, 1.7 and 2.2 l/s per root pascal and metre; 3661 and
// 3717 per nozzle, A with a smaller standard pitch than the others.
const char kNozzleTechdata[] = R"([NEJ JEN/A-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3625 = {1.0, 0, 0}
3661 = {2, 100, 5.0, 25}
3717 = {15, 50}
[NEJ JEN/B-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3625 = {0.5917, 0, 0}
3661 = {2, 100, 6.0, 30}
3717 = {20, 60}
[NEJ JEN/C-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3625 = {0.3460, 0, 0}
3661 = {2, 100, 6.0, 30}
3717 = {20, 60}
[NEJ JEN/D-*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3625 = {0.2066, 0, 0}
3661 = {2, 100, 6.0, 30}
3717 = {20, 60}
[NEJ QIM/*]
3611 = {"", 1200, 2400, 3600, 4800, 6.0, 20.0}
3625 = {1.0, 0, 0}
3661 = {1, 100, 6.0, 30}
3717 = {20, 60}
)";

// Pairs a catalogue with a technical database. The database is only read, so one copy serves the
// whole suite, while the catalogue is opened and the design state built anew for each test. The
// nozzle table is global as well and is released before and after every test, so no rows carry
// over.
class NozzleFixture : public duvtest::OwnCatalogue {
protected:
    static void SetUpTestSuite() { techdata_ = new qtdtest::Database(kNozzleTechdata); }
    static void TearDownTestSuite()
    {
        delete techdata_;
        techdata_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(techdata_->ok());
        ASSERT_TRUE(open(kNozzleCatalogue));
        dsg_state_init(&dsg_st);
        dsg_st.dbh = techdata_->handle();
        strcpy(dsg_st.tdclass, "NEJ");
        product("JEN/B-125-2400", "B", 2250, 2400);
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "D", "125");
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "L", "2400");
        nozzle_table_release(0);
    }
    void TearDown() override
    {
        nozzle_table_release(0);
        dsg_state_release(&dsg_st);
        duvtest::OwnCatalogue::TearDown();
    }
    // Sets only the S pair and leaves the others alone. A test that moves to a product with other
    // parameters must first set the pair count to 0, or the old D stays behind.
    void product(const char* code, const char* s, int16_t active, int16_t full)
    {
        strcpy(dsg_st.code, code);
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", s);
        dsg_st.beam_coil_len = active;
        dsg_st.beam_len = full;
    }
    inline static qtdtest::Database* techdata_ = nullptr;
};

} // namespace

// The design product is B, yet the table starts at A: the rows follow the catalogue's value list,
// each with its own S in the code and parameters. The pitch is the last value of 3661 and the
// limits are the two of 3717.
TEST_F(NozzleFixture, RowsOfEveryStandardNozzle)
{
    ASSERT_EQ(nozzle_table_load(), 0) << testing::PrintToString(std::wstring(nozzle_table_error_text()));
    const nozzle_tabletype* t = nozzle_table();
    ASSERT_EQ(t->count, 4);
    EXPECT_STREQ(t->rows[0].code, "JEN/A-125-2400");
    EXPECT_STREQ(t->rows[3].code, "JEN/D-125-2400");
    EXPECT_STREQ(t->rows[2].name, "C");
    EXPECT_NE(strstr(t->rows[2].params, "S=C"), nullptr);
    EXPECT_EQ(float(t->rows[0].data.pitch), 25.0f);
    EXPECT_EQ(t->rows[0].pitch_max, 50.0f);
    EXPECT_EQ(int(t->rows[1].data.rows), 2);
    EXPECT_EQ(t->rows[1].pitch_min, 20.0f);
}

TEST_F(NozzleFixture, SelectionOnTheFixtureBeam)
{
    // This first call loads the rows and works out their pressures; the targets below are built
    // from these instead of from fixed numbers.
    ASSERT_EQ(nozzle_calc(30.0f, 100.0f, 0.0f), 0);
    const nozzle_tabletype* t = nozzle_table();
    ASSERT_EQ(t->count, 4);
    float p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = t->rows[i].pressure;
    // A larger nozzle must give a lower pressure, or the targets below would not fall where the
    // cases say.
    ASSERT_TRUE(p[0] > p[1] && p[1] > p[2] && p[2] > p[3]);

    struct Case {
        float target;
        int result, pair;
        const char* chosen;
    };
    // With pressure going as 1/K^2, the target 1.7 * p[0] needs a pitch of about 33 mm on A,
    // inside 15 to 50, but about 86 mm on D, above 60. Midway between A and B, D needs about 59 mm
    // and is still valid, so pair 2 replaces pair 0. At 30 * p[0] even A would need some 140 mm.
    const Case cases[] = {
        {p[1] + 0.8f, 0, -1, "B"},   // a standard nozzle
        {p[0] * 1.7f, 0, 0, "A"},    // above every row; D too wide a pitch
        {(p[0] + p[1]) / 2, 0, 2, ""}, // A-B brackets, the valid D takes the last pair
        {p[0] * 30.0f, -1, -1, ""},  // nothing fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(nozzle_calc(30.0f, c.target, 0.0f), c.result);
        EXPECT_EQ(t->pair, c.pair);
        // An empty name leaves the chosen row open: in the third case either row of the pair would
        // do.
        if (c.chosen[0])
            EXPECT_STREQ(t->chosen->name, c.chosen);
        // The custom nozzle depends on the pair, not on the result: a standard nozzle succeeds
        // with pair -1 and stays inactive.
        EXPECT_EQ(nozzle_custom_is_active(6), c.pair >= 0 ? 1 : 0);
        if (c.result != 0)
            EXPECT_STREQ(nozzle_table_error_text(), L"Couldn't find custom nozzle with current parameters!");
    }
}

TEST_F(NozzleFixture, SelectMakesTheRowTheDesignProduct)
{
    ASSERT_EQ(nozzle_table_load(), 0) << testing::PrintToString(std::wstring(nozzle_table_error_text()));
    // Fills in the row pressures from which the next target is made; loading alone is not relied
    // on for them.
    ASSERT_EQ(nozzle_calc(30.0f, 100.0f, 0.0f), 0);
    nozzle_tabletype* t = nozzle_table();
    ASSERT_EQ(nozzle_calc(30.0f, (t->rows[0].pressure + t->rows[1].pressure) / 2, 0.0f), 0);
    ASSERT_GE(t->pair, 0);
    // Index 1 means the second row of the pair, rows[pair + 1]. Both the product code and its S
    // pair must change, or the two would name different nozzles.
    ASSERT_EQ(nozzle_select(1), 0);
    EXPECT_STREQ(dsg_st.code, t->rows[t->pair + 1].code);
    char s[QA_PROPAR_VALUE_MAX + 1] = "";
    ASSERT_EQ(qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "S", s), 0);
    EXPECT_STREQ(s, t->rows[t->pair + 1].name);
    // After the release there is no pair to select from, so index 0, valid before, fails as well.
    nozzle_table_release(1);
    EXPECT_EQ(nozzle_select(-1), -1);
    EXPECT_EQ(nozzle_select(0), -1);
}

// F and G form one family, K and M the other, and only the family of the current nozzle is loaded.
// The code stays QIM/G-2400 in both cases, so the second shows that the S pair decides, not the
// code.
TEST_F(NozzleFixture, QimNozzleFamilies)
{
    struct Case {
        const char* s;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"G", "F", "G"}, Case{"K", "K", "M"}}) {
        SCOPED_TRACE(c.s);
        dsg_st.pairs.count = 0;
        product("QIM/G-2400", c.s, 2250, 2400);
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "L", "2400");
        ASSERT_EQ(nozzle_table_load(), 0) << testing::PrintToString(std::wstring(nozzle_table_error_text()));
        const nozzle_tabletype* t = nozzle_table();
        ASSERT_EQ(t->count, 2);
        EXPECT_STREQ(t->rows[0].name, c.first);
        EXPECT_STREQ(t->rows[1].name, c.second);
    }
    // Without its "S" the QIM beam loads no rows, and the next calculation fails.
    dsg_st.pairs.count = 0;
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "L", "2400");
    // The load still returns 0 here; the empty table and the error text are the only signs, so a
    // caller can't go by the result alone.
    EXPECT_EQ(nozzle_table_load(), 0);
    EXPECT_EQ(nozzle_table()->count, 0);
    EXPECT_STREQ(nozzle_table_error_text(), L"Couldn't filter out QIM nozzles!");
}

TEST_F(NozzleFixture, ProductWithoutNozzleParameter)
{
    dsg_st.pairs.count = 0;
    strcpy(dsg_st.code, "ZOK-600-2400");
    EXPECT_EQ(nozzle_table_load(), -1);
    EXPECT_STREQ(nozzle_table_error_text(), L"Couldn't find nozzle parameter!");
    // The calculation needs the rows, so it fails along with the load.
    EXPECT_EQ(nozzle_calc(30.0f, 80.0f, 0.0f), -1);
}

TEST_F(NozzleFixture, CatalogueNotOpenFailsTheLoadWithoutABox)
{
    duv_close();
    // The two queued answers keep an unexpected box from blocking the run; the loop below then
    // reports its text as a failure.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(nozzle_table_load(), -1);
    EXPECT_STREQ(nozzle_table_error_text(), L"Couldn't find nozzle parameter!");
    for (const auto& s : harness.seen())
        ADD_FAILURE() << std::string(s.text.begin(), s.text.end());
}
