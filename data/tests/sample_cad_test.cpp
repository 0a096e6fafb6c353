// The CAD and drawing data of the sample set: the product drawing database
// the row DXF export reads, and the product data dictionary the CAD export
// writes its families with.
#include <gtest/gtest.h>

#include <string>

#include "databuild.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

// Layout entries: at most ten of 82 bytes, each in a grid of five rows and
// five columns (code row × 10 + column) with a model or "@Empty".
TEST(SampleCad, ProductDrawingsHaveABaseSheetAndAGridOfModels)
{
    Database db(L"TAVQDD.DDQ", L"TAVQDD.QDD");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(ddq_attitemsize(qbgetddq(db.handle()), 2606), 82);
    int empty = 0, products = 0;
    for (const auto& key : recordKeys(db)) {
        Record r(db, key.first.c_str(), key.second);
        EXPECT_EQ(key.first, "C");
        EXPECT_FALSE(r.text(2537).empty()) << key.second << ": base sheet";
        uint16_t n = 0;
        std::string entries = r.bytes(2606, &n);
        EXPECT_TRUE(n >= 1 && n <= 10) << key.second;
        for (uint16_t i = 0; i < n; ++i) {
            int code = i16At(entries, 82u * i);
            EXPECT_TRUE(code / 10 >= 1 && code / 10 <= 5 && code % 10 >= 1 && code % 10 <= 5) << code;
            std::string model(entries.data() + 82u * i + 42, 40);
            model.resize(model.find('\0') == std::string::npos ? model.size() : model.find('\0'));
            EXPECT_FALSE(model.empty()) << key.second;
            empty += model == "@Empty" ? 1 : 0;
        }
        ++products;
    }
    EXPECT_GE(products, 3);
    EXPECT_GE(empty, 1);
    EXPECT_EQ(Record(db, "C", "JEN").text(2539), "PLAN");
}

struct ItemSize {
    short id;
    short size;
};

// The item sizes of the product data records, and a family written with the
// dictionary reads back.
TEST(SampleCad, ProductDataDictionaryHoldsTheFamilyRecords)
{
    ddq_handle h = ddq_opendatabasew(dataPath(L"Magiqpd.ddq").c_str(), DDQ_LOAD_READ, "");
    ASSERT_GE(h, 0);
    const ItemSize sizes[] = {{1650, 22}, {1651, 8}, {1652, 12}, {1657, 8}, {1653, 16}, {1654, 8}, {1655, 12},
                              {1610, 12}, {1604, 30}, {1648, 20}, {1649, 20}, {1632, 8},  {1631, 8}};
    for (const ItemSize& s : sizes)
        EXPECT_EQ(ddq_attitemsize(h, s.id), s.size) << s.id;
    EXPECT_EQ(ddq_getdatatype(1200), QB_TYPE_LONG);
    EXPECT_EQ(ddq_getdatatype(1150), QB_TYPE_SHORT);
    EXPECT_EQ(ddq_getdatatype(1365), QB_TYPE_FLOAT);
    ddq_releasedatabase(h);

    tavtest::TempDir dir;
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"family.txt"),
                                        "[000 FILEHEADER]\n1503 = \"Arvela\"\n1555 = \"ARV\"\n"
                                        "[0PG 00000001]\n9552 = \"Dampers\"\n9553 = \"Pellit\"\n"
                                        "[QEW QUM]\n1200 = 1\n1150 = 1\n1610 = {200, 1200, 100, 100, 600, 100}\n"
                                        "1110 = 130, 600, 300\n1604 = \"QUM-600-300\"\n1513 = \"DU\"\n"
                                        "1650 = {22, 600, 300, 50, 1000, 5, 400}\n1550 = \"MRV131,MC141\"\n"
                                        "[QEW QUM-600-300]\n1562 = \"QUM-600-300\"\n1365 = 2.0\n"
                                        "1652 = {10, 150, 180}, {100, 750, 7.5}\n"
                                        "1653 = {150, 180, 60 59 57 55 52 48 43 37}\n"));
    std::wstring out = dir.file(L"family.qpd");
    std::string message;
    ASSERT_TRUE(qb_build_datafile(dataPath(L"Magiqpd.ddq"), {dir.file(L"family.txt")}, out, message)) << message;
    Database db(dataPath(L"Magiqpd.ddq").c_str(), out.c_str());
    ASSERT_TRUE(db.ok());
    Record header(db, "000", "FILEHEADER");
    EXPECT_EQ(header.text(1503), "Arvela");
    EXPECT_EQ(header.text(1555), "ARV");
    EXPECT_EQ(Record(db, "0PG", "00000001").text(9553), "Pellit");
    Record family(db, "QEW", "QUM");
    EXPECT_EQ(i16At(family.bytes(1650), 0), 22);
    uint16_t n = 0;
    Record member(db, "QEW", "QUM-600-300");
    member.bytes(1652, &n);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(f32At(member.bytes(1365), 0), 2.0f);
}

} // namespace
