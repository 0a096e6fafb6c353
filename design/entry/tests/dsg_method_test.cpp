/*
 * Checks how method numbers become operating case, kind, category and class, and how the numbers
 * 600 to 699 become quick-selection presets. Both parts are table driven: a row holds the inputs
 * and the expected outs, and each row runs on a freshly initialised design record, because the
 * functions write to that global record as well as to their outs. The preset tests open a small
 * catalogue of their own to control the flag of parameter C. The last test runs the
 * quick-selection branch with the real technical database and faked dialogs, and looks at which
 * dialog was called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "catalogue_fixture.h"
#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "modal_ui_harness.h"

namespace {

// One row of the decoding table: four inputs, then the expected result, outs and record fields. A
// category of -9 means the decoding must leave that out unwritten.
struct DecodeCase {
    int16_t method;
    int16_t variant;
    const char* code;
    const char* params;   // the design record's parameter text (coil state)
    int16_t result;
    int16_t opcase, kind, category;
    const char* cls;
    int16_t flowmode, layoutflags, dispvariant, case300;
};

// Fields the decoding writes, after a call on a fresh design record.
struct Decoded {
    int16_t result;
    // -9 is a marker for an out that was not written: the refused number 150 still sets opcase and
    // kind, but its category stays -9. dispvariant starts at 0 instead, so an unwritten one reads
    // the same as a written 0.
    int16_t opcase = -9, kind = -9, category = -9, flowmode = -9, dispvariant = 0;
    char cls[DSG_CLASS_SIZE] = "";
};

Decoded decode(int16_t method, int16_t variant, const char* code, const char* params, HWND parent = nullptr)
{
    dsg_state_init(&dsg_st);
    // Has to follow the init, which clears the record, and precede the decoding, which takes the
    // coil state from this text.
    std::strcpy(dsg_st.params, params);
    Decoded d;
    d.result = dsg_method_decode(parent, method, variant, code, d.cls, &d.opcase, &d.kind, &d.category, &d.flowmode,
                                 &d.dispvariant);
    return d;
}

class DsgMethod : public ::testing::Test {
protected:
    void SetUp() override { dsgtest::fakes() = {}; }
    void TearDown() override { dsg_state_release(&dsg_st); }
};

// Rows with the same remainder show what the hundreds change: 121 and 321 are both cooling with
// category 70, but 321 gives class QUN, flow mode 2 and case300 set. The beam rows show the coil
// state: with TC=C heating 211 is refused and changeover 411 accepted, with TC=E it is the other
// way round. Codes are matched without regard to case, as in qim-100-1200 and Koy-1.
const DecodeCase kDecodeCases[] = {
    // method var code         params   res  opc kind cat  cls    flow flags disp c300
    {121, 0, "DVA-100",        "",      0,   0,  2,  70,  "MEZ", 0,   0x10, 3, 0},
    {321, 0, "DVA-100",        "",      0,   0,  2,  70,  "QUN", 2,   0x10, 3, 1},
    {122, 0, "DVA-100",        "",      0,   0,  2,  70,  "MEZ", 0,   0x10, 1, 0},
    {123, 0, "DVA-100",        "",      0,   0,  2,  70,  "MEZ", 0,   0x10, 2, 0},
    {124, 0, "DVA-100",        "",      0,   0,  2,  70,  "MEZ", 0,   0x10, 4, 0},
    {125, 0, "DVA-100",        "",      0,   0,  2,  71,  "MEZ", 0,   0x10, 0, 0},
    {211, 0, "QAB-100",        "TC=C",  -3,  1,  1,  30,  "NEJ", 0,   0x10, 0, 0},
    {411, 0, "QAB-100",        "TC=C",  0,   2,  1,  30,  "NEJ", 0,   0x10, 0, 0},
    {411, 0, "QAB-100",        "TC=E",  -3,  2,  1,  30,  "NEJ", 0,   0x10, 0, 0},
    {211, 0, "QAB-100",        "TC=E",  0,   1,  1,  30,  "NEJ", 0,   0x10, 0, 0},
    {111, 0, "qim-100-1200",   "",      0,   0,  1,  31,  "NEJ", 0,   0x10, 0, 0},
    {115, 0, "Koy-1",          "",      0,   0,  1,  31,  "NEJ", 0,   0x10, 0, 0},
    {111, 0, "niz-1",          "",      0,   0,  1,  32,  "NEJ", 0,   0x10, 0, 0},
    {111, 0, "ZEQ",            "",      0,   0,  1,  32,  "NEJ", 0,   0x10, 0, 0},
    {111, 0, "QI",             "",      0,   0,  1,  30,  "NEJ", 0,   0x10, 0, 0},
    {112, 0, "PAS-1",          "",      0,   0,  1,  40,  "NEJ", 0,   0x10, 0, 0},
    {219, 0, "PAN-1",          "TC=C",  0,   1,  6,  41,  "NEJ", 0,   0x10, 0, 0},
    {334, 1, "MIX-1",          "",      0,   0,  3,  61,  "QUN", 2,   0x10, 0, 1},
    {134, 0, "MIX-1",          "",      0,   0,  3,  60,  "MEZ", 0,   0x10, 0, 0},
    {137, 0, "MIX-1(C)",       "",      0,   0,  3,  50,  "MEZ", 0,   0x10, 0, 0},
    {187, 0, "MIX-1",          "",      0,   0,  3,  10,  "MEZ", 0,   0x10, 0, 0},
    {138, 0, "MIX-1(RW)",      "",      0,   0,  3,  20,  "MEZ", 0,   0x10, 0, 0},
    {288, 0, "MIX-1(R)",       "",      0,   1,  3,  10,  "MEZ", 0,   0x10, 0, 0},
    {141, 0, "SLT-1",          "",      0,   0,  3,  81,  "MEZ", 0,   0x10, 0, 0},
    {444, 0, "SLT-1",          "",      0,   2,  3,  84,  "MEZ", 0,   0x10, 0, 0},
    {361, 0, "WUN-1",          "",      0,   0,  3,  82,  "WUN", 2,   0x10, 0, 1},
    {161, 1, "WUN-1",          "",      0,   0,  3,  84,  "WUN", 1,   0x10, 0, 0},
    {195, 0, "WUN-1",          "",      0,   0,  3,  82,  "WUN", 1,   0x10, 0, 0},
    {395, 0, "WUN-1",          "",      0,   0,  3,  82,  "QUN", 2,   0x10, 0, 1},
    {331, 0, "MIX-1",          "",      0,   0,  3,  10,  "QUN", 2,   0x10, 0, 1},
    {373, 0, "JET-1",          "",      0,   0,  0,  0,   "JIZ", 2,   0x10, 0, 1},
    {173, 0, "JET-1",          "",      0,   0,  0,  0,   "QIW", 0,   0x10, 0, 0},
    {374, 0, "JET-1",          "",      0,   0,  0,  0,   "NEK", 2,   0x10, 0, 1},
    {174, 0, "JET-1",          "",      0,   0,  0,  0,   "MUZ", 0,   0x10, 0, 0},
    {375, 0, "JET-1",          "",      0,   0,  0,  0,   "QUX", 2,   0x10, 0, 1},
    {371, 0, "DMP-1",          "",      0,   0,  0,  0,   "QUN", 2,   0x10, 0, 1},
    {172, 0, "DMP-1",          "",      0,   0,  0,  0,   "QEJ", 0,   0x10, 0, 0},
    {276, 0, "DMP-1",          "",      0,   1,  0,  0,   "WOM", 0,   0x10, 0, 0},
    {185, 0, "MIX-1",          "",      0,   0,  3,  101, "MEZ", 0,   0x11, 0, 0},
    {186, 0, "MIX-1",          "",      0,   0,  3,  102, "MEZ", 0,   0x0D, 0, 0},
    {189, 0, "CDF-1",          "",      0,   0,  4,  90,  "MEZ", 0,   0x10, 0, 0},
    {289, 0, "CDF-1",          "TC=D",  -3,  1,  4,  90,  "MEZ", 0,   0x10, 0, 0},
    {150, 0, "MIX-1",          "",      -3,  0,  3,  -9,  "",    0,   0x10, 0, 0},
    {700, 0, "MIX-1",          "",      -3,  1,  3,  -9,  "",    0,   0x10, 0, 0},
    {50,  0, "MIX-1",          "",      -3,  0,  1,  -9,  "",    0,   0x10, 0, 0},
    {113, 0, "QAB-1",          "",      -3,  0,  1,  -9,  "",    0,   0x10, 0, 0},
    {126, 0, "DVA-1",          "",      -3,  0,  2,  -9,  "",    0,   0x10, 0, 0},
    {177, 0, "DMP-1",          "",      -3,  0,  0,  -9,  "",    0,   0x10, 0, 0},
};

} // namespace

TEST_F(DsgMethod, DecodingTable)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(std::to_string(c.method) + " " + c.code + " " + c.params);
        const Decoded d = decode(c.method, c.variant, c.code, c.params);
        // Non-fatal checks, so a wrong field does not hide the other fields or the rows after it.
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(d.opcase, c.opcase);
        // Also holds for refused rows: 126 gives no class and no category, yet its kind must be 2.
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.category, c.category);
        EXPECT_STREQ(d.cls, c.cls);
        EXPECT_EQ(d.flowmode, c.flowmode);
        // 185 adds its bit to the plain one, 0x10 | 0x01 = 0x11, whereas 186 ends at 0x0D without
        // the plain bit.
        EXPECT_EQ(dsg_st.layoutflags, c.layoutflags);
        EXPECT_EQ(d.dispvariant, c.dispvariant);
        EXPECT_EQ(dsg_st.case300, c.case300);
        // The init clears this field, so the decoding has to set it, for refused numbers as well.
        EXPECT_EQ(dsg_st.gen2, 1);
    }
}

TEST_F(DsgMethod, LowFlowAndZuntRowsSetTheirFlags)
{
    Decoded d = decode(117, 0, "QAB-1", "");
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(dsg_st.lowflow_ok, 1);
    EXPECT_EQ(dsg_st.zunt_series, 0);
    // decode starts from a cleared record, so the low-flow flag of 117 cannot carry over. 418 is a
    // changeover number and therefore gets the coil text TC=C, which 411 is accepted with.
    d = decode(418, 0, "QAB-1", "TC=C");
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(dsg_st.zunt_series, 1);
    EXPECT_EQ(dsg_st.lowflow_ok, 0);
}

TEST_F(DsgMethod, DisplacementHeatingIsRefusedWithAMessageOnlyUnderAParent)
{
    // The window is never shown; a valid handle is enough to act as the parent.
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // One heating and one changeover number with the same remainder, 21.
    for (int16_t method : {221, 421}) {
        {
            // An answer is prepared although none should be needed, so that an unexpected message
            // box is closed and counted. The braces end this harness before the next one starts.
            tavtest::ModalUiHarness harness({IDOK});
            EXPECT_EQ(decode(method, 0, "DVA-1", "").result, -3);
            EXPECT_TRUE(harness.seen().empty());
        }
        tavtest::ModalUiHarness harness({IDOK});
        const Decoded d = decode(method, 0, "DVA-1", "", parent);
        EXPECT_EQ(d.result, -3);
        EXPECT_EQ(d.kind, DSG_KIND_DISPLACEMENT);
        // 121 has the same remainder and gives 3, so the 0 shows that a refused number reports no
        // variant.
        EXPECT_EQ(d.dispvariant, 0);
        ASSERT_EQ(harness.seen().size(), 1u) << method;
        EXPECT_EQ(harness.seen()[0].text, L"No heating case on displacement devices");
        EXPECT_EQ(harness.seen()[0].caption, L"TAV");
    }
    DestroyWindow(parent);
}

TEST_F(DsgMethod, EverySixteenBitNumberIsAcceptedOrRefused)
{
    // The counter is wider than the method number: a 16-bit one could never exceed 32767, and the
    // loop would not end.
    for (int32_t n = -32768; n <= 32767; ++n) {
        const Decoded d = decode(static_cast<int16_t>(n), 1, "QIM-1", "TC=C");
        ASSERT_TRUE(d.result == 0 || d.result == -3) << n;
        if (d.result == 0) {
            // Checks only the outer limits, remainder 11 of the first hundred and 97 of the
            // fourth. Gaps in between, such as 150, are left to the table.
            ASSERT_TRUE(n >= 111 && n <= 497) << n;
        }
    }
}

TEST_F(DsgMethod, UnterminatedCodeIsReadTo30Characters)
{
    // A code field full to its last byte, followed by "(C" that must not be read.
    struct {
        // Two char arrays have no padding between them, so after begins right behind the last byte
        // of code.
        char code[DSG_CODE_SIZE];
        char after[3];
    } field;
    std::memset(field.code, 'Q', sizeof field.code);
    std::memcpy(field.after, "(C", 3);
    // 137 gives category 50 for a code containing (C), as in the table row MIX-1(C). Getting 10
    // shows that the reading stopped before the characters in after.
    EXPECT_EQ(decode(137, 0, field.code, "").category, 10);
}

namespace {

// Expected preset and design record for one number; pairs holds the expected entries in order, and
// its length is the expected npairs.
struct PresetCase {
    int16_t method;
    const char* cls;
    uint8_t flagA, flagB;
    const char* preset;
    const char* preset2;
    const char* setting;
    int16_t mode;
    std::vector<std::pair<std::string, std::string>> pairs;
    int16_t flowmode;
    int16_t kind;
};

// Holds one row for each number dsg_qsel_preset_fill accepts, so a case added there needs a row
// here.
const PresetCase kPresetCases[] = {
    {600, "MEZ", 1, 0, "J=R4", "", "", 0, {}, 0, 0},
    {601, "MEZ", 1, 0, "J=R4", "", "J=E", 2, {}, 0, 0},
    {602, "MEZ", 0, 0, "", "", "M=E", 2, {{"J", "R4"}, {"AT", "N"}}, 0, 0},
    {603, "MEZ", 1, 0, "", "", "S=E", 2, {}, 0, 0},
    {604, "MEZ", 1, 0, "", "", "C=R", 2, {}, 0, 0},
    {605, "MEZ", 1, 0, "", "", "S=B", 2, {}, 0, 0},
    {606, "MEZ", 0, 1, "", "", "M=E", 2, {}, 0, 0},
    {610, "WUN", 1, 0, "", "", "", 0, {}, 1, 0},
    {620, "NEJ", 0, 0, "", "", "", 0, {{"FD", ""}, {"LV", "N"}}, 0, 0},
    // For a product whose parameter C is not flagged, the long presets.
    {621, "NEJ", 0, 0, "C=L-300", "C=L-300", "", 0, {{"FD", ""}, {"LV", "N"}}, 0, 0},
    {622, "NEJ", 0, 0, "C=L-600", "C=L-600", "", 0, {{"FD", ""}, {"LV", "N"}}, 0, 0},
    {623, "NEJ", 0, 0, "C=L-200", "C=L-200", "", 0, {{"FD", ""}, {"LV", "N"}}, 0, 0},
    {630, "QEW", 0, 0, "", "", "", 0, {}, 0, 5},
    {640, "QUN", 0, 0, "", "", "", 1, {}, 0, 0},
};

// A catalogue with products whose parameter C is flagged (T1), not flagged
// (T2) or missing (T3); the flag is the fourth character of the kind text.
const char kCatalogue[] = R"([C T1]
1512 = "Flagged"
2601 = {"L", "-", ""}, {"c", "-", ""}
[C T2]
1512 = "Not flagged"
2601 = {"C", "-", ""}
[C T3]
1512 = "Without C"
2601 = {"L", "-", ""}
[P L]
1503 = "-NN1"
[P C]
1503 = "-NN0"
[P c]
1503 = "-NN1"
)";

// Opens the catalogue above for each test, so the flag of parameter C does not depend on the
// sample data.
class DsgPreset : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        ASSERT_TRUE(open(kCatalogue));
    }
    void TearDown() override
    {
        // The record is released while the catalogue is still open; the base class closes up
        // afterwards.
        dsg_state_release(&dsg_st);
        duvtest::OwnCatalogue::TearDown();
    }
};

} // namespace

TEST_F(DsgPreset, ParameterCFlag)
{
    tavtest::ModalUiHarness harness;
    // T1 spells the parameter in lower case and lists it second, so this also covers the match
    // without regard to case and the search past L. Its kind text, under P c, ends in 1.
    EXPECT_EQ(dsg_param_c_flag("T1-1200-900"), 1);
    EXPECT_EQ(dsg_param_c_flag("T2-900"), 0);
    EXPECT_EQ(dsg_param_c_flag("T3-1200"), 0);
    // A product the catalogue does not have gives the same 0 as an unflagged one, and the check
    // below wants no message for it.
    EXPECT_EQ(dsg_param_c_flag("NONE-1"), 0);
    EXPECT_TRUE(harness.seen().empty());

    const struct {
        int16_t method;
        const char* flagged;
        const char* plain;
    } cases[] = {{621, "C=L-13", "C=L-300"}, {622, "C=L-25", "C=L-600"}, {623, "C=L-9", "C=L-200"}};
    for (const auto& c : cases) {
        dsg_qselpresettype p;
        ASSERT_EQ(dsg_qsel_preset_fill(c.method, "T1-1200-900", &p), 1);
        EXPECT_STREQ(p.preset, c.flagged);
        EXPECT_STREQ(p.preset2, c.flagged);
        // T3 has no parameter C at all and still gets the plain length: 622 gives C=L-600.
        ASSERT_EQ(dsg_qsel_preset_fill(c.method, "T3-1200", &p), 1);
        EXPECT_STREQ(p.preset, c.plain);
    }
}

TEST_F(DsgPreset, PresetTable)
{
    tavtest::ModalUiHarness harness;
    for (const PresetCase& c : kPresetCases) {
        SCOPED_TRACE(c.method);
        dsg_state_init(&dsg_st);
        // No row uses 7, so a row that expects 0 passes only if the fill resets the flow mode
        // itself.
        dsg_st.flowmode = 7;
        dsg_qselpresettype p;
        // Filled with non-zero bytes, so the zeros checked below must come from the fill's own
        // clearing.
        std::memset(&p, 0x5A, sizeof p);
        ASSERT_EQ(dsg_qsel_preset_fill(c.method, "T2-900", &p), 1);
        EXPECT_STREQ(dsg_st.tdclass, c.cls);
        EXPECT_EQ(dsg_st.flowmode, c.flowmode);
        EXPECT_EQ(dsg_st.kind, c.kind);
        EXPECT_EQ(p.flag_a, c.flagA);
        EXPECT_EQ(p.flag_b, c.flagB);
        // strnlen stays within the field even if its terminator were missing, so such a failure
        // shows as a wrong text.
        EXPECT_EQ(std::string(p.preset, strnlen(p.preset, sizeof p.preset)), c.preset);
        EXPECT_EQ(std::string(p.preset2, strnlen(p.preset2, sizeof p.preset2)), c.preset2);
        EXPECT_EQ(std::string(p.setting, strnlen(p.setting, sizeof p.setting)), c.setting);
        EXPECT_EQ(int{p.mode}, c.mode);
        // npairs lies at the odd offset 157 of the packed record: 112 bytes up to the pairs, then
        // 3 times 15. The int copy avoids binding a reference to it. The check is fatal because
        // the loop below relies on this count.
        ASSERT_EQ(int{p.npairs}, static_cast<int>(c.pairs.size()));
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(p.pairs[i].key, c.pairs[i].first);
            EXPECT_EQ(p.pairs[i].value, c.pairs[i].second);
        }
        // Everything a row does not set is zero.
        for (char b : p.exclusion)
            EXPECT_EQ(b, 0);
        // With two expected pairs this looks at slot 2 alone, and only at the first character of
        // its key.
        for (size_t i = c.pairs.size(); i < 3; ++i)
            EXPECT_EQ(p.pairs[i].key[0], 0);
    }
    // A message box during the fills is not expected; each one is reported as a failure with its
    // text.
    for (const auto& seen : harness.seen())
        ADD_FAILURE() << std::string(seen.text.begin(), seen.text.end());
}

TEST_F(DsgMethod, QuickSelectionDispatchesByKindAndRefusesUnlistedNumbers)
{
    // The two-damper test reads the technical database.
    const std::string data = duvtest::narrow(tavtest::binPath() + L"\\data");
    qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
    // 0 is a valid handle too; only a negative value means that the opening failed.
    ASSERT_GE(dsg_tavqtd_open(), 0);
    auto block = std::make_unique<ombr_methoddatatype>();
    std::strcpy(block->productcode, "QAB-100");
    dsgtest::fakes().qselAnswer = 1;
    // These rows leave kind at 0, as the init set it, so they must go to the beams dialog.
    for (int16_t method : {600, 610, 640}) {
        dsg_state_init(&dsg_st);
        block->method = method;
        EXPECT_EQ(dsg_quicksel_preset(block.get()), 1);
        EXPECT_STREQ(dsg_st.code, "QAB-100");
    }
    EXPECT_EQ(dsgtest::fakes().beamsMethods, (std::vector<int16_t>{600, 610, 640}));
    EXPECT_EQ(dsgtest::fakes().qsel320Calls, 0);

    dsg_state_init(&dsg_st);
    // 630 is the row that sets kind to DSG_KIND_QUICKSEL_320, so this call must raise the 320
    // counter and leave the beams list at three entries.
    block->method = 630;
    EXPECT_EQ(dsg_quicksel_preset(block.get()), 1);
    EXPECT_EQ(dsgtest::fakes().qsel320Calls, 1);
    EXPECT_EQ(dsgtest::fakes().beamsMethods.size(), 3u);

    // 607 and 641 come directly after numbers that have a row; 612 and 699 lie further out in the
    // gaps.
    for (int16_t method : {612, 699, 607, 641}) {
        // Needed after 630: nothing else here would reset the kind it left in the record.
        dsg_state_init(&dsg_st);
        block->method = method;
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(dsg_quicksel_preset(block.get()), 999) << method;
        ASSERT_EQ(harness.seen().size(), 1u) << method;
        EXPECT_EQ(harness.seen()[0].text, L"Invalid function number");
        EXPECT_EQ(harness.seen()[0].caption, L"TAV");
        // The code is copied only once a row is found, so a refused number leaves it empty.
        EXPECT_STREQ(dsg_st.code, "") << method;
    }
    EXPECT_EQ(dsgtest::fakes().beamsMethods.size(), 3u);
    // Leaves neither an open database nor the sample folders to tests that run later.
    qtd_close();
    qa_init_paths("", "", "", "", "");
}
