// The quick selection over the catalogue on the sample catalogue and
// technical data: the kind-5 products it offers and a search over them with
// the real flow data, sound and pressure calculations.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acoustics/qpca_lw.h"
#include "acoustics/qpca_soundbands.h"
#include "catalogue_fixture.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "damper/qpca_damper.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "pressure/qpca_dprange.h"
#include "readers/dsg_tdcache.h"
#include "services/dsg_dialog_services.h"
#include "tavqtd_test_support.h"

// The flow-data look-ups of a walk: their number, how many found data, and
// the last data found.
struct Q320sFinds {
    int tried = 0;
    int found = 0;
    qpca_flowdatatype last{};
};
Q320sFinds g_q320s;

int16_t q320s_find(const char* code, const char* plenum, const char* partext, qpca_flowdatatype* out)
{
    qsel_calls_reset();
    const int16_t r = qsel_calls.find_flowdata(code, plenum, partext, out);
    qsel_calls.find_flowdata = q320s_find;
    ++g_q320s.tried;
    if (r == 0) {
        ++g_q320s.found;
        std::memcpy(&g_q320s.last, out, sizeof *out);
    }
    return r;
}

class Qsel320Sample : public duvtest::SampleCatalogue {
protected:
    static void SetUpTestSuite() { tech_ = new qtdtest::Database(); }
    static void TearDownTestSuite()
    {
        delete tech_;
        tech_ = nullptr;
    }
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        ASSERT_TRUE(tech_->ok());
        saved_ = dsg_st;
        dsg_st.dbh = tech_->handle();
        std::strcpy(dsg_st.tdclass, "QEW");
        dsg_tdcache_clear();
        qsel_calls_reset();
        qsel320_calls_reset();
        std::memset(&qsel320_st, 0, sizeof qsel320_st);
        gwarray_init(&qsel320_st.products, sizeof(qsel320_producttype));
        gwarray_init(&qsel320_st.results, sizeof(qsel320_resulttype));
        qsel320_st.application = 'D';
        qsel320_st.language = static_cast<int16_t>(qlg_get_language_id());
        std::wcscpy(qsel320_st.texts[QSEL320_TXT_PRODUCT], L"with product attenuator:");
    }
    void TearDown() override
    {
        qsel320_release_lists();
        dsg_tdcache_clear();
        dsg_st = saved_;
        duvtest::SampleCatalogue::TearDown();
    }
    std::string ids() const
    {
        std::string out;
        std::vector<qsel320_producttype> p(1);
        for (int32_t i = 0; i < qsel320_st.products.count; ++i) {
            gwarray_get(&qsel320_st.products, i, p.data());
            out += std::string(i ? " " : "") + p[0].config.product.productid;
        }
        return out;
    }
    // Appends the sample catalogue's product id to the product list.
    void addProduct(const char* id)
    {
        std::vector<qsel320_producttype> p(1);
        std::memset(p.data(), 0, sizeof p[0]);
        qpcexe_init(&p[0].config);
        ASSERT_EQ(qpcexe_read_product(nullptr, &p[0].config, id, qsel320_st.language), 0) << id;
        gwarray_append(&qsel320_st.products, p.data());
    }
    // Walks product i with Vmin and Vmax; the number of results.
    int32_t walk(int32_t i, float vmin, float vmax)
    {
        std::vector<qsel320_producttype> p(1);
        gwarray_get(&qsel320_st.products, i, p.data());
        qsel320_st.flags[QSEL320_VMIN] = 1;
        qsel320_st.flags[QSEL320_VMAX] = 1;
        qsel320_st.values[QSEL320_VMIN] = vmin;
        qsel320_st.values[QSEL320_VMAX] = vmax;
        gwarray_reset(&qsel320_st.results);
        duvtest::Configuration copy;
        qpcexe_copyfrom(&copy.c, &p[0].config);
        EXPECT_EQ(qsel320_enum(nullptr, &copy.c, 0, 0.0, 100.0), 0);
        return qsel320_st.results.count;
    }

    // A result holds the technical routines' values on its own flow data at
    // the airflow q.
    static void expectJudgedOnItsFlowData(const qsel320_resulttype& r, float q)
    {
        std::string partext;
        for (int16_t k = 0; k < r.nparams; ++k)
            partext += std::string(k ? "|" : "") + r.params[k].key + "=" + r.params[k].value;
        SCOPED_TRACE(std::string(r.code) + " " + partext);
        qsel_calls_reset();
        qpca_flowdatatype fd;
        ASSERT_EQ(qsel_calls.find_flowdata(r.code, "", partext.c_str(), &fd), 0);
        float dpmin = 0.0f;
        float dpmax = 0.0f;
        ASSERT_EQ(qpca_minmaxdptot(&fd, q, &dpmin, &dpmax), 0);
        EXPECT_FLOAT_EQ(r.dp, dpmin);
        float pos = 0.0f;
        ASSERT_EQ(qpca_damper_pos_ptot(&fd, q, dpmin, &pos), 0);
        EXPECT_FLOAT_EQ(r.damper, pos);
        qpca_lwspectrumtype lw;
        ASSERT_EQ(qpca_lw(&fd, q, dpmin, &lw, nullptr), 0);
        EXPECT_EQ(r.airborne, 1);
        EXPECT_FLOAT_EQ(r.ab_lpa, qpca_LpA(&lw));
    }

    inline static qtdtest::Database* tech_ = nullptr;
    dsg_statetype saved_{};
};

// The sample catalogue's kind-5 products all set up, without a message.
TEST_F(Qsel320Sample, OffersEveryDamperOfTheSample)
{
    duvtest::OwnerWindow owner;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qsel320_read_products(owner.wnd), 0);
    EXPECT_EQ(ids(), "KAW NIQ QAF QAL QAR QAS QEJ QUM");
    EXPECT_TRUE(harness.seen().empty());
}

// NIQ (flow data of class MEZ) is searched once per frame FR: both frames
// give a result, each judged on its own flow data, the frame B with the
// pressures raised by its correction.
TEST_F(Qsel320Sample, SearchesNiqInEachFrame)
{
    ASSERT_NO_FATAL_FAILURE(addProduct("NIQ"));
    std::strcpy(dsg_st.tdclass, "MEZ");
    qsel_calls.find_flowdata = q320s_find;
    g_q320s = Q320sFinds{};
    ASSERT_EQ(walk(0, 50.0f, 100.0f), 2);
    const char* const frames[] = {"A", "B"};
    std::vector<float> dp(2);
    for (int32_t i = 0; i < 2; ++i) {
        std::vector<qsel320_resulttype> r(1);
        gwarray_get(&qsel320_st.results, i, r.data());
        EXPECT_STREQ(r[0].code, "NIQ-160") << i;
        std::string fr;
        for (int16_t k = 0; k < r[0].nparams; ++k) {
            if (std::strcmp(r[0].params[k].key, "FR") == 0)
                fr = r[0].params[k].value;
        }
        EXPECT_EQ(fr, frames[i]);
        expectJudgedOnItsFlowData(r[0], 100.0f);
        dp[static_cast<std::size_t>(i)] = r[0].dp;
    }
    EXPECT_GT(dp[1], dp[0]) << "the frame B's correction";
}

// KAW (a damper, one configuration, 40 to 350 l/s), the sizes of QUM and
// QEJ are judged on their own flow data by the technical data's pressure,
// damper and sound routines.
TEST_F(Qsel320Sample, SearchesSampleProductsOnTheirFlowData)
{
    for (const char* id : {"KAW", "QUM", "QEJ"})
        ASSERT_NO_FATAL_FAILURE(addProduct(id));
    qsel_calls.find_flowdata = q320s_find;
    g_q320s = Q320sFinds{};
    EXPECT_EQ(walk(0, 20.0f, 50.0f), 0) << "20 l/s is below the flow data's 40";
    EXPECT_EQ(g_q320s.found, 1);
    ASSERT_EQ(walk(0, 50.0f, 100.0f), 1);
    const qpca_flowdatatype& fd = g_q320s.last;
    EXPECT_EQ(+fd.conntype, 20) << "a damper in its duct";
    std::vector<qsel320_resulttype> r(1);
    gwarray_get(&qsel320_st.results, 0, r.data());
    EXPECT_STREQ(r[0].code, "KAW-400-200");
    expectJudgedOnItsFlowData(r[0], 100.0f);
    EXPECT_FLOAT_EQ(r[0].qvmin, 50.0f);
    EXPECT_FLOAT_EQ(r[0].qvmax, 100.0f);

    // QUM's data are per unit of area, scaled to each size W x H: a size is
    // a result exactly when its scaled airflow range holds 50 and 100 l/s.
    std::set<std::string> expected;
    for (int w = 200; w <= 1200; w += 100) {
        for (int h = 100; h <= 600; h += 100) {
            const std::string code = "QUM-" + std::to_string(w) + "-" + std::to_string(h);
            const std::string partext = "W=" + std::to_string(w) + "|H=" + std::to_string(h) + "|SL=NA";
            qsel_calls_reset();
            qpca_flowdatatype scaled;
            ASSERT_EQ(qsel_calls.find_flowdata(code.c_str(), "", partext.c_str(), &scaled), 0) << code;
            if (scaled.duct.qvmin <= 50.0f && scaled.duct.qvmax >= 100.0f)
                expected.insert(code);
        }
    }
    qsel_calls.find_flowdata = q320s_find;
    g_q320s = Q320sFinds{};
    const int32_t n = walk(1, 50.0f, 100.0f);
    EXPECT_EQ(g_q320s.found, 66) << "every size has flow data";
    std::set<std::string> codes;
    for (int32_t i = 0; i < n; ++i) {
        gwarray_get(&qsel320_st.results, i, r.data());
        codes.insert(r[0].code);
        expectJudgedOnItsFlowData(r[0], 100.0f);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(codes.count("QUM-1200-600"), 0u) << "too large for 50 l/s";

    qsel_calls.find_flowdata = q320s_find;
    ASSERT_EQ(walk(2, 50.0f, 100.0f), 1);
    gwarray_get(&qsel320_st.results, 0, r.data());
    EXPECT_STREQ(r[0].code, "QEJ-160");
    expectJudgedOnItsFlowData(r[0], 100.0f);
}

// QAL's sizes have flow data of their own: between 90 and 120 l/s only the
// 160 and the 200 serve, each row named by its own data and holding its own
// pressure drop and sound, as the technical routines give them.
TEST_F(Qsel320Sample, SearchesEachSizeOfQalOnItsOwnData)
{
    ASSERT_NO_FATAL_FAILURE(addProduct("QAL"));
    ASSERT_EQ(walk(0, 90.0f, 120.0f), 2);
    std::map<std::string, qsel320_resulttype> rows;
    std::vector<qsel320_resulttype> r(1);
    for (int32_t i = 0; i < 2; ++i) {
        gwarray_get(&qsel320_st.results, i, r.data());
        rows[r[0].code] = r[0];
    }
    ASSERT_EQ(rows.size(), 2u);
    const struct {
        const char* code;
        const wchar_t* name;
    } sizes[] = {{"QAL-160", L"QAL 160 iris damper"}, {"QAL-200", L"QAL 200 iris damper"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.code);
        ASSERT_EQ(rows.count(size.code), 1u);
        const qsel320_resulttype& row = rows[size.code];
        EXPECT_EQ(std::wstring(row.description), size.name);
        std::string partext;
        for (int16_t k = 0; k < row.nparams; ++k)
            partext += std::string(k ? "|" : "") + row.params[k].key + "=" + row.params[k].value;
        qsel_calls_reset();
        qpca_flowdatatype fd;
        ASSERT_EQ(qsel_calls.find_flowdata(size.code, "", partext.c_str(), &fd), 0);
        EXPECT_EQ(std::string(fd.name), std::string(size.name, size.name + std::wcslen(size.name)));
        float dpmin = 0.0f, dpmax = 0.0f;
        ASSERT_EQ(qpca_minmaxdptot(&fd, 120.0f, &dpmin, &dpmax), 0);
        EXPECT_FLOAT_EQ(row.dp, dpmin);
        qpca_lwspectrumtype lw;
        ASSERT_EQ(qpca_lw(&fd, 120.0f, dpmin, &lw, nullptr), 0);
        EXPECT_FLOAT_EQ(row.ab_lpa, qpca_LpA(&lw));
    }
    EXPECT_GT(rows["QAL-160"].dp, rows["QAL-200"].dp) << "the larger size drops less at 120 l/s";
    EXPECT_GT(rows["QAL-160"].ab_lpa, rows["QAL-200"].ab_lpa);
}
