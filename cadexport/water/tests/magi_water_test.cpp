/*
 * Tests the water side of coils at two levels. Calculation tests build a coil in memory with
 * beam() and check the beam rule, the exponent fit, the circuit flags and the trace without a
 * database. Database tests open the sample data through ProcessDatabase, which the coil reader
 * needs, and let the attribute writer fill a MemberRecord, from which the stored items are read
 * back. One of them recomputes the beam's cooling point from the same member data and compares it
 * with the stored one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"
#include "water/magi_water.h"

namespace {

// Fills the cooling side alone; the heating coefficients stay as magi_water_coil_init leaves them.
// The beam rule therefore refuses heating for such a coil, and a test that needs heating has to
// set heatcoef itself.
magi_water_coil beam(float e, float d, float n, float q1, float q2)
{
    magi_water_coil c;
    magi_water_coil_init(&c);
    c.kind = MAGI_COIL_BEAM;
    c.coolcoef[0] = e;
    c.coolcoef[1] = d;
    c.coolcoef[2] = n;
    c.coolflow[0] = q1;
    c.coolflow[1] = q2;
    return c;
}

// A product data file of the CAD export's dictionary with one member record.
class MemberRecord {
public:
    MemberRecord()
    {
        db_ = qbopendatabase(cadexptest::narrow(cadexptest::samplePath(L"Magiqpd.ddq")).c_str(),
                             cadexptest::narrow(dir_.file(L"OUT.QPD")).c_str(), 1);
        // A negative handle means the open failed. record_ then stays null, so ok() covers both
        // the open and the creation of the record.
        if (db_ >= 0)
            record_ = qbcreaterec(db_, "NEJ", "MEMBER");
    }
    ~MemberRecord()
    {
        // The record goes before the database it was created in, and a step whose creation failed
        // is skipped.
        if (record_)
            qbreleaseatt(record_);
        if (db_ >= 0)
            qbclosedatabase(db_);
    }
    // A copy would release the same record and close the same handle a second time.
    MemberRecord(const MemberRecord&) = delete;
    MemberRecord& operator=(const MemberRecord&) = delete;

    bool ok() const { return record_ != nullptr; }
    qb_file_handle db() const { return db_; }
    // Gives the address of the pointer, as the attribute writer takes it. If a callee replaces the
    // record, the destructor releases the one the pointer holds by then.
    qb_record** record() { return &record_; }
    // Presence is judged by the returned pointer; the bytes copied into buffer_ are not looked at.
    bool has(int attribute) const { return qbcopyatt(db_, record_, attribute, nullptr, buffer_, sizeof buffer_); }
    template <typename T>
    T get(int attribute) const
    {
        // EXPECT_NE does not end the test, so after a missing attribute the caller goes on with
        // this zeroed value instead of an undefined one.
        T value{};
        EXPECT_NE(qbcopyatt(db_, record_, attribute, nullptr, &value, sizeof value), nullptr) << attribute;
        return value;
    }

private:
    // As a member it outlives the destructor body, so the database file inside the folder is
    // closed before the folder object is destroyed.
    tavtest::TempDir dir_;
    qb_file_handle db_ = -1;
    qb_record* record_ = nullptr;
    // Mutable because has() is const but still needs somewhere for qbcopyatt to write.
    mutable char buffer_[64] = {};
};

// The zeroed count serves as the next free slot as well as the number of pairs: {{"S", "A"}, {"D",
// "125"}} fills items 0 and 1 and leaves the count at 2.
cadfamily_member memberOf(const char* code, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    cadfamily_member m{};
    std::strcpy(m.code, code);
    for (const auto& p : pairs) {
        std::strcpy(m.pairs.items[m.pairs.count].name, p.first);
        std::strcpy(m.pairs.items[m.pairs.count].value, p.second);
        ++m.pairs.count;
    }
    return m;
}

} // namespace

TEST(MagiWater, BeamRuleOnTheQuadraticCircuit)
{
    // With length 1 the pressure drop is 5 x q^2: 0.002 at 0.02, 0.018 at 0.06 and 0.008 at the
    // middle flow 0.04. The exponent is ln(0.018 / 0.002) / ln(0.06 / 0.02) = ln 9 / ln 3 = 2.
    const magi_water_coil c = beam(5, 0, 2, 0.02f, 0.06f);
    magi_water_item item{};
    magi_water_point point{};
    double n = 0;
    ASSERT_TRUE(magi_water_beam_point(&c, 1, MAGI_WATER_COOLING, &item, &point, &n));
    EXPECT_EQ(item.type, 10);
    EXPECT_EQ(item.size, 15);
    EXPECT_FLOAT_EQ(item.qmin, 0.02f);
    EXPECT_FLOAT_EQ(item.qmax, 0.06f);
    EXPECT_FLOAT_EQ(item.dpmin, 0.0f);   // 0.002 in hundredths, rounded down
    EXPECT_FLOAT_EQ(item.dpmax, 0.02f);  // 0.018 rounded up
    EXPECT_FLOAT_EQ(point.q, 0.04f);
    EXPECT_NEAR(point.dp, 0.008, 1e-7);
    EXPECT_NEAR(n, 2.0, 1e-6);
}

TEST(MagiWater, RoundingUnitFollowsTheLowestPressureDrop)
{
    // dp1 = 0.02^2 x 900 = 0.36 and dp2 = 3.24 in tenths.
    const magi_water_coil c = beam(900, 0, 2, 0.02f, 0.06f);
    magi_water_item item{};
    // The point and the exponent are optional outputs, hence the nulls. 0.36 goes down to 0.3 and
    // 3.24 up to 3.3, so the rounded range still encloses the computed one.
    ASSERT_TRUE(magi_water_beam_point(&c, 1, MAGI_WATER_COOLING, &item, nullptr, nullptr));
    EXPECT_FLOAT_EQ(item.dpmin, 0.3f);
    EXPECT_FLOAT_EQ(item.dpmax, 3.3f);
}

TEST(MagiWater, BeamRuleRefusesWhatCannotCarryIt)
{
    magi_water_coil c = beam(5, 0, 2, 0.02f, 0.06f);
    // The refusals here are a length of 0 and, on the next line, a circuit without coefficients.
    EXPECT_FALSE(magi_water_beam_point(&c, 0, MAGI_WATER_COOLING, nullptr, nullptr, nullptr));
    EXPECT_FALSE(magi_water_beam_point(&c, 1, MAGI_WATER_HEATING, nullptr, nullptr, nullptr));
    // Brackets the limit on the upper flow: 0.001 is refused and 0.0011 accepted. The lower flow
    // stays 0 in both calls, so a zero there is no reason to refuse.
    c.coolflow[0] = 0.0f;
    c.coolflow[1] = 0.001f;
    EXPECT_FALSE(magi_water_beam_point(&c, 1, MAGI_WATER_COOLING, nullptr, nullptr, nullptr));
    c.coolflow[1] = 0.0011f;
    EXPECT_TRUE(magi_water_beam_point(&c, 1, MAGI_WATER_COOLING, nullptr, nullptr, nullptr));
    // Coefficients and flows are still those just accepted, so the refusal comes from the flag
    // alone.
    c.cooling = false;
    EXPECT_FALSE(magi_water_beam_point(&c, 1, MAGI_WATER_COOLING, nullptr, nullptr, nullptr));
}

TEST(MagiWater, FittedExponentMatchesTheReference)
{
    // Cases and exponents written by data/exponent_fit.py.
    std::istringstream in(tavtest::readFileBytes(
        tavtest::sourcePath(L"cadexport/water/tests/data/exponent_fit.txt")));
    int cases = 0;
    float q1, q2, e, d, n;
    int length;
    double expected;
    // The order of extraction is the column order of the data file. Reading stops at the end of
    // the file or at the first value that does not parse.
    while (in >> q1 >> q2 >> e >> d >> n >> length >> expected) {
        const magi_water_coil c = beam(e, d, n, q1, q2);
        double fit = 0;
        ASSERT_TRUE(magi_water_beam_point(&c, length, MAGI_WATER_COOLING, nullptr, nullptr, &fit));
        EXPECT_NEAR(fit, expected, 1e-5) << q1 << " " << q2 << " " << n;
        ++cases;
    }
    // Without this count a missing or damaged data file would run no case and still pass. It has
    // to change together with the number of lines in the file.
    EXPECT_EQ(cases, 4);
}

TEST(MagiWater, ExponentIsTwoWhereTheRangeCannotCarryAFit)
{
    // The four cases each break one condition of the fit: a lower flow of 0.0005, flows 0.0005
    // apart, pressure drops 0.0005 apart, and a lower pressure drop of 0.0005, each against a
    // limit of 0.001.
    EXPECT_DOUBLE_EQ(magi_water_exponent(0, 0.0005, 0.001, 0.002, 1, 2, 3), 2.0);
    EXPECT_DOUBLE_EQ(magi_water_exponent(0, 0.02, 0.0205, 0.0205, 1, 2, 3), 2.0);
    EXPECT_DOUBLE_EQ(magi_water_exponent(0, 0.02, 0.04, 0.06, 1, 1.0002, 1.0005), 2.0);
    EXPECT_DOUBLE_EQ(magi_water_exponent(0, 0.02, 0.04, 0.06, 0.0005, 1, 2), 2.0);
    // Flow and pressure drop both grow fourfold, so n = ln 4 / ln 4 = 1. The middle point does not
    // enter the fit.
    EXPECT_NEAR(magi_water_exponent(1, 0.02, 0.04, 0.08, 1, 2, 4), 1.0, 1e-12);
}

TEST(MagiWater, PresentFlagsOfBeamsAndPanels)
{
    // In the beam rows the TC pair decides, as both circuits have coefficients. In the panel rows
    // MW=C, MW=HC and MW=B decide whatever the pipe values are: MW=B gives both circuits even at
    // 0.01. With no pair, or with MW=X, the values decide, and 11000 gives a circuit where 0.04
    // and 0.01 do not.
    const struct {
        int kind;
        float coolpipe, heatpipe;
        const char* partext;
        bool cooling, heating;
    } cases[] = {
        {MAGI_COIL_BEAM, 0, 0, "", true, true},
        {MAGI_COIL_BEAM, 0, 0, "TC=N", false, false},
        {MAGI_COIL_BEAM, 0, 0, "TC=C", true, false},
        {MAGI_COIL_BEAM, 0, 0, "TC=E", true, false},
        {MAGI_COIL_PASSIVE_BEAM, 0, 0, "TC=W", true, false},
        {MAGI_COIL_PANEL, 11000, 11000, "", true, true},
        {MAGI_COIL_PANEL, 11000, 0.04f, "", true, false},
        {MAGI_COIL_PANEL, 11000, 11000, "MW=C", true, false},
        {MAGI_COIL_PANEL, 11000, 11000, "MW=HC", false, true},
        {MAGI_COIL_PANEL, 0.01f, 0.01f, "MW=B", true, true},
        {MAGI_COIL_PANEL, 11000, 0.01f, "MW=X", true, false},
    };
    for (const auto& c : cases) {
        magi_water_coil coil = beam(5, 0, 2, 0.02f, 0.06f);
        // beam() leaves heating without coefficients, and the rows that expect a heating circuit
        // would fail without this one.
        coil.heatcoef[0] = 5;
        coil.kind = c.kind;
        coil.coolpanel[2] = c.coolpipe;
        coil.heatpanel[2] = c.heatpipe;
        magi_water_flags(&coil, c.partext);
        EXPECT_EQ(coil.cooling, c.cooling) << c.kind << " " << c.partext;
        EXPECT_EQ(coil.heating, c.heating) << c.kind << " " << c.partext;
    }
    // A beam without coefficients for a circuit has no such circuit.
    magi_water_coil coil = beam(0, 0.00001f, 2, 0.02f, 0.06f);
    // The coefficient 0.00001 is not zero but too small to count, so cooling goes off as well as
    // heating.
    magi_water_flags(&coil, "");
    EXPECT_FALSE(coil.cooling);
    EXPECT_FALSE(coil.heating);
    EXPECT_EQ(magi_water_coil_state(true, "TC=N"), 1);
    EXPECT_EQ(magi_water_coil_state(false, "TC=N"), 0);
}

TEST(MagiWater, CoilDataFromTheSampleDatabase)
{
    magi_water_coil coil;
    {
        // The database is open inside this block alone; the read after the block has to fail for
        // want of it.
        cadexptest::ProcessDatabase db;
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(magi_water_coil_read(&coil, "NEJ", "JEN/A-125-2400", ""));
        EXPECT_EQ(coil.kind, MAGI_COIL_BEAM);
        EXPECT_FLOAT_EQ(coil.coolcoef[0], 400);
        EXPECT_FLOAT_EQ(coil.coolflow[1], 0.2f);
        EXPECT_FLOAT_EQ(coil.heatflow[0], 0.01f);
        ASSERT_TRUE(magi_water_coil_read(&coil, "NEJ", "NUW-1200-600", ""));
        EXPECT_EQ(coil.kind, MAGI_COIL_PASSIVE_BEAM);
        EXPECT_TRUE(coil.cooling);
        EXPECT_FALSE(coil.heating);
        ASSERT_TRUE(magi_water_coil_read(&coil, "NEJ", "MUQ/S-600-2400", ""));
        EXPECT_EQ(coil.kind, MAGI_COIL_PANEL);
        EXPECT_FLOAT_EQ(coil.heatpanel[2], 11000);  // a copy of the cooling panel's
        EXPECT_FLOAT_EQ(coil.coolwater, 15);
        EXPECT_FLOAT_EQ(coil.coolpipe, 10);
        EXPECT_FALSE(magi_water_coil_read(&coil, "NEJ", "", ""));
        EXPECT_FALSE(magi_water_coil_read(&coil, "NEJ", "NOSEPARATOR", ""));
    }
    EXPECT_FALSE(magi_water_coil_read(&coil, "NEJ", "JEN/A-125-2400", ""));
    // The coil was filled by earlier reads. A failed read must mark it as not read, so that a
    // caller cannot take old data for the new product.
    EXPECT_EQ(coil.kind, MAGI_COIL_NOT_READ);
}

TEST(MagiWater, AttributesOfABeamByItsCoilState)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    {
        // This member gets a record of its own, so the absence checks and the later reads cannot
        // influence each other.
        MemberRecord rec;
        ASSERT_TRUE(rec.ok());
        const cadfamily_member none = memberOf("JEN/A-125-2400", {{"TC", "N"}});
        EXPECT_EQ(magi_water_attributes(rec.db(), rec.record(), "NEJ", &none), 0);
        for (int att : {1648, 1649, 1632, 1631, 1367, 1366})
            EXPECT_FALSE(rec.has(att)) << att;
    }
    MemberRecord rec;
    ASSERT_TRUE(rec.ok());
    const cadfamily_member both =
        memberOf("JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "W"}});
    // The result follows the circuits written: 0 for TC=N above, 2 here, and 1 for the panel with
    // cooling only in the next test.
    EXPECT_EQ(magi_water_attributes(rec.db(), rec.record(), "NEJ", &both), 2);
    const auto cool = rec.get<magi_water_item>(1648);
    EXPECT_EQ(cool.type, 10);
    EXPECT_EQ(cool.size, 15);
    EXPECT_FLOAT_EQ(cool.qmin, 0.02f);
    EXPECT_FLOAT_EQ(cool.qmax, 0.2f);
    const auto heat = rec.get<magi_water_item>(1649);
    EXPECT_EQ(heat.size, 10);
    // The computed point of the record is the beam rule's for the code's length.
    magi_water_coil coil;
    // The same pairs as in the member above, joined as NAME=VALUE with "|". They must stay in
    // step, or the recomputed point belongs to another configuration than the stored one.
    const char partext[] = "S=A|D=125|L=2400|TC=W";
    ASSERT_TRUE(magi_water_coil_read(&coil, "NEJ", "JEN/A-125-2400", partext));
    magi_beam_code code;
    ASSERT_EQ(magi_water_beam_code(&code, "JEN/A-125-2400", partext, false), 0);
    EXPECT_EQ(code.length, 2400);
    magi_water_point point{};
    double n = 0;
    ASSERT_TRUE(magi_water_beam_point(&coil, code.length, MAGI_WATER_COOLING, nullptr, &point, &n));
    const auto stored = rec.get<magi_water_point>(1632);
    EXPECT_FLOAT_EQ(stored.q, point.q);
    EXPECT_FLOAT_EQ(stored.dp, point.dp);
    // The exponent 1.75 differs from 2 and is written.
    EXPECT_NEAR(rec.get<float>(1367), 1.75f, 1e-4);
}

TEST(MagiWater, PanelWithCoolingOnlyGetsTheCoolingItems)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    MemberRecord rec;
    ASSERT_TRUE(rec.ok());
    // The sample panel has heating data too, as the test of the sample database shows, so it is
    // the MW pair that keeps 1649 and 1631 out of the record.
    const cadfamily_member panel = memberOf("MUQ/S-600-2400", {{"MW", "C"}});
    EXPECT_EQ(magi_water_attributes(rec.db(), rec.record(), "NEJ", &panel), 1);
    EXPECT_TRUE(rec.has(1648));
    EXPECT_TRUE(rec.has(1632));
    EXPECT_FALSE(rec.has(1649));
    EXPECT_FALSE(rec.has(1631));
    // The operating point lies in the middle of the sample panel's cooling
    // flow range, 0.004 to 0.1 kg/s.
    const auto point = rec.get<magi_water_point>(1632);
    EXPECT_FLOAT_EQ(point.q, 0.052f);
    EXPECT_GT(point.dp, 0.0f);
}

TEST(MagiWater, TraceOnlyWhileItsFileIsFound)
{
    tavtest::TempDir dir;
    cadexptest::Folders folders(dir.path());
    // The folder is empty at this point, and the call must not create the trace file by itself.
    magi_water_exponent(0, 0.02, 0.04, 0.06, 2, 8, 18);
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);

    const std::wstring trace = dir.file(L"MAGIWATERDEBUG.TXT");
    // The old line must be gone afterwards. The first successful open in the process truncates the
    // file and later ones append, so the next call has to be the first in the process that finds a
    // trace file.
    ASSERT_TRUE(tavtest::writeFileBytes(trace, "an earlier run\n"));
    EXPECT_NEAR(magi_water_exponent(0, 0.02, 0.04, 0.06, 2, 8, 18), 2.0, 1e-12);
    magi_water_exponent(1, 0.02, 0.04, 0.08, 1, 2, 4);
    std::string text = tavtest::readFileBytes(trace);
    std::string plain;
    // The trace is written in text mode, which on Windows ends lines with CR LF, while the file is
    // read back as raw bytes.
    for (char ch : text)
        if (ch != '\r')
            plain += ch;
    const std::string dashes(38, '-');
    // dp20 scales the middle point by the square of the flow and dpExp by the fitted exponent. In
    // the heating block at 0.08 that is 2 x (0.08 / 0.04)^2 = 8 against 2 x (0.08 / 0.04)^1 = 4.
    // In the cooling block the exponent is 2, so both columns agree.
    EXPECT_EQ(plain, dashes + "\nCooling, exp=2.000000\nqv\tdpTav\tdp20\tdpExp\n"
                              "0.020\t2.00\t2.00\t2.00\n0.040\t8.00\t8.00\t8.00\n0.060\t18.00\t18.00\t18.00\n" +
                         dashes + "\nHEATING, exp=1.000000\nqv\tdpTav\tdp20\tdpExp\n"
                                  "0.020\t1.00\t0.50\t1.00\n0.040\t2.00\t2.00\t2.00\n0.080\t4.00\t8.00\t4.00\n");
}
