// Pages drawn by the method entry for sample designs: the design runs, the
// picture driver places the devices and draws each page into the host's
// device context; the page texts are read back from an enhanced metafile.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "air/air_flowbuf.h"
#include "capacity/dsg_design_values.h"
#include "db/qtd_database.h"
#include "dsg_sample_block.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwext/gwrandom.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "services/dsg_view_services.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "window_image.h"

namespace {

struct DriverCase {
    const char* name;
    int16_t method;
    const char* code;
    const char* params;
    float length, width;
    std::vector<std::wstring> texts;
};

class EngviewDriver : public engviewtest::DesignRoomTest {
protected:
    int16_t design(HDC dc, const DriverCase& c)
    {
        return designRoom(dc, c.method, c.code, c.params, c.length, c.width);
    }
    // The device symbols are read from the data folder, as a program without
    // web access does (the sample beam has its model there).
    static void readModelsFromDataFolder() { qa_set_offline(1); }
};

// The water and power rows come from the capacity's normal airflow case and
// hold together: 0.050 kg/s of water warmed by 0.76 K takes 159 W, and the
// total of 246 W air and 159 W water is 169 W per metre of the 2.4 m beam,
// 17 W/m2 of the 24 m2 office and 4 W/m2 of the 96 m2 hall. The beam's
// jets enter the office's occupied zone, which the velocity table shows.
// The beam hangs 0.1 m below the 2.7 m ceiling: its search-code flag word
// has bit 1 alone. With its AQ opening the beam is rated at its row's AQ
// position 5, where its nozzles carry 28 of the 34 l/s at 68 Pa.
TEST_F(EngviewDriver, SampleDesignsDrawTheirPages)
{
    const DriverCase cases[] = {
        {"beam in an office", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f,
         {L"JEN/A-125-2400", L"Cooling", L"Room: R1 Office", L"6.00 x 4.00 x 2.70 m", L"Unit sound pressure level:",
          L"34 dB(A)", L"Supply air flow:", L"34 dm\u00b3/s", L"6.0 m", L"4.0 m", L"vlim = 0.20 m/s",
          L"14.8 \u00b0C", L"0.050 kg/s", L"159 W", L"66 W/m", L"246 W", L"405 W", L"169 W/m, 17 W/m2",
          L"v3", L"~0.45 m/s", L"Installation height:", L"2.6 m"}},
        {"beam in a hall", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 12.0f, 8.0f,
         {L"12.00 x 8.00 x 2.70 m", L"12.0 m", L"8.0 m", L"169 W/m, 4 W/m2"}},
        {"beam with its accessory", 111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 6.0f, 4.0f,
         {L"JEN/A-125-2400+VOJ(5.0)", L"68 Pa", L"26 dB(A)"}},
        {"two-chamber beam", 111, "QOK/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f,
         {L"QOK A-125-2400", L"32 dm\u00b3/s+18 dm\u00b3/s", L"100 Pa / 100 Pa"}},
        {"beam in heating", 211, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f,
         {L"Heating", L"Room: R1 Office", L"34 dm\u00b3/s", L"36.3 \u00b0C", L"308 W", L"469 W"}},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(design(emf.dc(), c), 0);
        EXPECT_EQ(block_->picwidth, ENGVIEW_PAGE_WIDTH);
        for (const std::wstring& t : c.texts)
            EXPECT_NE(emf.find(t), nullptr) << std::string(t.begin(), t.end());
    }
}

// A nozzle beam heated by its element ("TC=E" in heating): the 1.2 m beam
// lies in the element's 0.5 to 1.5 m row of 250 W per element and one
// element, and the total heating power holds that power with the air's.
TEST_F(EngviewDriver, HeatingElementCountsInTheTotalPower)
{
    const DriverCase c = {"heating element", 289, "JOK-1200", "L=1200|TC=E", 6.0f, 4.0f, {}};
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), c), 0);
    const auto valueOf = [&emf](const wchar_t* label) {
        const engviewtest::EmfText* l = emf.find(label);
        if (!l)
            return -1.0;
        const int valueX = l->x < 750 ? 367 : 1092;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == l->y && t.x == valueX)
                return std::wcstod(t.text.c_str(), nullptr);
        return -1.0;
    };
    const double element = valueOf(L"Electrical power:");
    const double air = valueOf(L"Air power:");
    EXPECT_EQ(element, 250.0);
    EXPECT_GT(air, 0.0);
    EXPECT_NEAR(valueOf(L"Total heating power:"), element + air, 1.0);
}

// A layout kept from an earlier design (two beams in a row of the grid
// pattern, with its pattern, rows, columns and count) is taken as it stands
// and the page shows both devices; a pattern the category does not offer
// would be replaced by its first pattern with one device.
TEST_F(EngviewDriver, TwoBeamsOfAKeptLayout)
{
    const DriverCase hall = {"two beams", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 12.0f, 8.0f, {}};
    block_ = dsgtest::sampleBlock(hall.method, hall.code, hall.params);
    engviewtest::EmfRecorder emf;
    block_->room.rle = hall.length;
    block_->room.rwi = hall.width;
    block_->layout.status = 3;
    block_->layout.iln = 601;
    block_->layout.inr = 1;
    block_->layout.inc = 2;
    block_->layout.nsupply = 2;
    block_->dc[0] = emf.dc();
    ASSERT_EQ(ombr_entry(block_.get()), 0);
    const int16_t pattern = block_->layout.iln, count = block_->layout.nsupply;
    EXPECT_EQ(pattern, 601);
    EXPECT_EQ(count, 2);
    EXPECT_NE(emf.find(L"  (2 x "), nullptr);
}

// A passive beam takes its air from an accessory; with none chosen it has
// no air device whose values could fail, so its page is drawn after the
// room and its dimensions, with its water rows and no air values.
TEST_F(EngviewDriver, PassiveBeamWithoutAccessoryDrawsItsPage)
{
    const DriverCase passive = {"passive beam", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 6.0f, 4.0f,
                                {}};
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(design(emf.dc(), passive), 0);
    EXPECT_NE(emf.find(L"6.0 m"), nullptr);
    EXPECT_NE(emf.find(L"Unit sound pressure level:"), nullptr);
    EXPECT_NE(emf.find(L"Water flow:"), nullptr);
}

// The beam's search-code data give it the grid patterns, so the office gets
// its beam, drawn from its model lying under the ceiling, and the beam its
// jets and the velocity table, held against a picture.
DWORD engviewDriverFixedTicks()
{
    return 0;
}

TEST_F(EngviewDriver, BeamInAnOfficeIsPlacedAndDrawn)
{
    // The jets' dots come from a table entered by the tick count: start it
    // at a fixed place so the picture repeats.
    gwrandom_restart(engviewDriverFixedTicks);
    readModelsFromDataFolder();
    // The page as a user reads it, in the texts of the language.
    const engviewtest::SampleLanguage language;
    ASSERT_TRUE(language.opened());
    const DriverCase office = {"beam in an office", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f, {}};
    const engviewtest::PageCanvas canvas;
    ASSERT_EQ(design(canvas.dc(), office), 0);
    const tavtest::Image image = engviewtest::pageImage(canvas);
    // The jets' dashes above the occupied zone are drawn in the jet pens'
    // pure blue (the pens below it are paler); an empty room would differ
    // from the picture by too few pixels to fail on its own.
    long blue = 0;
    for (int y = 950; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            blue += r < 60 && g < 60 && b > 200;
        }
    gwrandom_restart(nullptr);
    EXPECT_GT(blue, 2000);
    tavtest::savePng(image, tavtest::binPath() + L"\\engview_driver_office.png");
    EXPECT_EQ(tavtest::compareWithGolden(image, L"design/engview/pictures/tests/data/engview_driver_office.png", 48,
                                         0.003),
              "");
}

// A flow-data search that finds nothing, as for a product whose flow data
// are missing from the technical database.
int16_t noFlowData(int16_t, const char*, const char*, const char*, const char*, const char*, int16_t, int16_t,
                   qpca_flowdatatype*)
{
    return -1;
}

// Designs the block as the method entry does, up to its pictures, and
// then draws them with the flow data gone: the pictures' result.
int16_t picturesWithoutFlowData(ombr_methoddatatype* block)
{
    if (dsg_tavqtd_open() < 0)
        return 1;
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    qa_varbuf_write_params(block, dsg_st.params, DSG_PARAMS_SIZE);
    dsg_entry_hooks.write_subparams(block->subparams, "", block->nsubparams, dsg_st.subparams, DSG_PARAMS_SIZE);
    dsg_block_set_dc_modes(block);
    char cls[DSG_CLASS_SIZE] = "";
    int16_t rc = dsg_method_decode(nullptr, block->method, block->layout.imp, block->productcode, cls,
                                   &dsg_st.opcase, &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode,
                                   &dsg_st.dispvariant);
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
    dsg_valuestype values;
    if (rc == 0)
        rc = dsg_design_prepare(block, cls, 1);
    if (rc == 0)
        rc = dsg_design_values_build(&values, block, dsg_st.opcase) == 0 ? int16_t(0) : int16_t(2);
    if (rc == 0) {
        air_flowdata_set_finder(noFlowData);
        air_flowdata_invalidate();
        rc = dsg_pictures(block, &values);
        air_flowdata_set_finder(nullptr);
        air_flowdata_invalidate();
    }
    dsg_state_release(&dsg_st);
    return rc;
}

// Without flow data the page values fail: a beam's picture ends there and
// the picture driver reports the airflow out of its range, while a
// diffuser's page is drawn with its pressures and unit level as "-".
TEST_F(EngviewDriver, MissingFlowDataEndsABeamPictureButNotADiffuserPicture)
{
    {
        engviewtest::EmfRecorder emf;
        block_ = dsgtest::sampleBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
        block_->dc[0] = emf.dc();
        EXPECT_EQ(picturesWithoutFlowData(block_.get()), -19999);
        EXPECT_EQ(emf.find(L"Supply air flow:"), nullptr);
    }
    engviewtest::EmfRecorder emf;
    block_ = dsgtest::sampleBlock(131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4");
    std::strcpy(block_->subproductcode, "NUK-125-600(R4)");
    const auto plenum = dsgtest::sampleBlock(131, "NUK-125-600(R4)", "D=125|W=600|J=R4");
    std::memcpy(block_->subparams, plenum->params, sizeof block_->subparams);
    block_->nsubparams = plenum->nparams;
    block_->dc[0] = emf.dc();
    EXPECT_EQ(picturesWithoutFlowData(block_.get()), 0);
    const auto valueOf = [&emf](const wchar_t* label) {
        const engviewtest::EmfText* l = emf.find(label);
        if (!l)
            return std::wstring(L"(no row)");
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == l->y && t.x == 1092)
                return t.text;
        return std::wstring(L"(no value)");
    };
    EXPECT_EQ(valueOf(L"Total pressure drop:"), L"-");
    EXPECT_EQ(valueOf(L"Unit sound pressure level:"), L"-");
    EXPECT_EQ(valueOf(L"Supply air flow:"), L"25 dm\u00b3/s");
}

} // namespace

// A beam heated by its electric element alone has no water side in heating:
// its water results are not available, while its element and air powers are
// shown. Its code gives no device length, so the per-length rows are "-" too.
TEST_F(EngviewDriver, HeatingElementBeamShowsNoWaterResults)
{
    const DriverCase c = {"heating element", 289, "JOK-1200", "L=1200|TC=E", 6.0f, 4.0f, {}};
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), c), 0);
    EXPECT_EQ(engviewtest::rowValue(emf, L"Electrical power:"), L"250 W");
    EXPECT_EQ(engviewtest::rowValue(emf, L"Inlet water temperature:"), L"(no row)");
    for (const wchar_t* label : {L"Outlet water temperature:", L"Water flow:", L"Water power:", L"Water pressure drop:"})
        EXPECT_EQ(engviewtest::rowValue(emf, label), L"-") << std::wstring(label).c_str();
    EXPECT_EQ(engviewtest::rowValue(emf, L"Water power:", 1), L"-");
    EXPECT_EQ(engviewtest::rowValue(emf, L"Air power:"), L"427 W");
    EXPECT_EQ(engviewtest::rowValue(emf, L"Total heating power:"), L"677 W");
    EXPECT_EQ(engviewtest::rowValue(emf, L"Total heating power:", 1), L"-, 28 W/m2");
}

// A beam without a coil has no water: its inlet and outlet water, water
// flow, water power (and per length) and water pressure drop are not
// available, while the air power of its computed capacity is shown and
// makes the whole total.
TEST_F(EngviewDriver, BeamWithoutACoilShowsNoWaterResults)
{
    const DriverCase c = {"no coil", 189, "JOK-1200", "L=1200|TC=N", 6.0f, 4.0f, {}};
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(design(emf.dc(), c), 0);
    for (const wchar_t* label : {L"Inlet water temperature:", L"Outlet water temperature:", L"Water flow:",
                                 L"Water power:", L"Water pressure drop:"})
        EXPECT_EQ(engviewtest::rowValue(emf, label), L"-") << std::wstring(label).c_str();
    EXPECT_EQ(engviewtest::rowValue(emf, L"Water power:", 1), L"-");
    const std::wstring air = engviewtest::rowValue(emf, L"Air power:");
    EXPECT_NE(air, L"-");
    EXPECT_NE(air.find(L" W"), std::wstring::npos) << std::string(air.begin(), air.end());
    EXPECT_EQ(engviewtest::rowValue(emf, L"Total cooling power:"), air);
}

// The picture driver asked for a beam with an electric heating element in
// changeover. The method numbers do not design one there, so the state is
// made as the entry makes it for heating, then set to changeover, with the
// heating water defaults a changeover beam gets (an element beam gets none,
// and without water the capacity fails). The capacity heats with the
// element only in heating; in changeover it rates the water coil, as for
// the same beam with a changeover coil designed by its changeover method.
// The page shows that: the inlet water in place of the element's power and
// the same water and power rows as the changeover coil's page.
TEST_F(EngviewDriver, ElementBeamInChangeoverShowsItsComputedWaterRows)
{
    const wchar_t* const computed[] = {L"Inlet water temperature:", L"Outlet water temperature:", L"Water flow:",
                                       L"Water power:", L"Water pressure drop:", L"Air power:",
                                       L"Total heating power:"};
    const DriverCase changeoverCoil = {"changeover coil", 489, "JOK-1200", "L=1200|TC=C", 6.0f, 4.0f, {}};
    engviewtest::EmfRecorder coilPage;
    ASSERT_EQ(design(coilPage.dc(), changeoverCoil), 0);
    std::vector<std::wstring> expected;
    for (const wchar_t* label : computed)
        expected.push_back(engviewtest::rowValue(coilPage, label));

    block_ = dsgtest::sampleBlock(289, "JOK-1200", "L=1200|TC=E");
    std::strcpy(block_->room.rcd, "R1");
    std::strcpy(block_->room.rnm, "Office");
    engviewtest::EmfRecorder emf;
    block_->dc[0] = emf.dc();
    ASSERT_GE(dsg_tavqtd_open(), 0);
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    qa_varbuf_write_params(block_.get(), dsg_st.params, DSG_PARAMS_SIZE);
    dsg_block_set_dc_modes(block_.get());
    char cls[DSG_CLASS_SIZE] = "";
    ASSERT_EQ(dsg_method_decode(nullptr, block_->method, block_->layout.imp, block_->productcode, cls, &dsg_st.opcase,
                                &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant),
              0);
    dsg_st.opcase = 2;
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
    ASSERT_EQ(dsg_design_prepare(block_.get(), cls, 1), 0);
    dsg_beam_heating_water_defaults(block_.get(), dsg_st.opcase);
    dsg_valuestype values;
    ASSERT_EQ(dsg_design_values_build(&values, block_.get(), dsg_st.opcase), 0);
    const float inlet = values.inlet;
    const int16_t rc = dsg_pictures(block_.get(), &values);
    dsg_state_release(&dsg_st);
    ASSERT_EQ(rc, 0);

    EXPECT_NE(emf.find(L"Heating changeover"), nullptr);
    EXPECT_EQ(engviewtest::rowValue(emf, L"Electrical power:"), L"(no row)");
    char inletText[ENGVIEW_NUMBER_TEXT_SIZE];
    unit_set_sz(inletText, ENGVIEW_UNIT_TEMPERATURE, inlet, 1);
    const std::wstring inletRow = engviewtest::rowValue(emf, L"Inlet water temperature:");
    EXPECT_EQ(std::string(inletRow.begin(), inletRow.end()), std::string(inletText));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(expected[i].substr(0, 1), L"-") << std::wstring(computed[i]).c_str();
        EXPECT_EQ(engviewtest::rowValue(emf, computed[i]), expected[i]) << std::wstring(computed[i]).c_str();
    }
    const double water = std::wcstod(engviewtest::rowValue(emf, L"Water power:").c_str(), nullptr);
    const double air = std::wcstod(engviewtest::rowValue(emf, L"Air power:").c_str(), nullptr);
    EXPECT_GT(water, 0.0);
    EXPECT_NEAR(std::wcstod(engviewtest::rowValue(emf, L"Total heating power:").c_str(), nullptr), water + air, 1.0);
}
