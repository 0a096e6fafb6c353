// Special pairs of the temporary product database on fixtures made from the
// sample products: the nozzle-adjusted coil device JOK read as a supply
// device, whose flow data is its AQ curve at the nozzle setting and whose
// key carries the setting, and the family QOV, whose "OM" leads its key.
#include "productdb/magi_productdb.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "adevice_test_models.h"
#include "modal_ui_harness.h"
#include "cad_standin_client.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace magi_productdb_pairs_test {

// The sample's technical table of a family, as text.
std::string sampleTable(const wchar_t* name)
{
    return tavtest::readFileBytes(tavtest::sourcePath(std::wstring(L"data\\techdata\\") + name));
}

// The AQ opening of JOK, open from position 0 to 40 as its AQ curve needs.
const char kJokAqOpening[] = R"(
[MEZ AQ/JOK-*]
1501 = "JOK AQ opening"
1111 = 1
1650 = {20, 100, 0, 5, 50, 10, 200}
1652 = {0, 10, 200}, {20, 30, 100}, {40, 40, 40}
1653 = {6, 72.0, 5 3 3 3 3 3 3 3}, {10, 200.0, 15 13 12 11 9 6 3 3},
       {20, 44.4, 21 19 18 17 15 12 7 3}, {35, 136.0, 32 30 29 28 26 23 18 12},
       {30, 22.5, 25 23 22 21 19 16 11 5}, {50, 62.5, 35 33 32 31 29 26 21 15}
)";

std::vector<qa_propar> propertyPairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<qa_propar> out;
    for (const auto& p : list) {
        qa_propar pair{};
        std::snprintf(pair.key, sizeof pair.key, "%s", p.first);
        std::snprintf(pair.value, sizeof pair.value, "%s", p.second);
        out.push_back(pair);
    }
    return out;
}

// What setup made of one product: its flow data's text and flow data, key,
// description and dialog flags; `set` false with the messages shown.
struct SetUpProduct {
    bool set = false;
    std::string shown;
    std::string flowparams;
    qpca_flowdatatype flow{};
    std::string key;
    std::string description;
    magidrop_flags flags{};
};

SetUpProduct setUp(const char* cls, const char* code, const std::vector<qa_propar>& pairs, float adjust2)
{
    SetUpProduct out;
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    db.set_properties(pairs.data(), static_cast<int32_t>(pairs.size()), "");
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    out.set = db.setup(nullptr, cls, "", "", code, "", "", MAGI_NO_ADJUSTMENT, adjust2, 0, 0, 1);
    if (out.set) {
        out.flowparams = db.flow_params(1);
        out.flow = db.flowdata(1);
        char key[MAGI_PRODUCT_KEY_MAX + 1] = "";
        db.part_key(nullptr, 1, key, sizeof key);
        out.key = key;
        out.description = db.part_description(1);
        db.dialog_flags(&out.flags, 0, false);
    }
    out.shown = cadexptest::seenText(harness);
    return out;
}

// JOK read as a supply device (class MEZ) takes the nozzle setting, the
// second adjustment value, as "$B" and its flow data from the AQ curve:
// one damper row per AQ position 0, 12, 24 and 38. Its key and description
// carry "FD" first and end with "-24-" and the setting, and "(VOJ)" for a
// device with an AQ. As an exhaust device (class QUN) it is looked up as
// any product, with "FD" but without the setting, and it is no beam.
TEST(MagiProductDbSpecialPairs, JokTakesItsNozzleSettingAndAqCurve)
{
    cadexptest::Folders folders(tavtest::binPath() + L"\\data");
    std::string jok = sampleTable(L"jok.txt");
    ASSERT_FALSE(jok.empty());
    const size_t records = jok.find("[MEZ JOK-*]");
    ASSERT_NE(records, std::string::npos);
    // The same device as an exhaust device.
    const std::string exhaust = "[QUN JOK-*]" + jok.substr(records + std::strlen("[MEZ JOK-*]"));
    cadexptest::ProcessDatabase techdb(jok + kJokAqOpening + "\n" + exhaust);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_adevice_jok.qmd", cadexptest::modelWithParameters("Coil device", {"L", "TC"})));
    const auto pairs = propertyPairs({{"L", "1200"}, {"TC", "C"}, {"FD", "R"}, {"AQ", "Y"}});

    const SetUpProduct supply = setUp("MEZ", "JOK-1200", pairs, 5.0f);
    ASSERT_TRUE(supply.set) << supply.shown;
    EXPECT_EQ(supply.shown, "");
    EXPECT_EQ(supply.flowparams, "L=1200|TC=C|FD=R|AQ=Y|$B=5.0");
    EXPECT_EQ(supply.key, "JOK-1200-R-1200-C-24-5(VOJ)");
    EXPECT_EQ(supply.description, "JOK-1200 FD=R L=1200 TC=C-24-5(VOJ)");
    EXPECT_TRUE(supply.flags.beam);
    const qpca_flowdatatype& curve = supply.flow;
    EXPECT_STREQ(curve.id, "JOK-1200");
    ASSERT_EQ(+curve.ndamper, 4);
    const float positions[] = {0.0f, 12.0f, 24.0f, 38.0f};
    for (int i = 0; i < 4; ++i) {
        const float position = curve.dampertable[i][0];
        EXPECT_FLOAT_EQ(position, positions[i]) << i;
    }
    // The setting changes the curve: a more open nozzle passes more air.
    const SetUpProduct open = setUp("MEZ", "JOK-1200", pairs, 10.0f);
    ASSERT_TRUE(open.set) << open.shown;
    EXPECT_EQ(open.key, "JOK-1200-R-1200-C-24-10(VOJ)");
    const float q5 = curve.dampertable[0][1], q10 = open.flow.dampertable[0][1];
    EXPECT_GT(q10, q5);

    const SetUpProduct extract = setUp("QUN", "JOK-1200", pairs, 5.0f);
    ASSERT_TRUE(extract.set) << extract.shown;
    EXPECT_EQ(extract.flowparams, "L=1200|TC=C|FD=R|AQ=Y");
    EXPECT_EQ(extract.key, "JOK-1200-R-1200-C");
    EXPECT_FALSE(extract.flags.beam);
}

// Without an AQ the coil device has no AQ curve: setup fails with the
// message of missing flow data.
TEST(MagiProductDbSpecialPairs, JokWithoutAnAqHasNoCurve)
{
    cadexptest::Folders folders(tavtest::binPath() + L"\\data");
    cadexptest::ProcessDatabase techdb(sampleTable(L"jok.txt") + kJokAqOpening);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"arvela_adevice_jok.qmd", cadexptest::modelWithParameters("Coil device", {"L", "TC"})));
    const SetUpProduct plain = setUp("MEZ", "JOK-1200", propertyPairs({{"L", "1200"}, {"TC", "C"}}), 5.0f);
    EXPECT_FALSE(plain.set);
    EXPECT_EQ(plain.shown, "Error: Flowdata not found");
}

// QOV's records are kept by "OM" (",OM=" after the code): its pair "OM"
// leads the key and the description, once, whether or not its model has
// the parameter; another family lists "OM" only as a model parameter.
TEST(MagiProductDbSpecialPairs, QovLeadsWithItsOm)
{
    cadexptest::Folders folders(tavtest::binPath() + L"\\data");
    const std::string flow = cadexptest::kMijFlowRecords;
    cadexptest::ProcessDatabase techdb("\n[MEZ QOV-*]\n" + flow + "[MEZ QOX-*]\n" + flow);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    const struct {
        const char* name;
        const char* code;
        std::vector<qa_propar> pairs;
        std::initializer_list<const char*> model;
        const char* key;
        const char* description;
    } cases[] = {
        {"QOV with OM", "QOV-100", propertyPairs({{"D", "100"}, {"OM", "2"}}), {"D"}, "QOV-100-2-100",
         "QOV-100,OM=2 OM=2 D=100"},
        {"QOV whose model has OM", "QOV-100", propertyPairs({{"D", "100"}, {"OM", "2"}}), {"D", "OM"},
         "QOV-100-2-100", "QOV-100,OM=2 OM=2 D=100"},
        {"QOV without OM", "QOV-100", propertyPairs({{"D", "100"}}), {"D"}, "QOV-100-100", "QOV-100 D=100"},
        {"another family", "QOX-100", propertyPairs({{"D", "100"}, {"OM", "2"}}), {"D"}, "QOX-100-100",
         "QOX-100 D=100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adevicetest::LocalModelFolder models;
        const std::wstring file = std::wstring(L"arvela_adevice_") + (c.code[2] == 'V' ? L"qov" : L"qox") + L".qmd";
        ASSERT_TRUE(models.add(file, cadexptest::modelWithParameters("Diffuser", c.model)));
        const SetUpProduct product = setUp("MEZ", c.code, c.pairs, MAGI_NO_ADJUSTMENT);
        ASSERT_TRUE(product.set) << product.shown;
        EXPECT_EQ(product.shown, "");
        EXPECT_EQ(product.key, c.key);
        EXPECT_EQ(product.description, c.description);
    }
}

} // namespace magi_productdb_pairs_test
