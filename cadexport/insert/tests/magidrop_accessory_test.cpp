// The accessories a product takes to MagiCAD: the block's accessory list
// chosen in the product's configuration, so that only the accessories the
// configured product offers and allows go on into its parameter text.
#include "insert/magidrop_prepare.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cad_standin_client.h"
#include "database/duv_database.h"
#include "database/tools/databuild.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_accessory_test {

// The sample catalogue and a diffuser ZAX whose last parameter is its
// accessory list: "SD" and "LS" always, "NB" only on the 600 mm width.
class AccessoryCatalogue {
public:
    AccessoryCatalogue()
    {
        const std::wstring extra = dir_.file(L"accessories.txt");
        tavtest::writeFileBytes(extra, "[C ZAX]\n1512 = \"ZAX diffuser\"\n1504 = \"1000\"\n1128 = 0\n"
                                       "2601 = {\"W\", \"-\", \"\"}, {\"L\", \"-\", \"\"}, {\"AC\", \"\", \"\"}\n"
                                       "2501 = \":300,600\"\n2502 = \":1200,2400\"\n"
                                       "2503 = \":SD;W>=600:NB;:LS\"\n");
        std::vector<std::wstring> tables;
        for (const wchar_t* name : {L"groups.txt", L"parameters.txt", L"products_first.txt", L"products_more.txt",
                                    L"products_second.txt", L"tables.txt"})
            tables.push_back(tavtest::sourcePath(std::wstring(L"data\\catalogue\\") + name));
        tables.push_back(extra);
        const std::wstring data = dir_.file(L"TAVQPC.DUV");
        ok_ = qb_build_datafile(cadexptest::samplePath(L"TAVQPC.DDQ"), tables, data, message_) &&
              duv_open_database(cadexptest::narrow(cadexptest::samplePath(L"TAVQPC.DDQ")).c_str(),
                                cadexptest::narrow(data).c_str()) >= 0;
    }
    ~AccessoryCatalogue() { duv_close(); }
    AccessoryCatalogue(const AccessoryCatalogue&) = delete;
    AccessoryCatalogue& operator=(const AccessoryCatalogue&) = delete;
    bool ok() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    tavtest::TempDir dir_;
    bool ok_ = false;
    std::string message_;
};

TEST(MagiDropAccessories, TheConfigurationChoosesTheBlocksAccessories)
{
    cadexptest::ProcessDatabase techdb(cadexptest::kMijDiffuserAndBeam);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    AccessoryCatalogue catalogue;
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    const struct {
        const char* name;
        const char* code;
        const char* blocklist;     // the block's accessory list
        const char* accessories;   // the product's
        const char* params;        // its parameter text
    } cases[] = {
        {"in the list's order, one not offered dropped", "ZAX-300-1200", "LS,SD,XX", "SD,LS", "W=300|L=1200|AC=SD,LS"},
        {"one allowed on the wide unit", "ZAX-600-1200", "NB,SD", "SD,NB", "W=600|L=1200|AC=SD,NB"},
        {"one not allowed on the narrow unit", "ZAX-300-1200", "NB", "", "W=300|L=1200"},
        {"none", "ZAX-300-1200", "", "", "W=300|L=1200"},
        // MIJ has no accessory parameter: the block's list is all there is.
        {"a product without an accessory parameter", "MIJ-100", "SD,XX", "SD,XX", "D=100|AC=SD,XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = cadexptest::methodBlock(c.code, "MEZ", 30.0f);
        const bool zax = c.code[0] == 'Z';
        const char* keys[] = {zax ? "W" : "D", zax ? "L" : nullptr};
        const char* values[] = {zax ? (std::strstr(c.code, "600") ? "600" : "300") : "100", "1200"};
        for (int i = 0; i < 2 && keys[i]; ++i) {
            std::strcpy(b->params[b->nparams].key, keys[i]);
            std::strcpy(b->params[b->nparams].value, values[i]);
            ++b->nparams;
        }
        std::strcpy(b->accessories, c.blocklist);
        tavtest::ModalUiHarness harness({IDOK});
        magidrop_source s;
        ASSERT_TRUE(magidrop_read_block(b.get(), &s)) << cadexptest::seenText(harness);
        EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        EXPECT_STREQ(s.accessories, c.accessories);
        EXPECT_STREQ(s.params, c.params);
    }
}

} // namespace magidrop_accessory_test
