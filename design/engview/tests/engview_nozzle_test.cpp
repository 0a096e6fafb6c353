// The custom nozzle in the row recalculation (calculation mode 6) on the
// sample beam JEN, whose catalogue here offers a nozzle parameter: nozzle A
// of the sample and a wider nozzle C of a fixture record.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "beams/nozzle_table.h"
#include "catalogue_fixture.h"
#include "database/duv_database.h"
#include "database/tools/databuild.h"
#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "dsg_sample_block.h"
#include "engview/engview_field.h"
#include "engview/engview_recalc.h"
#include "engview/engview_rows.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace {

// The nozzle parameter S of JEN with the nozzles A and C.
const char kJenCatalogue[] = R"([C JEN]
1512 = "Nozzle beam"
2601 = {"S", "/", ""}, {"D", "-", ""}, {"L", "-", ""}
2501 = ":A;:C"
2502 = ":125"
2503 = ":2400"
[P S]
1503 = "/NS"
[P D]
1503 = "-NN"
[P L]
1503 = "-NN"
)";

// Nozzle C carries 2 l/s per sqrt(Pa) and metre where A carries 1.5: at the
// same airflow its chamber pressure is 0.25 / 0.444 of A's.
const char kNozzleC[] = R"([NEJ JEN/C-*]
3625 = {0.25, 0, 0}
)";

std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The sample technical tables with the nozzle C record, as the process's
// technical database.
bool openTechdataWithNozzleC(const tavtest::TempDir& dir, std::string* message)
{
    std::vector<std::wstring> tables;
    WIN32_FIND_DATAW found;
    const std::wstring folder = tavtest::sourcePath(L"data\\techdata");
    HANDLE h = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    do
        tables.push_back(folder + L"\\" + found.cFileName);
    while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(tables.begin(), tables.end());
    tables.push_back(dir.file(L"nozzle_c.txt"));
    const std::wstring ddq = tavtest::binPath() + L"\\data\\TAVQTD.DDQ";
    const std::wstring qtd = dir.file(L"NOZZLE.QTD");
    if (!tavtest::writeFileBytes(tables.back(), kNozzleC) || !qb_build_datafile(ddq, tables, qtd, *message))
        return false;
    return qtd_open_database(narrowText(ddq).c_str(), narrowText(qtd).c_str()) >= 0;
}

class EngViewNozzle : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        const std::string f = narrowText(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
        std::string message;
        ASSERT_TRUE(openTechdataWithNozzleC(dir_, &message)) << message;
        dc_ = CreateCompatibleDC(nullptr);
        bmp_ = CreateCompatibleBitmap(dc_, 150, 170);
        old_ = SelectObject(dc_, bmp_);
        nozzle_table_release(0);
    }
    void TearDown() override
    {
        engview_design_state_release();
        nozzle_table_release(0);
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
        duvtest::OwnCatalogue::TearDown();
    }
    // The sample JEN/A row designed by the method entry at 100 Pa, with its
    // design state built and its first mode set to the custom nozzle.
    std::unique_ptr<ombr_methoddatatype> customNozzleRow(dsg_valuestype* values)
    {
        auto block = dsgtest::sampleBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
        for (HDC& dc : block->dc)
            dc = dc_;
        block->picwidth = 150;
        block->picheight = 170;
        EXPECT_EQ(ombr_entry(block.get()), 0);
        block->room.status = 3;
        for (HDC& dc : block->dc)
            dc = nullptr;
        block->beamrows[0].bas = 6;
        engview_fd = {};
        EXPECT_EQ(engview_design_state(block.get(), 111, values), 0);
        values->mode1 = 6;
        return block;
    }
    tavtest::TempDir dir_;
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

std::string messageOf(const ombr_methoddatatype& row)
{
    return narrowText(row.result);
}

} // namespace

TEST_F(EngViewNozzle, PressureBetweenTwoNozzlesGivesACustomNozzle)
{
    ASSERT_TRUE(open(kJenCatalogue));
    dsg_valuestype v{};
    auto row = customNozzleRow(&v);
    dsg_devicetype& d = row->beamrows[0];
    const float airflow = d.bq1;
    // 70 Pa lies between A's 100 Pa and C's 56 Pa at the designed airflow.
    d.bd1 = 70.0f;
    EXPECT_EQ(engview_chamber_recalc(row.get(), &v, 0), 0);
    EXPECT_EQ(messageOf(*row), "");
    EXPECT_EQ(+d.cnbflag, 1);
    const std::string chosen(d.cnb);
    EXPECT_TRUE(chosen == "A" || chosen == "C") << chosen;
    EXPECT_STREQ(d.cni, "A-C");
    EXPECT_GT(+d.cnd, 0.0f);
    EXPECT_GT(+d.cnc, 0);
    EXPECT_NEAR(+d.bq1, airflow, 0.01f * airflow);
    EXPECT_TRUE(nozzle_custom_is_active(6));
}

TEST_F(EngViewNozzle, NoNozzleForThePressureGivesTheTablesMessage)
{
    struct Case {
        bool catalogue;
        float pressure;
        const char* message;
    } cases[] = {
        // Far above both nozzles' pressures: the pitch either nozzle would
        // need (about 30 mm x sqrt(600 / its pressure)) lies beyond its 60 mm.
        {true, 600.0f, "BQ1=Couldn't find custom nozzle with current parameters!"},
        // A batch run without the catalogue: the message, and no box.
        {false, 70.0f, "BQ1=Couldn't find nozzle parameter!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.catalogue) {
            ASSERT_TRUE(open(kJenCatalogue));
        }
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        dsg_valuestype v{};
        auto row = customNozzleRow(&v);
        row->beamrows[0].bd1 = c.pressure;
        EXPECT_EQ(engview_chamber_recalc(row.get(), &v, 0), -1);
        EXPECT_EQ(messageOf(*row), c.message);
        EXPECT_EQ(+row->beamrows[0].cnbflag, 0);
        for (const auto& s : harness.seen())
            ADD_FAILURE() << narrowText(s.text);
        engview_design_state_release();
        duv_close();
    }
}
