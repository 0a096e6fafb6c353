// The quick selection over the catalogue: the include flags of the offered
// products, the evaluation of flow data against the criteria, the user
// silencers and the ordering of the results. The flow data's spectrum is
// its first point's bands, so a silencer's reduction can be worked out by
// hand; pressures come from dp = 2 q and the damper position from q + dp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "acoustics/qpca_soundbands.h"
#include "catalogue_fixture.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel320_core.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "dialogs/quickselect/tests/qsel320_test_support.h"
#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "gwarray.h"
#include "silencers/qpsi.h"

// Drives the quick selection through its global state: a test checks criteria in qsel320_st,
// passes a hand-made damper record to the evaluator and reads back the rows added to
// qsel320_st.results. Pressure, damper position and sound come from three stubs hooked into
// qsel320_calls, so expected figures follow from simple sums. g_q320 lets a test make the pressure
// stub fail. The walk test also replaces the flow-data look-up in qsel_calls. Since all of these
// are process globals, the fixture sets them up before each of its tests and puts them back
// afterwards.
struct Q320Model {
    int16_t minmaxResult = 0;
};
Q320Model g_q320;

// Fills both outputs even when it is told to fail, so a caller that ignores the return code would
// pick up 2q instead of its fallback. At q = 30 it gives 60 and 120.
int16_t q320_minmax(const qpca_flowdatatype*, float qv, float* dpmin, float* dpmax)
{
    *dpmin = 2.0f * qv;
    *dpmax = 4.0f * qv;
    return g_q320.minmaxResult;
}

// Adding airflow and pressure makes both inputs visible in one number: 30 l/s at 75 gives 105, so
// a wrong airflow or a wrong pressure shows up in the position.
int16_t q320_damper(const qpca_flowdatatype*, float qv, float dp, float* pos)
{
    *pos = qv + dp;
    return 0;
}

// Reads only the first point of the first list and ignores airflow and pressure. Radiated values
// can therefore come out right only if the evaluator passes a record whose first list holds the
// radiated points.
int16_t q320_lw(const qpca_flowdatatype* fd, float, float, qpca_lwspectrumtype* lw)
{
    const qpca_qvdplwpointtype point = fd->points[0];
    std::copy(point.lw, point.lw + QPCA_BANDS, lw->lw);
    return 0;
}

qpca_lwspectrumtype spectrum_of(const float* bands)
{
    qpca_lwspectrumtype lw;
    std::copy(bands, bands + QPCA_BANDS, lw.lw);
    return lw;
}

const float kAirborne[QPCA_BANDS] = {60, 58, 55, 52, 48, 44, 40, 36};
// Lower than kAirborne in every band, so mixing up the two sides changes the computed levels.
const float kRadiated[QPCA_BANDS] = {50, 47, 44, 40, 36, 30, 26, 20};

// Damper "ZUB" 200 x 100 with air-borne and radiated points, airflow 10.4
// to 49.6 l/s.
qpca_flowdatatype q320_flowdata()
{
    std::vector<qpca_flowdatatype> holder(1);
    qpca_flowdatatype& fd = holder[0];
    // Zeroing first leaves every field not set below at 0, including the unused points of both
    // lists.
    std::memset(&fd, 0, sizeof fd);
    std::strcpy(fd.id, "ZUB-200-100");
    std::strcpy(fd.name, "ZUB 200x100");
    // The tests treat 20 as a damper duct type, for which a position is calculated; one of them
    // changes it to 5 to get none.
    fd.conntype = 20;
    fd.duct.size1 = 200;
    fd.duct.size2 = 100;
    fd.duct.qvmin = 10.4f;
    fd.duct.qvmax = 49.6f;
    qpca_qvdplwpointtype p{};
    std::copy(kAirborne, kAirborne + QPCA_BANDS, p.lw);
    fd.points[0] = p;
    fd.npoints = 1;
    // The same point is reused for the second list. points[0] was assigned by value, so it keeps
    // the air-borne bands.
    std::copy(kRadiated, kRadiated + QPCA_BANDS, p.lw);
    fd.points2[0] = p;
    fd.npoints2 = 1;
    return fd;
}

// Returns a copy of row i, which stays valid while later evaluations append more rows. The index
// must be below results.count, so callers assert the count or a successful evaluation first.
qsel320_resulttype result_at(int32_t i)
{
    std::vector<qsel320_resulttype> holder(1);
    gwarray_get(&qsel320_st.results, i, &holder[0]);
    return holder[0];
}

// Builds a silencer whose attenuation rises by att per band: 6 gives 6, 12, ... 48. A height of 0
// makes it round, with size as the diameter. The dampers text is a list of names separated by '|'.
qpsi_silencertype q320_silencer(const wchar_t* id, const char* dampers, int16_t size, int16_t height, float att)
{
    qpsi_silencertype s;
    // The zero fill also terminates the id and dampers texts, because the bounded copies add no
    // terminator when a text takes up the whole bound.
    std::memset(&s, 0, sizeof s);
    wcsncpy(s.id, id, QPSI_ID_CHARS);
    std::strncpy(s.dampers, dampers, QPSI_DAMPERS_CHARS);
    s.size = size;
    s.height = height;
    s.length = 900;
    for (int b = 0; b < QPCA_BANDS; ++b)
        s.attenuation[b] = att * static_cast<float>(b + 1);
    return s;
}

// Members are constructed before SetUp and destroyed after TearDown, so silencers_ has already
// emptied the user silencer list when a test starts and refills it last. Tests can append
// silencers freely without cleaning up.
class Qsel320Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_q320 = Q320Model{};
        savedState_ = dsg_st;
        std::strcpy(dsg_st.code, "ZUB-200-100");
        // Must come before the two gwarray_init calls, as it would wipe the lists they prepare. It
        // also clears the flags, so a test starts with no criterion checked.
        std::memset(&qsel320_st, 0, sizeof qsel320_st);
        gwarray_init(&qsel320_st.results, sizeof(qsel320_resulttype));
        gwarray_init(&qsel320_st.products, sizeof(qsel320_producttype));
        // The code texts expected by the tests are assembled from these labels, so a change here
        // must be carried over to those strings.
        wcscpy(qsel320_st.texts[QSEL320_TXT_USER], L"with user attenuator:");
        wcscpy(qsel320_st.texts[QSEL320_TXT_PRODUCT], L"with product attenuator:");
        wcscpy(qsel320_st.texts[QSEL320_TXT_WH], L"Width x Height:");
        wcscpy(qsel320_st.texts[QSEL320_TXT_DIAMETER], L"Diameter:");
        wcscpy(qsel320_st.texts[QSEL320_TXT_LENGTH], L"Length:");
        qsel320_calls.minmax_dptot = q320_minmax;
        qsel320_calls.damper_pos = q320_damper;
        qsel320_calls.lw = q320_lw;
    }
    void TearDown() override
    {
        qsel320_release_lists();
        qsel320_calls_reset();
        // Undoes the flow-data look-up that the walk test installs; the reset of qsel320_calls
        // does not stand in for it.
        qsel_calls_reset();
        dsg_st = savedState_;
    }
    // Checks one criterion and sets its value. Criteria add up over a test until their flag is
    // cleared, and clearing the flag leaves the value in place.
    void check(int criterion, float value)
    {
        qsel320_st.flags[criterion] = 1;
        qsel320_st.values[criterion] = value;
    }

    dsg_statetype savedState_{};
    qsel320test::UserSilencersScope silencers_;
};

// The range 10.4 .. 49.6 l/s is widened to floor 10 x 0.999 and
// ceil 50 x 1.001 (9.99 .. 50.05).
TEST_F(Qsel320Test, AirflowRangeIsWidenedToWholeLitresAndTolerance)
{
    struct Case {
        int criterion;
        float value;
        int kept;
    };
    // Each pair lies just on either side of a limit: 9.98 is below 9.99 and 9.995 above it, 50.04
    // is below 50.05 and 50.06 above it. A lone Vmin near the top and a lone Vmax near the bottom
    // are kept as well.
    const Case cases[] = {{QSEL320_VMIN, 9.98f, 0},  {QSEL320_VMIN, 9.995f, 1}, {QSEL320_VMIN, 50.04f, 1},
                          {QSEL320_VMAX, 50.04f, 1}, {QSEL320_VMAX, 50.06f, 0}, {QSEL320_VMAX, 10.0f, 1}};
    const qpca_flowdatatype fd = q320_flowdata();
    for (const Case& c : cases) {
        // Without this the criterion of the previous case would stay checked and two would be
        // judged together.
        std::memset(qsel320_st.flags, 0, sizeof qsel320_st.flags);
        check(c.criterion, c.value);
        EXPECT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), c.kept) << c.criterion << " " << c.value;
    }
    // Both checked: each must lie in the range.
    std::memset(qsel320_st.flags, 0, sizeof qsel320_st.flags);
    // 9.0 lies below 9.99, so the row is refused although 40.0 is well inside the range.
    check(QSEL320_VMIN, 9.0f);
    check(QSEL320_VMAX, 40.0f);
    EXPECT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 0);
}

// The point is taken at Vmax when checked, else at Vmin; the pressure is
// the criterion's, else the flow data's smallest, else 0; the damper
// position only for damper duct types.
TEST_F(Qsel320Test, OperatingPointTakesVmaxAndThePressureAtHand)
{
    qpca_flowdatatype fd = q320_flowdata();
    // Five evaluations follow, each changing one thing and adding one row, so row i of the results
    // belongs to entry i of the expected table.
    check(QSEL320_VMIN, 20.0f);
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);
    // Vmin stays checked at 20, yet the point moves to 30: the pressure becomes 2 x 30 = 60 and
    // the damper 30 + 60 = 90.
    check(QSEL320_VMAX, 30.0f);
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);
    check(QSEL320_PRESSURE, 75.0f);
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);
    qsel320_st.flags[QSEL320_PRESSURE] = 0;
    // The stub still writes 60 into its output, so the expected pressure of 0 shows that the
    // output of a failed call is not used. The damper is then 30 + 0.
    g_q320.minmaxResult = -1;
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);
    // With this duct type no position is calculated and the row carries -999 instead.
    fd.conntype = 5;
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);

    struct Expected {
        float qvmin, qvmax, dp, damper;
    };
    // The first row has a qvmax of 0 because Vmax was not checked yet.
    const Expected expected[] = {{20.0f, 0.0f, 40.0f, 60.0f},
                                 {20.0f, 30.0f, 60.0f, 90.0f},
                                 {20.0f, 30.0f, 75.0f, 105.0f},
                                 {20.0f, 30.0f, 0.0f, 30.0f},
                                 {20.0f, 30.0f, 0.0f, -999.0f}};
    ASSERT_EQ(qsel320_st.results.count, 5);
    for (int32_t i = 0; i < 5; ++i) {
        const qsel320_resulttype r = result_at(i);
        const Expected& e = expected[i];
        EXPECT_FLOAT_EQ(r.qvmin, e.qvmin) << i;
        EXPECT_FLOAT_EQ(r.qvmax, e.qvmax) << i;
        EXPECT_FLOAT_EQ(r.dp, e.dp) << i;
        EXPECT_FLOAT_EQ(r.damper, e.damper) << i;
        EXPECT_STREQ(r.code, "ZUB-200-100");
        EXPECT_STREQ(r.description, L"ZUB 200x100");
    }
}

// Air-borne values come from the first point list, radiated ones from the
// second; a checked maximum drops the result only when exceeded by more
// than 0.5.
TEST_F(Qsel320Test, SoundMaximumsAllowHalfAUnit)
{
    const qpca_flowdatatype fd = q320_flowdata();
    check(QSEL320_VMIN, 20.0f);
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1);
    // Evaluated without any maximum, this row supplies the levels from which the limits below are
    // derived.
    const qsel320_resulttype base = result_at(0);
    const qpca_lwspectrumtype ab = spectrum_of(kAirborne);
    const qpca_lwspectrumtype rad = spectrum_of(kRadiated);
    EXPECT_EQ(base.airborne, 1);
    EXPECT_EQ(base.radiated, 1);
    EXPECT_FLOAT_EQ(base.ab_lpa, qpca_LpA(&ab));
    EXPECT_FLOAT_EQ(base.rad_lpa, qpca_LpA(&rad));
    EXPECT_FLOAT_EQ(base.rad_nr, qpca_NR(&rad));
    EXPECT_FLOAT_EQ(base.ab_nc, qpca_NC(&ab));
    EXPECT_GT(base.ab_lpa, base.rad_lpa);

    const struct {
        int criterion;
        float value;
    } limits[] = {{QSEL320_AB_LPA, base.ab_lpa}, {QSEL320_AB_NR, base.ab_nr},   {QSEL320_AB_NC, base.ab_nc},
                  {QSEL320_RAD_LPA, base.rad_lpa}, {QSEL320_RAD_NR, base.rad_nr}, {QSEL320_RAD_NC, base.rad_nc}};
    // A maximum 0.45 under the level is exceeded by less than 0.5 and keeps the row; one 0.55
    // under drops it. Staying 0.05 away from the edge keeps float rounding out of the outcome.
    for (const auto& l : limits) {
        check(l.criterion, l.value - 0.45f);
        EXPECT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 1) << l.criterion;
        qsel320_st.values[l.criterion] = l.value - 0.55f;
        EXPECT_EQ(qsel320_evaluate(nullptr, &fd, nullptr), 0) << l.criterion;
        // Cleared so that the next limit is judged alone; this one is still set to a value that
        // refuses the row.
        qsel320_st.flags[l.criterion] = 0;
    }

    // Without radiated points the result has air-borne values only.
    qpca_flowdatatype plain = fd;
    plain.npoints2 = 0;
    // A maximum of 0 would drop a row with the radiated bands above. It has no effect here, since
    // there is no radiated level to compare.
    check(QSEL320_RAD_LPA, 0.0f);
    ASSERT_EQ(qsel320_evaluate(nullptr, &plain, nullptr), 1);
    // The loop above has already added rows, so the new one is found at the end.
    const qsel320_resulttype last = result_at(qsel320_st.results.count - 1);
    EXPECT_EQ(last.airborne, 1);
    EXPECT_EQ(last.radiated, 0);
}

// Only the silencers that name the damper and fit its size are tried, each
// on its own: its attenuation comes off the air-borne bands (never below
// 3 dB) and it is named in the description and the code text.
TEST_F(Qsel320Test, EachFittingUserSilencerGivesItsOwnResult)
{
    // S-RECT fits although its list names the damper in lower case and in second place. S-OTHER
    // names another damper, S-WIDE is 250 wide instead of 200, and S-ROUND has no height to match
    // the 100. With S-STRONG that leaves two.
    const qpsi_silencertype silencers[] = {
        q320_silencer(L"S-RECT", "ABC|zub", 200, 100, 2.0f),
        q320_silencer(L"S-OTHER", "ABC|ZUX", 200, 100, 1.0f),
        q320_silencer(L"S-WIDE", "ZUB", 250, 100, 1.0f),
        q320_silencer(L"S-ROUND", "ZUB", 200, 0, 1.0f),
        q320_silencer(L"S-STRONG", "ZUB", 200, 100, 6.0f),
    };
    for (const qpsi_silencertype& s : silencers)
        gwarray_append(qpsi_get_silencers_pointer(), &s);
    const qpca_flowdatatype fd = q320_flowdata();
    check(QSEL320_VMIN, 20.0f);
    EXPECT_EQ(qsel320_evaluate_user_silencers(nullptr, &fd), 2);
    ASSERT_EQ(qsel320_st.results.count, 2);

    // Rows come in the order of the silencer list, so S-RECT is first and S-STRONG second.
    const qsel320_resulttype rect = result_at(0);
    const qsel320_resulttype strong = result_at(1);
    EXPECT_STREQ(rect.description, L"ZUB 200x100 + S-RECT");
    EXPECT_STREQ(rect.codetext, L"ZUB-200-100\r\nwith user attenuator:\r\nS-RECT \r\n*Width x Height: 200 x 100"
                                L"\r\n*Length: 900");
    // A round silencer is described by its diameter.
    ASSERT_EQ(qsel320_evaluate(nullptr, &fd, &silencers[3]), 1);
    // The evaluator was given this silencer directly, which bypasses the fitting test that kept it
    // out of the two rows above.
    EXPECT_STREQ(result_at(2).codetext, L"ZUB-200-100\r\nwith user attenuator:\r\nS-ROUND \r\n*Diameter: 200"
                                        L"\r\n*Length: 900");
    EXPECT_STREQ(rect.silencer.id, L"S-RECT");

    // The bands become 54, 46, 37, 28, 18 and 8; the last two would be 40 - 42 = -2 and 36 - 48 =
    // -12 and are raised to 3.
    float reduced[QPCA_BANDS];
    for (int b = 0; b < QPCA_BANDS; ++b)
        reduced[b] = std::max(kAirborne[b] - 6.0f * static_cast<float>(b + 1), 3.0f);
    // Makes sure the chosen figures really reach the lower bound, so the comparison below covers
    // it.
    EXPECT_FLOAT_EQ(reduced[7], 3.0f);
    const qpca_lwspectrumtype expected = spectrum_of(reduced);
    EXPECT_FLOAT_EQ(strong.ab_lpa, qpca_LpA(&expected));
    EXPECT_LT(strong.ab_lpa, rect.ab_lpa);
    // The radiated side is not attenuated by a duct silencer.
    EXPECT_FLOAT_EQ(strong.rad_lpa, rect.rad_lpa);
}

// A configuration holding a product attenuator other than "NA" names its
// value's description in the code text.
TEST_F(Qsel320Test, ProductAttenuatorIsNamedInTheCodeText)
{
    std::vector<qpcexetype> holder(1);
    qpcexetype& c = holder[0];
    qpcexe_init(&c);
    std::strcpy(c.product.productid, "ZUB");
    qpcpartype par;
    std::memset(&par, 0, sizeof par);
    std::strcpy(par.name, "SA");
    gwarray_init(&par.values, sizeof(qpcparvaluetype));
    std::vector<qpcparvaluetype> values(2);
    std::memset(values.data(), 0, sizeof(qpcparvaluetype) * 2);
    std::strcpy(values[0].text, "NA");
    std::strcpy(values[1].text, "A5");
    wcscpy(values[1].english, L"Attenuator 500 mm");
    // The values go in before par is appended to the product, because the append takes a copy of
    // the record with its value list as it stands then.
    for (const qpcparvaluetype& v : values)
        gwarray_append(&par.values, &v);
    gwarray_append(&c.product.params, &par);
    qfncparams_add_smbv(&c.params, "SA", "A5");

    const qpca_flowdatatype fd = q320_flowdata();
    check(QSEL320_VMIN, 20.0f);
    ASSERT_EQ(qsel320_evaluate(&c, &fd, nullptr), 1);
    // The key is written in lower case on purpose: if it were not matched to "SA", the value A5
    // would remain and the second code text would still name the attenuator.
    qfncparams_set_smbv(&c.params, "sa", 1, "NA");
    ASSERT_EQ(qsel320_evaluate(&c, &fd, nullptr), 1);
    EXPECT_STREQ(result_at(0).codetext, L"ZUB-200-100\r\nwith product attenuator:\r\nAttenuator 500 mm ");
    // With "NA" the label is left out too, so nothing but the code remains.
    EXPECT_STREQ(result_at(1).codetext, L"ZUB-200-100");
    qpcexe_release(&c);
}

// Three results whose fields order them differently; keys 5 and 7 settle
// equal NR by NC, and differences below a tenth compare equal.
TEST_F(Qsel320Test, EachSortKeyOrdersByItsColumn)
{
    struct Row {
        const wchar_t* name;
        float qvmin, qvmax, dp, ablpa, abnr, abnc, radlpa, radnr, radnc;
    };
    // Entered as beta, Alpha, gamma, an order that none of the keys expects, so a sort that does
    // nothing fails for each key.
    const Row rows[] = {
        {L"beta", 20, 30, 50, 35, 30, 28, 25, 20, 22},
        {L"Alpha", 10, 40, 70, 33, 30, 25, 27, 20, 18},
        {L"gamma", 30, 20, 60, 34, 29, 30, 26, 21, 15},
    };
    // Keys 0 to 7 stand for name, qvmin, qvmax, dp, air-borne LpA and NR, radiated LpA and NR, all
    // ascending. For key 5 gamma leads with NR 29, then Alpha (NC 25) precedes beta (NC 28), both
    // at NR 30.
    const char* expected[8] = {"Alpha beta gamma", "Alpha beta gamma", "gamma beta Alpha", "beta gamma Alpha",
                               "Alpha gamma beta", "gamma Alpha beta", "beta gamma Alpha", "Alpha beta gamma"};
    for (int16_t key = 0; key < 8; ++key) {
        gwarray list;
        gwarray_init(&list, sizeof(qsel320_resulttype));
        for (const Row& row : rows) {
            std::vector<qsel320_resulttype> r(1);
            std::memset(r.data(), 0, sizeof r[0]);
            wcscpy(r[0].description, row.name);
            r[0].qvmin = row.qvmin;
            r[0].qvmax = row.qvmax;
            r[0].dp = row.dp;
            r[0].ab_lpa = row.ablpa;
            r[0].ab_nr = row.abnr;
            r[0].ab_nc = row.abnc;
            r[0].rad_lpa = row.radlpa;
            r[0].rad_nr = row.radnr;
            r[0].rad_nc = row.radnc;
            gwarray_append(&list, &r[0]);
        }
        qsel320_sort_results(&list, key);
        std::string order;
        for (int32_t i = 0; i < list.count; ++i) {
            std::vector<qsel320_resulttype> r(1);
            gwarray_get(&list, i, &r[0]);
            // Narrowing character by character is enough because the names are plain ASCII.
            const std::wstring w(r[0].description);
            order += (i ? " " : "") + std::string(w.begin(), w.end());
        }
        EXPECT_EQ(order, expected[key]) << "key " << key;
        gwarray_release(&list);
    }
    std::vector<qsel320_resulttype> ab(2);
    std::memset(ab.data(), 0, sizeof ab[0] * 2);
    // A difference of 0.05 counts as equal, while the 0.2 set below does not and gives a positive
    // result.
    ab[0].dp = 50.05f;
    ab[1].dp = 50.0f;
    EXPECT_EQ(qsel320_compare_results(&ab[0], &ab[1], 3), 0);
    ab[0].dp = 50.2f;
    EXPECT_GT(qsel320_compare_results(&ab[0], &ab[1], 3), 0);
}

// The inclusion list names products without regard to case; the list
// saved again keeps the products' own ids in list order.
TEST_F(Qsel320Test, InclusionListMarksAndSavesProducts)
{
    const char* ids[] = {"QAB", "qcd", "QEF", "QGH"};
    for (const char* id : ids) {
        std::vector<qsel320_producttype> p(1);
        std::memset(p.data(), 0, sizeof p[0]);
        qpcexe_init(&p[0].config);
        std::strcpy(p[0].config.product.productid, id);
        gwarray_append(&qsel320_st.products, &p[0]);
    }
    // The empty entry and the unknown XYZ mark nothing. QGH, qab and QCD mark three products, and
    // QEF stays unmarked.
    std::strcpy(qsel320_st.included, "QGH,qab,,QCD,XYZ");
    qsel320_mark_included();
    EXPECT_EQ(qsel320_count_included(), 3);
    qsel320_save_included();
    EXPECT_STREQ(qsel320_st.included, "QAB,qcd,QGH");

    // Emptying the text first shows that saving rebuilds it from the marks on the products and not
    // from the earlier text.
    std::strcpy(qsel320_st.included, "");
    qsel320_save_included();
    EXPECT_STREQ(qsel320_st.included, "QAB,qcd,QGH");
}

TEST(Qsel320Criteria, VminLimitIsTheCeilingOfEightyPercent)
{
    // 100 and 5 give exactly 80 and 4, where a product a trace too large would be rounded up to 81
    // or 5. 101 gives 80.8 and so 81, and 1 gives 0.8 and so 1.
    const float cases[][2] = {{100.0f, 80.0f}, {101.0f, 81.0f}, {5.0f, 4.0f}, {1.0f, 1.0f}, {99999.0f, 80000.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dsg_ceil_80pct(c[0]), c[1]) << c[0];
}

// Flow data of every code: the damper record of the earlier tests under the
// code's own id.
int16_t q320_code_flowdata(const char* code, const char*, const char*, qpca_flowdatatype* out)
{
    *out = q320_flowdata();
    // Only the id and name follow the code. The duct stays 200 x 100 with the same airflow range,
    // so every combination passes Vmin 20 and accepts the same silencers.
    std::snprintf(out->id, sizeof out->id, "%s", code);
    std::snprintf(out->name, sizeof out->name, "%s", code);
    return 0;
}

// A product of 3 x 2 code-item values and an own attenuator "SA" with three
// values: plain, each attenuator value and each fitting silencer make the
// counts of results below; a product attenuator replaces the plain try.
TEST_F(Qsel320Test, WalkVisitsEveryCombinationWithAttenuatorsAndSilencers)
{
    using duvtest::ParamSpec;
    // S and T span 3 x 2 = 6 combinations. SA is varied only when product attenuators are asked
    // for.
    const std::vector<ParamSpec> params = {
        {"S", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '-', {{"", "A", L""}, {"", "B", L""}, {"", "C", L""}}},
        {"T", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '-', {{"", "X", L""}, {"", "Y", L""}}},
        {"SA", QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0,
         {{"", "NA", L"None"}, {"", "S1", L"Short"}, {"", "S2", L"Long"}}},
    };
    duvtest::Configuration product;
    ASSERT_EQ(product.setUp("ZUB", params), 0);
    qsel_calls.find_flowdata = q320_code_flowdata;
    const qpsi_silencertype fitting = q320_silencer(L"S-FIT", "ZUB", 200, 100, 1.0f);
    const qpsi_silencertype other = q320_silencer(L"S-NOT", "ZUX", 200, 100, 1.0f);
    gwarray_append(qpsi_get_silencers_pointer(), &fitting);
    gwarray_append(qpsi_get_silencers_pointer(), &other);
    check(QSEL320_VMIN, 20.0f);

    struct Case {
        int16_t productatt, useratt;
        int32_t results, withsilencer, withattenuator;
    };
    // Per combination: 1 plain row gives 6; plain and S-FIT give 12; NA, S1 and S2 give 18, of
    // which S1 and S2 make the 12 with an attenuator; adding S-FIT gives 24. The silencer adds one
    // row per combination, not one per attenuator value.
    const Case cases[] = {{0, 0, 6, 0, 0}, {0, 1, 12, 6, 0}, {1, 0, 18, 0, 12}, {1, 1, 24, 6, 12}};
    for (const Case& c : cases) {
        gwarray_reset(&qsel320_st.results);
        qsel320_st.productatt = c.productatt;
        qsel320_st.useratt = c.useratt;
        // Each case walks a fresh copy, so whatever the walk selects cannot carry over into the
        // next case.
        duvtest::Configuration walk;
        ASSERT_EQ(qpcexe_copyfrom(&walk.c, &product.c), 0);
        ASSERT_EQ(qsel320_enum(nullptr, &walk.c, 0, 0.0, 100.0), 0);
        int32_t silenced = 0, attenuated = 0;
        std::vector<std::string> codes;
        for (int32_t i = 0; i < qsel320_st.results.count; ++i) {
            const qsel320_resulttype r = result_at(i);
            silenced += r.silencer.id[0] != L'\0' ? 1 : 0;
            attenuated += std::wcsstr(r.codetext, L"with product attenuator:") != nullptr ? 1 : 0;
            // Rows with a silencer repeat the code of their plain row, so only rows without one
            // are collected, each code once.
            if (r.silencer.id[0] == L'\0' && std::find(codes.begin(), codes.end(), r.code) == codes.end())
                codes.push_back(r.code);
        }
        EXPECT_EQ(qsel320_st.results.count, c.results) << c.productatt << c.useratt;
        EXPECT_EQ(silenced, c.withsilencer) << c.productatt << c.useratt;
        EXPECT_EQ(attenuated, c.withattenuator) << c.productatt << c.useratt;
        if (c.productatt == 0) {
            EXPECT_EQ(codes.size(), 6u) << "each combination once";
        }
    }
}
