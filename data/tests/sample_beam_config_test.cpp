// The sample beams as the configurator takes them: each product reads, the
// values of a full code set it up, every value stays legal when the lists
// are rebuilt, and the code comes back the same from the configuration.
#include <gtest/gtest.h>

#include <string>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "sample_data_fixture.h"
#include "selection/qpcexe_fill.h"

namespace {

std::string narrowPath(const wchar_t* name)
{
    const std::wstring w = sampledata::dataPath(name);
    return std::string(w.begin(), w.end());
}

class SampleBeamConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(duv_open_database(narrowPath(L"TAVQPC.DDQ").c_str(), narrowPath(L"TAVQPC.DUV").c_str()), 0);
        ASSERT_GE(duv_beginread(), 0);
        qpcexe_init(&config_);
    }
    void TearDown() override
    {
        qpcexe_release(&config_);
        duv_endread();
        duv_close();
    }
    qpcexetype config_;
};

// The series beam QIK: S and L make the base code, the nozzle profile P,
// the boost length D, the connection LD and the boost BO are extensions.
// JEN with its adjustable air quantity (AQ=Y); the front plate beam QON in
// each nozzle size and coil.
TEST_F(SampleBeamConfiguration, EverySampleBeamSetsUpFromItsCode)
{
    const struct {
        const char* base;
        const char* ext1;
        int nbase, nextended;
    } cases[] = {
        {"JEN/A-125-2400", "FD=N,TC=C,AQ=Y", 3, 3},
        {"QOK/A-125-2400", "TC=W", 3, 1},
        {"QIK/A-2400", "P=A,D=1200,LD=L2N,BO=N", 2, 4},
        {"QIK/A-3600", "P=B,D=600,LD=R2N,BO=Y", 2, 4},
        // QON: the nozzle size S, and the coil with its electric heating.
        {"QON/A-125-1800", "TC=C", 3, 1},
        {"QON/B-125-2400", "TC=E", 3, 1},
        {"QON/C-125-3600", "TC=W", 3, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.base) + "  " + k.ext1);
        ASSERT_EQ(qpcexe_read_product(nullptr, &config_, k.base, 1512), 0);
        EXPECT_EQ(config_.nbase, k.nbase);
        EXPECT_EQ(config_.nextended, k.nextended);
        ASSERT_EQ(qpcexe_preselected(&config_, k.base, k.ext1, "", "", nullptr), 0);
        EXPECT_EQ(qpcexe_check_active_params(nullptr, &config_, 0), 0);
        EXPECT_STREQ(config_.basecode, k.base);
        EXPECT_STREQ(config_.ext1, k.ext1);
    }
}

} // namespace
