// The jet debug trace: "JETDEBUG.TXT" only when it exists in the search
// folders (looked for once), emptied at the first opening, one header per
// device and one block per jet with the file's CR LF mix, a failed opening
// told once; the debug-table text of a long path kept whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "jet/jet_measure.h"
#include "jet/tests/jet_test_setup.h"
#include "jets/jet_trace.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// The length -1 converts the terminating zero as well, so the buffer can be returned as a C
// string.
std::string narrowText(const std::wstring& text)
{
    char buffer[600] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// A path of n points with values that print exactly.
void tracePath(jet_pathtype* path, int n)
{
    // The init sets up one point array per direction, and each gets the same n points. The caller
    // has to release the path.
    jet_path_init(path);
    for (int di = 0; di < path->dir_count; ++di) {
        gwarray* a = static_cast<gwarray*>(path->arrays.items) + di;
        for (int i = 0; i < n; ++i) {
            jet_pointtype p;
            std::memset(&p, 0, sizeof p);
            p.s = 0.25 * i;
            p.x = 0.25 * i;
            p.z = 2.5 - 0.01 * i;
            p.q = 0.05 + 0.001 * i;
            p.v = 4.0 / (1 + i);
            p.thick = 0.0625 * i;
            p.gr = -0.5;
            p.phase = static_cast<int16_t>(i == 0 ? 0 : 6);
            p.dt_neg = -8.0 + 0.125 * i;
            p.m = 5.5;
            p.c = 0.25;
            p.kc = 1.0;
            p.ks = 1.5;
            p.ki = 1.0;
            gwarray_append(a, &p);
        }
    }
}

// The trace reads global state: the search paths, the design state and the interactive flag. The
// fixture saves these, points the search at an empty temporary folder and puts everything back
// afterwards.
class JetTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qa_env();
        savedRoom_ = dsg_st.locroom;
        savedEto_ = dsg_st.eto_beam;
        savedInteractive_ = dsg_interactive();
        const std::string folder = narrowText(temp_.path());
        qa_init_paths("Tav Test", folder.c_str(), folder.c_str(), folder.c_str(), "");
        // The trace remembers between calls that it has searched, opened its file or reported a
        // failure. Without a restart, the outcome of one test would depend on those before it.
        jet_trace_restart();
        dsg_st.locroom.width = 5.0f;
        dsg_st.locroom.length = 8.0f;
        dsg_st.locroom.height = 3.0f;
        dsg_st.locroom.zone_height = 1.8f;
        dsg_st.eto_beam = 0;
        jetTestCircular(&sp_, &o_, 8.0, 2.8, 16.0);
        // The fields below adjust what jetTestCircular has filled in, so they must come after it.
        std::strcpy(o_.code, "XAB-600-300");
        sp_.qv = 45.0;
        sp_.diff_w = 2.5;
        sp_.n_diff_w = 2;
        sp_.opposite = 1;
        o_.install_h = 2.8;
        o_.blow_angle = 12.5;
        o_.induction[0] = o_.induction[1] = 1.25;
        o_.qv0[1] = 0.04;
        o_.area[1] = 0.008;
        o_.c0[1] = 0.07;
        // The position is in millimetres and printed in metres: 1250 appears as X=1.25.
        o_.position[0] = 1250.0;
        o_.position[1] = -500.0;
        o_.position[2] = 2800.0;
    }
    void TearDown() override
    {
        jet_trace_restart();
        dsg_st.locroom = savedRoom_;
        dsg_st.eto_beam = savedEto_;
        dsg_set_interactive(savedInteractive_);
        qa_env() = saved_;
    }
    std::wstring traceFile() const { return temp_.file(L"JETDEBUG.TXT"); }
    // Measures one free jet, which writes the trace when it is asked for.
    void measureJet()
    {
        jet_spacetype sp;
        jet_outlettype o;
        jetTestCircular(&sp, &o, 20.0, 2.8, 20.0);
        jet_type jr;
        std::memset(&jr, 0, sizeof jr);
        jet_pathtype path;
        jet_path_init(&path);
        EXPECT_EQ(jet_path_measure(&sp, &o, &jr, &path, 0, 0), 0);
        jet_path_release(&path);
    }

    tavtest::TempDir temp_;
    qa_appenv saved_;
    loc_roomtype savedRoom_;
    uint8_t savedEto_ = 0;
    int16_t savedInteractive_ = 0;
    jet_spacetype sp_;
    jet_outlettype o_;
};

TEST_F(JetTrace, NothingIsWrittenWithoutTheFileEvenWhenItAppearsLater)
{
    measureJet();
    // Measuring without the file must not create it either.
    EXPECT_EQ(tavtest::entriesIn(temp_.path()), 0);
    ASSERT_TRUE(tavtest::writeFileBytes(traceFile(), ""));
    measureJet();
    EXPECT_EQ(tavtest::readFileBytes(traceFile()), "") << "the search is made once per loaded module";
    jet_trace_restart();  // as after loading the module again
    measureJet();
    EXPECT_NE(tavtest::readFileBytes(traceFile()).find("---- NEW "), std::string::npos);
}

TEST_F(JetTrace, OneHeaderPerDeviceAndOneBlockPerJet)
{
    ASSERT_TRUE(tavtest::writeFileBytes(traceFile(), "left from an earlier run\r\n"));
    jet_pathtype path;
    tracePath(&path, 4);
    const std::string file = narrowText(traceFile());
    // Both calls pass the same outlet, so the second adds a block but no header.
    for (int16_t jet = 0; jet < 2; ++jet)
        jet_trace_file(&sp_, &o_, &path, file.c_str(), jet);
    jet_path_release(&path);
    const std::string text = tavtest::readFileBytes(traceFile());
    EXPECT_EQ(text.find("left from"), std::string::npos) << "the first opening empties the file";
    size_t headers = 0, blocks = 0;
    for (size_t at = text.find("---- NEW"); at != std::string::npos; at = text.find("---- NEW", at + 1))
        ++headers;
    for (size_t at = text.find("JetIndex"); at != std::string::npos; at = text.find("JetIndex", at + 1))
        ++blocks;
    EXPECT_EQ(headers, 1u);
    EXPECT_EQ(blocks, 2u);
    // Every line ends in CR LF but the room data's title.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        const size_t start = text.rfind('\n', at - 1);
        // For the first line start is npos, and start + 1 wraps around to 0, so the length is
        // simply at.
        const std::string line = text.substr(start == std::string::npos ? 0 : start + 1, at - (start + 1));
        if (line != "= ROOM DATA =") {
            EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "at byte " << at;
        }
    }
    // The title ends in a bare LF, the only such line; the loop above skips it for that reason.
    EXPECT_NE(text.find("= ROOM DATA =\nWIDTH    : 5.0\r\n"), std::string::npos);

    const std::wstring golden = tavtest::sourcePath(L"design/jets/tests/data/jetdebug_golden.txt");
    const char* update = std::getenv("TAV_UPDATE_GOLDEN");
    // With the variable set to 1 the expected file is rewritten from this run, so the comparison
    // below then reads back the same text. Check the changed file by eye before keeping it.
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(tavtest::writeFileBytes(golden, text));
    }
    EXPECT_EQ(text, tavtest::readFileBytes(golden)) << "byte for byte";
}

TEST_F(JetTrace, AFileThatCannotBeCreatedIsToldOnce)
{
    jet_pathtype path;
    tracePath(&path, 3);
    // The folder "missing" does not exist, so creating a file in it fails.
    const std::string file = narrowText(temp_.file(L"missing\\JETDEBUG.TXT"));
    dsg_set_interactive(1);
    {
        // The harness takes the message box that interactive mode brings up and records its text;
        // three failed calls must leave one entry.
        tavtest::ModalUiHarness harness;
        for (int16_t jet = 0; jet < 3; ++jet)
            jet_trace_file(&sp_, &o_, &path, file.c_str(), jet);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(L"Couldn't create jetdebug file. You probably don't have writing "
                                              L"permissions to current folder!"),
                  std::wstring::npos);
    }
    // The restart makes the trace forget that it has already reported the failure. Otherwise the
    // silence below would prove nothing about batch mode.
    jet_trace_restart();
    dsg_set_interactive(0);
    {
        tavtest::ModalUiHarness harness;
        jet_trace_file(&sp_, &o_, &path, file.c_str(), 0);
        EXPECT_TRUE(harness.seen().empty()) << "a batch path shows nothing";
    }
    jet_path_release(&path);
}

TEST_F(JetTrace, TableTextOfALongPathIsWhole)
{
    jet_pathtype path;
    tracePath(&path, 500);
    const std::string text = jet_trace_table_text(&sp_, &o_, &path, 1);
    jet_path_release(&path);
    // rfind with position 0 tests only the start of the text, so this is a prefix check.
    EXPECT_EQ(text.rfind("Device position: X=1.25, Y=-0.50, Z=2.80 m (Origo in room center)\r\n"
                         "Opposite status : JET\r\nBlow temperature: 16.0 C\r\n\r\nJetIndex = 1\r\n",
                         0),
              0u);
    // The text must pass 10240 characters, so that a table cut at that size would be noticed.
    EXPECT_GT(text.size(), 10240u);
    EXPECT_NE(text.find("\r\n0\t0.00\t0.00\t2.50\t50.00\t4.0000\t0.0000\t-0.5000\t0\t-8.0000\t5.50\t0.25\t1.00\t1.50\t"
                        "1.00\r\n"),
              std::string::npos);
    // Row 499 follows from tracePath: s = 0.25 * 499 = 124.75, z = 2.5 - 4.99 = -2.49, v = 4 / 500
    // = 0.008. The value q = 0.05 + 0.499 = 0.549 is printed a thousandfold, as 549.00.
    const std::string last = "499\t124.75\t124.75\t-2.49\t549.00\t0.0080\t31.1875\t-0.5000\t6\t54.3750\t5.50\t0.25\t"
                             "1.00\t1.50\t1.00\r\n";
    // Checked first, because the subtraction in the next line would wrap around for a shorter
    // text.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << "the last of 500 rows ends the text";
}

} // namespace
