// The nozzle-field jet: the path against the step formulas computed in
// Python (nozzle_path_cases.py), the spread sums, the velocity table, the
// trace file and the device simulation through the room jets.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "env/qa_appenv.h"
#include "jet_fake_views.h"
#include "jets/jet_nozzle.h"
#include "jets/jet_room.h"
#include "modal_ui_harness.h"
#include "services/dsg_jet_view_services.h"
#include "tav_test_support.h"

namespace {

// Follows a nozzle jet from its coefficients to the values other code reads. Cases come from a
// text file and are addressed by their order in it; jet_path_calc turns one into a list of points,
// which the tests compare directly, merge into a room's velocity table or trim at a velocity. The
// device tests feed the same coefficients through the view table and expect the room simulation to
// reach the same throws. The trace tests point the program's folders at a temporary one and
// restart the trace around each test, since its file search is remembered.
struct PathCase {
    jet_nozzlecoeffstype coeffs{};
    jet_nozzleinputtype input{};
    double endVelocity = 0.0;
    int count = 0;
    std::vector<int> index;
    std::vector<std::vector<double>> points; // s x_t z_t v phase dT x_b z_b kk1y kk1z vc kkc vf dtf sf
};

// Each case is a head line followed by its picked points. The head holds the a, c, k and e
// coefficients, then room and supply temperature, airflow, end velocity, the expected point count
// and the number of rows that follow. Values are only separated by white space, so the reading
// order here must match the file.
std::vector<PathCase> readCases()
{
    std::istringstream in(tavtest::readFileBytes(tavtest::sourcePath(L"design/jets/tests/data/nozzle_path_cases.txt")));
    std::vector<PathCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        // Blank and # lines are skipped only between cases; the rows of a case must follow its
        // head line without gaps, as the inner loop takes each line as a row.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream head(line);
        PathCase c;
        for (auto& a : c.coeffs.a)
            head >> a;
        for (auto& v : c.coeffs.c)
            head >> v;
        for (auto& v : c.coeffs.k)
            head >> v;
        for (auto& v : c.coeffs.e)
            head >> v;
        int picked = 0;
        head >> c.input.room_temp >> c.input.supply_temp >> c.input.airflow >> c.endVelocity >> c.count >> picked;
        for (int i = 0; i < picked && std::getline(in, line); ++i) {
            std::istringstream row(line);
            // The row starts with the point's index in the calculated path, followed by 15 values.
            int k = 0;
            row >> k;
            std::vector<double> p(15);
            for (double& v : p)
                row >> v;
            c.index.push_back(k);
            c.points.push_back(p);
        }
        cases.push_back(c);
    }
    return cases;
}

// The order has to match the columns noted at PathCase::points, because the comparison goes by
// field number.
std::vector<double> valuesOf(const jet_nozzlepointtype& p)
{
    return {p.s, p.x_t, p.z_t, p.v, static_cast<double>(p.phase), p.dT, p.x_b, p.z_b,
            p.kk1y, p.kk1z, p.vc, p.kkc, p.vf, p.dtf, p.sf};
}

class NozzleJetPath : public ::testing::Test {
protected:
    void SetUp() override { gwarray_init(&points_, sizeof(jet_nozzlepointtype)); }
    void TearDown() override { gwarray_release(&points_); }
    // The reference points into the list's own storage, so it must not be kept across another run,
    // which refills the list. The index is not checked.
    const jet_nozzlepointtype& point(int k) const
    {
        return static_cast<const jet_nozzlepointtype*>(points_.items)[k];
    }
    int run(const PathCase& c) { return jet_path_calc("NOZ-1", &c.input, &c.coeffs, c.endVelocity, &points_); }

    gwarray points_;
};

TEST_F(NozzleJetPath, PathsEqualTheStepFormulas)
{
    const std::vector<PathCase> cases = readCases();
    ASSERT_EQ(cases.size(), 5u);
    for (size_t n = 0; n < cases.size(); ++n) {
        const PathCase& c = cases[n];
        ASSERT_EQ(run(c), 0) << n;
        ASSERT_EQ(points_.count, c.count) << n;
        for (size_t i = 0; i < c.index.size(); ++i) {
            const std::vector<double> got = valuesOf(point(c.index[i]));
            for (size_t f = 0; f < got.size(); ++f) {
                ASSERT_TRUE(std::isfinite(got[f]));
                // The tolerance is 1e-6 for expected values up to 1 and relative above that: an
                // expected 250 allows a difference of 0.00025.
                EXPECT_NEAR(got[f], c.points[i][f], 1e-6 * std::fmax(1.0, std::fabs(c.points[i][f])))
                    << "case " << n << " point " << c.index[i] << " field " << f;
            }
        }
    }
}

TEST_F(NozzleJetPath, AColdJetFallsToItsLowestHeightThenRunsFree)
{
    const PathCase c = readCases()[0];
    ASSERT_EQ(run(c), 0);
    // k[4] is the lowest height in metres, while a[0] is the outlet height in mm and is divided by
    // 1000 before comparing.
    const double zmin = c.coeffs.k[4];
    int k = 0;
    // Afterwards k counts the points of phase 1 and is also the index of the first point after
    // them.
    while (k < points_.count && point(k).phase == 1) {
        EXPECT_LE(point(k).z_t, c.coeffs.a[0] / 1000.0) << k;
        ++k;
    }
    ASSERT_GT(k, 0);
    ASSERT_LT(k, points_.count - 1);
    const jet_nozzlepointtype& last = point(k - 1);
    EXPECT_EQ(last.phase, 1);
    const jet_nozzlepointtype& leaving = point(k);
    EXPECT_EQ(leaving.phase, 2) << "the step that reaches zmin starts the free phase";
    EXPECT_DOUBLE_EQ(leaving.z_t, zmin);
    // The velocity, temperature difference and distance at the leaving point are carried unchanged
    // by every later point as vf, dtf and sf. The loop starts one point later because the leaving
    // point itself is not held to this.
    for (int i = k + 1; i < points_.count; ++i) {
        EXPECT_DOUBLE_EQ(point(i).vf, leaving.v) << i;
        EXPECT_DOUBLE_EQ(point(i).dtf, leaving.dT) << i;
        EXPECT_DOUBLE_EQ(point(i).sf, leaving.s) << i;
        EXPECT_DOUBLE_EQ(point(i).z_t, zmin);
        EXPECT_EQ(point(i).kk1y, 0.0);
    }
    EXPECT_EQ(point(points_.count - 1).phase, 3);
}

TEST_F(NozzleJetPath, IsothermalSupplyHasNoBuoyancy)
{
    const PathCase c = readCases()[1];
    // Guards the data file: if case 1 no longer had equal temperatures, the checks below would be
    // about something else.
    ASSERT_EQ(c.input.room_temp, c.input.supply_temp);
    ASSERT_EQ(run(c), 0);
    ASSERT_GT(points_.count, 2);
    for (int k = 0; k < points_.count; ++k) {
        EXPECT_EQ(point(k).dT, 0.0) << k;
        EXPECT_DOUBLE_EQ(point(k).z_t, c.coeffs.a[0] / 1000.0) << "the jet stays at its height";
    }
}

TEST_F(NozzleJetPath, OneNozzleLayerKeepsTheSpreadFinite)
{
    const PathCase c = readCases()[4];
    // Case 4 is picked by position, so its shape is confirmed before the path is run.
    ASSERT_LT(c.coeffs.a[0] / 1000.0, c.coeffs.c[1]) << "the case has one layer";
    ASSERT_EQ(run(c), 0);
    ASSERT_GT(points_.count, 0);
    for (int k = 0; k < points_.count; ++k)
        for (double v : valuesOf(point(k)))
            ASSERT_TRUE(std::isfinite(v)) << k;
}

// A count of 20 gives 21 terms, as both ends of the sum are included. For the last check, b = 2, e
// = 2 and p = 0.5 widen the spacing to (2 + 2) * 0.5 / 2 = 1, so the switched call must equal an
// unswitched one with p = 1.
TEST_F(NozzleJetPath, SpreadSumsTakeOneTermMoreThanTheirCount)
{
    // Twenty nozzles 15 mm apart in a 285 mm row: nr = floor(0.285 / 0.015) + 1.
    EXPECT_EQ(static_cast<int>(std::floor(0.285 / 0.015)) + 1, 20);
    // Far from the outlet every term is exp(0) = 1.
    EXPECT_NEAR(jet_spread_rows(0.27, 1e9, 0.0, 0, 0.015, 0.0, 20), std::sqrt(21.0), 1e-12);
    // 42 is twice 21: far from the outlet the layer sum comes to two for each of its terms, the
    // row sum to one.
    EXPECT_NEAR(jet_spread_layers(0.27, 1e9, 0.0, 0.0, 0.0045, 20), std::sqrt(42.0), 1e-12);
    // Close to it the rows beyond nine spread widths drop out: with a * b =
    // p / 10 only the middle row (t = 0) and its neighbours up to t = 9 count.
    double sum = 0.0;
    // The neighbours of the middle row already sit at t = 10, past the limit of 9, so the sum is
    // exactly 1 here.
    for (int i = 0; i <= 20; ++i) {
        const double t = std::fabs((10 - i) * 10.0);
        sum += t > 9.0 ? 0.0 : std::exp(-t * t);
    }
    EXPECT_NEAR(jet_spread_rows(0.1, 0.015, 0.0, 0, 0.015, 0.0, 20), std::sqrt(sum), 1e-12);
    // The row switch widens the spacing to (b + e) p / e.
    EXPECT_NEAR(jet_spread_rows(1.0, 2.0, 0.0, 1, 0.5, 2.0, 2), jet_spread_rows(1.0, 2.0, 0.0, 0, 1.0, 2.0, 2),
                1e-12);
}

TEST_F(NozzleJetPath, InputsTheFormulasCannotTakeGiveNoPath)
{
    const PathCase base = readCases()[0];
    struct Bad {
        const char* what;
        void (*change)(PathCase&);
    };
    const Bad bad[] = {
        {"airflow under 0.1 l/s", [](PathCase& c) { c.input.airflow = 0.09; }},
        {"a5 not above 0", [](PathCase& c) { c.coeffs.a[4] = 0; }},
        {"a3 0 with the row switch", [](PathCase& c) { c.coeffs.a[3] = 1; c.coeffs.a[2] = 0; }},
        {"no nozzle diameter", [](PathCase& c) { c.coeffs.c[3] = 0.0f; }},
        {"a step under 1 cm", [](PathCase& c) { c.coeffs.k[3] = 0.001f; }},
        {"supply temperature not a number", [](PathCase& c) { c.input.supply_temp = std::nan(""); }},
    };
    for (const Bad& b : bad) {
        // A fresh copy each time, so that only one input is wrong per round.
        PathCase c = base;
        b.change(c);
        // The good run fills the list first; the count of 0 afterwards then shows that the failing
        // call emptied it.
        ASSERT_EQ(run(base), 0);
        EXPECT_EQ(run(c), -1) << b.what;
        EXPECT_EQ(points_.count, 0) << b.what;
    }
}

TEST_F(NozzleJetPath, AListOfAnotherItemSizeIsAnApplicationError)
{
    const PathCase c = readCases()[0];
    gwarray wrong;
    gwarray_init(&wrong, sizeof(double));
    // The harness must exist before the call: it answers the message box with OK and records its
    // text, so the test does not wait for a user.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(jet_path_calc("NOZ-1", &c.input, &c.coeffs, 0.2, &wrong), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Application error in array-initialization");
    EXPECT_EQ(wrong.count, 0);
    gwarray_release(&wrong);
}

class NozzleJetTable : public ::testing::Test {
protected:
    void SetUp() override { room_init(&room_); }
    void TearDown() override { room_release(&room_); }
    static loc_velocitytype entry(float v, float throw_m)
    {
        loc_velocitytype e{};
        e.velocity = v;
        e.throw_m = throw_m;
        return e;
    }
    loc_roomtype room_;
};

TEST_F(NozzleJetTable, AVelocityKeepsItsLongestThrow)
{
    // 0.2 and 0.205 count as the same velocity, while 0.25 further down does not. A shorter throw
    // still returns 0; it only leaves the stored one as it was.
    loc_velocitytype e = entry(0.2f, 3.0f);
    ASSERT_EQ(jet_velocity_merge(&room_, &e), 0);
    e = entry(0.205f, 2.5f);
    ASSERT_EQ(jet_velocity_merge(&room_, &e), 0);
    EXPECT_EQ(room_.velocity_count, 1);
    EXPECT_FLOAT_EQ(jet_value_at(&room_, 0.2), 3.0f) << "a shorter throw is refused";
    e = entry(0.2f, 3.5f);
    ASSERT_EQ(jet_velocity_merge(&room_, &e), 0);
    EXPECT_FLOAT_EQ(jet_value_at(&room_, 0.2), 3.5f);
    EXPECT_EQ(jet_value_at(&room_, 0.25), 0.0) << "no entry";
    // Together with 0.2 these four fill the table, so the next new velocity is turned down with -1
    // and the count stays.
    for (float v : {0.3f, 0.4f, 0.5f, 0.6f}) {
        e = entry(v, 1.0f);
        ASSERT_EQ(jet_velocity_merge(&room_, &e), 0);
    }
    EXPECT_EQ(room_.velocity_count, LOC_VELOCITIES);
    e = entry(0.7f, 1.0f);
    EXPECT_EQ(jet_velocity_merge(&room_, &e), -1) << "the table is full";
    EXPECT_EQ(room_.velocity_count, LOC_VELOCITIES);
}

TEST_F(NozzleJetTable, EntriesComeFromTheFreePhase)
{
    const PathCase c = readCases()[0];
    gwarray points;
    gwarray_init(&points, sizeof(jet_nozzlepointtype));
    ASSERT_EQ(jet_path_calc("NOZ-1", &c.input, &c.coeffs, 0.2, &points), 0);
    // p is used only until the trim below; after that the items are fetched from the list again.
    const auto* p = static_cast<const jet_nozzlepointtype*>(points.items);
    // The terminal velocity 0.25 is merged twice and stays one entry.
    jet_velocity_points(&room_, &points, 0.25);
    jet_velocity_points(&room_, &points, 0.25);
    // The search relies on case 0 reaching phase 2, which the cold jet test asserts; it has no end
    // check of its own.
    int free = 0;
    while (p[free].phase != 2)
        ++free;
    // Velocity 0 stands for the start of the free phase. For the others the entry is the distance
    // of the last point before the jet becomes slower than u: with 0.31, 0.26 and 0.24 in a row,
    // 0.25 takes the distance of the 0.26 point. If no free point is slower, there is no entry and
    // the value is 0.
    for (double u : {0.0, 0.2, 0.25, 0.3}) {
        // The first free point slower than u, and the entry from the point before it.
        int k = free;
        while (u > 0.01 && k < points.count && !(p[k].phase == 2 && u > p[k].v))
            ++k;
        const bool found = u <= 0.01 || (k < points.count && p[k].phase == 2);
        const double expected = !found ? 0.0 : u <= 0.01 ? p[k].s : p[k - 1].s;
        EXPECT_NEAR(jet_value_at(&room_, u), static_cast<float>(expected), 1e-6) << u;
    }
    int entries025 = 0;
    for (int k = 0; k < room_.velocity_count; ++k)
        entries025 += std::fabs(room_.velocity_table[k].velocity - 0.25f) < 0.01f;
    EXPECT_EQ(entries025, 1);
    EXPECT_NEAR(jet_value_at(&room_, 0.0), p[free].s, 1e-5) << "velocity 0 marks where the free phase begins";

    jet_path_trim(&points, 0.25);
    ASSERT_GT(points.count, 0);
    // Noted before the path is calculated again into the same list.
    const int kept = points.count;
    EXPECT_GE(static_cast<const jet_nozzlepointtype*>(points.items)[kept - 1].v, 0.25);
    int expectedKept = 0;
    ASSERT_EQ(jet_path_calc("NOZ-1", &c.input, &c.coeffs, 0.2, &points), 0);
    // Runs through the whole path instead of stopping at the first slower point, so expectedKept
    // ends just after the last point that still has 0.25. It equals the trimmed count only if the
    // velocity does not rise again.
    for (int k = 0; k < points.count; ++k)
        if (static_cast<const jet_nozzlepointtype*>(points.items)[k].v >= 0.25)
            expectedKept = k + 1;
    EXPECT_EQ(kept, expectedKept) << "the velocity falls along the path";
    gwarray_release(&points);
}

// The nozzle devices of the room jets with the views' own routines but
// coefficients given by the test.
class NozzleJetDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        coeffs() = readCases()[0].coeffs;
        jet_room_set_outlet_reader(jettest::testOutletReader);
        dsg_jet_views_set(nullptr);
        views_ = *dsg_jet_views();
        // The table holds plain function pointers, so the lambda cannot capture the fixture; this
        // is why the coefficients sit in a static behind coeffs(). All other routines are the
        // views' own, copied the line before.
        views_.nozzle_coeffs = [](int16_t, const loc_devicetype*, jet_nozzlecoeffstype* out) {
            *out = coeffs();
            return 0;
        };
        dsg_jet_views_set(&views_);
        jettest::boxRoom(&room_, 6.0f, 4.0f, 3.0f);
    }
    void TearDown() override
    {
        dsg_jet_views_set(nullptr);
        room_release(&room_);
    }
    static jet_nozzlecoeffstype& coeffs()
    {
        static jet_nozzlecoeffstype c;
        return c;
    }
    // Built before SetUp, so the box views it installs are replaced there. It is destroyed after
    // TearDown and then puts back the design record and the outlet reader.
    jettest::DesignStateGuard state_;
    dsg_jet_viewstype views_{};
    loc_roomtype room_;
};

TEST_F(NozzleJetDevice, TheRoomJetsTakeTheThrowsOfTheNozzlePath)
{
    dsg_jet_views_set(&views_); // the guard put the box views in place
    loc_devicetype d = jettest::ceilingDevice(5, "NOZ-1", 0.0, 0.0, 0.0, 1.0);
    // The helper makes a category 20 device. Airflow and temperatures set here have to agree with
    // the input of case 0, because the expected throws are calculated from that.
    d.category = 70;
    d.qv = 60.0f;
    room_.air_temp = 24.0f;
    room_.supply_temp = 16.0f;
    ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
    ASSERT_EQ(jet_room_simulate(0, nullptr, &room_), 0);
    // Read back from the room's list, since the simulation works on the stored device and not on
    // the local d.
    const loc_devicetype* stored = static_cast<const loc_devicetype*>(room_.devices.items);
    EXPECT_EQ(stored->jets[0].done, 1);
    ASSERT_GT(room_.velocity_count, 0);

    const PathCase c = readCases()[0];
    gwarray points;
    gwarray_init(&points, sizeof(jet_nozzlepointtype));
    ASSERT_EQ(jet_path_calc("NOZ-1", &c.input, &c.coeffs, 0.2, &points), 0);
    // A second room keeps the reference table apart from the one the simulation filled.
    loc_roomtype expected;
    room_init(&expected);
    jet_velocity_points(&expected, &points, 0.2);
    gwarray_release(&points);
    EXPECT_FLOAT_EQ(room_.result[0], static_cast<float>(jet_value_at(&expected, 0.2)));
    EXPECT_FLOAT_EQ(room_.result[1], static_cast<float>(jet_value_at(&expected, 0.25)));
    // The jet slows down along its way, so it reaches 0.25 sooner than 0.2 and has the shorter
    // throw there.
    EXPECT_GT(room_.result[0], room_.result[1]);
    room_release(&expected);
}

TEST_F(NozzleJetDevice, ADeviceWithoutCoefficientsIsSkipped)
{
    // Brings back the real coefficient routine, which SetUp had replaced.
    dsg_jet_views_set(nullptr);
    loc_devicetype d = jettest::ceilingDevice(5, "NOZ-1", 0.0, 0.0, 0.0, 1.0);
    d.category = 70;
    ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
    jet_nozzlecoeffstype out;
    // A recognisable fill makes any write to the outputs show up in the comparison below.
    std::memset(&out, 0x5a, sizeof out);
    const jet_nozzlecoeffstype before = out;
    EXPECT_EQ(jet_nozzle_coeffs(0, &d, &out), -1) << "no record set has attribute 3610";
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "the outputs are left untouched";
    EXPECT_EQ(jet_device_simulate_room(0, nullptr, &room_, 0), -1);
}

// Converts to the ANSI code page for qa_init_paths, which is given narrow strings; the length -1
// includes the terminating null.
std::string narrowPath(const std::wstring& text)
{
    char buffer[600] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

class NozzleJetTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before qa_init_paths, which changes the environment that TearDown puts back.
        saved_ = qa_env();
        const std::string folder = narrowPath(temp_.path());
        qa_init_paths("Tav Test", folder.c_str(), folder.c_str(), folder.c_str(), "");
        jet_nozzle_trace_restart();
        gwarray_init(&points_, sizeof(jet_nozzlepointtype));
    }
    void TearDown() override
    {
        gwarray_release(&points_);
        // Restarted here too, so later tests do not go on with what was found in this temporary
        // folder.
        jet_nozzle_trace_restart();
        qa_env() = saved_;
    }
    void run()
    {
        PathCase c = readCases()[0];
        c.input.airflow = 60.4;
        ASSERT_EQ(jet_path_calc("NOZ-1", &c.input, &c.coeffs, 0.2, &points_), 0);
    }
    std::wstring traceFile() const { return temp_.file(L"DISPDEBUG.TXT"); }

    tavtest::TempDir temp_;
    qa_appenv saved_;
    gwarray points_;
};

TEST_F(NozzleJetTrace, NoFileNoTrace)
{
    // The trace is written only if the file exists at the first search. This run finds none and
    // creates none, and creating the file afterwards changes nothing until a restart.
    run();
    EXPECT_EQ(tavtest::entriesIn(temp_.path()), 0);
    ASSERT_TRUE(tavtest::writeFileBytes(traceFile(), ""));
    run();
    EXPECT_EQ(tavtest::readFileBytes(traceFile()), "") << "the search is made once per process";
}

TEST_F(NozzleJetTrace, FirstWriteEmptiesLaterOnesAppend)
{
    ASSERT_TRUE(tavtest::writeFileBytes(traceFile(), "left from an earlier run\n"));
    run();
    const std::string once = tavtest::readFileBytes(traceFile());
    const std::string golden =
        tavtest::readFileBytes(tavtest::sourcePath(L"design/jets/tests/data/dispdebug_golden.txt"));
    EXPECT_EQ(once, golden);
    // There is no restart in between, so the second run adds the same text after the first instead
    // of emptying the file again.
    run();
    EXPECT_EQ(tavtest::readFileBytes(traceFile()), golden + golden);
}

} // namespace
