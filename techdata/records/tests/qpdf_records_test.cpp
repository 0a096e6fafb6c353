// Readers of single attributes of product records, on the sample technical
// database and on a small fixture.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "db/qtd_blocks.h"
#include "database/velda_access.h"
#include "records/qpdf_records.h"
#include "tavqtd_test_support.h"

namespace {

// Runs the attribute readers against two databases: the sample one, and a small one built from
// this text, whose records each carry just the attribute a test needs. The record tests find a
// record by class and id, call one reader and compare both its result and the buffer it leaves.
// The shape rules are also tested directly on plain arrays, without a database.
const char* const kFixture = R"(
[NEJ PC-1]
1505 = "PC-1 CODE"
[NEJ PC-2]
1501 = "no code attribute"
[NEJ DS-RECT]
1650 = {20, 500, 200, 10, 100, 5, 50}
[NEJ DS-ROUND]
1650 = {10, 125, 0, 10, 60, 5, 80}
[NEJ SH-181]
1110 = 181, 1, 100, 50
[NEJ SH-183]
1110 = 183, 1, 100, 50
)";

// Googletest builds a new object for each test, so both databases are set up afresh every time.
// Records held in a test body are destroyed before these members, so they do not outlive their
// database.
class ProductRecords : public ::testing::Test {
protected:
    QtdRecord sample(const char* cls, const char* id) { return QtdRecord(qbfindrec(sampleDb.handle(), cls, id, 0)); }
    QtdRecord fixture(const char* id) { return QtdRecord(qbfindrec(fixtureDb.handle(), "NEJ", id, 0)); }

    qtdtest::Database sampleDb;
    qtdtest::Database fixtureDb{kFixture};
};

} // namespace

TEST_F(ProductRecords, ProductCodeFromItsAttributeElseFromTheRecordId)
{
    ASSERT_TRUE(fixtureDb.ok()) << fixtureDb.message();
    char code[40];
    QtdRecord withCode = fixture("PC-1");
    EXPECT_EQ(qpdf_copyproductcode(fixtureDb.handle(), withCode.get(), code, sizeof code), 1);
    EXPECT_STREQ(code, "PC-1 CODE");
    // PC-2 has no attribute 1505, so the code comes from the record id, without the class in front
    // of it.
    QtdRecord without = fixture("PC-2");
    EXPECT_EQ(qpdf_copyproductcode(fixtureDb.handle(), without.get(), code, sizeof code), 0);
    EXPECT_STREQ(code, "PC-2");
    // The buffer still holds "PC-2" from the call before, so the empty text afterwards shows that
    // a failure clears it.
    EXPECT_EQ(qpdf_copyproductcode(fixtureDb.handle(), nullptr, code, sizeof code), -1);
    EXPECT_STREQ(code, "");

    EXPECT_EQ(qpdf_copyproductdesc(fixtureDb.handle(), withCode.get(), code, sizeof code), 0);
    EXPECT_STREQ(code, "");
}

TEST_F(ProductRecords, InstallationDefinition)
{
    ASSERT_TRUE(sampleDb.ok());
    char text[100] = "junk";
    QtdRecord beam = sample("NEJ", "JEN/*");
    EXPECT_EQ(qpdf_load_installationdef(sampleDb.handle(), beam.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "CE,SU");
    QtdRecord panel = sample("NEJ", "MUQ/S-*");
    // The buffer holds "CE,SU" at this point; the reader has to empty it when the attribute is
    // absent.
    EXPECT_EQ(qpdf_load_installationdef(sampleDb.handle(), panel.get(), text, sizeof text), -1);
    EXPECT_STREQ(text, "");
}

TEST_F(ProductRecords, DuctSizeIsRoundOrRectangular)
{
    ASSERT_TRUE(fixtureDb.ok()) << fixtureDb.message();
    // A non-zero second size gives a rectangle, a zero one repeats the first size, and PC-2 has no
    // duct data at all.
    struct Case {
        const char* id;
        int16_t result;
        qpca_ductsizetype size;
    } cases[] = {
        {"DS-RECT", 0, {1, 500, 200}},
        {"DS-ROUND", 0, {0, 125, 125}},
        {"PC-2", -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from sevens makes the zeros expected for PC-2 prove that the reader wrote them.
        qpca_ductsizetype out = {7, 7, 7};
        QtdRecord record = fixture(c.id);
        EXPECT_EQ(qpdf_load_ductsize(fixtureDb.handle(), record.get(), &out), c.result) << c.id;
        EXPECT_EQ(out.shape, c.size.shape) << c.id;
        EXPECT_EQ(out.d1, c.size.d1) << c.id;
        EXPECT_EQ(out.d2, c.size.d2) << c.id;
    }
}

TEST_F(ProductRecords, ShapeDataIsNormalisedWithinTheCallersArray)
{
    ASSERT_TRUE(sampleDb.ok());
    // JEN stores 104, 2400, 600, 210, 0, 0, 0, 0.
    QtdRecord beam = sample("NEJ", "JEN/*");
    int16_t values[12] = {};
    // Eight stored values become ten: 210 moves to place 1, 2400 fills places 2 and 4 with its
    // half, 1200, between them, and 600 follows.
    ASSERT_EQ(qpdf_load_shapedata(sampleDb.handle(), beam.get(), nullptr, values, 12), 10);
    const std::vector<int16_t> expected = {118, 210, 2400, 1200, 2400, 600, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int16_t>(values, values + 10), expected);

    // Eight values fit what is stored but not the ten it becomes.
    int16_t small[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The refusal comes from the normalising step, after the stored count has passed its own
    // check; the array must keep its -1 values.
    EXPECT_EQ(qpdf_load_shapedata(sampleDb.handle(), beam.get(), nullptr, small, 8), -1);
    EXPECT_EQ(std::vector<int16_t>(small, small + 8), std::vector<int16_t>(8, -1));

    QtdRecord diffuser = sample("MEZ", "MIJ/*-100-*");
    // The array still holds the ten values of the beam, so only the first three are compared.
    EXPECT_EQ(qpdf_load_shapedata(sampleDb.handle(), diffuser.get(), nullptr, values, 12), 3);
    EXPECT_EQ(std::vector<int16_t>(values, values + 3), (std::vector<int16_t>{130, 300, 300}));

    QtdRecord panel = sample("NEJ", "MUQ/S-*");
    // 0 reports that there is no shape data, which is not an error.
    EXPECT_EQ(qpdf_load_shapedata(sampleDb.handle(), panel.get(), nullptr, values, 12), 0);
}

TEST_F(ProductRecords, ShapeDataMergesASecondShape)
{
    ASSERT_TRUE(fixtureDb.ok()) << fixtureDb.message();
    // The leading 150 is not read; only 10 and 20 enter the sums, giving 2 * 100 + 10 = 210 and 2
    // * 50 + 20 = 120.
    const int16_t second[] = {150, 10, 20};
    int16_t values[4] = {};
    QtdRecord merged = fixture("SH-181");
    ASSERT_EQ(qpdf_load_shapedata(fixtureDb.handle(), merged.get(), second, values, 4), 4);
    EXPECT_EQ(std::vector<int16_t>(values, values + 4), (std::vector<int16_t>{180, 1, 210, 120}));
    // Without a second shape, type 183 keeps both its number and its values.
    QtdRecord alone = fixture("SH-183");
    ASSERT_EQ(qpdf_load_shapedata(fixtureDb.handle(), alone.get(), nullptr, values, 4), 4);
    EXPECT_EQ(std::vector<int16_t>(values, values + 4), (std::vector<int16_t>{183, 1, 100, 50}));
}

TEST(ShapeNormalisation, RulesByShapeType)
{
    // The 0 in front is a type that the rules ignore; 7 and 9 are added to the doubled values, as
    // in 207 and 109.
    const int16_t second[] = {0, 7, 9};
    struct Case {
        std::vector<int16_t> in;
        bool withSecond;
        std::vector<int16_t> out;
    } cases[] = {
        {{104, 400, 300, 200, 1, 2, 3, 4}, false, {118, 200, 400, 200, 400, 300, 1, 2, 3, 4}},
        {{104, 401, 300, 200}, false, {118, 200, 401, 200, 401, 300, 0, 0, 0, 0}},
        {{130}, false, {130, 50, 500}},
        {{130, 80}, false, {130, 80, 500}},
        {{130, 80, 0}, false, {130, 80, 500}},
        {{130, 80, 90}, false, {130, 80, 90}},
        {{140}, false, {140, 200}},
        {{150, 0}, false, {150, 200}},
        {{150, 30}, false, {150, 30}},
        {{181, 1, 100, 50}, true, {180, 1, 207, 109}},
        {{181, 1, 100, 50}, false, {181, 1, 100, 50}},
        {{183, 1, 100}, true, {182, 1, 207}},
        {{160, 1, 2}, true, {160, 1, 2}},
    };
    for (const Case& c : cases) {
        // Sixteen places leave room for the ten values of type 118, so no case here is refused for
        // size.
        int16_t values[16] = {};
        std::copy(c.in.begin(), c.in.end(), values);
        int16_t count = static_cast<int16_t>(c.in.size());
        EXPECT_EQ(qpdf_check_shapedata(values, &count, 16, c.withSecond ? second : nullptr), 0);
        // The vector is built from the returned count, so a wrong count fails as well as a wrong
        // value.
        EXPECT_EQ(std::vector<int16_t>(values, values + count), c.out) << "type " << c.in[0];
    }
}

TEST(ShapeNormalisation, RefusesWhatDoesNotFit)
{
    // One value fits a capacity of 2, but type 130 grows to three. The array really has three
    // places, so the test can also look at the one past the stated capacity.
    int16_t values[3] = {130, 0, 0};
    int16_t count = 1;
    EXPECT_EQ(qpdf_check_shapedata(values, &count, 2, nullptr), -1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 0);
}
