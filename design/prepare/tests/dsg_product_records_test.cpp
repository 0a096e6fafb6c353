// The product's flow data in the design preparation when the diffuser sits
// on a plenum box: a plenum that blows the other way refuses the design with
// its own result, which the host shows as its combination message.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "dsg_fake_services.h"
#include "dsg_sample_block.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_prepare.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

namespace {

// DIF: a supply diffuser (airflow 20 to 100). PLX: a plenum box that takes
// exhaust air; PLS: one that takes supply air.
constexpr char kPlenums[] = R"(
[MEZ DIF-*]
1111 = 1
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
1653 = {30, 7.2, 20 20 20 20 20 20 20 20},
       {60, 28.8, 30 30 30 30 30 30 30 30}
[WOM PLX-*]
1111 = 2
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
[WOM PLS-*]
1111 = 1
1650 = {10, 200, 0, 20, 100, 5, 80}
1651 = {50, 20.0}
)";

class DsgPlenum : public qtdtest::TableTest<kPlenums> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kPlenums>::SetUp();
        dsgtest::fakes() = {};
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        std::strcpy(dsg_st.tdclass, "MEZ");
        dsg_tdcache_clear();
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        dsg_state_release(&dsg_st);
    }
    void onPlenum(int16_t kind, const char* plenum)
    {
        dsg_st.kind = kind;
        std::strcpy(dsg_st.subcode, plenum);
    }
};

bool zeros(const uint8_t* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

TEST_F(DsgPlenum, ProductRecordsByThePlenumsDirection)
{
    struct Case {
        int16_t kind;
        const char* plenum;
        int16_t result;
        bool flowdata;
    } cases[] = {
        {DSG_KIND_DIFFUSER, "", 0, true},
        {DSG_KIND_DIFFUSER, "PLS-1", 0, true},
        {DSG_KIND_DIFFUSER, "PLX-1", DSG_NO_COMBINATION_DATA, false},
        {DSG_KIND_DISPLACEMENT, "PLX-1", DSG_NO_COMBINATION_DATA, false},
        {DSG_KIND_DIFFUSER, "NONE-1", -1, false},
        {DSG_KIND_PANEL, "PLX-1", 0, false}, // panels go on without flow data
    };
    for (const Case& c : cases) {
        onPlenum(c.kind, c.plenum);
        std::memset(dsg_st.flowsum, 0, sizeof dsg_st.flowsum);
        EXPECT_EQ(dsg_product_records("DIF-1", ""), c.result) << c.kind << " " << c.plenum;
        EXPECT_EQ(!zeros(dsg_st.flowsum, sizeof dsg_st.flowsum), c.flowdata) << c.kind << " " << c.plenum;
    }
}

TEST_F(DsgPlenum, AirflowRangeOnAPlenumThatBlowsTheOtherWay)
{
    float lo = 0.0f, hi = 0.0f;
    onPlenum(DSG_KIND_DIFFUSER, "PLS-1");
    ASSERT_EQ(dsg_qv_range("MEZ", "DIF-1", "", &lo, &hi), 0);
    EXPECT_FLOAT_EQ(lo, 20.0f);
    EXPECT_FLOAT_EQ(hi, 100.0f);
    onPlenum(DSG_KIND_DIFFUSER, "PLX-1");
    EXPECT_EQ(dsg_qv_range("MEZ", "DIF-1", "", &lo, &hi), DSG_NO_COMBINATION_DATA);
}

TEST_F(DsgPlenum, DesignOfADiffuserOnAnOpposedPlenumStopsBeforeTheRoom)
{
    auto block = dsgtest::sampleBlock(131, "DIF-1", "");
    std::strcpy(block->subproductcode, "PLX-1");
    dsg_st.kind = DSG_KIND_DIFFUSER;
    EXPECT_EQ(dsg_design_prepare(block.get(), "MEZ", 1), DSG_NO_COMBINATION_DATA);
    EXPECT_EQ(+block->layout.status, 0); // the installation was not laid out
    EXPECT_EQ(+block->mixing.summerflag, 0);
}
