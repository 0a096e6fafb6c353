// The coil log "POWERDEBUG.TXT": written only when the file exists where
// the application looks, emptied by the first opening after loading and
// appended to by later ones; its beam and panel blocks against a golden
// text (TAV_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "coil/coil_log.h"
#include "coil/coil_panel.h"
#include "coil/coil_power.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace {

std::string narrow_path(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::string without_cr(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

void set_segment(coil_curvetype* curve, float xmin, float xmax, int16_t kind, float c0, float c1 = 0)
{
    curve->seg[0] = coil_curvesegtype{xmin, xmax, kind, {c0, c1, 0, 0, 0, 0}};
}

// A record with constant curves: one beam and one panel calculation each.
coil_calctype logged_record()
{
    coil_calctype r = {};
    coil_curveblocktype& b = r.block;
    b.valid = 1;
    set_segment(&b.qez, 0, 100, 1, 1.0f);
    set_segment(&b.water, 0, 1, 1, 1.1f);
    set_segment(&b.pressure, 0, 300, 1, 0.9f);
    set_segment(&b.exponent, 0, 300, 1, 1.05f);
    set_segment(&b.reference, 0, 10, 2, 0.05f, 6.8f);
    b.nqez = b.nwater = b.npressure = b.nexponent = b.nreference = b.ninduction = 1;
    b.frame[0] = 150;
    b.frame[1] = 50;
    b.nframe = 1;
    r.t_device = 25.0;
    r.chamber = 80.0;
    r.length = 2.4;
    r.massflow = 0.05;
    r.inlet = 14.0;
    r.outlet = 16.5;
    return r;
}

class CoilLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = narrow_path(dir.path());
        qa_init_paths("TavTest", folder.c_str(), folder.c_str(), folder.c_str(), "");
        dsg_state_init(&dsg_st);
        // The panel's curves are read at the coverage ratio a design run
        // before may have left; the golden text has none.
        coil_last_value_store(0.0);
        path = dir.file(L"POWERDEBUG.TXT");
    }
    void TearDown() override
    {
        coil_log_close();
        dsg_state_release(&dsg_st);
        qa_init_paths("", "", "", "", "");
    }
    tavtest::TempDir dir;
    std::string folder;
    std::wstring path;
};

} // namespace

TEST_F(CoilLog, NoFileNoLog)
{
    coil_log_loaded();
    coil_log_open();
    EXPECT_EQ(coil_log_is_open(), 0);
    coil_calctype r = logged_record();
    EXPECT_GT(coil_beam_power(COIL_COOLING, &r), 0.0);
    coil_log_close();
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);
}

TEST_F(CoilLog, FirstOpeningEmptiesLaterOnesAppend)
{
    ASSERT_TRUE(tavtest::writeFileBytes(path, "left from an earlier run\n"));
    coil_log_loaded();
    EXPECT_EQ(coil_log_is_open(), 1);
    coil_log_close();
    EXPECT_EQ(tavtest::readFileBytes(path), "");

    coil_log_open();
    coil_log_line("first call");
    coil_log_close();
    coil_log_open();
    coil_log_line("second call %d", 2);
    coil_log_open();
    coil_log_close();
    coil_log_line("not written");
    EXPECT_EQ(without_cr(tavtest::readFileBytes(path)), "first call\nsecond call 2\n");
}

TEST_F(CoilLog, BeamAndPanelBlocksAsTheGoldenText)
{
    ASSERT_TRUE(tavtest::writeFileBytes(path, ""));
    coil_log_loaded();
    ASSERT_EQ(coil_log_is_open(), 1);
    coil_calctype beam = logged_record();
    EXPECT_GT(coil_beam_power(COIL_COOLING, &beam), 0.0);
    // Heating: the air at the coil 3 K warmer, but the log shows the air
    // at the device.
    coil_calctype heating = logged_record();
    heating.t_device = 21.0;
    heating.inlet = 45.0;
    heating.outlet = 40.0;
    EXPECT_GT(coil_beam_power(COIL_HEATING, &heating), 0.0);
    // Water warmer than the air: no power and no block.
    coil_calctype none = logged_record();
    none.inlet = none.outlet = 30.0;
    EXPECT_EQ(coil_beam_power(COIL_COOLING, &none), 0.0);
    strcpy(dsg_st.code, "ZOK-600-2400");
    qa_propar& w = dsg_st.pairs.pairs[dsg_st.pairs.count++];
    strcpy(w.key, "W");
    strcpy(w.value, "600");
    qa_propar& l = dsg_st.pairs.pairs[dsg_st.pairs.count++];
    strcpy(l.key, "L");
    strcpy(l.value, "2400");
    coil_calctype panel = logged_record();
    panel.flags = COIL_PANEL;
    EXPECT_GT(coil_panel_power(COIL_COOLING, &panel), 0.0);
    coil_log_close();

    const std::string text = without_cr(tavtest::readFileBytes(path));
    const std::wstring golden = L"design/coil/tests/data/coil_log_golden.txt";
    if (GetEnvironmentVariableW(L"TAV_UPDATE_GOLDEN", nullptr, 0) > 0) {
        ASSERT_TRUE(tavtest::writeFileBytes(tavtest::sourcePath(golden), text));
    }
    EXPECT_EQ(text, without_cr(tavtest::readFileBytes(tavtest::sourcePath(golden))));
}
