// The CAD and drawing data of the sample set: the product drawing database
// the row DXF export reads with the models its drawings name, and the
// product data dictionary the CAD export writes its families with.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "databuild.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model.h"
#include "model/elements/qm_tagtext.h"
#include "model/engine/qm_api.h"
#include "rowdraw_fields.h"
#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

// The layout entries of a product drawing record: position code and model name.
struct Entry {
    int code;
    std::string model;
};

std::vector<Entry> entriesOf(const Record& r)
{
    uint16_t n = 0;
    const std::string bytes = r.bytes(2606, &n);
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < n; ++i) {
        std::string model(bytes.data() + 82u * i + 42, 40);
        model.resize(model.find('\0') == std::string::npos ? model.size() : model.find('\0'));
        entries.push_back({i16At(bytes, 82u * i), model});
    }
    return entries;
}

// A model a product drawing names, read from the data folder under its name
// in lower case with ".qmd" (as the model reader finds it there), and its
// picture at the model's own parameter values.
class DrawingModel {
public:
    explicit DrawingModel(std::string name)
    {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::wstring file(name.begin(), name.end());
        int16_t error = 0;
        h_ = qm_readw(nullptr, dataPath((file + L".qmd").c_str()).c_str(), &error);
        gm_model_init(&picture_);
        pictured_ = h_ && qm_update(h_) == 0 && qm_create_pic(h_, &picture_) == 0 && picture_.count > 0;
    }
    ~DrawingModel()
    {
        gm_model_release(&picture_);
        qm_release(h_);
    }
    DrawingModel(const DrawingModel&) = delete;
    DrawingModel& operator=(const DrawingModel&) = delete;
    qm_handle handle() const { return h_; }
    bool pictured() const { return pictured_; }
    bool point(uint16_t number, gm_point* at) const
    {
        return gm_connection_point_get(&picture_, number, at, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    }

private:
    qm_handle h_ = nullptr;
    gm_model picture_;
    bool pictured_ = false;
};

// The names of the model's host tags.
std::vector<std::string> tagsOf(qm_handle h)
{
    qm_tagarray tags;
    qm_tagarray_init(&tags);
    std::vector<std::string> names;
    if (qm_tagarray_get(h, &tags) == 0)
        for (int i = 0; i < tags.count; ++i)
            names.push_back(std::string(tags.names[i], strnlen(tags.names[i], sizeof tags.names[i])));
    qm_tagarray_release(&tags);
    return names;
}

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
        const std::vector<Entry> entries = entriesOf(r);
        EXPECT_TRUE(entries.size() >= 1 && entries.size() <= 10) << key.second;
        for (const Entry& e : entries) {
            EXPECT_TRUE(e.code / 10 >= 1 && e.code / 10 <= 5 && e.code % 10 >= 1 && e.code % 10 <= 5) << e.code;
            EXPECT_FALSE(e.model.empty()) << key.second;
            empty += e.model == "@Empty" ? 1 : 0;
        }
        ++products;
    }
    EXPECT_GE(products, 3);
    EXPECT_GE(empty, 1);
    EXPECT_EQ(Record(db, "C", "JEN").text(2539), "PLAN");
}

// Every model a product drawing names is in the data folder and draws. A
// base sheet has its drawing area (connection point 1 its upper left, 2 its
// lower right corner) and a title block whose host tags each name a field of
// the row's drawing data ("_" and the field), the drawing number, product,
// drawer and date among them.
TEST(SampleCad, ProductDrawingsNameModelsTheDataHolds)
{
    Database db(L"TAVQDD.DDQ", L"TAVQDD.QDD");
    ASSERT_TRUE(db.ok());
    // A row whose drawing data has every field, and parameter pairs enough
    // for the three parameter lines (two pairs of 13 characters a line).
    rowdraw_rowstate row{};
    for (const char* key : {"A1", "A2", "A3", "A4", "A5", "A6"}) {
        qa_propar pair{};
        std::strcpy(pair.key, key);
        std::strcpy(pair.value, "1234567890");
        row.params.push_back(pair);
    }
    for (char* field : {row.drawing.pdr, row.drawing.pcl, row.drawing.ppj, row.drawing.ppr, row.drawing.pdn,
                        row.drawing.ptn, row.drawing.pmi, row.drawing.pmo, row.drawing.pmb})
        std::strcpy(field, "x");
    row.drawing.pda = row.drawing.pdm = gwdate{1, 12, 2026};
    for (const auto& key : recordKeys(db)) {
        Record r(db, key.first.c_str(), key.second);
        const std::string base = r.text(2537);
        SCOPED_TRACE(key.second + ": " + base);
        DrawingModel sheet(base);
        ASSERT_TRUE(sheet.pictured()) << "the base sheet is not there or does not draw";
        gm_point first{}, second{};
        ASSERT_TRUE(sheet.point(1, &first) && sheet.point(2, &second)) << "drawing area points 1 and 2";
        EXPECT_LT(first.x, second.x);
        EXPECT_GT(first.y, second.y);
        std::set<std::string> fields;
        for (const std::string& tag : tagsOf(sheet.handle())) {
            EXPECT_EQ(tag[0], '_') << tag;
            EXPECT_NE(rowdraw_drawing_field(tag.substr(1), row, 0), "") << tag << " names no drawing-data field";
            fields.insert(tag);
        }
        for (const char* field : {"_DN", "_PR", "_DR", "_DA"})
            EXPECT_EQ(fields.count(field), 1u) << field;
        for (const Entry& e : entriesOf(r)) {
            if (e.model != "@Empty") {
                EXPECT_TRUE(DrawingModel(e.model).pictured()) << e.model << " is not there or does not draw";
            }
        }
    }
}

// The rows of the sample quotation that hold drawing data (a PPR text) are
// the ones a user exports as layout drawings: their products have drawing
// records, and each model in the grid stands on its installation point 5.
TEST(SampleCad, DrawingRowsOfTheSampleQuotationHaveTheirLayout)
{
    Database drawings(L"TAVQDD.DDQ", L"TAVQDD.QDD");
    ASSERT_TRUE(drawings.ok());
    std::vector<std::string> products;
    for (const auto& key : recordKeys(drawings))
        products.push_back(key.second);
    Database quotation(L"..\\TAVTAV.DDQ", L"SAMPLE.TAV");
    ASSERT_TRUE(quotation.ok());
    int rows = 0;
    for (const auto& key : recordKeys(quotation)) {
        if (key.first != "OR")
            continue;
        Record r(quotation, "OR", key.second);
        if (r.text(1576).find("PPR=") == std::string::npos)
            continue;
        ++rows;
        const std::string code = r.text(1531);
        SCOPED_TRACE(key.second + " " + code);
        std::string product;
        for (const std::string& p : products)
            if (code.compare(0, p.size(), p) == 0 && p.size() > product.size() &&
                (code.size() == p.size() || !std::isalnum(static_cast<unsigned char>(code[p.size()]))))
                product = p;
        ASSERT_FALSE(product.empty()) << "no drawing record for the row's product";
        for (const Entry& e : entriesOf(Record(drawings, "C", product))) {
            gm_point install{};
            if (e.model != "@Empty") {
                EXPECT_TRUE(DrawingModel(e.model).point(5, &install)) << e.model << ": no installation point 5";
            }
        }
    }
    EXPECT_GE(rows, 1);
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
