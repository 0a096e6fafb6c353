/*
 * Runs the look-ups against a technical database that the tests open and close themselves.
 * ProcessDatabase supplies either its default data or the small record text below. The open
 * database and the kept passive-beam answer are process-wide, so a test first brings them into the
 * state it needs: qtd_close where a closed database is expected, cadexp_passive_beam_forget before
 * the cache is tried. Several look-ups are asked both with and without a database, as their
 * failure results are part of what callers rely on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/cadexp_lookup.h"
#include "base/cadexp_techdb.h"
#include "db/qtd_database.h"
#include "finder/qpca_finder.h"
#include "tavmagi_test_support.h"

namespace {

// The records differ in attribute 1122: TSO has one connection, TSM two and TSN no such attribute;
// of the plenums, PLA lacks it and PLB has two. PLA also carries the shape for the plenum shape
// test.
constexpr char kConnections[] = R"(
[NEJ TSO-*]
1122 = 1
[NEJ TSM-*]
1122 = 2
[NEJ TSN-*]
1501 = "no connection count"
[WOM PLA-*]
1110 = 1, 200
[WOM PLB-*]
1122 = 2
)";

// The pairs start zeroed, so the count runs up from 0. The copies are unchecked: a name may have
// at most 10 characters, a value 12, and the list 100 items.
cadfamily_pairs pairsOf(std::initializer_list<std::pair<const char*, const char*>> items)
{
    cadfamily_pairs p{};
    for (const auto& item : items) {
        std::strcpy(p.items[p.count].name, item.first);
        std::strcpy(p.items[p.count].value, item.second);
        ++p.count;
    }
    return p;
}

} // namespace

TEST(CadExportLookup, DescriptionMapOverTheCatalogueLanguages)
{
    // 1509 and 1533 lie just outside the range. The map cannot be reversed: 1517 and 1523 both
    // give 9558, and 1520 and 1524 both give 9568.
    const struct {
        int attribute, expected;
    } cases[] = {{1509, -1}, {1510, 9550}, {1511, 9551}, {1512, 9552}, {1513, 9553}, {1514, 9595}, {1515, 9559},
                 {1516, 9555}, {1517, 9558}, {1518, -1},  {1519, -1},  {1520, 9568}, {1521, 9563}, {1522, -1},
                 {1523, 9558}, {1524, 9568}, {1525, 9565}, {1526, 9560}, {1527, 9557}, {1528, 9562}, {1529, 9554},
                 {1530, -1},  {1531, 9556}, {1532, 9593}, {1533, -1},  {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(cadexp_desc_attr_map(c.attribute), c.expected) << c.attribute;
}

TEST(CadExportLookup, ParameterPairsBecomeText)
{
    char text[100];
    cadfamily_pairs none{};
    cadexp_params_text(&none, text, sizeof text);
    EXPECT_STREQ(text, "");
    const cadfamily_pairs pairs = pairsOf({{"D", "125"}, {"L", "2400"}, {"TC", "W"}});
    cadexp_params_text(&pairs, text, sizeof text);
    EXPECT_STREQ(text, "D=125|L=2400|TC=W");
    // A small buffer gets what fits, terminated.
    char small[8];
    cadexp_params_text(&pairs, small, sizeof small);
    // Eight bytes hold seven characters and the zero, so the second item is cut right after its
    // name.
    EXPECT_STREQ(small, "D=125|L");
    // Full-length names and values without their zero stay in their fields.
    cadfamily_pairs full{};
    full.count = 1;
    std::memcpy(full.items[0].name, "ABC", 3);
    std::memcpy(full.items[0].value, "01234567890", 11);
    cadexp_params_text(&full, text, sizeof text);
    EXPECT_STREQ(text, "ABC=01234567890");
}

TEST(CadExportLookup, FlowLimitsRoundToOneDigit)
{
    // A value below 1 gives 1 for both limits. Values a hair off a round one count as that one:
    // 69.995 does not drop to 60, nor does 70.005 rise to 80.
    const struct {
        float value, lower, upper;
    } cases[] = {{0.4f, 1.0f, 1.0f},    {7.3f, 7.0f, 8.0f},       {47.0f, 40.0f, 50.0f},
                 {470.0f, 400.0f, 500.0f}, {69.995f, 70.0f, 70.0f}, {70.005f, 70.0f, 70.0f}};
    for (const auto& c : cases) {
        float lower = c.value, upper = c.value;
        cadexp_round_flow_limits(&lower, &upper);
        EXPECT_FLOAT_EQ(lower, c.lower) << c.value;
        EXPECT_FLOAT_EQ(upper, c.upper) << c.value;
    }
}

TEST(CadExportLookup, MultiConnectionByClassAndConnectionCount)
{
    qtd_close();
    // An unknown class is answered without the database.
    EXPECT_EQ(cadexp_multi_connection(-1, "QUX", "TSM-1", "", "", ""), 0);

    cadexptest::ProcessDatabase db(kConnections);
    ASSERT_TRUE(db.ok()) << db.message();
    const int16_t h = db.handle();
    EXPECT_EQ(cadexp_multi_connection(h, "QUX", "TSM-1", "", "", ""), 0);
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "TSO-1", "", "", ""), 0);
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "TSM-1", "", "", ""), 1);
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "TSN-1", "", "", ""), 0);
    // With a plenum its count decides: none in the record counts as one.
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "TSO-1", "", "PLA-1", ""), 0);
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "TSO-1", "", "PLB-1", ""), 1);
    // The records hold no "MEZ" product, so the plenum's count of 2 alone gives this answer.
    EXPECT_EQ(cadexp_multi_connection(h, "MEZ", "TSM-1", "", "PLB-1", ""), 1);
    // A code the record set cannot be read for.
    EXPECT_EQ(cadexp_multi_connection(h, "NEJ", "NOSEPARATOR", "", "", ""), 0);
}

TEST(CadExportLookup, PassiveBeamAnswerIsKeptPerProduct)
{
    // An answer kept from an earlier test would otherwise be used here.
    cadexp_passive_beam_forget();
    {
        cadexptest::ProcessDatabase db;
        ASSERT_TRUE(db.ok());
        EXPECT_EQ(cadexp_is_passive_beam("NEJ", "JEN/A-125-2400", ""), 0);
        EXPECT_EQ(cadexp_is_passive_beam("NEJ", "NUW-1200-600", ""), 1);
        // This call and the next give 0 without displacing the answer kept for NUW, which is
        // needed once the database is closed.
        EXPECT_EQ(cadexp_is_passive_beam("MEZ", "NUW-1200-600", ""), 0);
        EXPECT_EQ(cadexp_is_passive_beam("NEJ", "", ""), 0);
    }
    // With the database closed, another code of the same product is answered
    // from the cache; another product cannot be read and leaves it alone.
    ASSERT_LT(qtd_gethandle(), 0);
    // The lower-case code finds the answer kept for NUW, so the product is matched without regard
    // to case.
    EXPECT_EQ(cadexp_is_passive_beam("NEJ", "nuw-3600-600", ""), 1);
    EXPECT_EQ(cadexp_is_passive_beam("NEJ", "QOK/A-125-1200", ""), 0);
    // Still 1, which shows that the unreadable QOK product did not replace the kept answer.
    EXPECT_EQ(cadexp_is_passive_beam("NEJ", "NUW-2400-600", ""), 1);
    cadexp_passive_beam_forget();
    // With neither a kept answer nor a database, the same code now gives 0.
    EXPECT_EQ(cadexp_is_passive_beam("NEJ", "NUW-2400-600", ""), 0);
}

TEST(CadExportLookup, InstallationAndShapeOfAProduct)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    char installation[CADEXP_INSTALLATION_SIZE] = "x";
    EXPECT_EQ(cadexp_read_installation("NEJ", "NUW-1200-600", "", installation, sizeof installation), 0);
    EXPECT_STREQ(installation, "CE,SU");
    // Room for two characters and the zero, so "CE,SU" is cut to "CE".
    char small[3];
    EXPECT_EQ(cadexp_read_installation("NEJ", "NUW-1200-600", "", small, sizeof small), 0);
    EXPECT_STREQ(small, "CE");
    EXPECT_EQ(cadexp_read_installation("NEJ", "NOSEPARATOR", "", installation, sizeof installation), -1);
    // A failed read empties the buffer, which still held "CE,SU" from the first call.
    EXPECT_STREQ(installation, "");

    int16_t shape[CADFAMILY_SHAPE_MAX] = {};
    // The size goes in as bytes, 44 for 22 values, while the result counts items.
    ASSERT_EQ(cadexp_read_shape("NEJ", "NUW-1200-600", "", shape, sizeof shape), 8);
    EXPECT_EQ(shape[0], 104);
    EXPECT_EQ(shape[1], 2400);
    EXPECT_EQ(cadexp_read_shape("WOM", "NUK-100-300", "", shape, sizeof shape), 0);
}

TEST(CadExportLookup, PlenumShapeByRecordId)
{
    int16_t shape[CADFAMILY_SHAPE_MAX] = {};
    // A count no look-up would give, so the check further down shows that a failure leaves it
    // untouched.
    int16_t count = -5;
    qtd_close();
    EXPECT_EQ(cadexp_read_plenum_shape("PLA-*", shape, &count), -1);
    cadexptest::ProcessDatabase db(kConnections);
    ASSERT_TRUE(db.ok()) << db.message();
    EXPECT_EQ(cadexp_read_plenum_shape("NONE-*", shape, &count), -1);
    EXPECT_EQ(count, -5);
    // The id is that of the record itself, with its "-*", and not a product code such as "PLA-1".
    const int n = cadexp_read_plenum_shape("PLA-*", shape, &count);
    ASSERT_GT(n, 0);
    EXPECT_EQ(count, n);
    EXPECT_EQ(shape[0], 1);
}

TEST(CadExportLookup, MemberFlowDataFromTheTechnicalDatabase)
{
    // Zeroed, so the plenum code and both parameter texts are empty.
    cadfamily_member member{};
    std::strcpy(member.code, "MIJ/S-100-300(R4)");
    qpca_flowdatatype flow;
    qtd_close();
    EXPECT_EQ(cadexp_member_flowdata("MEZ", "MEZ", &member, &flow, 0), -1);

    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(cadexp_member_flowdata("MEZ", "MEZ", &member, &flow, 0), 0);
    qpca_flowdatatype direct;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", member.code, "", "", "", 0, 0, &direct), 0);
    // The whole record must equal what the finder gives for the same code with empty texts and no
    // flags.
    EXPECT_EQ(std::memcmp(&flow, &direct, sizeof flow), 0);
    std::strcpy(member.code, "XYZ-1");
    EXPECT_EQ(cadexp_member_flowdata("MEZ", "MEZ", &member, &flow, 0), -1);
}
