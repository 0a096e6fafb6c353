// The pages of a beam in boost mode, drawn by the method entry for designs
// of the sample series beam: one picture per position of its boost path,
// read back from enhanced metafiles; the write-back of its operating point;
// and the sound rows of a beam with one and with two devices.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/duv_database.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dsg_sample_block.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "engview_test_state.h"
#include "engview/engview_calc.h"
#include "engview/pictures/engview_page.h"
#include "gwarray.h"
#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwext/gwrandom.h"
#include "modal_ui_harness.h"
#include "room/qa_default_room.h"
#include "services/dsg_view_services.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

using BlockSetup = std::function<void(ombr_methoddatatype&)>;

DWORD boostFixedTicks()
{
    return 0;
}

std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

const char* const kQikCode = "QIK/A-2400";
const char* const kQikParams = "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N";

// A boost design kept from its dialog: 6 l/s of minimum airflow and the
// boost setting 40 %, the boost path's WUK damper at 50 + 40 / 2 = 70 %.
void keptMinimumAndWuk(ombr_methoddatatype& b)
{
    b.beamrows[0].bc2 = 6.0f;
    b.beamrows[0].bc4 = 70.0f;
}

class EngviewBoostPages : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        // Device symbols from the data folder, the jets' dots from a fixed
        // place of their table.
        qa_set_offline(1);
        gwrandom_restart(boostFixedTicks);
    }
    void TearDown() override
    {
        // A test that stopped on a failure leaves no catalogue open to the
        // tests after it.
        duv_close();
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    // Designs the series beam in the office with its three pictures
    // recorded; no message box may come up on the way.
    int16_t designBoost(int16_t method, const BlockSetup& setup = {})
    {
        pages_ = std::make_unique<engviewtest::EmfRecorder[]>(3);
        tavtest::ModalUiHarness ui;
        const int16_t rc = designRoom(pages_[0].dc(), method, kQikCode, kQikParams, 6.0f, 4.0f,
                                      [&](ombr_methoddatatype& b) {
                                          b.dc[1] = pages_[1].dc();
                                          b.dc[2] = pages_[2].dc();
                                          if (setup)
                                              setup(b);
                                      });
        for (const tavtest::ModalSeen& box : ui.seen())
            ADD_FAILURE() << narrowText(box.text);
        return rc;
    }
    // The value written right of a label on the label's row, or "" when the
    // label is not on the page.
    static std::wstring valueOf(engviewtest::EmfRecorder& page, const std::wstring& label)
    {
        const engviewtest::EmfText* l = page.find(label);
        if (!l)
            return L"";
        const int valueX = l->x < 750 ? 367 : 1092;
        for (const engviewtest::EmfText& t : page.texts())
            if (t.y == l->y && t.x == valueX)
                return t.text;
        return L"";
    }
    // The water power per metre: the left value on the row under "Water
    // power:", whose label is empty.
    static std::wstring perLengthOf(engviewtest::EmfRecorder& page)
    {
        const engviewtest::EmfText* power = page.find(L"Water power:");
        const engviewtest::EmfText* label = page.find(L"Room size:");
        const engviewtest::EmfText* room = page.find(L"Room:");
        if (!power || !label || !room)
            return L"";
        const int rowHeight = label->y - room->y;
        for (const engviewtest::EmfText& t : page.texts())
            if (t.y == power->y + rowHeight && t.x == 367)
                return t.text;
        return L"";
    }
    // The three pictures of the next design drawn.
    void recordPages()
    {
        pages_ = std::make_unique<engviewtest::EmfRecorder[]>(3);
        for (int i = 0; i < 3; ++i)
            block_->dc[i] = pages_[i].dc();
    }
    // The design dialog finds the product's parameters in the catalogue;
    // the fixture closes it.
    void openCatalogue()
    {
        const std::wstring folder = tavtest::binPath() + L"\\data\\";
        const std::string data(folder.begin(), folder.end());
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    }
    // "Find" and "Design cooling" as the program runs them: the product in
    // the user's default room (the built-in room of a fresh installation)
    // designed by its defaults without its dialog, its pictures recorded.
    void designFound(const char* code, const char* params)
    {
        block_ = dsgtest::sampleBlock(118, code, params);
        qa_builtin_room(&block_->room);
        block_->room.status = 1;
        recordPages();
        ASSERT_EQ(ombr_entry(block_.get()), 0) << "Design cooling";
    }
    // "Design data..." on the design, the script run in its dialog (which
    // ends it with OK), then the method pages drawn again.
    void acceptInDialog(dsgdlgtest::DialogDriver::Script script)
    {
        dsgdlgtest::DialogDriver driver;
        driver.then(std::move(script));
        engviewtest::EmfRecorder unused;
        for (HDC& dc : block_->dc)
            dc = nullptr;
        block_->dc[0] = unused.dc();
        block_->interactive = 1;
        // The entry answers 1 for a design accepted in its dialog.
        ASSERT_EQ(ombr_entry(block_.get()), 1) << "Design data...";
        ASSERT_EQ(driver.scriptsRun(), 1);
        block_->interactive = 0;
        recordPages();
        ASSERT_EQ(ombr_entry(block_.get()), 0) << "the method page after OK";
    }
    // The three pictures of the last design.
    std::unique_ptr<engviewtest::EmfRecorder[]> pages_;
};

// Digits of a value text up to its unit, as a number.
float numberOf(const std::wstring& text)
{
    return std::stof(text);
}

// A design made without its dialog has no minimum airflow and the boost
// path at its lowest setting, as its dialog would keep it. The pictures are the design values' positions Normal, Boost
// and Min, each page naming its own. The Normal page reads the flow data
// with the boost path at its lowest setting: the boost damper's table runs
// from 0 to 100 %, and a lowest setting of 0 gives the mean of the limits
// plus half the lowest, 50 %. The default design is one by the duct static
// pressure of 100 Pa: Normal shows the two parts of the damper's airflow
// at that pressure the design keeps, 20.6 l/s through the nozzles and
// 8.4 l/s through the boost path (29 l/s); Boost divides the same 29 l/s
// at its setting, the lowest, the two parts adding up to it. The air power is that of
// the airflow the position counts: the nozzles' 20.6 l/s at Normal and all
// 29 l/s at Boost, of 18 degC air into the 24 degC room:
// 0.0206 m3/s x 1.2 kg/m3 x 1.006 kJ/kgK x 6 K = 150 W, and 212 W.
// The Min page has no operating point: its values are "-", its air power
// among them, and the design still draws all three pictures.
TEST_F(EngviewBoostPages, DesignWithoutAMinimumAirflowDrawsItsThreePositions)
{
    ASSERT_EQ(designBoost(118), 0);
    const struct Page {
        const wchar_t* name;
        float airflow;
        const wchar_t* chamberLabel;
        const wchar_t* minWuk;
        const wchar_t* airPower;
    } pages[3] = {
        {L"Normal", 29.0f, L"Chamber 1 pressure", L"Min=0.0 / WUK=50.0", L"150 W"},
        {L"Boost", 29.0f, L"Chamber 1 / Chamber 2", L"Min=0.0 / WUK=50.0", L"212 W"},
        {L"Min", 0.0f, L"Chamber 1 pressure", L"Min=0.0 / WUK=0.0", L"-"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engviewtest::EmfRecorder& emf = pages_[i];
        const engviewtest::EmfText* name = emf.find(pages[i].name);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x, 35);
        EXPECT_EQ(name->y, 30); // the header's first row, left
        EXPECT_NE(emf.find(L"Cooling"), nullptr);
        EXPECT_EQ(emf.find(L"Chamber pressure drop:"), nullptr);
        EXPECT_EQ(emf.find(L"Damper:"), nullptr);
        EXPECT_EQ(valueOf(emf, L"Min flow / WUK opening:"), pages[i].minWuk);
        EXPECT_EQ(valueOf(emf, L"Air power:"), pages[i].airPower);
        const std::wstring airflow = valueOf(emf, L"Supply air flow:");
        const std::wstring chamber = valueOf(emf, pages[i].chamberLabel);
        if (pages[i].airflow == 0.0f) {
            EXPECT_EQ(airflow, L"-");
            EXPECT_EQ(chamber, L"-");
            EXPECT_EQ(valueOf(emf, L"Static / WUK pressure:"), L"-");
            EXPECT_EQ(valueOf(emf, L"Total pressure drop:"), L"-");
            EXPECT_EQ(valueOf(emf, L"Unit sound pressure level:"), L"-");
            EXPECT_EQ(valueOf(emf, L"Total sound pressure level:"), L"-");
            continue;
        }
        const size_t plus = airflow.find(L"+");
        ASSERT_NE(plus, std::wstring::npos) << narrowText(airflow);
        EXPECT_NEAR(numberOf(airflow) + numberOf(airflow.substr(plus + 1)), pages[i].airflow, 1.0f);
        EXPECT_NE(valueOf(emf, L"Total pressure drop:"), L"-");
        EXPECT_NE(valueOf(emf, L"Total sound pressure level:"), L"");
        // Boost shows the normal chamber and the boost chamber.
        EXPECT_EQ(chamber.find(L" / ") != std::wstring::npos, i == 1) << narrowText(chamber);
    }
}

// The design kept with its minimum airflow of 6 l/s and the WUK damper at
// 70 % gives the Min page its operating point and the Boost page the WUK
// setting. Both chambers are fed through the same nozzles, so their
// pressures go with the square of the airflow: the Normal page's chamber
// at 21 l/s (20.6 l/s designed) shows 43 Pa, so the minimum's 6 l/s has
// 43 x (6 / 20.6)^2 = 3.6 Pa, shown as 4 Pa.
TEST_F(EngviewBoostPages, KeptMinimumAirflowAndWukSettingFillTheMinAndBoostPages)
{
    ASSERT_EQ(designBoost(118, keptMinimumAndWuk), 0);
    EXPECT_EQ(valueOf(pages_[0], L"Min flow / WUK opening:"), L"Min=6.0 / WUK=50.0");
    EXPECT_EQ(valueOf(pages_[1], L"Min flow / WUK opening:"), L"Min=6.0 / WUK=70.0");
    EXPECT_EQ(valueOf(pages_[2], L"Min flow / WUK opening:"), L"Min=6.0 / WUK=0.0");
    EXPECT_EQ(valueOf(pages_[0], L"Chamber 1 pressure"), L"43 Pa");
    EXPECT_EQ(valueOf(pages_[2], L"Chamber 1 pressure"), L"4 Pa");
    const std::wstring airflow = valueOf(pages_[2], L"Supply air flow:");
    const size_t plus = airflow.find(L"+");
    const float total = plus == std::wstring::npos ? numberOf(airflow)
                                                   : numberOf(airflow) + numberOf(airflow.substr(plus + 1));
    EXPECT_NEAR(total, 6.0f, 1.0f) << narrowText(airflow);
    EXPECT_NE(valueOf(pages_[2], L"Total pressure drop:"), L"-");
    EXPECT_NE(valueOf(pages_[2], L"Total sound pressure level:"), L"");
}

// The water rows of the Min page go with its air rows. Without a minimum
// airflow the page has no operating point and so no capacity: the design's
// inlet water stays, as its supply air does, and the outlet water, the
// water flow, the water power with its value per metre and the pressure
// drop are "-". With the kept minimum of 6 l/s they are those of the
// minimum's capacity: the water keeps the normal flow of the design (and
// so its pressure drop), the coil rated at the minimum's 6 l/s gives less
// than at the normal airflow, and the water carries it: 0.028 kg/s warmed
// by the outlet less the 14.5 degC inlet, at 4.19 kJ/(kg K), within the
// rounding shown.
TEST_F(EngviewBoostPages, MinPageWaterRowsFollowItsAirRows)
{
    const wchar_t* const results[] = {L"Outlet water temperature:", L"Water flow:", L"Water power:",
                                      L"Water pressure drop:"};
    const struct Case {
        const char* name;
        BlockSetup setup;
        bool shown;
    } cases[] = {{"no minimum airflow", BlockSetup(), false}, {"kept minimum airflow", keptMinimumAndWuk, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(designBoost(118, c.setup), 0);
        engviewtest::EmfRecorder& normal = pages_[0];
        engviewtest::EmfRecorder& min = pages_[2];
        ASSERT_NE(min.find(L"Min"), nullptr);
        EXPECT_EQ(valueOf(min, L"Supply air flow:") == L"-", !c.shown);
        EXPECT_EQ(valueOf(min, L"Inlet water temperature:"), valueOf(normal, L"Inlet water temperature:"));
        EXPECT_NE(valueOf(min, L"Inlet water temperature:"), L"-");
        for (const wchar_t* label : results) {
            const std::wstring value = valueOf(min, label);
            EXPECT_EQ(value == L"-", !c.shown) << narrowText(label) << ": " << narrowText(value);
            EXPECT_NE(value, L"") << narrowText(label);
            EXPECT_NE(valueOf(normal, label), L"-") << narrowText(label);
        }
        EXPECT_EQ(perLengthOf(min) == L"-", !c.shown) << narrowText(perLengthOf(min));
        EXPECT_EQ(valueOf(min, L"Air power:") == L"-", !c.shown);
        EXPECT_EQ(valueOf(min, L"Total cooling power:") == L"-", !c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(valueOf(min, L"Water flow:"), valueOf(normal, L"Water flow:"));
        EXPECT_EQ(valueOf(min, L"Water pressure drop:"), valueOf(normal, L"Water pressure drop:"));
        EXPECT_EQ(valueOf(min, L"Inlet water temperature:"), L"14.5 \u00b0C");
        EXPECT_EQ(valueOf(min, L"Water flow:"), L"0.028 kg/s");
        const double power = numberOf(valueOf(min, L"Water power:"));
        EXPECT_LT(power, numberOf(valueOf(normal, L"Water power:")));
        const double rise = numberOf(valueOf(min, L"Outlet water temperature:")) - 14.5;
        EXPECT_NEAR(power, 0.028 * 4190.0 * rise, 0.028 * 4190.0 * 0.05 + 0.5 * rise * 4190.0 * 0.001 + 0.5);
    }
}

// A number at the start of a page's or a dialog's text.
double boostShownNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? std::nan("") : value;
}

// The second number of a page's airflow "a+b" (the boost path's part), or
// NaN without one.
double boostSecondPart(const std::wstring& text)
{
    const size_t plus = text.find(L'+');
    return plus == std::wstring::npos ? std::nan("") : boostShownNumber(text.substr(plus + 1));
}

// The duct static pressure of a page's row "pst=a pwuk=b": the number after
// the first "=" right of the label, or NaN.
double boostStaticPressure(engviewtest::EmfRecorder& page)
{
    const engviewtest::EmfText* label = page.find(L"Static / WUK pressure:");
    const engviewtest::EmfText* first = nullptr;
    if (label)
        for (const engviewtest::EmfText& t : page.texts())
            if (t.y == label->y && t.x > label->x && t.text.rfind(L"=", 0) == 0 && (!first || t.x < first->x))
                first = &t;
    return first ? boostShownNumber(first->text.substr(1)) : std::nan("");
}

// "Find" and "Design cooling" as the program runs them: the series beam in
// the user's default room (the built-in room of a fresh installation)
// designed by its defaults without its dialog, then "Design data..." on
// the row so designed. The page of the design, before the dialog and after
// its OK, shows the dialog's design on the Normal position it opens in: the
// nozzles' and the boost path's airflows (the row's airflow and second
// airflow, both at the duct static pressure), that static pressure, the
// powers, the water flow and its pressure drop, the minimum airflow; also
// after the min and Aq openings were changed in the dialog.
TEST_F(EngviewBoostPages, NormalPageShowsTheDesignOfItsDialog)
{
    // The product as "Find" gives it (the shortest beam) and the sample beam.
    const struct Case {
        const char* name;
        const char* code;
        const char* params;
        const wchar_t* minOpening;
        const wchar_t* aqOpening;
    } cases[] = {{"as found", "QIK/A-1800", "S=A|L=1800|P=A|D=600|LD=L2N|BO=N", nullptr, nullptr},
                 {"nothing changed", kQikCode, kQikParams, nullptr, nullptr},
                 {"openings changed", kQikCode, kQikParams, L"0.5", L"0.3"}};
    // The dialog's air 156 and water 157 power, water mass flow 105 (all
    // devices) and water pressure drop 166, the rows of the page that show
    // them and the step of their last digit.
    const struct Shown {
        int field;
        const wchar_t* label;
        double step;
    } shown[] = {{156, L"Air power:", 1.0},
                 {157, L"Water power:", 1.0},
                 {105, L"Water flow:", 0.001},
                 {166, L"Water pressure drop:", 0.1}};
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(designFound(c.code, c.params));
        const std::wstring designedAirflow = valueOf(pages_[0], L"Supply air flow:");
        const double designedStatic = boostStaticPressure(pages_[0]);
        std::vector<std::wstring> dialog, opened;
        std::wstring minimum, normal, boost, pressure;
        ASSERT_NO_FATAL_FAILURE(acceptInDialog([&](dsgdlgtest::DialogDriver& d) {
            for (int field : {101, 171, 178})
                opened.push_back(d.text(field));
            if (c.minOpening) {
                d.set(177, c.minOpening);
                d.set(176, c.aqOpening);
            }
            d.click(203);
            EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << narrowText(d.status()) << " " << narrowText(d.text(151));
            for (const Shown& row : shown)
                dialog.push_back(d.text(row.field));
            minimum = d.text(123);
            normal = d.text(101);
            boost = d.text(171);
            pressure = d.text(178);
            d.ok();
        }));
        engviewtest::EmfRecorder& page = pages_[0];
        ASSERT_NE(page.find(L"Normal"), nullptr);
        // The page as "Design cooling" drew it, against the dialog as it
        // opened on that design.
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_NEAR(boostShownNumber(designedAirflow), boostShownNumber(opened[0]), 1.0)
            << "designed " << narrowText(designedAirflow) << ", dialog's normal " << narrowText(opened[0]);
        EXPECT_NEAR(boostSecondPart(designedAirflow), boostShownNumber(opened[1]), 1.0)
            << "designed " << narrowText(designedAirflow) << ", dialog's boost " << narrowText(opened[1]);
        EXPECT_NEAR(designedStatic, boostShownNumber(opened[2]), 1.0) << "dialog's " << narrowText(opened[2]);
        const std::wstring airflow = valueOf(page, L"Supply air flow:");
        EXPECT_NEAR(boostShownNumber(airflow), boostShownNumber(normal), 1.0)
            << "page " << narrowText(airflow) << ", dialog's normal " << narrowText(normal);
        EXPECT_NEAR(boostSecondPart(airflow), boostShownNumber(boost), 1.0)
            << "page " << narrowText(airflow) << ", dialog's boost " << narrowText(boost);
        EXPECT_NEAR(boostStaticPressure(page), boostShownNumber(pressure), 1.0) << "dialog's " << narrowText(pressure);
        for (size_t i = 0; i < std::size(shown); ++i) {
            const std::wstring value = valueOf(page, shown[i].label);
            const double a = boostShownNumber(value), b = boostShownNumber(dialog[i]);
            EXPECT_NEAR(a, b, 0.01 * std::fabs(b) + shown[i].step)
                << narrowText(shown[i].label) << " page " << narrowText(value) << ", dialog " << narrowText(dialog[i]);
        }
        const std::wstring minWuk = valueOf(page, L"Min flow / WUK opening:");
        ASSERT_EQ(minWuk.rfind(L"Min=", 0), 0u) << narrowText(minWuk);
        // The dialog shows the minimum airflow in whole l/s, the page with
        // one decimal.
        EXPECT_NEAR(boostShownNumber(minWuk.substr(4)), boostShownNumber(minimum), 0.55)
            << narrowText(minWuk) << ", dialog " << narrowText(minimum);
    }
    duv_close();
}

// The dialog's position tab set to Min (0), Normal (1) or Boost (2).
void selectPosition(const dsgdlgtest::DialogDriver& d, int index)
{
    HWND tab = GetDlgItem(d.dlg(), 324);
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tab, 324u, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(d.dlg(), WM_NOTIFY, 324u, reinterpret_cast<LPARAM>(&header));
}

// A design made without its dialog never set its boost setting. Its dialog
// opens on the lowest boost setting and keeps it on OK, and so does the
// design: the Boost page drawn before the dialog is the one drawn after
// "Design data..." and OK without a change, row by row, with the WUK
// opening of the lowest setting (the boost damper's table runs from 0 to
// 100 %: the mean of the limits plus half the lowest, 50 %). It shows what
// the dialog shows on its Boost position: the airflow of the position
// (the page's nozzles' and boost path's parts added up, each rounded), the
// two chamber pressures, the unit's sound and the air power.
TEST_F(EngviewBoostPages, BoostPageShowsTheDesignOfItsDialog)
{
    const struct Case {
        const char* name;
        const char* code;
        const char* params;
    } cases[] = {{"as found", "QIK/A-1800", "S=A|L=1800|P=A|D=600|LD=L2N|BO=N"},
                 {"sample beam", kQikCode, kQikParams}};
    const wchar_t* const rows[] = {L"Supply air flow:",        L"Total pressure drop:",       L"Chamber 1 / Chamber 2",
                                   L"Min flow / WUK opening:", L"Unit sound pressure level:", L"Total sound pressure level:",
                                   L"Air power:"};
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(designFound(c.code, c.params));
        ASSERT_NE(pages_[1].find(L"Boost"), nullptr);
        std::vector<std::wstring> designed;
        for (const wchar_t* row : rows)
            designed.push_back(valueOf(pages_[1], row));
        const double designedStatic = boostStaticPressure(pages_[1]);
        // The dialog's Boost position: airflow 151, chamber pressures 179
        // and 180, sound 165 and air power 156; then Normal again, as it
        // opened.
        std::vector<std::wstring> dialog;
        ASSERT_NO_FATAL_FAILURE(acceptInDialog([&](dsgdlgtest::DialogDriver& d) {
            selectPosition(d, 2);
            for (int field : {151, 179, 180, 165, 156})
                dialog.push_back(d.text(field));
            selectPosition(d, 1);
            d.ok();
        }));
        engviewtest::EmfRecorder& page = pages_[1];
        ASSERT_NE(page.find(L"Boost"), nullptr);
        for (size_t i = 0; i < std::size(rows); ++i) {
            EXPECT_NE(designed[i], L"") << narrowText(rows[i]);
            EXPECT_EQ(designed[i], valueOf(page, rows[i])) << narrowText(rows[i]);
        }
        EXPECT_EQ(designedStatic, boostStaticPressure(page));
        const std::wstring& wuk = designed[3];
        EXPECT_EQ(wuk.substr(wuk.find(L" / ")), L" / WUK=50.0") << narrowText(wuk);
        ASSERT_EQ(dialog.size(), 5u);
        const std::wstring& airflow = designed[0];
        EXPECT_NEAR(boostShownNumber(airflow) + boostSecondPart(airflow), boostShownNumber(dialog[0]), 1.0)
            << "page " << narrowText(airflow) << ", dialog's " << narrowText(dialog[0]);
        const std::wstring& chambers = designed[2];
        const size_t slash = chambers.find(L" / ");
        ASSERT_NE(slash, std::wstring::npos) << narrowText(chambers);
        EXPECT_NEAR(boostShownNumber(chambers), boostShownNumber(dialog[1]), 1.0) << narrowText(chambers);
        EXPECT_NEAR(boostShownNumber(chambers.substr(slash + 3)), boostShownNumber(dialog[2]), 1.0)
            << narrowText(chambers);
        EXPECT_NEAR(boostShownNumber(designed[4]), boostShownNumber(dialog[3]), 1.0) << narrowText(designed[4]);
        EXPECT_NEAR(boostShownNumber(designed[6]), boostShownNumber(dialog[4]), 1.0) << narrowText(designed[6]);
    }
    duv_close();
}

// A series beam's page has one row more than another beam's: three
// pressure rows (static and WUK, total, the position's chamber) where the
// others have two, and the WUK opening in the damper's row. Its frame holds
// 21 + 1 (one beam) + 1 rows, 23, on each of the three pages, and keeps
// under "vlim =" the same room as the page of the JEN beam in the same
// office, whose frame is 22 rows. The pictures start under the header
// bands, at 1000 and 960.
TEST_F(EngviewBoostPages, FrameHoldsTheRowsOfEachPosition)
{
    engviewtest::EmfRecorder office;
    ASSERT_EQ(designRoom(office.dc(), 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f), 0);
    const engviewtest::EmfText* officeVlim = office.find(L"vlim = ");
    ASSERT_NE(officeVlim, nullptr);
    const int officeFrame = office.lowestLineAbove(960);
    EXPECT_EQ(officeFrame, 25 + 22 * 40);

    ASSERT_EQ(designBoost(118, keptMinimumAndWuk), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engviewtest::EmfRecorder& emf = pages_[i];
        const engviewtest::EmfText* vlim = emf.find(L"vlim = ");
        ASSERT_NE(vlim, nullptr);
        const int frame = emf.lowestLineAbove(1000);
        EXPECT_EQ(frame, 25 + 23 * 40);
        EXPECT_EQ(frame - vlim->y, officeFrame - officeVlim->y);
    }
}

TEST_F(EngviewBoostPages, BoostPagePicture)
{
    const engviewtest::PageCanvas canvas[3];
    ASSERT_EQ(designRoom(canvas[0].dc(), 118, kQikCode, kQikParams, 6.0f, 4.0f,
                         [&](ombr_methoddatatype& b) {
                             b.dc[1] = canvas[1].dc();
                             b.dc[2] = canvas[2].dc();
                             keptMinimumAndWuk(b);
                         }),
              0);
    const tavtest::Image image = engviewtest::pageImage(canvas[1]);
    tavtest::savePng(image, tavtest::binPath() + L"\\engview_driver_qik_boost.png");
    EXPECT_EQ(tavtest::compareWithGolden(image, L"design/engview/pictures/tests/data/engview_driver_qik_boost.png", 48,
                                         0.003),
              "");
}

// The sample series beam designed in its dialog by the duct static pressure
// of 80 Pa, with the minimum opening at 30 and the boost setting at 40, for
// 16.5 degC air and 15/16 degC water, two in a row. Each position of the
// dialog, its method page and its row in the engineer view (the row as the
// engine checks it) show the same total pressure drop and name the same
// chamber for the same pressure; and the coil gives more, the more primary
// air the position blows: Min below Normal, Normal not above Boost.
TEST_F(EngviewBoostPages, DialogPageAndEngineerViewAgreeOnEachPosition)
{
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    ASSERT_NO_FATAL_FAILURE(designFound(kQikCode, kQikParams));
    struct Shown {
        std::wstring drop, chamber1, chamber2, water;
    } dialog[3];
    ASSERT_NO_FATAL_FAILURE(acceptInDialog([&](dsgdlgtest::DialogDriver& d) {
        d.click(121);
        for (const auto& field : {std::make_pair(178, L"80"), std::make_pair(177, L"30.0"),
                                  std::make_pair(176, L"40.0"), std::make_pair(102, L"16.5"),
                                  std::make_pair(103, L"15.0"), std::make_pair(107, L"16.0")})
            d.set(field.first, field.second);
        d.select(174, 1);
        d.click(203);
        for (int position : {0, 1, 2}) {
            selectPosition(d, position);
            dialog[position] = {d.text(189), d.text(179), d.text(180), d.text(157)};
        }
        selectPosition(d, 1);
        d.ok();
    }));
    EXPECT_EQ(dialog[1].chamber2, L"-");
    EXPECT_NE(dialog[2].chamber2, L"-");
    // The engine's check of the row: its normal, boost and minimum lines.
    auto row = std::make_unique<ombr_methoddatatype>(*block_);
    for (HDC& dc : row->dc)
        dc = nullptr;
    row->room.status = 3;
    gwarray rows, messages;
    gwarray_init(&rows, sizeof *row);
    gwptrarray_init(&messages);
    ASSERT_EQ(gwarray_append(&rows, row.get()), 0);
    ASSERT_EQ(engview_calc(nullptr, &rows, "CHECK", L"", 0, &messages), 0);
    EXPECT_EQ(messages.count, 0);
    gwarray_get(&rows, 0, row.get());
    gwarray_release(&rows);
    gwszarray_release(&messages);
    const dsg_devicetype& d = row->beamrows[0];
    const float drop[3] = {d.bc3, d.bd2, d.be2};
    const float water[3] = {d.b4p, d.bp2, d.b3p};
    // The pages are drawn Normal, Boost, Min.
    engviewtest::EmfRecorder* pages[3] = {&pages_[2], &pages_[0], &pages_[1]};
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        EXPECT_NEAR(numberOf(dialog[position].drop), drop[position], 0.5) << "the engineer view's dPtot";
        EXPECT_EQ(valueOf(*pages[position], L"Total pressure drop:"), dialog[position].drop + L" Pa");
        EXPECT_EQ(valueOf(*pages[position], L"Chamber 1 pressure"), dialog[position].chamber1 + L" Pa");
    }
    EXPECT_EQ(valueOf(*pages[2], L"Chamber 1 / Chamber 2"),
              dialog[2].chamber1 + L" Pa / " + dialog[2].chamber2 + L" Pa");
    for (int position : {0, 1, 2})
        EXPECT_NEAR(numberOf(dialog[position].water), water[position], 0.5) << position;
    EXPECT_LT(water[0], water[1]);
    EXPECT_LE(water[1], water[2]);
}

// The header band of a beam page has one row more in boost mode, where the
// position is named above the case: (23 + 2) x 40 = 1000 in cooling and
// (20 + 2) x 40 = 880 in heating and heating changeover, against 960 and
// 840 outside boost mode. The drawing of the room starts under it and
// takes the rest of the 1700 high page.
using EngviewBoostHeader = engviewtest::DesignStateTest;

TEST_F(EngviewBoostHeader, BeamHeaderHeightByClassCaseAndBoostMode)
{
    const struct Case {
        int16_t kind, opcase, boost;
        int height;
    } cases[] = {
        {DSG_KIND_BEAM, 0, 0, 960},           {DSG_KIND_BEAM, 0, 1, 1000},          {DSG_KIND_BEAM, 1, 0, 840},
        {DSG_KIND_BEAM, 1, 1, 880},           {DSG_KIND_BEAM, 2, 1, 880},           {DSG_KIND_DIFFUSER_COIL, 0, 1, 1000},
        {DSG_KIND_DIFFUSER_COIL, 1, 1, 880},  {DSG_KIND_DIFFUSER_COIL, 2, 0, 840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.kind << " case " << c.opcase << " boost " << c.boost);
        dsg_st.kind = c.kind;
        dsg_st.opcase = c.opcase;
        dsg_st.zunt_series = c.boost;
        EXPECT_EQ(engview_header_height(), c.height);
        qd_handle_type* qd = engview_qd_create(nullptr);
        ASSERT_NE(qd, nullptr);
        EXPECT_EQ(qd->viewport[0], 0);
        EXPECT_EQ(qd->viewport[1], c.height);
        EXPECT_EQ(qd->viewport[2], 1500);
        EXPECT_EQ(qd->viewport[3], 1700 - c.height);
        qd_release(qd);
    }
}

// The operating point the boost design leaves in the block, byte by byte
// at the record's offsets: the airflow per device with its flag (37, 39),
// the total pressure of the case's normal position with its flag (49, 51),
// the damper position with the row's flag when the row has one (55, 57), the AQ position (61),
// the row's "$C" flag (65) and the supply kind (67), beside the product
// code (0) and its family (31). One beam of 20.6 l/s is written as
// floor(20.6 + 0.5) = 21 l/s.
template <typename T>
T at(const dsg_operatingpointtype& op, size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&op) + offset, sizeof value);
    return value;
}

TEST_F(EngviewBoostPages, BoostDesignWritesItsOperatingPoint)
{
    const struct Case {
        const char* name;
        int16_t method;
        bool heating;
        float bap;
        int16_t bapflag;
        float damper;
        int16_t damperflag;
    } cases[] = {
        {"cooling, no damper position", 118, false, -999.0f, 3, 0.0f, 0},
        {"heating with a damper position", 218, true, 35.0f, 3, 35.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(designBoost(c.method,
                              [&c](ombr_methoddatatype& b) {
                                  b.beamrows[0].bap = c.bap;
                                  b.beamrows[0].bapflag = c.bapflag;
                              }),
                  0);
        EXPECT_NE(pages_[0].find(c.heating ? L"Heating" : L"Cooling"), nullptr);
        const dsg_devicetype& row = block_->beamrows[block_->modulerow];
        const dsg_operatingpointtype& op = block_->operatingpoint;
        const float airflow = c.heating ? row.bq5 : row.bq1;
        EXPECT_STREQ(reinterpret_cast<const char*>(&op), "QIK/A-2400");
        EXPECT_STREQ(reinterpret_cast<const char*>(&op) + 31, "NEJ");
        EXPECT_EQ(at<int16_t>(op, 37), 1);
        EXPECT_EQ(at<float>(op, 39), std::floor(airflow + 0.5f));
        EXPECT_EQ(at<int16_t>(op, 49), 1);
        EXPECT_EQ(at<float>(op, 51), c.heating ? row.be6 : row.be2);
        EXPECT_GT(at<float>(op, 51), 0.0f);
        EXPECT_EQ(at<int16_t>(op, 55), c.damperflag);
        EXPECT_EQ(at<float>(op, 57), c.damper);
        EXPECT_EQ(at<float>(op, 61), c.heating ? row.ba5 : row.ba1);
        EXPECT_EQ(at<int16_t>(op, 65), row.bub);
        EXPECT_EQ(at<int16_t>(op, 67), 0);
    }
}

// The sound rows of a cooling beam by its number of devices, designed as
// the sample beam in the office and, two of them in a kept layout of one
// row and two columns, in the 12 x 8 m hall. One beam has the unit level
// row (NR/NC in US units), two have none, and their water and power rows
// give the total with the share of each: 2 x 0.050 kg/s = 0.100 kg/s
// (0.05 kg/s is 0.050 l/s or 0.79 gpm, 1.59 gpm for two), 2 x 159 W of
// water power, 2 x 246 W of air power and 2 x 405 W in total, 810 W over
// 2 x 2.4 m of beam 169 W/m and over the 96 m2 hall 8 W/m2. The supply
// airflow is written as the count times the airflow of one beam. The side
// names follow the layout pattern 601: "left" and "right" for one column,
// "side" and "middle" for two.
TEST_F(EngviewBoostPages, CoolingBeamSoundRowsByDeviceCount)
{
    const engviewtest::SampleLanguage language;
    ASSERT_TRUE(language.opened());
    const auto twoBeams = [](ombr_methoddatatype& b) {
        b.layout.status = 3;
        b.layout.iln = 601;
        b.layout.inr = 1;
        b.layout.inc = 2;
        b.layout.nsupply = 2;
    };
    const struct Case {
        const char* name;
        const char* units;
        bool two;
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        std::vector<std::wstring> absent;
    } cases[] = {
        {"one beam",
         "SI",
         false,
         {{L"Unit sound pressure level:", L"34 dB(A) 10m2sab"},
          {L"Supply air flow:", L"34 dm\u00b3/s"},
          {L"Water flow:", L"0.050 kg/s"},
          {L"Induct:", L"left=off, right=off"}},
         {L"NR/NC:", L"  (2 x "}},
        {"one beam in US units", "US", false, {{L"NR/NC:", L"23/21"}, {L"Water flow:", L"0.79 gpm"}},
         {L"Unit sound pressure level:", L"  (2 x "}},
        {"two beams",
         "SI",
         true,
         {{L"Supply air flow:", L" 2 x 34 dm\u00b3/s"},
          {L"Water flow:", L"0.100 kg/s  (2 x 0.050 kg/s)"},
          {L"Water power:", L"318 W  (2 x 159 W)"},
          {L"Air power:", L"492 W"},
          {L"Total cooling power:", L"810 W"},
          {L"Induct:", L"side=off, middle=off"}},
         {L"Unit sound pressure level:", L"NR/NC:"}},
        {"two beams in US units", "US", true, {{L"Water flow:", L"1.59 gpm  (2 x 0.79 gpm)"}},
         {L"Unit sound pressure level:", L"NR/NC:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit_set_system(c.units);
        engviewtest::EmfRecorder emf;
        const int16_t rc = designRoom(emf.dc(), 111, "JEN/A-125-2400", "S=A|D=125|L=2400", c.two ? 12.0f : 6.0f,
                                      c.two ? 8.0f : 4.0f, c.two ? BlockSetup(twoBeams) : BlockSetup());
        ASSERT_EQ(rc, 0);
        for (const auto& row : c.rows)
            EXPECT_EQ(valueOf(emf, row.first), row.second) << narrowText(row.first);
        if (c.two && std::strcmp(c.units, "SI") == 0) {
            EXPECT_NE(emf.find(L"169 W/m, 8 W/m2"), nullptr);
        }
        for (const std::wstring& t : c.absent)
            EXPECT_EQ(emf.find(t), nullptr) << narrowText(t);
    }
}

} // namespace
