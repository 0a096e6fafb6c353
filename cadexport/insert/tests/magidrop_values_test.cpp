// The insertion's dialog data from the block: the record kept per code key,
// the panel values and the hood flags.
#include "insert/magidrop_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace magidrop_values_test {

// The block's product as the preparation reads it: its code, units and mode.
magidrop_source sourceOf(const char* code, int16_t units, int16_t heatmode)
{
    // The braces zero the remaining fields, so a case depends on the code, units and mode it
    // passes in.
    magidrop_source source{};
    std::strcpy(source.code, code);
    source.units = units;
    source.heatmode = heatmode;
    return source;
}

TEST(MagiDropValues, TheDialogDataIsKeptForTheSameCodePrefixesOnly)
{
    // The record outlives a call, so an unrelated code comes first to make the empty user code
    // expected below independent of what ran earlier in the process.
    magidrop_remembered("---", "");
    magidrop_data* d = magidrop_remembered("JEN/A-125-2400", "");
    EXPECT_STREQ(d->usercode, "");
    // Writing through the returned pointer changes the kept record itself, which is what the next
    // call with the same prefixes has to hand back.
    std::strcpy(d->usercode, "SB-1");
    d->installation = MAGIDROP_WALL;
    // Only the leading JEN agrees with the earlier code; the series letter and the sizes differ,
    // and the record still has to survive.
    d = magidrop_remembered("JEN/B-160-1200", "");
    EXPECT_STREQ(d->usercode, "SB-1");
    EXPECT_EQ(d->installation, MAGIDROP_WALL);
    // The first code is unchanged but the second goes from empty to NUK-125, which is enough to
    // start a blank record, installation included.
    d = magidrop_remembered("JEN/A-125-2400", "NUK-125");
    EXPECT_STREQ(d->usercode, "");
    EXPECT_EQ(d->installation, 0);
    std::strcpy(d->usercode, "P-2");
    // JEN-1 and NUK-160 keep both prefixes, so P-2 stays; in the next line MIJ replaces JEN while
    // NUK stays, and the record is blank again.
    EXPECT_STREQ(magidrop_remembered("JEN-1", "NUK-160")->usercode, "P-2");
    EXPECT_STREQ(magidrop_remembered("MIJ-100", "NUK-160")->usercode, "");
}

TEST(MagiDropValues, APanelTakesTheValuesOfItsOwnSides)
{
    // A side is filled when its code equals the whole product code and its count is not zero. ZOK
    // is shorter and ZOK-12000 longer than ZOK-1200, so neither may pass as a match.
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
        // With two units the outputs are shared out, 300 / 2 = 150 and 180 / 2 = 90, while the
        // pressure drops are only scaled by 1000, 2500 to 2.5 and 1500 to 1.5.
        row.pp1 = 300.0f;
        row.pe3 = 2500.0f;
        row.pp5 = 180.0f;
        row.pe7 = 1500.0f;
        const magidrop_source source = sourceOf("ZOK-1200", 2, 0);
        magidrop_data data{};
        // The -1 marks show whether a side was written: one that does not match must leave them as
        // they are.
        data.cooling[MAGIDROP_CASE_NORMAL] = data.coolingdp = -1.0f;
        data.heating[MAGIDROP_CASE_NORMAL] = data.heatingdp = -1.0f;
        magidrop_panel_values(block.get(), source, &data);
        EXPECT_FLOAT_EQ(data.cooling[MAGIDROP_CASE_NORMAL], c.cooling);
        EXPECT_FLOAT_EQ(data.coolingdp, c.coolingdp);
        EXPECT_FLOAT_EQ(data.heating[MAGIDROP_CASE_NORMAL], c.heating);
        EXPECT_FLOAT_EQ(data.heatingdp, c.heatingdp);
    }
}

TEST(MagiDropValues, ABeamRowsCustomNozzleGoesWithTheSideOfTheMode)
{
    // The mode picks the side: cooling expects 30 - 6 = 24 at pressure 85, heating 20 - 6 = 14 at
    // 60. In the last case the heating code matches, but the mode is cooling, so nothing is found.
    const struct {
        const char* name;
        int16_t nozzleflag;
        bool zunt;
        int16_t heatmode;
        const char* coolcode;
        const char* heatcode;
        bool found;
        float airflow, pressure;
    } cases[] = {
        {"cooling side in cooling mode", 1, false, 0, "NUX-2400", "NUX-2400", true, 24.0f, 85.0f},
        {"heating side in heating mode", 1, false, 1, "NUX-2400", "NUX-2400", true, 14.0f, 60.0f},
        {"no nozzle", 0, false, 0, "NUX-2400", "NUX-2400", false, 0.0f, 0.0f},
        {"series with a boost path", 1, true, 0, "NUX-2400", "NUX-2400", false, 0.0f, 0.0f},
        {"the mode's side is another product", 1, false, 0, "NUX-1200", "NUX-2400", false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = std::make_unique<ombr_methoddatatype>();
        // The filled row is at index 1, so a lookup that ignored modulerow and read row 0 would
        // fail the cases that expect a nozzle.
        block->modulerow = 1;
        dsg_devicetype& row = block->beamrows[1];
        std::strcpy(row.coolcode, c.coolcode);
        std::strcpy(row.heatcode, c.heatcode);
        row.coolflag1 = row.heatflag1 = 1;
        row.bq1 = 30.0f;
        row.bq3 = 6.0f;
        row.bd1 = 85.0f;
        row.bq5 = 20.0f;
        row.bq7 = 6.0f;
        row.bd5 = 60.0f;
        row.cnbflag = c.nozzleflag;
        // The lengths 4 and 6 include the terminating zero of each text.
        std::memcpy(row.cnb, "N12", 4);
        std::memcpy(row.cni, "Jet-8", 6);
        row.cnd = 8.5f;
        row.cnc = 14;
        row.cfl = 2400.0f;
        const magidrop_source source = sourceOf("NUX-2400", 1, c.heatmode);
        magidrop_adjustment a{};
        ASSERT_EQ(magidrop_adjustment_device(block.get(), source, c.zunt, &a), c.found);
        if (!c.found)
            continue;
        EXPECT_FLOAT_EQ(a.airflow, c.airflow);
        EXPECT_FLOAT_EQ(a.pressure, c.pressure);
        EXPECT_FLOAT_EQ(a.length, 2400.0f);
        EXPECT_STREQ(a.code, "N12");
        EXPECT_STREQ(a.name, "Jet-8");
        EXPECT_EQ(a.count, 14);
        EXPECT_FLOAT_EQ(a.diameter, 8.5f);
    }
}

TEST(MagiDropValues, HoodFlagsComeFromTheSupplyAndCaptureParameters)
{
    // The class decides first: MEZ gives no flags even with CJ=4. For a hood class SC=2 and SC=9
    // mean supply but 0 and A do not, CJ=4 and CJ=40 mean capture but 3 does not, and the order of
    // the parameters is free.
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
