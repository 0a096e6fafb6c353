// The insertion's dialog data from the block: the record kept per code key,
// the panel values and the hood flags.
#include "insert/magidrop_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace magidrop_values_test {

TEST(MagiDropValues, TheDialogDataIsKeptForTheSameCodePrefixesOnly)
{
    magidrop_remembered("---", "");
    magidrop_data* d = magidrop_remembered("JEN/A-125-2400", "");
    EXPECT_STREQ(d->usercode, "");
    std::strcpy(d->usercode, "SB-1");
    d->installation = MAGIDROP_WALL;
    d = magidrop_remembered("JEN/B-160-1200", "");
    EXPECT_STREQ(d->usercode, "SB-1");
    EXPECT_EQ(d->installation, MAGIDROP_WALL);
    d = magidrop_remembered("JEN/A-125-2400", "NUK-125");
    EXPECT_STREQ(d->usercode, "");
    EXPECT_EQ(d->installation, 0);
    std::strcpy(d->usercode, "P-2");
    EXPECT_STREQ(magidrop_remembered("JEN-1", "NUK-160")->usercode, "P-2");
    EXPECT_STREQ(magidrop_remembered("MIJ-100", "NUK-160")->usercode, "");
}

TEST(MagiDropValues, APanelTakesTheValuesOfItsOwnSides)
{
    const struct {
        const char* name;
        const char* coolcode;
        const char* heatcode;
        int16_t coolcount, heatcount;
        float cooling, coolingdp, heating, heatingdp;
    } cases[] = {
        {"both sides", "ZOK-1200", "ZOK-1200", 1, 1, 150.0f, 2.5f, 90.0f, 1.5f},
        {"cooling only", "ZOK-1200", "ZOK-2400", 1, 1, 150.0f, 2.5f, -1.0f, -1.0f},
        {"heating only", "ZOK-1200", "ZOK-1200", 0, 1, -1.0f, -1.0f, 90.0f, 1.5f},
        {"neither", "ZOK", "ZOK-12000", 1, 1, -1.0f, -1.0f, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = std::make_unique<ombr_methoddatatype>();
        dsg_panelrowtype& row = block->panelrows[0];
        std::strcpy(row.coolcode, c.coolcode);
        std::strcpy(row.heatcode, c.heatcode);
        row.coolflag2 = c.coolcount;
        row.heatflag2 = c.heatcount;
        row.pp1 = 300.0f;
        row.pe3 = 2500.0f;
        row.pp5 = 180.0f;
        row.pe7 = 1500.0f;
        magidrop_source source{};
        std::strcpy(source.code, "ZOK-1200");
        source.units = 2;
        magidrop_data data{};
        data.cooling[MAGIDROP_CASE_NORMAL] = data.coolingdp = -1.0f;
        data.heating[MAGIDROP_CASE_NORMAL] = data.heatingdp = -1.0f;
        magidrop_panel_values(block.get(), source, &data);
        EXPECT_FLOAT_EQ(data.cooling[MAGIDROP_CASE_NORMAL], c.cooling);
        EXPECT_FLOAT_EQ(data.coolingdp, c.coolingdp);
        EXPECT_FLOAT_EQ(data.heating[MAGIDROP_CASE_NORMAL], c.heating);
        EXPECT_FLOAT_EQ(data.heatingdp, c.heatingdp);
    }
}

TEST(MagiDropValues, HoodFlagsComeFromTheSupplyAndCaptureParameters)
{
    const struct {
        const char* cls;
        const char* params;
        int16_t flags;
    } cases[] = {
        {"MEZ", "SC=1|CJ=4", 0},
        {"QIW", "SC=0|CJ=3", MAGIDROP_HOOD},
        {"JIZ", "SC=2", MAGIDROP_HOOD | MAGIDROP_HOOD_SUPPLY},
        {"JIZ", "SC=A|CJ=4", MAGIDROP_HOOD | MAGIDROP_HOOD_CAPTURE},
        {"QIW", "CJ=40|SC=9", MAGIDROP_HOOD | MAGIDROP_HOOD_SUPPLY | MAGIDROP_HOOD_CAPTURE},
        {"QIW", "", MAGIDROP_HOOD},
        {"QIW", nullptr, MAGIDROP_HOOD},
        {nullptr, "SC=1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magidrop_hood_flags(c.cls, c.params), c.flags) << (c.cls ? c.cls : "-") << " "
                                                                   << (c.params ? c.params : "-");
}

} // namespace magidrop_values_test
