// The accessories a product takes to MagiCAD: the block's accessory list
// chosen in the product's configuration, so that only the accessories the
// configured product offers and allows go on into its parameter text.
#include "insert/magidrop_prepare.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cad_standin_client.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_sample_catalogue.h"
#include "tavmagi_test_support.h"

namespace magidrop_accessory_test {

// A diffuser ZAX beside the sample catalogue, its last parameter its
// accessory list: "SD" and "LS" always, "NB" only on the 600 mm width.
const char kZaxTable[] = "[C ZAX]\n1512 = \"ZAX diffuser\"\n1504 = \"1000\"\n1128 = 0\n"
                         "2601 = {\"W\", \"-\", \"\"}, {\"L\", \"-\", \"\"}, {\"AC\", \"\", \"\"}\n"
                         "2501 = \":300,600\"\n2502 = \":1200,2400\"\n"
                         "2503 = \":SD;W>=600:NB;:LS\"\n";

TEST(MagiDropAccessories, TheConfigurationChoosesTheBlocksAccessories)
{
    cadexptest::ProcessDatabase techdb(cadexptest::kMijDiffuserAndBeam);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    cadexptest::SampleCatalogue catalogue(kZaxTable);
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
