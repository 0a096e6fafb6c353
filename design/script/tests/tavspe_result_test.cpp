// Scripted calculations on the sample database's damper and diffuser, with
// the result file compared byte for byte and its numbers held against values
// worked out here from the product's own damper table.
#include "script/tavspe_calc.h"
#include "script/tavspe_dpdiagram.h"
#include "script/tavspe_state.h"
#include "script/qdgr_diagram.h"

#include "air/air_sound.h"
#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "finder/qpca_finder.h"
#include "dsg_host_harness.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "script/tests/tavspe_script_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

productrecordtype tavspeDamper()
{
    return tavspeProduct("QUM-600-300", "QUM-600-300", "Damper", {{"W", "600"}, {"H", "300"}});
}

using TavspeResult = TavspeScript;

// Every line after the head of a block has as many tab-ended cells as its
// header line; row lines are the lines between the unit line and the empty
// line that ends the block.
void tavspeExpectRowsMatchHeader(const std::string& text)
{
    const std::vector<std::string> lines = tavspeSplit(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("calculation results") == std::string::npos)
            continue;
        const size_t cells = tavspeSplit(lines[i + 1], '\t').size();
        for (size_t j = i + 2; j < lines.size() && lines[j] != "\r" && !lines[j].empty(); ++j)
            EXPECT_EQ(tavspeSplit(lines[j], '\t').size(), cells) << lines[j];
    }
}

// Five airflows per pressure, log-spaced between the airflows of the first
// and the last damper table entry scaled to that pressure.
TEST_F(TavspeResult, DamperRowsAndTheGoldenFile)
{
    commands({"FNCNMB: 171", "QVCOUNT: 5", "DPTLIST: 50,120", "OUTPUT: QV,DPT,DPS,LW8,LPA,NRNC,QDGR,qv"});
    ASSERT_EQ(calc(tavspeDamper()), 0);
    const std::string text = finish();

    qpca_flowdatatype fd{};
    ASSERT_EQ(qpca_find_flowdata(qtd_gethandle(), "QEW", "QUM-600-300", "", "W=600|H=300", "", 0, 0, &fd), 0);
    const int ndamper = fd.ndamper;   // packed: read by value
    ASSERT_GE(ndamper, 2);
    const float q1 = fd.dampertable[0][1], p1 = fd.dampertable[0][2];
    const float qn = fd.dampertable[fd.ndamper - 1][1], pn = fd.dampertable[fd.ndamper - 1][2];
    std::vector<std::string> expectedQv;
    for (double dp : {50.0, 120.0}) {
        const double lo = std::ceil(q1 * std::sqrt(dp / p1)), hi = std::floor(qn * std::sqrt(dp / pn));
        for (int k = 0; k < 5; ++k) {
            const double q = std::floor(std::pow(10.0, std::log10(lo) + (std::log10(hi) - std::log10(lo)) * k / 4) + 0.5);
            expectedQv.push_back(std::to_string(static_cast<int>(q)));
        }
    }
    const std::vector<std::string> lines = tavspeSplit(text, '\n');
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(lines[5], "Qv\tdPt\tdPs\tLw63\tLw125\tLw250\tLw500\tLw1k\tLw2k\tLw4k\tLw8k\tLpA\tNR/NC\t\r");
    EXPECT_EQ(lines[6], "l/s\tPa\tPa\tHz\tHz\tHz\tHz\tHz\tHz\tHz\tHz\t\t\t\r");
    for (size_t r = 0; r < expectedQv.size(); ++r) {
        const std::vector<std::string> cells = tavspeSplit(lines[7 + r], '\t');
        EXPECT_EQ(cells[0], expectedQv[r]) << r;
        EXPECT_EQ(cells[1], r < 5 ? "50" : "120") << r;
    }
    tavspeExpectRowsMatchHeader(text);
    const std::string golden = tavtest::readFileBytes(tavtest::sourcePath(L"design/script/tests/data/tavspe_damper.txt"));
    EXPECT_EQ(text, golden);
    // The host reads the file again with Python's csv reader.
    CreateDirectoryW((tavtest::binPath() + L"\\tavspe-out").c_str(), nullptr);
    tavtest::writeFileBytes(tavtest::binPath() + L"\\tavspe-out\\tavspe_damper.txt", text);
}

struct TavspeErrorCase {
    const char* name;
    std::vector<const char*> lines;
    int16_t result;
    const char* expected;   // the whole file
};

TEST_F(TavspeResult, ErrorLinesAndTitles)
{
    const char* head = "QUM-600-300 Damper\r\nRoom size:\t10.0, 6.0, 2.6 m\r\nRoom air:\t24.0 \xB0" "C / 50 %\r\n"
                       "Inst. point:\t0.0, 0.0, 0.0 m\r\n";
    const std::string noRows = std::string("**\tClass: QEW\tProduct: QUM-600-300\tError: Erroneous qv - dp data!\t**\r\n") +
                               head + "Cooling calculation results\r\nQv\t\r\nl/s\t\r\n\r\n";
    const std::string changeover = std::string(head) + "Heating changeover calculation results\r\nQv\t\r\nl/s\t\r\n" +
                                   "1000\t\r\n\r\n";
    const std::string outside = std::string("**\tClass: QEW\tProduct: QUM-600-300\tError: Installation point outside of room\t**\r\n") +
                                "QUM-600-300 Damper\r\nRoom size:\t10.0, 6.0, 2.6 m\r\nRoom air:\t24.0 \xB0" "C / 50 %\r\n"
                                "Inst. point:\t-1.0, 2.0, 2.0 m\r\nCooling calculation results\r\nQv\tL02\t\r\nl/s\tm\t\r\n"
                                "1000\t-\t\r\n\r\n";
    // Both airflows outside the damper's airflow limits.
    const std::string outOfLimits = std::string("**\tClass: QEW\tProduct: QUM-600-300\tError: Erroneous qv - dp data!\t**\r\n") +
                                    head + "Cooling calculation results\r\nQv\tdPt\t\r\nl/s\tPa\t\r\n\r\n";
    // Header, unit line, one row and the block's end: line ends only.
    const std::string diagramOnly = std::string(head) + "Cooling calculation results\r\n\r\n\r\n\r\n\r\n";
    const std::vector<TavspeErrorCase> cases = {
        {"no airflow within the limits", {"FNCNMB: 171", "QVLIST: 1,90000", "OUTPUT: QV,DPT"}, 0, outOfLimits.c_str()},
        {"only the diagram", {"FNCNMB: 171", "QVLIST: 1000", "OUTPUT: QDGR"}, 0, diagramOnly.c_str()},
        {"no output", {"FNCNMB: 171", "QVLIST: 1000"}, 0,
         "**\tClass: QEW\tProduct: QUM-600-300\tError: No output selected!\t**\r\n"},
        {"no method", {"QVLIST: 1000", "OUTPUT: QV"}, -1,
         "**\tClass: \tProduct: QUM-600-300\tError: Illegal function number: 0\t**\r\n"},
        {"a damper count without pressures", {"FNCNMB: 171", "QVCOUNT: 5", "OUTPUT: QV"}, 0, noRows.c_str()},
        {"changeover", {"FNCNMB: 471", "ALIST: 0.5", "QVLIST: 1000", "OUTPUT: QV"}, 0, changeover.c_str()},
        {"installation outside", {"FNCNMB: 171", "ALIST: 0.5", "QVLIST: 1000", "INSTALLATION: -1,2,2", "OUTPUT: QV,L02"},
         0, outside.c_str()},
    };
    for (const TavspeErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        EXPECT_EQ(calc(tavspeDamper()), c.result);
        EXPECT_EQ(finish(), c.expected);
    }
}

// A zero cell is "-"; openings, positions, spectra and ratings are always
// written; codes outside the table make no column.
TEST_F(TavspeResult, ZeroCellsAndFixedFormats)
{
    commands({"OUTPUT: DPT,A,AQ,NRNC,IND,QDGR,TS,PT"});
    auto w = std::make_unique<tavspe_worktype>();
    std::snprintf(w->product.code, sizeof w->product.code, "X-1");
    w->nrows = 2;
    w->rows[0].dpt = 0.0005f;
    w->rows[0].ind = 50;
    w->rows[1].dpt = 35.0f;
    w->rows[1].a = 2.26f;
    w->rows[1].nr = 21.4f;
    w->rows[1].nc = 19.6f;
    w->rows[1].ind = 100;
    w->rows[1].pt = 412.0f;
    tavspe_write_block(w.get());
    const std::vector<std::string> lines = tavspeSplit(finish(), '\n');
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], "dPt\tOpening\tAqPos\tNR/NC\tInd.\tTs\tPT\t\r");
    EXPECT_EQ(lines[6], "Pa\t\t\t\t\t\xB0" "C\tW\t\r");
    EXPECT_EQ(lines[7], "-\t0.0\t0.0\t0/0\tMID\t18.0\t-\t\r");
    EXPECT_EQ(lines[8], "35\t2.3\t0.0\t21/20\tMAX\t18.0\t412\t\r");
}

// The supply air's capacity of an air diffuser against the heat of its
// airflow: density about 1.2 kg/m3 and 1005 J/(kg K).
TEST_F(TavspeResult, AirSideCapacityOfADiffuser)
{
    commands({"FNCNMB: 131", "QVLIST: 30", "TR: 24", "TS: 16", "OUTPUT: QV,PA,PT"});
    const productrecordtype mij = tavspeProduct("MIJ", "MIJ/S-100-300(R4)", "Diffuser",
                                                {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}});
    ASSERT_EQ(calc(mij), 0);
    const std::vector<std::string> lines = tavspeSplit(finish(), '\n');
    ASSERT_GE(lines.size(), 8u) << lines[0];
    const std::vector<std::string> cells = tavspeSplit(lines[7], '\t');
    ASSERT_GE(cells.size(), 3u);
    const double expected = 1.2 * 1005.0 * 0.030 * (24.0 - 16.0);
    EXPECT_NEAR(std::atof(cells[1].c_str()), expected, 0.03 * expected);
    EXPECT_EQ(cells[1], cells[2]);
}

TEST_F(TavspeResult, DiagramMethodNumbers)
{
    struct Case {
        const char* cls;
        int16_t kind;
        int16_t total, statics;
    };
    const Case cases[] = {
        {"NEJ", 1, 32, 31}, {"MEZ", 4, 192, 191}, {"WUN", 3, 162, 161},
        {"QIW", 0, 102, 101}, {"JIZ", 0, 112, 111}, {"MEZ", 3, 2, 1},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<tavspe_worktype>();
        std::snprintf(w->cls, sizeof w->cls, "%s", c.cls);
        w->kind = c.kind;
        EXPECT_EQ(tavspe_dpdiagram_method(w.get(), 1), c.total) << c.cls << c.kind;
        EXPECT_EQ(tavspe_dpdiagram_method(w.get(), 0), c.statics) << c.cls << c.kind;
    }
}

// Pair counts beyond the record and texts without their zero are read only
// within the record.
TEST_F(TavspeResult, BadProductRecords)
{
    commands({"FNCNMB: 171", "QVLIST: 1000", "ALIST: 0.5", "OUTPUT: QV"});
    productrecordtype p = tavspeDamper();
    p.nparams = 101;
    EXPECT_EQ(calc(p), -1);
    p = tavspeDamper();
    std::memset(p.name, 'N', sizeof p.name);
    std::memset(p.code, 'C', sizeof p.code);
    std::memset(p.params[0].value, '6', sizeof p.params[0].value);
    EXPECT_EQ(calc(p), 0);
    const std::string text = finish();
    EXPECT_NE(text.find("Product: " + std::string(60, 'N') + "\tError: Flowdata not found!"), std::string::npos) << text;
}

// A product of an airflow device gets an entry without sound levels: the
// 2 to 10 m/s range of its connection and its minimum total pressures.
TEST_F(TavspeResult, DiagramEntryOfAnAirflowDevice)
{
    commands({"FNCNMB: 171", "QVLIST: 1000", "ALIST: 0.5", "OUTPUT: QV,QDGR"});
    ASSERT_EQ(calc(tavspeDamper()), 0);
    ASSERT_EQ(qdgr_count(), 1);
    const qdgr_entrytype* e = qdgr_entry(0);
    qpca_flowdatatype fd{};
    ASSERT_EQ(qpca_find_flowdata(qtd_gethandle(), "QEW", "QUM-600-300", "", "W=600|H=300", "", 0, 0, &fd), 0);
    const float area = fd.connarea;
    EXPECT_STREQ(e->name, "QUM-600-300");
    EXPECT_NEAR(e->qvlow, 2000.0f * area, 1e-3f);
    EXPECT_NEAR(e->qvhigh, 10000.0f * area, 1e-3f);
    const float low = e->dpt[0], high = e->dpt[2];
    EXPECT_GT(high, low);   // the pressure rises with the airflow
    EXPECT_EQ(tavspe_command("TR: 22"), 0);
    EXPECT_EQ(qdgr_count(), 0);
}

// With the default sound mode a diffuser's entry carries its sound-level
// airflows, but not under a 300 method: there it holds the 2 to 10 m/s
// range and its minimum total pressures, as an airflow device's does.
TEST_F(TavspeResult, DiagramEntryOfADiffuserPerMethod)
{
    const productrecordtype mij = tavspeProduct("MIJ", "MIJ/S-100-300(R4)", "Diffuser",
                                                {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}});
    struct Case {
        const char* method;
        bool sound;
    };
    for (const Case& c : {Case{"FNCNMB: 131", true}, Case{"FNCNMB: 331", false}}) {
        SCOPED_TRACE(c.method);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({c.method, "QVLIST: 30", "OUTPUT: QV,QDGR"});
        ASSERT_EQ(calc(mij), 0);
        ASSERT_EQ(qdgr_count(), 1);
        const qdgr_entrytype e = *qdgr_entry(0);   // packed: a copy
        const float lo = e.qvlow, hi = e.qvhigh, level1 = e.qvlevel[0], level2 = e.qvlevel[1];
        const float dlow = e.dpt[0], dhigh = e.dpt[2];
        ASSERT_GT(lo, 0.0f);
        if (c.sound) {
            EXPECT_GT(level1, lo);
            EXPECT_GT(level2, level1);
        } else {
            EXPECT_EQ(level1, 0.0f);
            EXPECT_EQ(level2, 0.0f);
            EXPECT_NEAR(hi / lo, 5.0f, 1e-4f);
            EXPECT_GT(dhigh, dlow);
        }
        finish();
    }
}

// The sound-level searches: a found row sounds at its level (the LpA of
// its own airflow and pressure lies within half a decibel); a level above
// the product's reach gives no row, unless the maximum flag takes the last
// trial.
TEST_F(TavspeResult, SoundLevelSearches)
{
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        bool row;
        float level;   // of a found row; 0: below the asked level
    };
    const std::vector<Case> cases = {
        {"airflow at an opening", {"ALIST: 0.5", "LPALIST: 30"}, true, 30.0f},
        {"opening at an airflow", {"QVLIST: 1000", "LPALIST: 60"}, true, 60.0f},
        {"out of reach", {"ALIST: 0.5", "LPALIST: 150"}, false, 0.0f},
        {"out of reach with the maximum flag", {"ALIST: 0.5", "MAXLPALIST: 150"}, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tavspe_init(nullptr, target_.c_str()), 0);
        commands({"FNCNMB: 171", "OUTPUT: QV,DPT,A,LPA"});
        for (const char* l : c.lines)
            ASSERT_EQ(tavspe_command(l), 0) << l;
        ASSERT_EQ(calc(tavspeDamper()), 0);
        const std::string text = finish();
        const std::vector<std::string> lines = tavspeSplit(text, '\n');
        if (!c.row) {
            EXPECT_NE(text.find("Error: Erroneous qv - dp data!"), std::string::npos) << text;
            continue;
        }
        ASSERT_GE(lines.size(), 9u) << text;
        const std::vector<std::string> cells = tavspeSplit(lines[7], '\t');
        ASSERT_GE(cells.size(), 4u) << text;
        const float qv = static_cast<float>(std::atof(cells[0].c_str()));
        const float dp = static_cast<float>(std::atof(cells[1].c_str()));
        const float lpa = static_cast<float>(std::atof(cells[3].c_str()));
        qpca_flowdatatype fd{};
        ASSERT_EQ(qpca_find_flowdata(qtd_gethandle(), "QEW", "QUM-600-300", "", "W=600|H=300", "", 0, 0, &fd), 0);
        float own = 0.0f, nr = 0.0f, nc = 0.0f;
        qpca_lwspectrumtype lw{};
        ASSERT_EQ(air_sound_of(&fd, qv, dp, &own, &nr, &nc, &lw), 0) << text;
        if (c.level > 0.0f) {
            EXPECT_FLOAT_EQ(lpa, c.level);
            EXPECT_NEAR(own, c.level, 0.6f);   // the cells are rounded
        } else {
            EXPECT_LT(lpa, 150.0f);
            EXPECT_NEAR(own, lpa, 0.6f);
        }
    }
}

// The row table holds 999 rows: further rows are dropped and the product
// gets one error line.
TEST_F(TavspeResult, RowTableBound)
{
    auto w = std::make_unique<tavspe_worktype>();
    std::snprintf(w->cls, sizeof w->cls, "QEW");
    std::snprintf(w->product.name, sizeof w->product.name, "P");
    tavspe_rowtype row{};
    for (int i = 0; i < TAVSPE_ROWS_MAX; ++i) {
        row.qv = static_cast<float>(i);
        ASSERT_EQ(tavspe_row_add(w.get(), &row), 0);
    }
    EXPECT_EQ(tavspe_row_add(w.get(), &row), -1);
    EXPECT_EQ(tavspe_row_add(w.get(), &row), -1);
    EXPECT_EQ(w->nrows, TAVSPE_ROWS_MAX);
    EXPECT_FLOAT_EQ(w->rows[TAVSPE_ROWS_MAX - 1].qv, 998.0f);
    EXPECT_EQ(finish(), "**\tClass: QEW\tProduct: P\tError: Too many result rows\t**\r\n");
}

} // namespace
