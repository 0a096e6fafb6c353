// The sample quotation SAMPLE.TAV as the quotation reader takes it: written
// by the program's own quotation writer, it opens in the program without a
// warning and holds a row of every product kind, two positions and more, a
// designed beam, a designed diffuser on its plenum, a beam group and a hood
// group. In its records: the
// header of the current format, rows under existing positions, main rows
// and their sub-products naming each other, prices that add up, ETO blocks
// and per-piece texts only where the rows call for them, and design data
// of well-formed "KEY=value" items.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/qpcexe_codes.h"
#include "damper/qpca_damper.h"
#include "absorption/qa_absorption.h"
#include "designdata/qa_designdata.h"
#include "finder/qpca_finder.h"
#include "grp_glue.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "page_texts.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "qum_damper_table.h"
#include "sample_program.h"
#include "tav_test_support.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "sample_data_fixture.h"
#include "selection/qpcexe_fill.h"

namespace {

using namespace sampledata;

const wchar_t* const kDictionary = L"..\\TAVTAV.DDQ";

struct Row {
    std::string key;
    int32_t id, parent;
    std::vector<int32_t> subProducts;
};

TEST(SampleQuotation, HeaderPositionsRowsAndSubProductsHangTogether)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    Record header(db, "AI", "00000000");
    ASSERT_TRUE(header.found());
    EXPECT_EQ(i32At(header.bytes(1206), 0), 20141200) << "read without the old-version warning";
    EXPECT_EQ(i16At(header.bytes(1124), 0), 11);
    EXPECT_FALSE(header.text(2527).empty()) << "project name";
    EXPECT_TRUE(Record(db, "CU", "SOLD_TO").found());

    std::set<std::string> positions;
    std::vector<Row> rows;
    int eto = 0, pieces = 0, groups = 0;
    for (const auto& key : recordKeys(db)) {
        Record r(db, key.first.c_str(), key.second);
        if (key.first == "OP") {
            positions.insert(key.second);
        } else if (key.first == "OR") {
            ASSERT_EQ(key.second.size(), 8u) << key.second;
            long position = strtol(key.second.substr(0, 4).c_str(), nullptr, 10);
            EXPECT_TRUE(position >= 1 && position <= 9999) << key.second;
            EXPECT_EQ(positions.count(key.second.substr(0, 4)), 1u) << key.second << ": its position comes first";
            uint16_t n = 0;
            std::string subs = r.bytes(1203, &n);
            Row row{key.second, i32At(r.bytes(1201), 0), i32At(r.bytes(1202), 0), {}};
            for (uint16_t i = 0; i < n; ++i)
                row.subProducts.push_back(i32At(subs, 4u * i));
            rows.push_back(row);
            int quantity = r.bytes(1104).empty() ? 1 : i16At(r.bytes(1104), 0);
            EXPECT_NEAR(f64At(r.bytes(1402), 0), f64At(r.bytes(1401), 0) * quantity, 0.005) << key.second;
            EXPECT_LE(f64At(r.bytes(1401), 0), f64At(r.bytes(1410), 0)) << key.second << ": net above list price";
            EXPECT_FALSE(r.text(1531).empty()) << key.second << ": product code";
            bool hasEto = Record(db, "OT", key.second).found();
            EXPECT_EQ(hasEto, i16At(r.bytes(1108), 0) > 0) << key.second;
            eto += hasEto ? 1 : 0;
            Record texts(db, "OL", key.second);
            if (texts.found()) {
                std::string joined = texts.text(1577);
                int count = 1;
                for (char c : joined)
                    count += c == '\\' ? 1 : 0;
                EXPECT_LE(count, quantity) << key.second << ": a text per piece at most";
                ++pieces;
            }
        } else if (key.first == "DG") {
            char* end = nullptr;
            strtol(key.second.c_str(), &end, 10);
            EXPECT_EQ(*end, '\0') << "a delivery group is numbered";
            ++groups;
        }
    }
    EXPECT_GE(positions.size(), 2u);
    EXPECT_GE(rows.size(), 4u);
    EXPECT_GE(eto, 1);
    EXPECT_GE(pieces, 1);
    EXPECT_GE(groups, 1);

    std::map<int32_t, const Row*> byId;
    for (const Row& r : rows)
        EXPECT_TRUE(byId.emplace(r.id, &r).second) << r.key << ": row identifiers are unique";
    int subProducts = 0;
    for (const Row& r : rows) {
        if (r.parent > 0) {
            ASSERT_EQ(byId.count(r.parent), 1u) << r.key;
            const std::vector<int32_t>& listed = byId[r.parent]->subProducts;
            EXPECT_NE(std::find(listed.begin(), listed.end(), r.id), listed.end()) << r.key;
            EXPECT_EQ(byId[r.parent]->key.substr(0, 4), r.key.substr(0, 4)) << "in its main row's position";
            ++subProducts;
        }
        for (int32_t sub : r.subProducts) {
            ASSERT_EQ(byId.count(sub), 1u) << r.key;
            EXPECT_EQ(byId[sub]->parent, r.id) << r.key;
        }
    }
    EXPECT_GE(subProducts, 2);
}

// Design data: items "KEY=value" joined by "|", no empty value; a room
// (RLE its length first) ends with its room type RRT; a design gives its airflow, a module
// of a beam group its number; at most 1999 characters.
TEST(SampleQuotation, DesignDataAreWellFormedItems)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    int withData = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "OR")
            continue;
        std::string text = Record(db, "OR", key.second).text(1576);
        if (text.empty())
            continue;
        EXPECT_LE(text.size(), 1999u) << key.second;
        std::set<std::string> keys;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('|', start);
            std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t eq = item.find('=');
            ASSERT_NE(eq, std::string::npos) << key.second << ": " << item;
            EXPECT_EQ(eq, 3u) << key.second << ": " << item;
            EXPECT_GT(item.size(), eq + 1) << key.second << ": " << item;
            EXPECT_EQ(item.find('=', eq + 1), std::string::npos) << key.second << ": " << item;
            keys.insert(item.substr(0, eq));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        EXPECT_EQ(keys.count("RLE"), keys.count("RRT")) << key.second << ": a room ends with its type";
        EXPECT_TRUE(keys.count("OQV") || keys.count("BQ1") || keys.count("BNB")) << key.second
            << ": the design airflow, or the row's number in its beam group";
        ++withData;
    }
    EXPECT_GE(withData, 3);
}

// A room that names one of the fixed absorption classes carries that class's
// coefficients: the room dialog's absorption box shows both, and a class
// that disagrees with its own coefficients reads as two different rooms.
TEST(SampleQuotation, EveryRoomAbsorptionClassCarriesItsCoefficients)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    int rooms = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "OR")
            continue;
        const std::string text = Record(db, "OR", key.second).text(1576);
        if (text.find("RAC=") == std::string::npos)
            continue;
        dsg_roomdatatype room{};
        ASSERT_EQ(qa_varbuf_read_room(&room, text.c_str()), 1) << key.second;
        if (room.rac < 0 || room.rac > 4)
            continue;
        float table[8] = {};
        qa_absorption_class_values(room.rac, table);
        for (int band = 0; band < 8; ++band)
            EXPECT_NEAR(room.ra[band], table[band], 0.005f) << key.second << " class " << room.rac << " band " << band;
        ++rooms;
    }
    EXPECT_GE(rooms, 4);
}

// Every product row's code (1531 the base code, 1532 to 1534 its extension
// texts) is one the sample catalogue accepts as it is, as the quotation
// reader checks it: the product reads, the code's values set up its
// configuration, and a rebuild of the value lists changes none of them.
TEST(SampleQuotation, EveryProductRowIsLegalInTheCatalogue)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    ASSERT_GE(duv_open_database(narrow(dataPath(L"TAVQPC.DDQ")).c_str(), narrow(dataPath(L"TAVQPC.DUV")).c_str()), 0);
    ASSERT_GE(duv_beginread(), 0);
    qpcexetype config;
    qpcexe_init(&config);
    int products = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "OR")
            continue;
        Record r(db, "OR", key.second);
        if (i16At(r.bytes(1118), 0) != 0)
            continue;
        const std::string code[4] = {r.text(1531), r.text(1532), r.text(1533), r.text(1534)};
        SCOPED_TRACE(key.second + " " + code[0] + " " + code[1] + " " + code[2] + " " + code[3]);
        ASSERT_EQ(qpcexe_read_product(nullptr, &config, code[0].c_str(), 1512), 0);
        ASSERT_EQ(qpcexe_preselected(&config, code[0].c_str(), code[1].c_str(), code[2].c_str(), code[3].c_str(),
                                     nullptr),
                  0);
        EXPECT_EQ(qpcexe_check_active_params(nullptr, &config, 0), 0);
        ++products;
    }
    qpcexe_release(&config);
    duv_endread();
    duv_close();
    EXPECT_GE(products, 4);
}

// The document of the quotation file opened by the program's reader, held
// for the test.
class OpenedQuotation {
public:
    OpenedQuotation() : doc_(std::make_unique<ord_documenttype>()) { ord_init(doc_.get()); }
    ~OpenedQuotation() { ord_release(doc_.get()); }
    OpenedQuotation(const OpenedQuotation&) = delete;
    OpenedQuotation& operator=(const OpenedQuotation&) = delete;
    ord_documenttype* get() { return doc_.get(); }

private:
    std::unique_ptr<ord_documenttype> doc_;
};

std::string narrowPath(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The product type (1128) of a row's code in the catalogue, -1 when it
// does not read.
int productType(const ord_rowtype& row)
{
    qpcexetype config;
    qpcexe_init(&config);
    const int type = qpcexe_read_product(nullptr, &config, row.code[0], 1512) == 0 ? config.product.producttype : -1;
    qpcexe_release(&config);
    return type;
}

// Whether the row's design data read back as a design of the row's product.
bool designed(const ord_rowtype& row)
{
    if (!row.partext || !row.partext[0])
        return false;
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
    std::snprintf(block->productcode, sizeof block->productcode, "%s", row.code[0]);
    return qa_varbuf_read_designdata(block.get(), row.partext) == 1;
}

TEST(SampleQuotation, OpensWithoutWarningAndHoldsTheSample)
{
    sampledata::ProgramSession program;
    ASSERT_TRUE(program.ok());
    OpenedQuotation quotation;
    ord_documenttype* doc = quotation.get();
    const std::string path = narrowPath(dataPath(L"SAMPLE.TAV"));
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_read(nullptr, doc, path.c_str()), 0);
        std::string boxes;
        for (const tavtest::ModalSeen& box : harness.seen())
            boxes += std::string(box.text.begin(), box.text.end()) + "\n";
        EXPECT_TRUE(harness.seen().empty()) << boxes;
    }
    ASSERT_GE(doc->positions.count, 2);

    // The product kinds of the sample catalogue, each with a row.
    std::set<int> catalogueKinds, rowKinds;
    {
        Database catalogue(L"TAVQPC.DDQ", L"TAVQPC.DUV");
        for (const auto& key : recordKeys(catalogue))
            if (key.first == "C")
                catalogueKinds.insert(i16At(Record(catalogue, "C", key.second).bytes(1128), 0));
    }
    bool beam = false, diffuserOnPlenum = false, beamGroup = false, hoodGroup = false;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        const ord_rowtype* rows = ord_pos_rows(pos);
        int groupBeams = 0, couplings = 0;
        std::set<char> hoodEnds;
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = rows[r];
            if (row.kind != ORD_ROW_PRODUCT)
                continue;
            const int type = productType(row);
            SCOPED_TRACE(row.code[0]);
            EXPECT_GE(type, 0) << "a catalogue product";
            rowKinds.insert(type);
            int member = GRP_NOT_MEMBER;
            if (grp_row_beam_number(&row, &member) > 0) {
                groupBeams += member == GRP_BEAM ? 1 : 0;
                couplings += member == GRP_COUPLING ? 1 : 0;
            } else if (type == 1 && designed(row)) {
                beam = true;
            }
            if (type == 0 && row.nsub > 0 && designed(row)) {
                auto sub = std::make_unique<ord_rowtype>();
                ASSERT_EQ(ord_get_row(doc, row.sub[0], sub.get()), 0);
                diffuserOnPlenum = diffuserOnPlenum || productType(*sub) == 2;
                ord_row_release(sub.get());
            }
            if (std::strncmp(row.code[0], "MIW/", 4) == 0)
                hoodEnds.insert(row.code[0][4]);
        }
        beamGroup = beamGroup || (groupBeams >= 2 && couplings >= 1);
        hoodGroup = hoodGroup || (hoodEnds.count('L') == 1 && hoodEnds.count('R') == 1);
    }
    EXPECT_EQ(rowKinds, catalogueKinds) << "a row of every product kind";
    EXPECT_TRUE(beam) << "a designed beam";
    EXPECT_TRUE(diffuserOnPlenum) << "a designed diffuser on its plenum";
    EXPECT_TRUE(beamGroup) << "a beam group of beams and a coupling";
    EXPECT_TRUE(hoodGroup) << "a hood group of modules with both ends";

}

// The file is the writer's: it holds the four partner records the writer
// always writes (the table gives two) and the current format version.
TEST(SampleQuotation, IsTheQuotationWritersOwnOutput)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    for (const char* partner : {"SOLD_TO", "SHIP_TO", "AGENT", "DLR_CMR"})
        EXPECT_TRUE(Record(db, "CU", partner).found()) << partner;
    EXPECT_EQ(i32At(Record(db, "AI", "00000000").bytes(1206), 0), ORD_FILE_VERSION);
    Database source(kDictionary, L"..\\..\\data\\SAMPLE_SOURCE.TAV");
    ASSERT_TRUE(source.ok());
    EXPECT_FALSE(Record(source, "CU", "AGENT").found()) << "the table's own file lacks them";
}

// The design text the row's design method writes when it runs again on the
// row, as the product view runs it for a row loaded back: the call block
// from the row's configuration (and its plenum's), the row's design data,
// the method of that number of the product's method list. Empty when it
// does not run. Its data page is drawn into page when one is given.
std::string redesigned(ord_documenttype* doc, const ord_rowtype& row, int32_t pos, int32_t index, int16_t number,
                       bool withPlenum, HDC page = nullptr)
{
    psel_configbuf config, sub;
    if (psel_row_product(&row, config.get()) != 0)
        return "";
    bool plenum = false;
    if (withPlenum && row.nsub > 0) {
        auto subrow = std::make_unique<ord_rowtype>();
        plenum = ord_get_row(doc, row.sub[0], subrow.get()) == 0 && psel_row_product(subrow.get(), sub.get()) == 0;
        ord_row_release(subrow.get());
    }
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(static_cast<void*>(block.get()), 0, sizeof *block);
    if (mlib_method_data_from_config(block.get(), config.get(), plenum ? sub.get() : nullptr) != 0 ||
        psel_method_data_from_row(&row, block.get(), pos, index) != 0)
        return "";
    mlib_methodlisttype methods{};
    psel_read_product_methods(row.code[0], &methods);
    const mlib_methodtype* method = nullptr;
    for (int i = 0; i < methods.count; ++i)
        if (methods.entries[i].number == number)
            method = &methods.entries[i];
    if (!method)
        return "";
    sampledata::MethodPictures pictures(1000);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = i == 0 && page ? page : pictures.dc(i);
    const int result = mlib_call(method, block.get());
    for (int i = 0; i < 3; ++i)
        block->dc[i] = nullptr;
    // 1: designed, with the configuration the design chose shown anew.
    if (result != 0 && result != 1)
        return "";
    auto written = std::make_unique<ord_rowtype>();
    ord_row_init(written.get());
    psel_method_data_to_row(block.get(), written.get());
    const std::string text = written->partext ? written->partext : "";
    ord_row_release(written.get());
    return text;
}

// A design text's items "KEY=value" in their order.
using DesignItems = std::vector<std::pair<std::string, std::string>>;

DesignItems designItems(const std::string& text)
{
    DesignItems items;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t eq = item.find('=');
        items.emplace_back(item.substr(0, eq), eq == std::string::npos ? "" : item.substr(eq + 1));
        start = end + 1;
    }
    return items;
}

// Whether a stored value is the calculated one: the same text, or numbers
// apart by at most a unit of the stored value's last decimal (both are
// rounded to it as written).
bool sameValue(const std::string& stored, const std::string& calculated)
{
    if (stored == calculated)
        return true;
    char* storedEnd = nullptr;
    char* calculatedEnd = nullptr;
    const double s = std::strtod(stored.c_str(), &storedEnd);
    const double c = std::strtod(calculated.c_str(), &calculatedEnd);
    if (stored.empty() || calculated.empty() || *storedEnd || *calculatedEnd)
        return false;
    const size_t dot = stored.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(stored.size() - dot - 1);
    return std::fabs(s - c) <= std::pow(10.0, -decimals) * (1.0 + 1e-6);
}

// The design method of each product with designed rows in the sample, and
// whether its design takes the row's sub-product (a diffuser's plenum; a
// beam's nozzle spare part is no part of its design).
struct DesignMethod {
    const char* family;  // the leading part of the product code
    int16_t method;
    bool plenum;
};
const DesignMethod kDesignMethods[] = {{"JEN/", 111, false}, {"MIJ/", 131, true}};

// A row holds a design when it holds the room its design method writes
// with it: a beam group's coupling holds only its number, and the damper
// only its diagram's operating point (airflow, pressure and opening).
bool holdsDesign(const ord_rowtype& row)
{
    if (row.kind != ORD_ROW_PRODUCT || !row.partext)
        return false;
    for (const auto& item : designItems(row.partext))
        if (item.first == "RLE")
            return true;
    return false;
}

// Opens the sample quotation in the program's session and calls
// visit(document, row, position, index, method) for every row that holds a
// design, under a trace naming the row; a designed row of a product without
// its design method here fails.
template <typename Visit>
void forEachDesignedSampleRow(Visit visit)
{
    sampledata::ProgramSession program;
    ASSERT_TRUE(program.ok());
    OpenedQuotation quotation;
    ord_documenttype* doc = quotation.get();
    ASSERT_EQ(ord_read(nullptr, doc, narrowPath(dataPath(L"SAMPLE.TAV")).c_str()), 0);
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (!holdsDesign(row))
                continue;
            SCOPED_TRACE("P" + std::to_string(p + 1) + "." + std::to_string(r + 1) + " " + row.code[0]);
            const auto method = std::find_if(std::begin(kDesignMethods), std::end(kDesignMethods),
                                             [&](const DesignMethod& m) {
                                                 return std::strncmp(row.code[0], m.family, std::strlen(m.family)) == 0;
                                             });
            if (method == std::end(kDesignMethods))
                ADD_FAILURE() << "a designed row of a product without its design method here";
            else
                visit(doc, row, p, r, *method);
        }
    }
}

// Every row with a design holds the design the design module makes
// of its design inputs, as "Update to project..." writes it: the row's
// design method, run again on the row, writes the row's items, each within
// its stored rounding.
TEST(SampleQuotation, EveryDesignedRowHoldsWhatItsDesignGives)
{
    int checked = 0;
    forEachDesignedSampleRow(
        [&](ord_documenttype* doc, const ord_rowtype& row, int32_t p, int32_t r, const DesignMethod& method) {
        const std::string calculated = redesigned(doc, row, p, r, method.method, method.plenum);
        ASSERT_FALSE(calculated.empty()) << "the design does not run on the row";
        const DesignItems stored = designItems(row.partext), made = designItems(calculated);
        std::vector<std::string> storedKeys, madeKeys;
        for (const auto& item : stored)
            storedKeys.push_back(item.first);
        for (const auto& item : made)
            madeKeys.push_back(item.first);
        EXPECT_EQ(storedKeys, madeKeys) << "calculated: " << calculated;
        if (storedKeys != madeKeys)
            return;
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_TRUE(sameValue(stored[i].second, made[i].second))
                << stored[i].first << ": stored " << stored[i].second << ", calculated " << made[i].second
                << "\ncalculated: " << calculated;
        ++checked;
    });
    // The beam, the diffuser and the open office's two beams.
    EXPECT_EQ(checked, 4);
}

// A designed row is as many units as its design lays out, as "Update to
// project..." writes it: the row's pieces are the installation's supply
// device count (INT), a grid of rows and columns counts their product, and
// a total airflow is that many devices' operating airflow (OQV, per
// device). A beam group's module (BNB) is one beam in a row of its own.
TEST(SampleQuotation, EveryDesignedRowIsAsManyUnitsAsItsDesign)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    int designs = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "OR")
            continue;
        Record r(db, "OR", key.second);
        std::map<std::string, std::string> v;
        for (const auto& item : designItems(r.text(1576)))
            v[item.first] = item.second;
        // Without its room a design lays out no units (the damper's
        // operating point, a coupling's number).
        if (!v.count("RLE"))
            continue;
        SCOPED_TRACE(key.second + " " + r.text(1531));
        ASSERT_TRUE(v.count("INT") && v.count("INR") && v.count("INC") && v.count("ILN"));
        const int quantity = r.bytes(1104).empty() ? 1 : i16At(r.bytes(1104), 0);
        const int units = std::atoi(v["INT"].c_str()), rows = std::atoi(v["INR"].c_str()),
                  columns = std::atoi(v["INC"].c_str()), pattern = std::atoi(v["ILN"].c_str());
        EXPECT_EQ(quantity, std::max(units, 1)) << "the row's pieces against its design's units";
        // Double rows (611, 612) leave a place free in every other row, and
        // the group patterns (401 to 415) count their own groups.
        const bool grid = pattern != 611 && pattern != 612 && !(pattern >= 401 && pattern <= 415);
        if (grid)
            EXPECT_EQ(units, rows * columns) << rows << " rows of " << columns;
        if (v.count("BNB"))
            EXPECT_EQ(quantity, 1) << "a module of a beam group";
        if (!v.count("OQV"))
            continue;
        const double each = std::strtod(v["OQV"].c_str(), nullptr);
        for (const char* total : {"BQ1", "MQS"})
            if (v.count(total))
                EXPECT_NEAR(std::strtod(v[total].c_str(), nullptr), units * each, 0.005 * (units + 1))
                    << total << ": " << units << " devices of " << each << " l/s";
        ++designs;
    }
    // The beam and the diffuser give their devices' airflow.
    EXPECT_EQ(designs, 2);
}

// The design's specific heats, J/(kg K): water and air.
constexpr double kWater = 4187.0, kAirHeat = 1005.0;

using tavtest::moistAirDensity;

// The stored results against the physics they follow, computed here on
// their own with the design's constants: a coil's water flow carries its
// power at the water's temperature rise (c_p of water 4187 J/(kg K); the
// 0.1 % it differs from water's own at 14 to 16 degrees C is below the
// stored rounding), and the supply air's power is its mass flow's heat at
// its difference to the room temperature (c_p of air 1005 J/(kg K), the
// density of moist air at the site's altitude, the supply temperature and
// the room's humidity). Each within what the stored rounding of its inputs
// and of the power allows, no more.
TEST(SampleQuotation, DesignedPowersFollowTheirFlowsAndTemperatures)
{
    Database db(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(db.ok());
    struct AirKeys {
        const char* airflow;  // l/s
        const char* supply;   // degrees C
        const char* power;    // W
    };
    const AirKeys kAir[] = {{"BQ1", "BT1", "BP1"}, {"MQS", "MTS", "MP1"}};
    // Half a unit of the last stored decimal: powers, airflows and
    // temperatures to 0.01, water flows to 0.001.
    constexpr double kHalf2 = 0.005, kHalf3 = 0.0005;
    int coils = 0, supplies = 0;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "OR")
            continue;
        std::map<std::string, double> v;
        for (const auto& item : designItems(Record(db, "OR", key.second).text(1576)))
            v[item.first] = std::strtod(item.second.c_str(), nullptr);
        SCOPED_TRACE(key.second);
        if (v.count("BQ2") && v.count("BP2") && v.count("BT2") && v.count("BT3")) {
            const double flow = v["BQ2"], power = v["BP2"], rise = v["BT3"] - v["BT2"];
            EXPECT_GT(power, 0.0) << "coil power";
            EXPECT_GT(rise, 0.0) << "the cooling water warms";
            const double rounding = kWater * (kHalf3 * std::fabs(rise) + flow * 2 * kHalf2) + kHalf2;
            EXPECT_NEAR(power, flow * kWater * rise, rounding) << "water flow " << flow << " kg/s, rise " << rise << " K";
            ++coils;
        }
        for (const AirKeys& air : kAir) {
            if (!v.count(air.airflow) || !v.count(air.supply) || !v.count(air.power) || !v.count("RTS") ||
                !v.count("RRS"))
                continue;
            const double q = v[air.airflow], difference = v["RTS"] - v[air.supply];
            const double density = moistAirDensity(v.count("IAS") ? v["IAS"] : 0.0, v[air.supply], v["RRS"]);
            const double expected = q / 1000.0 * density * kAirHeat * difference;
            const double rounding =
                std::fabs(expected) * (kHalf2 / q + 2 * kHalf2 / std::fabs(difference)) + kHalf2;
            EXPECT_NEAR(v[air.power], expected, rounding)
                << air.power << ": " << q << " l/s at " << density << " kg/m^3, " << difference << " K";
            ++supplies;
        }
    }
    EXPECT_EQ(coils, 3) << "the beam rows";
    EXPECT_EQ(supplies, 4) << "the beam rows and the diffuser";
}

using tavtest::PageText;
using tavtest::pageValue;

// A page value's number and, after it, its unit and the "(n x each)" of a
// row of several units (each with the decimals it is shown with); a value
// written "n x each" alone is their product.
struct PageNumber {
    double value = 0.0;
    std::wstring unit;
    int units = 0;
    double each = 0.0;
    int eachDecimals = 0;
};

// Reads "n x each" at text into the number, returning where it ends.
const wchar_t* readUnits(const wchar_t* text, PageNumber* n)
{
    wchar_t* end = nullptr;
    const long units = std::wcstol(text, &end, 10);
    if (end == text || std::wcsncmp(end, L" x ", 3) != 0)
        return text;
    n->units = static_cast<int>(units);
    const wchar_t* each = end + 3;
    n->each = std::wcstod(each, &end);
    const wchar_t* dot = std::wcschr(each, L'.');
    n->eachDecimals = dot && dot < end ? static_cast<int>(end - dot - 1) : 0;
    return end;
}

PageNumber pageNumber(const std::wstring& text)
{
    PageNumber n;
    const wchar_t* rest = readUnits(text.c_str(), &n);
    if (rest != text.c_str()) {
        n.value = n.units * n.each;
    } else {
        wchar_t* end = nullptr;
        n.value = std::wcstod(text.c_str(), &end);
        rest = end;
    }
    const wchar_t* open = std::wcschr(rest, L'(');
    n.unit.assign(rest, open ? open : rest + std::wcslen(rest));
    while (!n.unit.empty() && n.unit.front() == L' ')
        n.unit.erase(0, 1);
    while (!n.unit.empty() && n.unit.back() == L' ')
        n.unit.pop_back();
    if (open)
        readUnits(open + 1, &n);
    return n;
}

// The data page each designed row's design method draws for the row (the
// method page a customer reads) shows the row's stored design, computed
// here on its own: the water and supply air flows, temperatures and
// pressure drops as stored, in their units and to the decimals shown; the
// water, air and total powers from the flows and temperatures with the
// design's constants; a row of several units in total with the per-unit
// value in brackets, the two agreeing to the rounding shown.
TEST(SampleQuotation, EveryDesignedRowsMethodPageShowsItsStoredDesign)
{
    int pages = 0;
    forEachDesignedSampleRow(
        [&](ord_documenttype* doc, const ord_rowtype& row, int32_t p, int32_t r, const DesignMethod& method) {
        HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(recording, nullptr);
        const bool ran = !redesigned(doc, row, p, r, method.method, method.plenum, recording).empty();
        HENHMETAFILE emf = CloseEnhMetaFile(recording);
        ASSERT_TRUE(ran);
        const std::vector<PageText> texts = tavtest::pageTexts(emf);
        DeleteEnhMetaFile(emf);

        std::map<std::string, double> v;
        for (const auto& item : designItems(row.partext))
            v[item.first] = std::strtod(item.second.c_str(), nullptr);
        const int units = static_cast<int>(std::max(1.0, v["INT"]));
        const bool beam = v.count("BQ1") != 0;
        const double airflow = beam ? v["BQ1"] : v["MQS"], supply = beam ? v["BT1"] : v["MTS"];
        const double air = airflow / 1000.0 * moistAirDensity(v["IAS"], supply, v["RRS"]) * kAirHeat *
                           (v["RTS"] - supply);
        const double water = beam ? v["BQ2"] * kWater * (v["BT3"] - v["BT2"]) : 0.0;
        struct Shown {
            const wchar_t* label;
            double expected;
            double tolerance;  // the stored and the shown rounding
            const wchar_t* unit;
        };
        std::vector<Shown> shown = {
            {L"Supply air flow:", airflow, 0.5, nullptr},
            {L"Supply air temperature:", supply, 0.05, L"\u00b0C"},
            {L"Total cooling power:", air + water, 0.5 + 0.01 * air + (beam ? 10.0 : 0.0), L"W"},
        };
        if (beam) {
            const std::vector<Shown> coil = {
                {L"Air power:", air, 0.5 + 0.005 * air, L"W"},
                {L"Water power:", water, 10.0, L"W"},
                {L"Water flow:", v["BQ2"], 0.0005, L"kg/s"},
                {L"Inlet water temperature:", v["BT2"], 0.05, L"\u00b0C"},
                {L"Outlet water temperature:", v["BT3"], 0.05, L"\u00b0C"},
                {L"Water pressure drop:", v["BD3"] / 1000.0, 0.05, L"kPa"},
                {L"Total pressure drop:", v["BD2"], 0.5, L"Pa"},
                {L"Chamber pressure drop:", v["BD1"], 0.5, L"Pa"},
            };
            shown.insert(shown.end(), coil.begin(), coil.end());
        }
        for (const Shown& item : shown) {
            const std::wstring text = pageValue(texts, item.label);
            SCOPED_TRACE(std::string(item.label, item.label + std::wcslen(item.label)) + " \"" +
                         std::string(text.begin(), text.end()) + "\"");
            ASSERT_FALSE(text.empty()) << "no value on the page";
            const PageNumber n = pageNumber(text);
            EXPECT_NEAR(n.value, item.expected, item.tolerance);
            if (item.unit)
                EXPECT_EQ(n.unit.compare(0, std::wcslen(item.unit), item.unit), 0) << "its unit";
            if (n.units > 0) {
                EXPECT_EQ(n.units, units) << "the row's units";
                EXPECT_NEAR(n.units * n.each, n.value, units * 0.5 * std::pow(10.0, -n.eachDecimals) + 1e-9)
                    << "the units' values against the total";
            }
        }
        ++pages;
    });
    EXPECT_EQ(pages, 4) << "the beams and the diffuser";
}

// The damper row's operating point is one its own table gives: the pressure
// drop at the stored airflow and opening, as the damper's pressure drop
// diagram computes it, within the stored rounding; and that, computed here
// on its own, is the table's point at the opening (the QUM's loss per face
// velocity at each blade position, stored per m^2) taken by the square law
// to the airflow through the free opening (the width and height less 10 mm).
TEST(SampleQuotation, TheDamperRowsOperatingPointIsOnItsTable)
{
    Database sample(kDictionary, L"SAMPLE.TAV");
    ASSERT_TRUE(sample.ok());
    Record row(sample, "OR", "00020003");
    ASSERT_EQ(row.text(1531), "QUM-600-300");
    std::map<std::string, std::string> point;
    for (const auto& item : designItems(row.text(1576)))
        point[item.first] = item.second;
    ASSERT_TRUE(point.count("OQV") && point.count("ODP") && point.count("OAD")) << row.text(1576);
    const double airflow = std::strtod(point["OQV"].c_str(), nullptr);
    const double opening = std::strtod(point["OAD"].c_str(), nullptr);

    Database technical(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(technical.ok());
    static qpca_flowdatatype flow;
    ASSERT_EQ(qpca_find_flowdata(technical.handle(), "QEW", "QUM-600-300", nullptr, "W=600|H=300|SL=NA", "", 0, 0, &flow), 0);
    const double program = qpca_dp_damperpos(&flow, static_cast<float>(airflow), static_cast<float>(opening));
    char calculated[32];
    std::snprintf(calculated, sizeof calculated, "%.4f", program);
    EXPECT_TRUE(sameValue(point["ODP"], calculated))
        << "stored " << point["ODP"] << " Pa at " << airflow << " l/s and " << opening << " % open; the table gives "
        << calculated;

    const double oracle = tavtest::qumTableDrop(600, 300, airflow, opening);
    ASSERT_GT(oracle, 0.0) << "an opening of the table";
    EXPECT_NEAR(program, oracle, 0.005 * oracle);
}

} // namespace
